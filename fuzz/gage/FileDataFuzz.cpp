// libFuzzer target: a writer appends to FILEDATA.TXT while the reader takes
// its lines tick by tick. Each input byte is one step: 0xFE a tick, 0xFD a
// tick that takes only one line, any other byte appended (0xFC as an LF).
// The first byte picks "delete when done". At the end the writer ends its
// line and three ticks follow. Every whole line written (ended by CR LF, LF
// or CR, and shorter than a piece) must be taken exactly once and in order;
// a half line is taken before its end only once the file stood still for
// kStillTicks ticks (it then counts as ended); the reader may not hang.
#include "entry/gage/FileDataReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The lines a writer's bytes make, as the reader gives them.
std::vector<std::string> WholeLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    // A UTF-8 byte-order mark at the start is no part of the first line.
    std::size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (std::size_t end; (end = bytes.find_first_of("\r\n", pos)) != std::string::npos;) {
        std::string line = bytes.substr(pos, end - pos);
        pos = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (line.size() >= gage::FileDataReader::kPieceBytes)
            continue;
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
    // What was written, with an end wherever the reader took a half line.
    std::string written;
    std::vector<std::string> taken;
    int stillTicks = 0;
    bool wrote = false;
    auto tick = [&](bool oneLine) {
        stillTicks = std::exchange(wrote, false) ? 0 : stillTicks + 1;
        reader.BeginTick(file, taking, deleteWhenDone);
        for (int n = 0; std::optional<std::string> line = reader.NextLine(); ++n) {
            taken.push_back(*line);
            if (oneLine)
                break;
            if (n > 1000000)
                std::abort();
        }
        // Only lines whose end was written, in the order written, and the
        // half line after them once the file stood still.
        std::vector<std::string> whole = WholeLines(written);
        if (taken.size() == whole.size() + 1 && stillTicks >= gage::FileDataReader::kStillTicks) {
            written += '\n';
            whole = WholeLines(written);
        }
        if (taken.size() > whole.size() || !std::equal(taken.begin(), taken.end(), whole.begin()))
            std::abort();
    };
    // A writer that opens the file by its name for every byte it writes.
    auto write = [&](const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
        written += bytes;
        wrote = true;
    };
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == 0xFE || b == 0xFD)
            tick(b == 0xFD);
        else
            write(std::string(1, b == 0xFC ? '\n' : char(b)));
    }
    write("\n");
    tick(false);
    tick(false);
    tick(false);
    if (taken != WholeLines(written))
        std::abort();
    return 0;
}
