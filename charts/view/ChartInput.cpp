/*
 * Gathers what the statistics need from a chart's document and writes the resulting limit choice
 * back. FillChartInput copies the fields and settings but lends the subgroup values and texts as
 * views, so the document's buffers must stay in place while the input is in use.
 * FollowEnteredLimits runs both directions in one go: it fills an input, has the limit mode chosen
 * and stores it, with no chart drawn.
 */
#include "charts/view/ChartInput.h"

#include "charts/stats/ChartSettings.h"
#include "document/QuorinDoc.h"

namespace chartview {

void FillChartInput(const CQuorinDoc& doc, QChar letter, const QString& specialOptions, bool medianMode,
                    ChartInput& out)
{
    stats::StatisticsInput& in = out.in;
    in = {};
    for (int i = 0; i < doc.m_NumFields; ++i)
        in.m_Fields.push_back({doc.m_FieldName.value(i).toStdString(), doc.m_FieldType.value(i).toStdString(),
                               doc.m_FieldFormat.value(i).toStdString()});
    const SubgroupTexts& texts = doc.m_SgTexts;
    // The data count as loaded only when values and texts both cover every subgroup: 25 subgroups
    // of 5 samples need at least 125 values and 25 text records. Otherwise the count becomes 0 and
    // the span empty, so a half-read document gives no subgroups instead of reads past the end.
    const bool loaded = doc.m_NumSgs > 0 && doc.m_SgValues.size() >= std::size_t(doc.m_NumSgs) * doc.m_NumSamples
                        && texts.Count() >= doc.m_NumSgs;
    in.m_NumSgs = loaded ? doc.m_NumSgs : 0;
    in.m_NumSamples = doc.m_NumSamples;
    in.m_SgValues = std::span<const double>(doc.m_SgValues.data(), std::size_t(in.m_NumSgs) * doc.m_NumSamples);
    // The document keeps its texts as the statistics read them.
    in.m_TextRecLen = loaded ? texts.RecordLength() : 0;
    in.m_SgText = texts.Records(in.m_NumSgs);

    in.m_AttributeFlag = doc.m_AttributeFlag;
    in.m_ChartType = std::string(1, char(letter.toLatin1()));
    in.m_SgSize = doc.m_SgSize;
    in.m_PickSample = doc.m_PickSample;
    in.m_USL = doc.m_USL;
    in.m_Target = doc.m_Target;
    in.m_LSL = doc.m_LSL;
    in.m_Unilateral = doc.m_Unilateral;
    in.m_HistogramSigmas = doc.m_HistogramSigmas;
    in.m_MAWS = doc.m_MAWS;
    in.m_ModifiedLimits = doc.m_ModifiedLimits;
    in.m_AutoMod = doc.m_AutoMod;
    in.m_UCLx = doc.m_UCLx;
    in.m_LCLx = doc.m_LCLx;
    in.m_UCLr = doc.m_UCLr;
    in.m_LCLr = doc.m_LCLr;
    in.m_VSXL = doc.m_VSXL;
    in.m_VSXI = doc.m_VSXI;
    in.m_VSRI = doc.m_VSRI;
    in.m_VSHL = doc.m_VSHL;
    in.m_VSHI = doc.m_VSHI;
    in.m_SdRms = doc.m_SdRms;
    if (!doc.m_FmtCalcs.isEmpty())
        in.m_FmtCalcs = doc.m_FmtCalcs.toStdString();
    if (!doc.m_FmtSamps.isEmpty())
        in.m_FmtSamps = doc.m_FmtSamps.toStdString();
    in.m_SpecialInst = doc.m_SpecialInst.toStdString();
    // The braces fill the mode by position, so this order has to match the one LimitMode expects.
    in.m_LimitMode = {doc.m_LimitsComputed, doc.m_LimitsExtended, doc.m_LimitsModified, doc.m_LastLimitsSum,
                      doc.m_LastModifiedLimits};
    in.m_SpecialOptions = specialOptions.toStdString();
    in.m_MedianMode = medianMode;
}

void StoreLimitMode(CQuorinDoc& doc, const stats::LimitMode& mode, double d2)
{
    doc.m_LimitsComputed = mode.m_LimitsComputed;
    doc.m_LimitsExtended = mode.m_LimitsExtended;
    doc.m_LimitsModified = mode.m_LimitsModified;
    doc.m_LastLimitsSum = mode.m_LastLimitsSum;
    doc.m_LastModifiedLimits = mode.m_LastModifiedLimits;
    doc.m_D2 = d2;
}

void FollowEnteredLimits(CQuorinDoc& doc, bool medianMode)
{
    ChartInput input;
    FillChartInput(doc, 'X', QString(), medianMode, input);
    // The document's own d2 goes back in, so only the limit choice changes.
    StoreLimitMode(doc, stats::ChooseLimitMode(input.in), doc.m_D2);
}

} // namespace chartview
