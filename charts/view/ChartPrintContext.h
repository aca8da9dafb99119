#pragma once
// What a print job of the chart view reads of the shared state, for the
// view's print files.
#include "charts/print/PrintTrace.h"
#include "charts/view/Quorinch.h"
#include "document/options/OptionText.h"

#include <QString>

// The options, the printer font and the status bar.
struct CQuorinChart::PrintContext {
    options::OptionText options;
    QString font;
    chartprint::PrintTrace trace;
};

// The chart type letter of the view's chart type word.
inline QChar ChartLetterOf(const QString& chartType)
{
    return chartType.isEmpty() ? QChar('X') : chartType.at(0).toUpper();
}
