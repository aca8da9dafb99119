#pragma once
// Two windows of one characteristic of 60 subgroups in the program's main
// frame, the X-bar window it opens in and a second one, and what the user
// reads in them: the selection line, the points, the scroll bar, the entry
// form's fields and the subgroup information window.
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

namespace subgroup_changes {

using namespace platform;
using testing_support::PressAndResult;

inline const QString kKey = "DIAMETER ---- TURNING";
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

class SubgroupChangesFixture : public WindowsFixture, public ::testing::WithParamInterface<WindowPair> {
protected:
    SubgroupChangesFixture()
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
    ~SubgroupChangesFixture() override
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
        CloseAllWindows();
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

    // Presses along the chart's upper plot until subgroup `number`, which
    // is shown, is highlighted: its information window opens.
    void Click(CQuorinChart* chart, int number)
    {
        const QRect plot = chart->m_PlotImageRect[0];
        for (int x = plot.left(); x <= plot.right() && m_App.m_HighlightedSubgroup != number; ++x) {
            const QPoint p(x, plot.center().y());
            QMouseEvent press(QEvent::MouseButtonPress, p, chart->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(chart, &press);
        }
        Settle();
    }

    // Clicks along the X-bar window's upper plot until the newest
    // subgroup in view is highlighted: its information window opens.
    void ClickNewestShown(CQuorinChart* chart) { Click(chart, chart->m_LastShown); }

    // A statement through Edit > Run an SQL Command, confirmed; `then`
    // answers the boxes that follow.
    void RunSqlTool(const QString& statement, std::initializer_list<int> then = {})
    {
        m_Prompts.Answer({IDYES, IDOK}).Answer(then);
        m_Modals.Then([statement](QDialog& d) {
            Control<MultiLineEdit>(&d, CSqlCommandDlg::kCommandId)->SetText(statement);
            EXPECT_TRUE(PressButton(&d, kIdOk));
            return PressAndResult(d, kIdCancel);
        });
        m_Frame.Commands().Trigger(kSqlCommand);
    }

    // Run an Update of Sample 5 where `condition` holds; `then` answers the
    // boxes that follow.
    void RunUpdate(const QString& condition, std::initializer_list<int> then = {})
    {
        m_Prompts.Answer(IDYES).Answer(then);
        m_Modals.Then([condition](QDialog& d) {
            Control<QLineEdit>(&d, 1038)->setText(condition);
            Control<QLineEdit>(&d, 1040)->setText("[Sample 5] = 10.2");
            return PressAndResult(d, kIdOk);
        });
        m_Frame.Commands().Trigger(kRunUpdate);
    }

    // A user query chosen through Chart Options and its Query Wizard.
    void ChooseQuery(const QString& condition)
    {
        m_Modals.Then([](QDialog& d) {
            Control<QAbstractButton>(&d, CChartOptionsDlg::kDefineQueryId)->click();
            return PressAndResult(d, kIdOk);
        });
        m_Modals.Then([condition](QDialog& d) {
            Control<QLineEdit>(&d, CQueryWizardDlg::kConditionId)->setText(condition);
            return PressAndResult(d, kIdOk);
        });
        m_Frame.Commands().Trigger(kChartOptions);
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

} // namespace subgroup_changes
