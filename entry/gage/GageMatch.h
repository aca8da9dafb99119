#pragma once
// Matching one gage record against one guest: record length, gage ID, and
// the reading it carries (a number from the sample position or a
// traceability value between "##" marks). No Qt.
#include "entry/gage/GageRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gage {

// A signed-up document as the record handling sees it.
struct GageGuest {
    std::uintptr_t key = 0; // the document's identity
    int port = 0;
    Text gageId;
    int idPos = 0;      // 1-based; below 1: every record of the port matches
    int idLen = 0;
    int samplePos = 0;  // 1-based; 700 + n: from the n-th comma-separated field
    int sampleLen = 0;
    int minLen = 0;     // 0: no minimum
    int maxLen = 0;     // 0: no maximum
    std::string mathFormula; // as stored
};

// What a matching record hands on for one guest.
struct GageReading {
    int guest = 0;           // index in the guest list
    std::uintptr_t key = 0;
    int port = 0;
    Text record;
    double value = 0.0;      // numeric readings only
    Text text;               // the sample text, or a traceability value
    bool traceability = false;
    Text fieldName;          // traceability: the field the text goes into
};

// Keeps the ID of the last DP3 header record between records.
struct Dp3State {
    bool on = false; // "DP3" in the special options
    Text& gageId;
};

struct GuestMatch {
    enum Kind { WrongLength, NoMatch, Matched } kind = NoMatch;
    bool dp3Header = false;
    GageReading reading;
    // The texts of the trace boxes, in order (the wrong-length text alone
    // for WrongLength).
    std::vector<std::string> trace;
};

// Tries `record` (received on the guest's port) against guest `index`.
GuestMatch MatchGuest(const Text& record, int index, const GageGuest& guest, Dp3State dp3);

// The sample text of a record: `len` characters from `pos`, or from after
// the (pos - 701)-th comma when pos is 700 or more; leading white space
// removed, blanks right after a sign become zeros when a number follows.
Text SampleText(TextView record, int pos, int len);
// The number at the start of a sample text (0 when none).
double SampleValue(TextView text);
// Whether a sample text holds a reading: it begins with the number that
// SampleValue reads ("12.5", "-03" of "- 3"); any other text is no reading.
bool StartsWithNumber(TextView text);

} // namespace gage
