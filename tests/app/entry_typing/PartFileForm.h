#pragma once
// The entry form of one characteristic of a real Part file in the program's
// main frame, in a new subgroup; time stands still on 25 October 2004.
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/PartFiles.h"

#include <QDir>
#include <QTemporaryDir>

namespace entrytest {

class PartFileFormTest : public EntryFormTest {
protected:
    PartFileFormTest() { m_App.m_UserLevel = "1"; }
    ~PartFileFormTest() override { QDir::setCurrent(m_StartFolder); }

    QString Path() const { return m_Dir.filePath("PN101.MDB"); }

    // The form of `key` in a new subgroup, the window active; nullptr when
    // it did not open.
    CSgrpView* OpenNewSubgroup(const QString& key)
    {
        CloseAllWindows();
        Settle();
        if (!m_App.OpenDocumentByName(m_Dir.filePath("PN101") + "," + key))
            return nullptr;
        Settle();
        const QList<CSgrpView*> views = m_Frame.MdiArea()->findChildren<CSgrpView*>();
        if (views.isEmpty())
            return nullptr;
        CSgrpView* view = views.last();
        QApplication::setActiveWindow(&m_Frame);
        if (!view->m_bNewSubgroup)
            view->Button(1010)->click();
        Settle();
        return view;
    }

    QString m_StartFolder = QDir::currentPath();
    QTemporaryDir m_Dir;
    platform::ScopedManualClock m_Clock;
};

} // namespace entrytest
