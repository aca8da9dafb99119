#pragma once
// A user locale whose decimal point is ",", as a German or French station
// has it. The locale is compiled for the test with localedef into a folder of
// its own (no system locale needs to be installed), switched on for
// LC_NUMERIC, and "C" is put back at the end.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testing_support {

class ScopedCommaLocale {
public:
    ScopedCommaLocale()
    {
        namespace fs = std::filesystem;
        m_folder = fs::temp_directory_path() / ("quorin-locale-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        std::ofstream(m_folder / "comma.src") << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                                                 "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                                                 "grouping 3;3\nEND LC_NUMERIC\n";
        std::string command = "localedef -c -i '" + (m_folder / "comma.src").string() + "' -f ANSI_X3.4-1968 '" +
                              (m_folder / "comma").string() + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());  // warnings about absent categories give a non-zero status
        ::setenv("LOCPATH", m_folder.c_str(), 1);
        m_active = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    ~ScopedCommaLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // False when the locale could not be built (no localedef).
    bool Active() const { return m_active; }

private:
    std::filesystem::path m_folder;
    bool m_active = false;
};

} // namespace testing_support
