#pragma once
// "Formats" (template 161): the digits left and right of the decimal point
// for the vertical scale, the specifications, calculated values and sample
// values. Each edit has arrows that step it within 0 to 9; the edit itself
// takes any integer.
#include "document/CharPages.h"
#include "platform/ui/PropertySheet.h"

#include <array>

namespace platform {
class SpinButton;
}

class CNewCharFormatPage : public platform::PropertyPage {
    Q_OBJECT
public:
    // Edits 1101, 1103, ... 1115 in the order of the eight values, each with
    // its arrows at the next id.
    static constexpr int kFirstEditId = 1101;

    explicit CNewCharFormatPage(CNewCharFormat& values, QWidget* parent = nullptr);

    void LoadValues() override;
    bool StoreValues() override;
    void OnInitDialog() override;

    CNewCharFormat& m_Values;

private:
    // The eight values in the order of the edits.
    std::array<int*, 8> Fields();
    platform::SpinButton* Spin(int index) const;
};
