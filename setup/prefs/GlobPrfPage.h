#pragma once
// A page of the Global Preferences sheet: a holder of its values, whose
// controls are bound to them in the order of the page's fields.
#include "platform/ui/PropertySheet.h"
#include "setup/prefs/PageBindings.h"

class GlobPrfPage : public platform::PropertyPage {
    Q_OBJECT
public:
    void LoadValues() override { m_Bindings.Load(); }
    bool StoreValues() override { return m_Bindings.Store(); }

protected:
    GlobPrfPage(const QString& title, QWidget* parent) : platform::PropertyPage(title, parent), m_Bindings(this) {}

    PageBindings m_Bindings;
};
