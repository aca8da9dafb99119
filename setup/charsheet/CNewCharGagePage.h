#pragma once
// "Input Options" (template 156): how subgroup values arrive. The gage's
// port (0 for none) is changed only by the arrows beside it; its line
// settings and handshaking are chosen in the port settings dialog behind the
// button that shows them ("9600,N,8,1,hw"), enabled for ports 1 to 8. The
// rest lays out a gage record, a math formula and the keyboard sample prefix.
#include "document/CharPages.h"
#include "platform/ui/PropertySheet.h"

#include <array>

class QLineEdit;
class QPushButton;

class CNewCharGagePage : public platform::PropertyPage {
    Q_OBJECT
public:
    // Control ids of template 156.
    static constexpr int kCommPortId = 1401;
    static constexpr int kPortSpinId = 1402;
    static constexpr int kCommParametersId = 1403;
    static constexpr int kGageIdId = 1404;
    // Position of Gage ID, Position of Sample, No. of characters in the
    // Sample, record length Minimum, Maximum.
    static constexpr int kFirstPositionId = 1405;
    static constexpr int kMathFormulaId = 1410;
    static constexpr int kApplyToGageId = 1411;
    static constexpr int kApplyToKeyboardId = 1412;
    static constexpr int kKBSamplePrefixId = 1413;

    // `specialOptions`: the installation's special options (COMMPARMS=
    // presets the line settings).
    CNewCharGagePage(CNewCharGage& values, const QString& specialOptions, QWidget* parent = nullptr);

    void LoadValues() override;
    bool StoreValues() override;
    void OnInitDialog() override;

    // The values of a cloned characteristic, the port the page started with
    // kept; a page already shown shows them, its line settings completed
    // and "Parameters ..." open for a port only.
    void TakeValues(const CNewCharGage& values);

    // "Parameters ...": the port settings dialog for the page's port.
    void OnCommParameters();

    CNewCharGage& m_Values;

private:
    QLineEdit* Edit(int id) const;
    QPushButton* ParametersButton() const;
    // The five record layout values in the order of their edits.
    std::array<int*, 5> PositionFields();
    void ShowParametersCaption();

    QString m_SpecialOptions;
};
