#include "charts/view/ChartInput.h"

#include "document/QuorinDoc.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cstring>

namespace chartview {

namespace {

bool IsTextLike(const QString& type)
{
    return type == "text" || type == "Date";
}

// Each subgroup's text slots, each cut to its field's width and ended by a NUL.
int FillTextRecords(const CQuorinDoc& doc, const std::vector<int>& widths, std::vector<char>& out)
{
    int recLen = 0;
    for (int w : widths)
        recLen += w + 1;
    out.assign(std::size_t(std::max(doc.m_NumSgs, 0)) * recLen, '\0');
    const int slotCount = std::min<int>(int(widths.size()), doc.m_NumTextFields);
    for (int sg = 0; sg < doc.m_NumSgs; ++sg) {
        char* record = out.data() + std::size_t(sg) * recLen;
        for (int slot = 0; slot < slotCount; ++slot) {
            const QByteArray bytes = doc.SgText(sg, slot).toLatin1().left(widths[slot]);
            std::memcpy(record, bytes.constData(), std::size_t(bytes.size()));
            record += widths[slot] + 1;
        }
    }
    return recLen;
}

} // namespace

void FillChartInput(const CQuorinDoc& doc, QChar letter, const QString& specialOptions, bool medianMode,
                    ChartInput& out)
{
    stats::StatisticsInput& in = out.in;
    in = {};
    std::vector<int> widths;
    for (int i = 0; i < doc.m_NumFields; ++i) {
        const QString type = doc.m_FieldType.value(i);
        const QString format = doc.m_FieldFormat.value(i);
        in.m_Fields.push_back({doc.m_FieldName.value(i).toStdString(), type.toStdString(), format.toStdString()});
        if (IsTextLike(type))
            widths.push_back(std::max(0, int(platform::ReadNumber(format.toStdString()))));
    }
    const bool loaded = doc.m_NumSgs > 0 && doc.m_SgValues.size() >= std::size_t(doc.m_NumSgs) * doc.m_NumSamples
                        && doc.m_SgText.size() >= std::size_t(doc.m_NumSgs) * doc.m_NumTextFields;
    in.m_NumSgs = loaded ? doc.m_NumSgs : 0;
    in.m_NumSamples = doc.m_NumSamples;
    in.m_SgValues = std::span<const double>(doc.m_SgValues.data(), std::size_t(in.m_NumSgs) * doc.m_NumSamples);
    if (loaded)
        in.m_TextRecLen = FillTextRecords(doc, widths, out.text);
    else
        out.text.clear();
    in.m_SgText = out.text;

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

} // namespace chartview
