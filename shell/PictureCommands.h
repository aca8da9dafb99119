#pragma once
// View > View Picture: a characteristic's picture shown by the program the
// special options name (VIEWUSING=), or else by the desktop's default
// program for its type. The picture reaches the program as its one
// argument, never through a shell.
#include <QString>

namespace shell {

inline constexpr const char* kNoPicture = "No Picture is defined for this Characteristic.";
inline constexpr const char* kNoEmbeddedObjects =
    "This build has no embedded objects: a chart cannot hold objects of other programs, nor be embedded in "
    "them.\n\nTo use a chart in another program, copy it (Edit > Copy) or drag it out of its window.";

// Shows the picture `cadFilename` under the special options `options`, with
// the boxes of a missing picture and of a program that did not start.
void ViewPicture(const QString& options, const QString& cadFilename);

// The program VIEWUSING= names, as typed: found on the search path when it
// is a bare name, else through the path resolver. An empty text when it is
// not there or cannot be run; *error then holds the system's error number.
QString FindPictureProgram(const QString& typed, int* error);

} // namespace shell
