/*
 * Builds all candidate titles from the document's file name, part number and current key, then
 * sets those whose keyword occurs in the options.
 */
#include "document/TitleBar.h"

#include "document/QuorinDoc.h"

#include <utility>

void ApplyTitleBarOption(CQuorinDoc& doc, const QString& upperOptions)
{
    const QString key = doc.m_CurrentChar;
    // The separator is six characters long: "BORE ---- MILL" gives cut 4, so dept starts at 10;
    // without it dept stays empty.
    const qsizetype cut = key.indexOf(" ---- ");
    const QString characteristic = cut < 0 ? key : key.left(cut);
    const QString dept = cut < 0 ? QString() : key.mid(cut + 6);
    const std::pair<const char*, QString> titles[] = {
        {"TITLEBAR=FILE", doc.m_FileName + "," + key},
        {"TITLEBAR=PARTNO", doc.m_PartNumber + "," + key},
        {"TITLEBAR=CHARDEPT", key},
        {"TITLEBAR=CHARONLY", "Char: " + characteristic},
        {"TITLEBAR=DEPTONLY", "Dept: " + dept},
    };
    // No early exit, so a later match overrides an earlier one.
    for (const auto& [keyword, title] : titles)
        if (upperOptions.contains(keyword))
            doc.SetTitle(title);
}
