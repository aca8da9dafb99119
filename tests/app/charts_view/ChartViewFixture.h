#pragma once
// A chart window of a characteristic opened through the program, for the
// chart view's tests: the Part file, its subgroups, the window and its
// picture.
#include "charts/view/Quorinch.h"
#include "document/QuorinDoc.h"
#include "platform/draw/Colour.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/Surface.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/PartFiles.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>

namespace chartviewtest {

const QString kKey = "DIAMETER ---- STAMPING";
constexpr QRgb kRed = 0xFFFF0000;   // an out-of-control point
// [ChOpt Style] 2: no most-recent choice, every subgroup is loaded.
constexpr int kAllSubgroups = 2;

class ChartViewTest : public WindowsFixture {
protected:
    ChartViewTest()
    {
        m_App.m_ScreenFont = "Arial";
        m_Part = m_Dir.filePath("PN101");
        partfiles::CreatePartFile(m_Part + ".MDB", "PN101");
    }
    // The windows close while their files are still there.
    ~ChartViewTest() override
    {
        m_App.m_KenoviewMode = "DISABLED";
        CloseAllWindows();
        Settle();
    }

    // A characteristic of five samples a subgroup: `count` subgroups of
    // 9.9, 10.0, 10.1, 10.0, 10.0, except `outlier` (1-based) of 12.0 each.
    void AddSubgroups(const QString& key, int count, int outlier = 0, int style = 1)
    {
        partfiles::Characteristic c(key);
        c.style = style;
        partfiles::AddCharacteristic(m_Part + ".MDB", c);
        QStringList inserts;
        for (int i = 1; i <= count; ++i) {
            const QStringList samples = i == outlier ? QStringList{"12", "12", "12", "12", "12"}
                                                     : QStringList{"9.9", "10", "10.1", "10", "10"};
            inserts << partfiles::SubgroupInsert(key, "10/25/2004", QString::asprintf("%02d:%02d:00", i / 60, i % 60),
                                                 samples, "A");
        }
        partfiles::RunSql(m_Part + ".MDB", inserts);
    }

    void Sql(const QString& statement) { partfiles::RunSql(m_Part + ".MDB", {statement}); }

    // Opens the characteristic's chart window at 900 x 600 and paints it.
    CQuorinChart* OpenCharacteristic(const QString& key = kKey)
    {
        m_Doc = m_App.OpenDocumentByName(m_Part + "," + key);
        if (!m_Doc)
            return nullptr;
        CmyMDIChildWnd* child = m_Frame.ActiveChild();
        auto* chart = child ? dynamic_cast<CQuorinChart*>(child->widget()) : nullptr;
        if (!chart)
            return nullptr;
        child->resize(900, 600);
        Settle();
        Paint(chart);
        return chart;
    }

    static void Paint(CQuorinChart* chart)
    {
        chart->repaint();
        Settle();
    }

    // A key typed on the chart window.
    static void Type(QWidget* chart, char c)
    {
        QKeyEvent press(QEvent::KeyPress, c == '+' ? Qt::Key_Plus : Qt::Key_Minus, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(chart, &press);
    }

    static QImage Picture(CQuorinChart* chart) { return chart->Surface()->Dc().Snapshot(); }

    // The texts drawn left of the plot whose middle lies between two
    // heights (a value axis), from the bottom up.
    static QList<platform::DrawItem> AxisLabels(const platform::RecordingDC& dc, int plotLeft, int top, int bottom)
    {
        QList<platform::DrawItem> labels;
        for (const platform::DrawItem& t : dc.Texts())
            if (t.rect.right() < plotLeft && t.rect.center().y() >= top && t.rect.center().y() <= bottom)
                labels << t;
        std::sort(labels.begin(), labels.end(), [](const platform::DrawItem& a, const platform::DrawItem& b) {
            return a.rect.center().y() > b.rect.center().y();
        });
        return labels;
    }

    // The middle x of the pixels of `colour` within the upper plot, -1 when none.
    static int PointColumn(CQuorinChart* chart, QRgb colour)
    {
        const QImage image = Picture(chart);
        const QRect band = chart->m_PlotImageRect[0] & image.rect();
        int left = -1, right = -1;
        for (int x = band.left(); x <= band.right(); ++x)
            for (int y = band.top(); y <= band.bottom(); ++y)
                if (image.pixel(x, y) == colour) {
                    if (left < 0)
                        left = x;
                    right = x;
                    break;
                }
        return left < 0 ? -1 : (left + right) / 2;
    }

    QTemporaryDir m_Dir;
    QString m_Part;
    CQuorinDoc* m_Doc = nullptr;
};

// Subgroups of attribute data: 50 pieces (or those of `pieces`), the
// nonconforming pieces and one described count each.
inline void SetAttributeSubgroups(CQuorinDoc& doc, const std::vector<std::pair<QString, double>>& counts,
                                  const std::vector<double>& pieces = {})
{
    doc.m_FieldName = {"Date", "Time", "# of pcs", "NC pcs", "Desc_#1", "Count_#1", "Invalidated"};
    doc.m_FieldType = {"Date", "Date", "sample", "sample", "text", "sample", "text"};
    doc.m_FieldFormat = {"10,I", "11,I", "5,I", "5,I", "20,I", "5,I", "1,R"};
    doc.m_NumFields = 7;
    doc.m_NumTextFields = 4;
    doc.m_NumSamples = 3;
    doc.m_AttributeFlag = 1;
    doc.ResetSgTexts(int(counts.size()));
    doc.m_SgValues.clear();
    int sg = 0;
    for (const auto& [description, count] : counts) {
        const QStringList texts{"10/25/2004", "10:00:00", description, "N"};
        for (int slot = 0; slot < texts.size(); ++slot)
            doc.SetSgText(sg, slot, texts[slot]);
        doc.m_SgValues.insert(doc.m_SgValues.end(), {sg < int(pieces.size()) ? pieces[sg] : 50.0, count, count});
        ++sg;
    }
    doc.m_NumSgs = sg;
}

} // namespace chartviewtest
