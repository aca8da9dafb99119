#pragma once
// "Optional Info" (template 155): the texts shown with a characteristic,
// the keyboard auto-save and modified-limits switches, the subgroup limit,
// the extended control limits, the chart scaling and two chart settings
// chosen from lists, which are stored as the index of the chosen item.
// Nothing here is required; the page checks only limits and numbers.
#include "document/CharPages.h"
#include "platform/ui/PropertySheet.h"

#include <array>

class QLineEdit;

class CNewCharOptionalPage : public platform::PropertyPage {
    Q_OBJECT
public:
    // Control ids of template 155.
    static constexpr int kSpecialInstId = 1301;
    static constexpr int kInspectionInfoId = 1302;
    static constexpr int kCadFilenameId = 1303;
    static constexpr int kBrowseDrawingId = 1304;
    static constexpr int kAutoSaveId = 1305;
    static constexpr int kModifiedLimitsId = 1306;
    static constexpr int kAutoModId = 1307;
    static constexpr int kMaxSGsId = 1308;
    // UCL X, LCL X, UCL R, LCL R, then X-Bar Lower #, X-Bar Increment,
    // R-Bar Increment, Histogram Lower #, Histogram Increment.
    static constexpr int kFirstLimitId = 1309;
    static constexpr int kFirstScaleId = kFirstLimitId + 4;
    static constexpr int kHistogramSigmasId = 1318;
    static constexpr int kMAWSId = 1319;

    explicit CNewCharOptionalPage(CNewCharOptional& values, QWidget* parent = nullptr);

    void LoadValues() override;
    bool StoreValues() override;

    // "...": a chosen drawing file that exists is shown; its length is
    // checked when the page's values are next taken.
    void OnBrowseDrawing();

    CNewCharOptional& m_Values;

private:
    QLineEdit* Edit(int id) const;
    // The four extended limits, then the five scaling values, in the order
    // of their edits.
    std::array<std::optional<double>*, 4> LimitFields();
    std::array<double*, 5> ScaleFields();
};
