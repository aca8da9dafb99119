// Two windows of one characteristic while its subgroups are read again by
// each command that does so, run from the window in front and from the one
// behind: every window shows subgroups that exist, a screenful of them, and
// a scroll bar and selection line that match them.
#include "charts/view/ChartScroll.h"
#include "charts/view/Quorinch.h"
#include "entry/gage/GageDeliveryImpl.h"
#include "entry/view/SgrpView.h"
#include "entry/view/SubgroupFieldEdit.h"
#include "platform/draw/RecordingDC.h"
#include "platform/draw/Surface.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MultiLineEdit.h"
#include "reports/sqlcommand/SqlCommandDlg.h"
#include "setup/charsheet/CNewCharRequiredPage.h"
#include "setup/chartoptions/ChartOptionsDlg.h"
#include "setup/query/QueryWizardDlg.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/PartFiles.h"
#include "tests/support/PixelTesting.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <functional>

using namespace platform;
using testing_support::PressAndResult;

namespace {

const QString kKey = "DIAMETER ---- TURNING";
constexpr int kStored = 60;
constexpr int kWidth = 25; // the characteristic's chart width
constexpr int kOldDays = 36; // subgroups stored before 11/20/2026
constexpr int kChartOptions = 32806;
constexpr int kSqlCommand = 32880;
constexpr int kRunUpdate = 32813;
constexpr int kNewRainbow = 32774;
constexpr int kNewHistogram = 32797;
constexpr int kNewEntry = 32798;

// The second window beside the X-bar window the characteristic opens in.
struct WindowPair {
    const char* name;
    int newWindow;
};

class SubgroupChangesTest : public WindowsFixture, public ::testing::WithParamInterface<WindowPair> {
protected:
    SubgroupChangesTest()
    {
        m_App.m_ScreenFont = "Arial";
        m_App.m_KenoviewMode = "DISABLED";
        m_App.m_DateStyle = 0;
        m_App.m_DateFormat = "%m/%d/%Y";
        m_App.m_WorkingFolder = m_Dir.path();
        m_App.m_UserLevel = "1";
        for (QString& levels : m_App.m_FunctionLevels)
            levels = "1,2,3";
        m_App.m_CommManager.SetGageDelivery(&m_Delivery);
        EXPECT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", m_Dir.filePath("GLOBAL$$.QDZ")));
        QDir::setCurrent(m_Dir.path());
    }
    ~SubgroupChangesTest() override
    {
        CloseAll();
        m_App.m_CommManager.SetGageDelivery(nullptr);
        QDir::setCurrent(m_StartFolder);
    }

    QString Path() const { return m_Dir.filePath("PN101.MDB"); }

