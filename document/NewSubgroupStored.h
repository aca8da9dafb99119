#pragma once
// What runs right after the row of a new subgroup of `doc` went in, when
// set: the gage text file marks its lines taken there, whether the gage or
// the user saved the subgroup, so that a kill after the row repeats nothing.
#include <functional>

class CQuorinDoc;

inline std::function<void(const CQuorinDoc& doc)> g_AfterNewSubgroupStored;
