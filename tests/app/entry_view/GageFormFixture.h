#pragma once
// The entry form of a characteristic read from a real Part file, its gage
// on `port`, in New mode: the rows its table holds and the samples it shows
// as readings arrive.
#include "entry/gage/GageDeliveryImpl.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/support/PartFiles.h"

#include <QDir>
#include <QTemporaryDir>

namespace entrytest {

class GageFormTest : public EntryFormTest {
protected:
    static inline const QString kKey = "DIAMETER ---- STAMPING";

    explicit GageFormTest(int port, const QList<partfiles::Field>& fields = partfiles::kShiftOnly, int sgSize = 5)
    {
        m_App.m_DateStyle = 1;
        m_App.m_DateFormat = "%d/%m/%Y";
        m_App.m_UserLevel = "1";
        m_App.m_CommManager.SetGageDelivery(&m_Delivery);
        partfiles::CreatePartFile(Path(), "PN101", fields);
        partfiles::Characteristic c(kKey);
        c.commPort = port;
        c.sgSize = sgSize;
        partfiles::AddCharacteristic(Path(), c, fields);
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', [Gage-ID] = '', "
                                   "[Gage-IDPos] = 0, [Gage-SPos] = 1, [Gage-SBytes] = 6, [Comm Handshaking] = 0"});
    }
    ~GageFormTest() override
    {
        CloseAllWindows();
        Settle();
        QDir::setCurrent(m_StartFolder);
    }

    QString Path() const { return m_Dir.filePath("PN101.MDB"); }

    CSgrpView* OpenForm()
    {
        if (!m_App.OpenDocumentByName(m_Dir.filePath("PN101") + "," + kKey))
            return nullptr;
        Settle();
        const QList<CSgrpView*> views = m_Frame.MdiArea()->findChildren<CSgrpView*>();
        return views.isEmpty() ? nullptr : views.last();
    }

    // The rows of the characteristic's table, oldest first.
    QStringList Rows() const { return StoredRows(Path(), kKey); }

    static QStringList Samples(CSgrpView* view)
    {
        QStringList texts;
        for (int i = 2; i < 7; ++i)
            texts << view->FieldEdit(i)->GetWindowText();
        return texts;
    }

    GageDeliveryImpl m_Delivery{m_App.m_CommManager};
    platform::ScopedManualClock m_Clock;
    QString m_StartFolder = QDir::currentPath();
    QTemporaryDir m_Dir;
};

} // namespace entrytest