    // 60 subgroups, most recent 60 chosen: the newest 24 of 11/20/2026 and
    // later, and every subgroup numbered 10k, 10k + 1, 10k + 2 of shift B
    // (18 of them). Its gage reads the gage text file, port 7.
    void StoreSubgroups()
    {
        QFile::remove(Path());
        QFile::remove(m_Dir.filePath("FILEDATA.TXT"));
        partfiles::CreatePartFile(Path(), "PN101");
        partfiles::Characteristic c(kKey);
        c.mostRecent = kStored;
        c.commPort = 7;
        partfiles::AddCharacteristic(Path(), c);
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [Gage-ID] = '', [Gage-IDPos] = 0, "
                                   "[Gage-SPos] = 1, [Gage-SBytes] = 6"});
        QStringList inserts;
        for (int i = 1; i <= kStored; ++i)
            inserts << partfiles::SubgroupInsert(kKey, i <= kOldDays ? "11/01/2026" : "11/20/2026",
                                                 QString::asprintf("%02d:%02d:00", 8 + i / 60, i % 60),
                                                 {"9.9", "10", "10.1", "10", "10"}, i % 10 < 3 ? "B" : "A");
        partfiles::RunSql(Path(), inserts);
    }

    // The X-bar window the characteristic opens in and the pair's second
    // window, side by side, each painted.
    bool OpenWindows()
    {
        if (!m_App.OpenDocumentByName(m_Dir.filePath("PN101") + "," + kKey))
            return false;
        m_Windows = {m_Frame.ActiveChild()};
        if (!OpenWindow(GetParam().newWindow))
            return false;
        m_Doc = CInitFrame::DocumentOf(m_Windows[0]);
        return m_Doc && m_Doc->m_NumSgs == kStored;
    }

    bool OpenWindow(int command)
    {
        if (!m_Frame.Commands().Trigger(command))
            return false;
        m_Windows << m_Frame.ActiveChild();
        for (int i = 0; i < m_Windows.size(); ++i) {
            m_Windows[i]->move(i * 480, 0);
            m_Windows[i]->resize(480, 420);
        }
        Settle();
        RepaintAll();
        return m_Windows.last() != m_Windows.first();
    }

    void CloseAll()
    {
        m_Frame.MdiArea()->closeAllSubWindows();
        Settle();
        m_Windows.clear();
    }

    void RepaintAll()
    {
        for (CmyMDIChildWnd* w : m_Windows)
            if (auto* chart = dynamic_cast<CQuorinChart*>(w->widget()))
                chart->repaint();
        Settle();
    }

    void Activate(CmyMDIChildWnd* window)
    {
        m_Frame.MdiArea()->setActiveSubWindow(window);
        Settle();
    }

    CmyMDIChildWnd* FormWindow() const
    {
        for (CmyMDIChildWnd* w : m_Windows)
            if (dynamic_cast<CSgrpView*>(w->widget()))
                return w;
        return nullptr;
    }
    CSgrpView* Form() const
    {
        CmyMDIChildWnd* w = FormWindow();
        return w ? dynamic_cast<CSgrpView*>(w->widget()) : nullptr;
    }

    // Clicks along the X-bar window's upper plot until the newest
    // subgroup in view is highlighted: its information window opens.
    void ClickNewestShown(CQuorinChart* chart)
    {
        const QRect plot = chart->m_PlotImageRect[0];
        for (int x = plot.right(); x >= plot.left() && m_App.m_HighlightedSubgroup != chart->m_LastShown; --x) {
            const QPoint p(x, plot.center().y());
            QMouseEvent press(QEvent::MouseButtonPress, p, chart->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(chart, &press);
        }
        Settle();
    }

    // Chart Options in the window in front: the most recent `count`.
    void ChooseMostRecent(const QString& count)
    {
        m_Modals.Then([count](QDialog& d) {
            auto* edit = Control<QLineEdit>(&d, CChartOptionsDlg::kMostRecentCountId);
            edit->clear();
            for (QChar c : count) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(edit, &key);
            }
            return PressAndResult(d, kIdOk);
        });
        m_Frame.Commands().Trigger(kChartOptions);
    }

    // The selection line of every chart window.
    QStringList DrawnLines() const
    {
        QStringList lines;
        for (CmyMDIChildWnd* w : m_Windows)
            if (auto* chart = dynamic_cast<CQuorinChart*>(w->widget())) {
                const SelectionLine line = DrawnSelectionLine(chart);
                lines << QString("%1: %2 - %3 (%4)").arg(line.count).arg(line.first).arg(line.last).arg(line.title);
            }
        return lines;
    }

    // A new subgroup typed into the form and saved.
    static void SaveNew(CSgrpView* form, const QString& shift)
    {
        Control<QAbstractButton>(form->viewport(), 1010)->click();
        const QStringList texts = {"11/21/2026", "15:00:00", "10", "10", "10", "10", "10", shift};
        for (int i = 0; i < texts.size(); ++i)
            form->FieldEdit(i)->SetWindowText(texts[i]);
        Control<QAbstractButton>(form->viewport(), 1006)->click();
    }

    // Each window as the user reads it: the selection line names `count`
    // subgroups that exist and the selection held in `title`, a screenful
    // (or all) is drawn with its points, the scroll bar spans the count and
    // shows only with more than a screenful; the form shows a subgroup that
    // exists; an open information window names one that exists.
    void ExpectEveryWindowFollows(int count, const QString& title)
    {
        const int n = m_Doc->m_NumSgs;
        EXPECT_EQ(n, count);
        for (CmyMDIChildWnd* w : m_Windows) {
            if (auto* chart = dynamic_cast<CQuorinChart*>(w->widget()))
                ExpectChartFollows(chart, n, title);
            else if (auto* form = dynamic_cast<CSgrpView*>(w->widget()))
                ExpectFormFollows(form, n);
        }
        const QWidget* info = m_Frame.SubgroupInfoWindow(FrameServices::ToolWindowUse::IfMade);
        if (info && info->isVisible()) {
            EXPECT_GE(m_App.m_HighlightedSubgroup, 1);
            EXPECT_LE(m_App.m_HighlightedSubgroup, n);
        }
    }

    static void ExpectChartFollows(CQuorinChart* chart, int n, const QString& title)
    {
        SCOPED_TRACE(chart->m_ChartType.toStdString());
        const bool process = !chart->m_ChartType.startsWith('H');
        const SelectionLine line = DrawnSelectionLine(chart);
        ASSERT_TRUE(line.found);
        EXPECT_EQ(line.count, n);
        EXPECT_EQ(line.title, title);
        EXPECT_GE(line.first, 1);
        EXPECT_LE(line.last, n);
        EXPECT_EQ(line.last - line.first + 1, process ? std::min(n, kWidth) : n);
        if (!process)
            return;
        const QScrollBar* bar = chart->m_pScrollBar;
        EXPECT_EQ(chart->m_NumSgs, n);
        EXPECT_EQ(bar->isVisible(), n > kWidth);
        EXPECT_EQ(bar->value(), chartview::PositionFor(line.first, n, kWidth, bar->maximum()));
        if (chart->m_ChartType.startsWith('X')) {
            EXPECT_GT(PointPixels(chart), 0);
        }
    }

    void ExpectFormFollows(CSgrpView* form, int n) const
    {
        SCOPED_TRACE("entry form");
        EXPECT_GE(form->m_CurrentSubgroup, 0);
        EXPECT_LT(form->m_CurrentSubgroup, std::max(n, 1));
        if (!form->IsToggleChecked() && n > 0) {
            EXPECT_EQ(form->FieldEdit(0)->GetWindowText(), m_Doc->SgText(form->m_CurrentSubgroup, 0));
        }
    }

    // The line under the charts as the window draws it: "SG's: N: A - B
    // (title)", or "SG's: none    (title)".
    struct SelectionLine {
        bool found = false;
        int count = 0, first = 0, last = 0;
        QString title;
    };

    static SelectionLine DrawnSelectionLine(CQuorinChart* chart)
    {
        RecordingDC dc(chart->size());
        chart->OnDraw(dc);
        static const QRegularExpression shown(R"(^SG's: (\d+): (\d+) - (\d+) \((.*)\)\s*$)");
        static const QRegularExpression none(R"(^SG's: none    \((.*)\)$)");
        for (const DrawItem& t : dc.Texts()) {
            if (const QRegularExpressionMatch m = shown.match(t.text); m.hasMatch())
                return {true, m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4)};
            if (const QRegularExpressionMatch m = none.match(t.text); m.hasMatch())
                return {true, 0, 1, 0, m.captured(1)};
        }
        return {};
    }

    // Pixels of green, yellow and red points in the upper plot on screen.
    static int PointPixels(CQuorinChart* chart)
    {
        const QImage picture = chart->Surface()->Dc().Snapshot();
        int pixels = 0;
        for (COLORREF colour : {COLORREF(0x00FF00), COLORREF(0x0000FF), COLORREF(0x00FFFF)})
            pixels += testing_support::CountPixels(picture, colour, chart->m_PlotImageRect[0]);
        return pixels;
    }

    // A subgroup saved by the gage waits for nothing.
    ScopedManualClock m_Clock{{2026, 12, 13, 8, 0, 0, 0}};
    QTemporaryDir m_Dir;
    const QString m_StartFolder = QDir::currentPath();
    GageDeliveryImpl m_Delivery{m_App.m_CommManager};
    QList<CmyMDIChildWnd*> m_Windows;
    CQuorinDoc* m_Doc = nullptr;
};

