// Texts of the library's result codes.
#pragma once

namespace zmx {

// The text of a code, or NULL when the table has no row for it.
const char* ErrorTextOf(int code);
// Names the last file that could not be opened (-35) or created (-67):
// without a leading file marker, at most 50 characters, for all channels.
void SetOpenErrorName(const char* name);
void SetCreateErrorName(const char* name);

}  // namespace zmx
