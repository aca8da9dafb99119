#pragma once
// The TITLEBAR= special options: the title a chart or entry window gives its
// document when it becomes active or lets go.
class CQuorinDoc;
class QString;

// Sets the document's title by the last TITLEBAR= keyword of `upperOptions`
// (FILE, PARTNO, CHARDEPT, CHARONLY, DEPTONLY, tested in that order); with
// none the title stays.
void ApplyTitleBarOption(CQuorinDoc& doc, const QString& upperOptions);
