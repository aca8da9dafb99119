#pragma once
// Every file and folder the program opens is found through ResolvePath.
// Stored paths come from Windows stations: they may use "\" and a letter
// case that differs from the file on disk.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Turns "\" into "/".
std::string NormalizeSeparators(std::string_view path);

// A file name as UTF-8 text: the name itself when its bytes are UTF-8,
// else its bytes read as Latin-1, the way old text files are read.
std::string NameText(std::string_view name);

// An existing path (after normalising separators) is returned as is.
// Otherwise each component that does not exist as given is matched
// case-blind (by the program's case folding, platform/text/CaseFold.h)
// against the entries of its folder, each entry by its NameText, so a name
// written in Latin-1 is found; a component with exactly one such match
// takes the spelling found on disk, and the rest are kept as given (none
// matches, or several and nothing may be guessed), so a file still to be
// created lands beside the existing ones and no file is taken for another.
// The result is never upper-cased.
std::string ResolvePath(std::string_view path);

// Where a file about to be written goes: its folder found as ResolvePath
// finds one, its own name exactly as given, so that a write never replaces
// a file whose name differs from it in letter case.
std::string WritePath(std::string_view path);

// Whether two paths name the same file: each found as ResolvePath finds it,
// then the same device and inode when both exist, else the same path made
// whole (from the current folder) and canonical.
bool SameFile(std::string_view a, std::string_view b);

// The files of the folder of `path` (found as ResolvePath finds it) whose
// names match its own name case-blind, exactly as on disk, as whole paths
// in the order of their bytes; the one spelt as given among them.
std::vector<std::string> CaseBlindMatches(std::string_view path);

// True when ResolvePath(path) names an existing file or folder.
bool PathExists(std::string_view path);

} // namespace platform
