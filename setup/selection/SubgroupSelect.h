#pragma once
// The SELECT that loads the subgroups of a document's subgroup choice (most
// recent, today, a week, month, quarter or span of years, or the user's
// query), the title that names the choice, and the load count. Dates go into
// the statement as #month/day/year# literals whatever the locale.
#include <QString>

class CQuorinDoc;

struct SubgroupSelect {
    // "SELECT * FROM [table] " with the WHERE clause of the choice, without
    // ORDER BY.
    QString statement;
    // For CQuorinDoc::Read_DataTable: -N for the N most recent, 0 for all.
    int loadCount = 0;
    // Whether any subgroup choice is selected.
    bool chosen = false;
};

// Reads the choice of `doc` (today from the program's clock, a typed week
// date in the application's date order) and sets doc.m_SelectionTitle to its
// title, or to "" when no choice is selected. Only one choice is meant to be
// selected; of several, the first of most recent, today, yesterday and today,
// years, this year, this month, this week, week of, this quarter, quarter,
// month and the user's query counts.
SubgroupSelect BuildSubgroupSelect(CQuorinDoc& doc);

// Whether the choice of `doc` that counts takes its dates from the clock
// (today, yesterday and today, this year, month, week or quarter): its
// statement is out of date once the clock has left the day it was built on.
bool ChoiceFollowsClock(const CQuorinDoc& doc);

// The statement that loads `select` newest first.
QString NewestFirst(const SubgroupSelect& select);
