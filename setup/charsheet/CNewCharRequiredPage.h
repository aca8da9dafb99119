#pragma once
// "Required Info" (template 138): what every characteristic must have. It
// keeps the sheet's OK button enabled only while the required fields hold
// text, and refuses to be left while the specifications or the names are
// invalid. A negative subgroup size marks an existing characteristic (the
// size is shown and fixed); a sheet caption beginning with "Edit" puts the
// page in edit mode.
#include "document/CharPages.h"
#include "platform/ui/PropertySheet.h"

struct CharacteristicPages;
class QAbstractButton;
class QLineEdit;

class CNewCharRequiredPage : public platform::PropertyPage {
    Q_OBJECT
public:
    // Control ids of template 138.
    static constexpr int kCharNameId = 1001;
    static constexpr int kDeptProcessId = 1002;
    static constexpr int kVariableId = 1003;
    static constexpr int kAttributeId = 1004;
    static constexpr int kBilateralId = 1005;
    static constexpr int kUpperSpecOnlyId = 1006;
    static constexpr int kLowerSpecOnlyId = 1007;
    static constexpr int kUslId = 1008;
    static constexpr int kTargetId = 1009;
    static constexpr int kLslId = 1010;
    static constexpr int kSizeLabelId = 1011;
    static constexpr int kSubgroupSizeId = 1012;
    static constexpr int kRd2Id = 1013;
    static constexpr int kRmsId = 1014;
    static constexpr int kGlobalSdId = 1015;
    // "XBar R", "Rainbow", "Histogram", "Subgroup Entry", "P", "U", "NP", "C".
    static constexpr int kFirstViewId = 1016;
    static constexpr int kSgEntryId = 1024;
    static constexpr int kAttFileLabelId = 1025;
    static constexpr int kAttFileId = 1026;
    static constexpr int kBrowseAttFileId = 1027;
    static constexpr int kCloneId = 1028;

    // `specialOptions`: the installation's special options (SGSIZE= presets
    // a new characteristic's size).
    CNewCharRequiredPage(CNewCharRequired& values, const QString& specialOptions, QWidget* parent = nullptr);

    void LoadValues() override;
    bool StoreValues() override;
    void OnInitDialog() override;
    bool OnKillActive() override;

    void UpdateSheetOK();
    void OnVariable() { SetDataTypeLayout(false); }
    void OnAttribute() { SetDataTypeLayout(true); }
    void OnBilateral() { EnableLimits(true, true); }
    void OnUpperSpecOnly() { EnableLimits(true, false); }
    void OnLowerSpecOnly() { EnableLimits(false, true); }
    void OnBrowseAttFile();
    // "Clone from an existing Characteristic ...": once per sheet, every
    // page takes the chosen characteristic's settings but its name.
    void OnClone();

    CNewCharRequired& m_Values;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Edit(int id) const;
    QAbstractButton* Button(int id) const;
    bool EditMode() const;
    void SetDataTypeLayout(bool attribute);
    void EnableLimits(bool usl, bool lsl);
    void ShowStartupView();
    // The clone's records into the pages; a page already shown shows them.
    void TakeClone(const CharacteristicPages& read, const QString& deptProcess);
    QString SelectedStartupView() const;
    bool SpecificationsValid() const;

    QString m_SpecialOptions;
};
