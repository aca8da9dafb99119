/*
 * Builds a document in memory and opens a chart window on it, so that painting and printing can be
 * timed without loading a file. FillDocument writes the limits, the field lists and the subgroups,
 * and ChartRig calls it before it creates the chart on that document. The values come from a sine
 * of subgroup and sample number, so they are the same in each run.
 */
#pragma once
// A chart window of a characteristic with 8,000 subgroups of 5 samples,
// its document filled as the load leaves it, for the chart benchmarks.
#include "charts/view/Quorinch.h"
#include "document/QuorinDoc.h"
#include "tests/support/ScopedAppState.h"

#include <QStringList>
#include <cmath>

namespace chartbench {

inline constexpr int kSubgroups = 8000;
inline constexpr int kSamples = 5;

// A document as the load leaves it: Date, Time, five samples, Invalidated.
inline void FillDocument(CQuorinDoc& doc, int chartWidth)
{
    doc.m_SgSize = kSamples;
    doc.m_USL = 10.8;
    doc.m_Target = 10.0;
    doc.m_LSL = 9.2;
    doc.m_ChartWidth = chartWidth;
    doc.m_FieldName = QStringList{"Date", "Time"};
    doc.m_FieldType = QStringList{"Date", "Date"};
    doc.m_FieldFormat = QStringList{"10,PR", "8,PR"};
    for (int k = 1; k <= kSamples; ++k) {
        doc.m_FieldName << QString("Sample %1").arg(k);
        doc.m_FieldType << "sample";
        doc.m_FieldFormat << "10,IR";
    }
    doc.m_FieldName << "Invalidated";
    doc.m_FieldType << "text";
    doc.m_FieldFormat << "1,";
    doc.m_NumFields = int(doc.m_FieldName.size());
    // Date, Time and Invalidated. Text columns are counted without the samples, so Invalidated is
    // field 7 but text column 2 below.
    doc.m_NumTextFields = 3;
    doc.m_NumSamples = kSamples;
    // Texts and values both get one spare row after the last subgroup; m_NumSgs does not count it.
    doc.ResetSgTexts(kSubgroups + 1);
    doc.m_SgValues.assign(std::size_t(kSubgroups + 1) * kSamples, 0.0);
    for (int sg = 0; sg < kSubgroups; ++sg) {
        doc.SetSgText(sg, 0, "10/25/2004");
        // One minute per subgroup, wrapping after 1,440: subgroup 1500 gets 01:00:00 again.
        doc.SetSgText(sg, 1, QString::asprintf("%02d:%02d:00", sg / 60 % 24, sg % 60));
        doc.SetSgText(sg, 2, "N");
        for (int k = 0; k < kSamples; ++k)
            doc.m_SgValues[std::size_t(sg) * kSamples + k] = 10.0 + 0.3 * std::sin(sg * 0.37 + k);
    }
    doc.m_NumSgs = kSubgroups;
}

struct ChartRig {
    testing_support::ScopedAppState app;
    CQuorinDoc doc;
    CQuorinChart* chart;

    explicit ChartRig(int chartWidth)
    {
        app.m_ScreenFont = "Arial";
        app.m_KenoviewMode = "DISABLED";
        FillDocument(doc, chartWidth);
        chart = new CQuorinChart(&doc);
        chart->resize(1024, 768);
        chart->OnInitialUpdate();
    }
    // The chart goes before the document it was given, since members are destroyed after this
    // body.
    ~ChartRig() { delete chart; }
};

} // namespace chartbench
