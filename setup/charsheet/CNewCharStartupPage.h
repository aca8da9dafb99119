#pragma once
// "Misc. Options" (template 2002): the subgroup statistics and the
// inspection information shown beside the subgroups in the entry view
// ("Subgroup View" column) and in the pop-up window ("Pop-up Window"
// column). The pop-up window has no place for the inspection information.
#include "document/CharPages.h"
#include "platform/ui/PropertySheet.h"

#include <array>

class CNewCharStartupPage : public platform::PropertyPage {
    Q_OBJECT
public:
    // Boxes of the subgroup view, Min to Inspection Info.
    static constexpr int kFirstShowId = 1201;
    // Boxes of the pop-up window, in the same order.
    static constexpr int kFirstPopupId = 1211;

    explicit CNewCharStartupPage(CNewCharStartup& values, QWidget* parent = nullptr);

    void LoadValues() override;
    bool StoreValues() override;
    void OnInitDialog() override;

    CNewCharStartup& m_Values;

private:
    // The fourteen switches with the ids of their boxes.
    std::array<std::pair<bool*, int>, 14> Switches();
};
