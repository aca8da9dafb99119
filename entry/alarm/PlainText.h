#pragma once
// Texts from a Part file go into the alert's body and the log line as one
// line each: a control character (a NUL of a damaged file, a CR LF) would
// end the body early or split the line. No Qt.
#include <string>

namespace ooc {

// `text` with every C0 control character (NUL to 0x1F) replaced by a blank.
inline std::string BlankControls(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

} // namespace ooc
