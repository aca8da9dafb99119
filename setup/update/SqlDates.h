#pragma once
// Users may leave the year off the date literals of a typed condition.
#include <QString>

// `text` trimmed, with "/" and the current year put into every literal of
// month and day alone (#1/31#) that is the first literal after the word DATE
// in any letter case ("[Date]", "[date]"). The year is written as
// briefly as the engine still reads it as this year: 4 for 2004, 10 for
// 2010, 2030 in full. An empty text comes back unchanged.
QString RewriteSqlDates(const QString& text);
