#pragma once
// What runs right after the row of a new subgroup went in, when set: the
// gage text file marks its line taken there, so that a kill after the row
// repeats nothing.
#include <functional>

inline std::function<void()> g_AfterNewSubgroupStored;
