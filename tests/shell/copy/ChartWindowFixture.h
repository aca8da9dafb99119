#pragma once
// Chart windows of a characteristic in a Part file, opened as the program
// opens them, in a main frame on the screen.
#include "charts/view/Quorinch.h"
#include "platform/draw/Surface.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/PartFiles.h"

#include <QTemporaryDir>

class ChartWindowFixture : public WindowsFixture {
protected:
    static inline const QString kKey = "DIAMETER ---- STAMPING";

    ChartWindowFixture()
    {
        m_App.m_ScreenFont = "Arial";
        m_App.m_KenoviewMode = "DISABLED";
        m_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(m_Part + ".MDB", "PN101");
        partfiles::AddCharacteristic(m_Part + ".MDB", partfiles::Characteristic(kKey));
        QStringList inserts;
        for (int i = 1; i <= 20; ++i)
            inserts << partfiles::SubgroupInsert(kKey, "10/25/2004", QString::asprintf("08:%02d:00", i),
                                                 {"9.9", "10", "10.1", "10", i == 12 ? "10.4" : "10"}, "A");
        partfiles::RunSql(m_Part + ".MDB", inserts);
    }
    // The windows close while their file is still there.
    ~ChartWindowFixture() override
    {
        CloseAllWindows();
        Settle();
    }

    // Opens the characteristic's chart window at `size` and lets it paint.
    CQuorinChart* OpenChartWindow(const QSize& size = {700, 500})
    {
        if (!m_App.OpenDocumentByName(m_Part + "," + kKey))
            return nullptr;
        CmyMDIChildWnd* child = m_Frame.ActiveChild();
        auto* chart = child ? dynamic_cast<CQuorinChart*>(child->widget()) : nullptr;
        if (!chart)
            return nullptr;
        child->resize(size);
        Settle();
        chart->repaint();
        Settle();
        return chart;
    }

    static QImage Picture(CQuorinChart* chart) { return chart->Surface()->Dc().Snapshot(); }

    QTemporaryDir m_Dir;
    QString m_Part;
};
