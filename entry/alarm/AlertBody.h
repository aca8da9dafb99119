#pragma once
// The HTML body of the out-of-control e-mail. No Qt.
#include "entry/alarm/OutOfControlTest.h"

#include <array>
#include <string>

namespace ooc {

struct AlertValues {
    std::string stationName;
    std::string partNumber;
    std::string partDescription;
    std::string characteristicKey; // "name ---- dept/process"
    std::string averageText;       // as the test read them
    std::string rangeText;
    double usl = 0.0, target = 0.0, lsl = 0.0;
    int unilateral = 0;            // 0 both limits, 1 upper only, 2 lower only
    ControlLimits limits;
    std::string fmtSpecs;          // printf format of the tolerance limits
    std::string fmtCalcs;          // of the computed values and the limits
    std::array<bool, kTestCount> failed{};
};

// The message body, CR LF between the table rows. The station, part and
// characteristic texts are HTML-escaped, their control characters blanked;
// every number is written whole.
std::string AlertEmailBody(const AlertValues& values);

} // namespace ooc
