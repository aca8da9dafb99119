#pragma once
// Tests that the Extra Options text asks for, by its exact words, when the
// Global Preferences are saved: message-box answers and the floating-point
// environment (its raised flags as the status, its rounding mode as the
// control word), each shown in boxes. They change nothing.
#include <QString>

void RunPreferenceTests(const QString& extraOptions);
