#pragma once
// The PRINTDELAY trace of printing: to follow a slow or faulty printer
// driver, each printing step can name itself in the status bar and pause,
// while the other windows keep being served.
#include "document/options/OptionText.h"

#include <QString>
#include <functional>

namespace chartprint {

class PrintTrace {
public:
    using StatusText = std::function<void(const QString&)>;
    PrintTrace(const options::OptionText& options, StatusText status);

    // A step of the job: with PRINTDELAY= a pause of the number after it,
    // with PRINTDELAY=SHOW the text and 300 ms, with PRINTDELAY=NONE no pause.
    void Step(const char* text) const;
    // An inner step of a page: only with PRINTDELAY=SHOW, text and 300 ms.
    void Inner(const char* text) const;

private:
    options::OptionText m_Options;
    StatusText m_Status;
};

} // namespace chartprint
