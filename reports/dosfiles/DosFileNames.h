#pragma once
// The names of the older DOS program's files. Each characteristic is a pair
// in one folder: a header file HEADR<n> and its data file DATA<n>. Names
// are compared without regard to case; paths may use "\" or "/".
#include "document/options/OptionText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A header file's name begins with "HEADR" and holds no '.'; "HEADR201"
// belongs to the DOS program itself and is never one.
bool IsDosHeaderName(std::string_view name);

// The names of the header files among the plain files of `folder` (found
// whatever its letter case), sorted by name ignoring case, so that every
// machine lists and converts them in one order. Nothing when the folder
// cannot be read.
std::vector<std::string> FindDosHeaderFiles(std::string_view folder);

// The DOS file number of a header file (path or bare name): of the last
// four characters of its name, those after a leading "R", "DR" or "ADR",
// read as a decimal integer; 0 when they start with no digit.
int DosFileNumber(std::string_view headerPath);

// The highest valid DOS file number: 9999 when the special options hold
// "DOSCONVERT=9999", else 200. Valid numbers start at 1.
int MaxDosFileNumber(const options::OptionText& specialOptions);

// A DOS part number as the Part file stores it: trimmed, each of
// * ? / \ > < " , : ; | made '_', and "Unknown Part Number" when nothing is
// left.
std::string DosPartNumber(std::string_view partNumber);

// The name of its Part file: DosPartNumber with a leading '.' made '_' (".5
// INCH PIN" is "_5 INCH PIN"), so that no listing takes the file for hidden.
std::string DosPartFileName(std::string_view partNumber);

// The data file of a header file, in the header's own folder as written:
// "DATA" and what follows the last 'R' of its name, upper-cased
// (C:\Dos\headr12 pairs with C:\Dos\DATA12); when no file has that name,
// the one file of that folder whose name matches it case-blind. Nothing
// when the path has no folder separator or no 'R' after its last one.
std::optional<std::string> DosDataFilePath(std::string_view headerPath);
