// libFuzzer target: a writer appends to FILEDATA.TXT while the reader takes
// its lines tick by tick. Each input byte is one step: 0xFE a tick, 0xFD a
// tick that takes only one line, any other byte appended (0xFC as a line
// end). The first byte picks "delete when done". At the end the writer ends
// its line and two ticks follow. Every whole line written must be taken
// exactly once and in order; the reader may not hang.
#include "entry/gage/FileDataReader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The lines a writer's bytes make, as the reader gives them.
std::vector<std::string> WholeLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (std::size_t end; (end = bytes.find('\n', pos)) != std::string::npos; pos = end + 1) {
        std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == ' ')
            line.erase(0, line.find_first_not_of(" \t") == std::string::npos ? line.size()
                                                                             : line.find_first_not_of(" \t"));
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const fs::path dir = fs::temp_directory_path() / ("filedata-fuzz-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "FILEDATA.TXT").string();
    const std::string taking = (dir / "FILEDATA.TAKING").string();
    const bool deleteWhenDone = data[0] & 1;

    gage::FileDataReader reader;
    std::string written, pending;
    std::vector<std::string> taken;
    bool tickedSinceWrite = false;
    auto tick = [&](bool oneLine) {
        reader.BeginTick(file, taking, deleteWhenDone);
        for (int n = 0; std::optional<std::string> line = reader.NextLine(); ++n) {
            taken.push_back(*line);
            if (oneLine)
                break;
            if (n > 1000000)
                std::abort();
        }
    };
    // A writer that opens the file by its name for every write, and writes
    // whole lines only when the reader may rename the file under it.
    auto write = [&](const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
        written += bytes;
        tickedSinceWrite = false;
    };
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == 0xFE || b == 0xFD) {
            // A half line the file keeps for two ticks is taken as it stands;
            // the writer finishes it first, as a writer between two polls does.
            if (tickedSinceWrite && !pending.empty()) {
                write(pending + "\n");
                pending.clear();
            }
            tick(b == 0xFD);
            tickedSinceWrite = true;
            continue;
        }
        const char c = b == 0xFC ? '\n' : char(b);
        if (deleteWhenDone) {
            pending += c;
            if (c == '\n') {
                write(pending);
                pending.clear();
            }
        } else {
            write(std::string(1, c));
            pending = c == '\n' ? std::string() : pending + c;
        }
    }
    if (deleteWhenDone) {
        if (!pending.empty())
            write(pending + "\n");
    } else {
        write("\n");
    }
    tick(false);
    tick(false);
    tick(false);
    if (taken != WholeLines(written))
        std::abort();
    return 0;
}