// A path that reads the subgroups again, run from window `from`.
struct PathCase {
    const char* name;
    bool onForm;       // run on the entry form, opened beside the pair when it has none
    int count;         // the subgroups held afterwards
    const char* title; // the selection line's words afterwards
    std::function<void()> run;
};

TEST_P(SubgroupChangesTest, EveryWindowShowsTheSubgroupsHeldAfterEachRead)
{
    const PathCase paths[] = {
        {"Chart Options, the most recent 12", false, 12, "Most recent 12 SGs", [&] { ChooseMostRecent("12"); }},
        {"the Query Wizard of Chart Options", false, 18, "User Query",
         [&] {
             m_Modals.Then([](QDialog& d) {
                 Control<QAbstractButton>(&d, CChartOptionsDlg::kDefineQueryId)->click();
                 return PressAndResult(d, kIdOk);
             });
             m_Modals.Then([](QDialog& d) {
                 Control<QLineEdit>(&d, CQueryWizardDlg::kConditionId)->setText("[Shift]='B'");
                 return PressAndResult(d, kIdOk);
             });
             m_Frame.Commands().Trigger(kChartOptions);
         }},
        {"the Query Wizard of Chart Options, a week back from a date", false, kStored - kOldDays, "User Query",
         [&] {
             m_Modals.Then([](QDialog& d) {
                 Control<QAbstractButton>(&d, CChartOptionsDlg::kDefineQueryId)->click();
                 return PressAndResult(d, kIdOk);
             });
             m_Modals.Then([](QDialog& d) {
                 Control<QLineEdit>(&d, CQueryWizardDlg::kConditionId)->setText("[Date] >= #11/27/2026# - 7");
                 return PressAndResult(d, kIdOk);
             });
             m_Frame.Commands().Trigger(kChartOptions);
         }},
        {"Run an SQL Command", false, kStored - kOldDays, "Most recent 60 SGs",
         [&] {
             m_Prompts.Answer({IDYES, IDOK});
             m_Modals.Then([&](QDialog& d) {
                 Control<MultiLineEdit>(&d, CSqlCommandDlg::kCommandId)
                     ->SetText("DELETE * FROM [" + kKey + "] WHERE [Date] < #11/20/2026#");
                 EXPECT_TRUE(PressButton(&d, kIdOk));
                 return PressAndResult(d, kIdCancel);
             });
             m_Frame.Commands().Trigger(kSqlCommand);
         }},
        {"Run an Update", false, kStored, "Most recent 60 SGs",
         [&] {
             m_Prompts.Answer(IDYES);
             m_Modals.Then([](QDialog& d) {
                 Control<QLineEdit>(&d, 1038)->setText("[Shift] = 'B'");
                 Control<QLineEdit>(&d, 1040)->setText("[Sample 5] = 10.2");
                 return PressAndResult(d, kIdOk);
             });
             m_Frame.Commands().Trigger(kRunUpdate);
         }},
        {"Save in the entry form", true, kStored, "Most recent 60 SGs",
         [&] { SaveNew(Form(), "A"); }},
        {"Delete in the entry form", true, kStored - 1, "Most recent 60 SGs",
         [&] {
             Form()->Toggle()->click();
             m_Prompts.Answer(IDYES);
             Control<QAbstractButton>(Form()->viewport(), 1012)->click();
         }},
        {"the out-of-control alarm's automatic query", true, 19, "Auto Query: B",
         [&] {
             m_Doc->m_SpecialInst = "AUTOQUERY=[Shift]";
             SaveNew(Form(), "B");
         }},
        {"another station's change taken up by the station timer", true, kStored - kOldDays + 1,
         "Most recent 60 SGs",
         [&] {
             Control<QAbstractButton>(Form()->viewport(), 1010)->click();
             partfiles::RunSql(Path(), {"DELETE * FROM [" + kKey + "] WHERE [Date] < #11/20/2026#"});
             QFile file(m_Dir.filePath("FILEDATA.TXT"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("10.000\r\n10.100\r\n9.900\r\n10.000\r\n10.000\r\n");
             file.close();
             m_App.m_SpecialOptions = "FILETIMER=ON";
             m_Frame.StationTimer();
             m_App.m_SpecialOptions.clear();
         }},
    };
    for (const PathCase& path : paths) {
        for (const bool fromFront : {true, false}) {
            SCOPED_TRACE(QString("%1, from the window %2").arg(path.name, fromFront ? "in front" : "behind").toStdString());
            StoreSubgroups();
            ASSERT_TRUE(OpenWindows());
            if (path.onForm && !Form()) {
                ASSERT_TRUE(OpenWindow(kNewEntry));
            }
            auto* xbar = dynamic_cast<CQuorinChart*>(m_Windows[0]->widget());
            ASSERT_NE(xbar, nullptr);
            ClickNewestShown(xbar);
            ASSERT_EQ(m_App.m_HighlightedSubgroup, kStored);
            // The window the path runs from: the form, or one of the pair.
            CmyMDIChildWnd* from = path.onForm ? FormWindow() : m_Windows[fromFront ? 0 : 1];
            CmyMDIChildWnd* other = from == m_Windows[0] ? m_Windows[1] : m_Windows[0];
            Activate(fromFront || !path.onForm ? from : other);
            path.run();
            Settle();
            RepaintAll();
            EXPECT_EQ(m_Prompts.Unanswered(), 0) << m_Prompts.Texts().join("|").toStdString();
            EXPECT_EQ(m_Modals.Pending(), 0);
            ExpectEveryWindowFollows(path.count, path.title);
            m_Prompts.Clear();
            CloseAll();
        }
    }
}

// The characteristic sheet writes the stored choice of the most recent 60
// while the windows hold the 40 chosen in Chart Options: saving the sheet of
// the characteristic, or of a new one of the Part file, reads no subgroups
// and leaves every window's selection line as it was.
TEST_P(SubgroupChangesTest, ASavedCharacteristicSheetLeavesEverySelectionLine)
{
    const struct {
        const char* name;
        int command;
        std::function<void(QDialog&)> fill;
    } sheets[] = {
        {"Edit the current Characteristic", 32816, [](QDialog&) {}},
        {"Create a New Characteristic", 32796,
         [](QDialog& d) {
             Control<QLineEdit>(&d, CNewCharRequiredPage::kCharNameId)->setText("Bore");
             Control<QLineEdit>(&d, CNewCharRequiredPage::kDeptProcessId)->setText("Honing");
             Control<QLineEdit>(&d, CNewCharRequiredPage::kUslId)->setText("10.5");
             Control<QLineEdit>(&d, CNewCharRequiredPage::kTargetId)->setText("10");
             Control<QLineEdit>(&d, CNewCharRequiredPage::kLslId)->setText("9.5");
             Control<QAbstractButton>(&d, CNewCharRequiredPage::kFirstViewId)->click();
         }},
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        StoreSubgroups();
        ASSERT_TRUE(OpenWindows());
        ChooseMostRecent("40");
        Settle();
        RepaintAll();
        const QStringList before = DrawnLines();
        ASSERT_EQ(before.value(0), "40: 16 - 40 (Most recent 40 SGs)");
        m_Modals.Then([&](QDialog& d) {
            sheet.fill(d);
            return PressAndResult(d, kIdOk);
        });
        if (sheet.command == 32796)
            m_Prompts.Answer(IDNO); // the new one is not opened now
        Activate(m_Windows[0]);
        ASSERT_TRUE(m_Frame.Commands().Trigger(sheet.command));
        Settle();
        RepaintAll();
        EXPECT_EQ(m_Modals.Pending(), 0) << m_Modals.Titles().join("|").toStdString();
        EXPECT_EQ(m_Prompts.Unanswered(), 0);
        EXPECT_EQ(m_Doc->m_NumSgs, 40);
        EXPECT_EQ(DrawnLines(), before);
        m_Prompts.Clear();
        CloseAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SubgroupChangesTest,
                         ::testing::Values(WindowPair{"XbarAndRainbow", kNewRainbow},
                                           WindowPair{"XbarAndHistogramPage", kNewHistogram},
                                           WindowPair{"XbarAndEntryForm", kNewEntry}),
                         [](const ::testing::TestParamInfo<WindowPair>& info) { return info.param.name; });

} // namespace
