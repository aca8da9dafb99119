#pragma once
// Every file and folder the program opens is found through ResolvePath.
// Stored paths come from Windows stations: they may use "\" and a letter
// case that differs from the file on disk.
#include <string>
#include <string_view>

namespace platform {

// Turns "\" into "/".
std::string NormalizeSeparators(std::string_view path);

// A file name as UTF-8 text: the name itself when its bytes are UTF-8,
// else its bytes read as Latin-1, the way old text files are read.
std::string NameText(std::string_view name);

// An existing path (after normalising separators) is returned as is.
// Otherwise each component that does not exist as given is matched
// case-blind against the entries of its folder, each entry by its
// NameText, so a name written in Latin-1 is found; a component with exactly one
// such match (or, among several, exactly one spelt as given before its
// extension) takes the spelling found on disk, and the rest are kept as
// given, so a file still to be created lands beside the existing ones and no
// file is taken for another. The result is never upper-cased.
std::string ResolvePath(std::string_view path);

// True when ResolvePath(path) names an existing file or folder.
bool PathExists(std::string_view path);

} // namespace platform
