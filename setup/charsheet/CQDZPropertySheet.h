#pragma once
// The sheet of the characteristic pages and of the other setup sheets. Its
// OK button reads "All Done (Save)"; callers may hide it, start it enabled
// and give Cancel another caption before the sheet runs.
#include "platform/ui/PropertySheet.h"

class CQDZPropertySheet : public platform::PropertySheet {
    Q_OBJECT
public:
    CQDZPropertySheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);

    int m_ShowOK = 1;                 // 0 hides OK
    QString m_CancelCaption = "Cancel";
    int m_OKEnabled = 0;              // OK enabled when the sheet opens; pages keep it in step

protected:
    void OnInitDialog() override;
};
