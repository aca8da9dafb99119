#pragma once
// Line settings of a serial port as the gage settings store them:
// "baud,parity,data bits,stop bits", for example "9600,n,8,1" or
// "4800,E,7,2". The parity letter is one of N, E, O, M, S in either case;
// stop bits are 1, 1.5 or 2; blanks around a field are ignored.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class CommParity { None, Even, Odd, Mark, Space };
enum class CommStopBits { One, OneAndHalf, Two };

struct CommSettings {
    int baudRate = 9600;
    CommParity parity = CommParity::None;
    int dataBits = 8;
    CommStopBits stopBits = CommStopBits::One;

    bool operator==(const CommSettings&) const = default;
};

// The settings of `text`, or nothing when it is not a valid settings text.
std::optional<CommSettings> ParseCommSettings(std::string_view text);

// The settings text of `settings`: "4800,E,7,1", "300,M,5,1.5".
std::string FormatCommSettings(const CommSettings& settings);

} // namespace platform
