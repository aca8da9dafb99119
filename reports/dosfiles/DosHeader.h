#pragma once
// The header file of the older DOS program: fields of 110 bytes, field i at
// byte 110 x i, each read with CFieldFile::ReadField. The parsers below take
// a field's value as read (bytes, cut and trimmed by the reader).
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

inline constexpr unsigned kDosFieldBytes = 110;

// The fields of a header; those not named are not used.
enum DosHeaderField : int {
    kDosCustomerName = 1,
    kDosCustomerCode = 2,
    kDosPartNumber = 3,
    kDosDescription = 4,
    kDosCharacteristic = 5,
    kDosInspectionInfo1 = 6, // the three lines joined are the inspection information
    kDosInspectionInfo2 = 7,
    kDosInspectionInfo3 = 8,
    kDosRevision = 9,
    kDosDataKind = 10,
    kDosUpperSpec = 13,
    kDosTarget = 14,
    kDosLowerSpec = 15,
    kDosTraceNames = 16,
    kDosOptions = 17,
    kDosModifiedLimits = 18,
    kDosSubgroupCount = 19,
    kDosHistogramSigmas = 20,
};

// A header is listed when it holds fields 0 to 19 and converted when it
// also holds field 20.
inline constexpr int kDosFieldsToList = 20;
inline constexpr int kDosFieldsToConvert = 21;

// The most subgroups the selection tree counts for one header.
inline constexpr int kDosMaxListedSubgroups = 9000;

// What CFieldFile::ReadDosHeader reads for the selection tree.
struct DosHeaderSummary {
    std::string partNumber;     // field 3, as text
    std::string characteristic; // field 5, as text
    std::string kind;           // "A" when field 10 begins with 'A', else "V"
    int subgroupCount = 0;      // field 19, held within 0..9000
};

// Fields of a header as CFieldFile::ReadDosFields reads them: the bytes
// of each field read alone; empty for the fields of a skipped block and
// those after the last block.
struct DosHeaderFields {
    std::array<std::string, kDosFieldsToConvert> value;
    const std::string& operator[](int field) const { return value[std::size_t(field)]; }
};

// Field 10: the kind of data and the shape of its records.
struct DosDataKind {
    bool attribute = false;     // "ATTR" anywhere
    int subgroupSize = 5;       // 10 for attribute data
    bool sizeUndefined = false; // variable data of "VAR", or of "S" with no size (then 5)
    int sampleWidth = 6;        // 8 with "PLACES=8"
};
DosDataKind ParseDosDataKind(std::string_view field10);

// The box of a header whose field 10 begins "VAR", shown when it is
// selected in the tree and when it is converted.
inline constexpr const char* kDosUndefinedSizeWarning =
    "Warning! Subgroup size is not defined for this DOS Data File!\n\nPlease run 'Vantrel for DOS' and correct "
    "this problem   \n\nbefore continuing the Convert.";

// The simpler test of the selection tree: attribute when field 10 begins
// with 'A'.
bool IsDosSummaryAttribute(std::string_view field10);

// Field 16: ten traceability names of 10 characters each, blank-padded;
// names 6 to 10 are present only when the value is longer than 50
// characters.
struct DosTraceNames {
    std::array<std::string, 10> names;
    int count = 5;
};
DosTraceNames ParseDosTraceNames(std::string_view field16);

// Field 17, upper-cased: the keyboard sample prefix, the chart scales and
// the histogram scales written in it.
struct DosOptions {
    std::string text;           // the whole field, upper-cased
    std::string keyboardPrefix; // variable data: the text of "KB DATA(...)"
    double chartLow = 0.0, chartInterval = 0.0, rangeInterval = 0.0; // "[a,b,c]"
    double histogramLow = 0.0, histogramInterval = 0.0;              // "{a,b}"
};
DosOptions ParseDosOptions(std::string_view field17, bool attribute);

// Field 18: the modified control limits, when the value holds at least 35
// characters; all 0 otherwise.
struct DosModifiedLimits {
    double upperX = 0.0, lowerX = 0.0, upperR = 0.0, lowerR = 0.0;
};
DosModifiedLimits ParseDosModifiedLimits(std::string_view field18);

// Fields 13 and 15: a limit that begins "UNILAT" (any case) is absent.
bool IsDosUnilateral(std::string_view specText);
