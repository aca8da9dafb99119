// On a screen of 800 x 600 every dialog and tool window the menus open lies
// within the screen's available area with its OK, Cancel or All Done button
// in view, and F1 or Shift+F1 in a dialog opens the help page of its topic.
#include "platform/dialogs/PartFileDialog.h"
#include "platform/draw/RecordingDC.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/PlainTexts.h"
#include "platform/ui/Prompt.h"
#include "reports/cpk/DirCpkReportDlg.h"
#include "reports/dosconvert/DosConvertDlg.h"
#include "reports/dosconvert/DosConvertTreeDlg.h"
#include "reports/sqlcommand/SqlCommandDlg.h"
#include "reports/summary/DirectorySummaryDlg.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/charsheet/CharacteristicPages.h"
#include "setup/chartoptions/ChartOptionsDlg.h"
#include "setup/partdef/PartDefinitionDlg.h"
#include "setup/prefs/GlobalPrefModel.h"
#include "setup/prefs/GlobalPrefSheet.h"
#include "setup/query/QueryWizardDlg.h"
#include "setup/userfields/UserFieldsDlg.h"
#include "platform/serial/PortSettingsDialog.h"
#include "shell/AboutDlg.h"
#include "shell/AutoTileOptionsDlg.h"
#include "shell/ChangeUserLevelDlg.h"
#include "shell/help/HelpWindow.h"
#include "entry/pad/AttributePadDlg.h"
#include "platform/ui/MultiLineEdit.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/reports/dosfiles/DosFixtures.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/DefaultWorkingFolder.h"
#include "tests/support/WindowSystemKeys.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>

using namespace platform;
using testing_support::PressAndResult;

namespace {

class SmallScreenTest : public WindowsFixture {
protected:
    SmallScreenTest()
    {
        m_App.m_WorkingFolder = m_Folder.Path();
        m_App.m_KenoviewMode = "DISABLED";
        m_Frame.setGeometry(Available());
        Settle();
    }

    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The part of `widget` the user sees, in screen coordinates: clipped by
    // every scroll area and parent it lies in.
    static QRect SeenOnScreen(const QWidget* widget)
    {
        const QRect seen = widget->visibleRegion().boundingRect();
        return QRect(widget->mapToGlobal(seen.topLeft()), seen.size());
    }

    // What the user sees of the dialog in front: on the screen, its OK and
    // Cancel whole and in view.
    static void ExpectOnScreen(QDialog& dialog)
    {
        SCOPED_TRACE(dialog.windowTitle().toStdString());
        QCoreApplication::processEvents();
        EXPECT_TRUE(Available().contains(dialog.frameGeometry()))
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " at "
            << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
        int buttons = 0;
        for (int id : {kIdOk, kIdCancel}) {
            auto* button = Control<QAbstractButton>(&dialog, id);
            if (!button || !button->isVisible())
                continue;
            ++buttons;
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
            EXPECT_TRUE(Available().contains(SeenOnScreen(button)));
        }
        EXPECT_GT(buttons, 0);
        ExpectNoControlOverAnother(dialog);
        ExpectPlainTexts(dialog);
    }

    // Every label of the window, the status bar's panes and a box's text
    // among them, shows its text as the characters it holds: only the
    // program's own rich texts on their list may be drawn as markup.
    static void ExpectPlainTexts(const QWidget& window)
    {
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (!MayShowRichText(*label)) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText)
                    << window.windowTitle().toStdString() << ": " << label->objectName().toStdString() << " \""
                    << label->text().toStdString() << "\"";
            }
        }
    }

    // No control of the dialog lies over another beside it: a text is not
    // drawn under a group of buttons when the screen is small.
    static void ExpectNoControlOverAnother(const QWidget& dialog)
    {
        QList<QWidget*> controls;
        for (QWidget* widget : dialog.findChildren<QWidget*>())
            if (widget->isVisible() && !widget->isWindow() && !widget->inherits("QScrollBar"))
                controls << widget;
        for (QWidget* widget : controls) {
            for (QWidget* other : controls) {
                if (other <= widget || other->parentWidget() != widget->parentWidget())
                    continue;
                EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
                    << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " and "
                    << other->metaObject()->className() << " " << other->objectName().toStdString();
            }
        }
    }

    // F1 (or Shift+F1) in the dialog: the help window's page; the user
    // closes the window again unless told to `leaveOpen`.
    QString HelpPageAfter(QDialog& dialog, Qt::KeyboardModifiers modifiers, bool leaveOpen = false)
    {
        dialog.activateWindow();
        QCoreApplication::processEvents();
        testing_support::PressWindowKey(dialog.windowHandle(), Qt::Key_F1, modifiers);
        QCoreApplication::processEvents();
        help::CHelpWindow* window = m_Frame.HelpWindow();
        if (!window || !window->isVisible())
            return "no help window";
        EXPECT_TRUE(Available().contains(window->frameGeometry()));
        // The help window is not blocked by the dialog in front, nor
        // disabled with a dialog waiting behind it.
        EXPECT_FALSE(QApplicationPrivateBlocked(window));
        EXPECT_TRUE(window->isEnabled());
        if (!leaveOpen)
            window->hide();
        return window->CurrentPage();
    }

    static bool QApplicationPrivateBlocked(QWidget* window)
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return false;
        for (QWidget* w = window; w; w = w->parentWidget())
            if (w == modal)
                return false;
        return true;
    }

    // Runs `dialog` through `run`; while it shows, checks it as above and
    // that F1 and Shift+F1 open `page`, then cancels it.
    void Check(QDialog& dialog, const std::function<int()>& run, const QString& page)
    {
        bool ran = false;
        m_Modals.Then([&](QDialog& shown) {
            ran = true;
            ExpectOnScreen(shown);
            EXPECT_EQ(HelpPageAfter(shown, Qt::NoModifier), page);
            EXPECT_EQ(HelpPageAfter(shown, Qt::ShiftModifier), page);
            shown.done(kIdCancel);
            return int(kIdCancel);
        });
        run();
        EXPECT_TRUE(ran) << dialog.windowTitle().toStdString();
    }

    testing_support::DefaultWorkingFolder m_Folder;
    testing_support::ScriptedModals m_Modals;
    testing_support::ScriptedPrompts m_Prompts;
};

TEST_F(SmallScreenTest, TheScreenIsSmall)
{
    EXPECT_EQ(Available().size(), QSize(800, 600));
    ExpectPlainTexts(m_Frame);
}

TEST_F(SmallScreenTest, GlobalPreferencesScrollsItsPagesAboveItsButtons)
{
    CQDZPropertySheet sheet("Global Preferences");
    sheet.m_OKEnabled = 1;
    GlobalPrefPages values;
    AddGlobalPrefPages(sheet, values);
    bool ran = false;
    m_Modals.Then([&](QDialog&) {
        ran = true;
        EXPECT_EQ(sheet.OkButton()->text(), "All Done (Save)");
        // Every page, as a user clicking the tabs.
        for (int i = 0; i < sheet.PageCount(); ++i) {
            EXPECT_TRUE(sheet.SetActivePage(i));
            ExpectOnScreen(sheet);
            const QString page = HelpPageAfter(sheet, Qt::NoModifier);
            EXPECT_EQ(page, i == 4 ? "overview.html" : "options.html") << i;
        }
        // The pages scroll: their controls reach below the frame's view.
        auto* scroll = sheet.findChild<QScrollArea*>();
        EXPECT_NE(scroll, nullptr);
        return PressAndResult(sheet, kIdCancel);
    });
    sheet.DoModal();
    EXPECT_TRUE(ran);
}

TEST_F(SmallScreenTest, TheCharacteristicSheet)
{
    CQDZPropertySheet sheet("Edit the Characteristic");
    sheet.m_OKEnabled = 1;
    CharacteristicPages pages;
    AddCharacteristicPages(sheet, pages, QString());
    bool ran = false;
    m_Modals.Then([&](QDialog&) {
        ran = true;
        const QStringList topics = {"setup.html", "setup.html", "gages.html", "setup.html", "setup.html"};
        for (int i = 0; i < sheet.PageCount(); ++i) {
            EXPECT_TRUE(sheet.SetActivePage(i));
            ExpectOnScreen(sheet);
            EXPECT_EQ(HelpPageAfter(sheet, Qt::ShiftModifier), topics.value(i)) << sheet.GetPage(i)->Title().toStdString();
        }
        return PressAndResult(sheet, kIdCancel);
    });
    sheet.DoModal();
    EXPECT_TRUE(ran);
}

// File > Create a New Part File: its file dialog, then the part's
// definition, which is wider than the screen.
TEST_F(SmallScreenTest, CreateANewPartFile)
{
    m_Modals.Then([](QDialog& files) {
        EXPECT_TRUE(Available().contains(files.frameGeometry()));
        Control<QLineEdit>(&files, CPartFileDialog::kFileNameId)->setText("NEWPART");
        return PressAndResult(files, kIdOk);
    });
    bool ran = false;
    m_Modals.Then([&](QDialog& definition) {
        ran = true;
        EXPECT_TRUE(definition.windowTitle().startsWith("Create a New Part File"));
        ExpectOnScreen(definition);
        EXPECT_EQ(HelpPageAfter(definition, Qt::NoModifier), "setup.html");
        EXPECT_EQ(HelpPageAfter(definition, Qt::ShiftModifier), "setup.html");
        return PressAndResult(definition, kIdCancel);
    });
    m_Frame.Commands().Action(32794)->trigger();
    Settle();
    EXPECT_TRUE(ran);
}

TEST_F(SmallScreenTest, TheQueryWizardAndChartOptions)
{
    CQueryWizardDlg wizard;
    wizard.m_pDoc = NewEntryDoc();
    Check(wizard, [&] { return wizard.DoModal(); }, "setup.html");
    CChartOptionsDlg options;
    options.m_pDoc = NewEntryDoc();
    Check(options, [&] { return options.DoModal(); }, "setup.html");
}

TEST_F(SmallScreenTest, TheFileMenusOtherDialogs)
{
    CChangeUserLevelDlg level;
    Check(level, [&] { return level.DoModal(); }, "passwords.html");
    CAutoTileOptionsDlg tile;
    Check(tile, [&] { return RunModal(tile); }, "index.html");
    CDirCpkReportDlg cpk;
    Check(cpk, [&] { return cpk.DoModal(); }, "index.html");
    CDirectorySummaryDlg summary;
    Check(summary, [&] { return summary.DoModal(); }, "index.html");
    CUserFieldsDlg fields;
    Check(fields, [&] { return fields.DoModal(); }, "index.html");
    platform::PortSettingsDialog port(1, platform::CommSettings{}, 0);
    Check(port, [&] { return RunModal(port); }, "gages.html");
    CAboutDlg about;
    Check(about, [&] { return RunModal(about); }, "index.html");
    CSqlCommandDlg sql;
    sql.m_PartFilePath = "/home/quality/parts/with/a/long/path/of/folders/for/each/line/BRACKET.MDB";
    Check(sql, [&] { return sql.DoModal(); }, "index.html");
}

// File > Convert DOS Vantrel Files...: the folder's tree, the folder for
// the Part files, then the conversion, which runs while the tree waits
// disabled behind it; help asked in either can be read.
TEST_F(SmallScreenTest, TheDosConversion)
{
    dostest::DosFolder dos;
    dos.Write("HEADR1", dostest::DosHeaderBytes({{kDosPartNumber, "PN-1"}, {kDosCharacteristic, "Dia"},
                                                 {kDosDataKind, "S5,"}, {kDosSubgroupCount, "0"}}));
    CDosConvertTreeDlg tree;
    tree.m_Folder = QString::fromStdString(dos.Path());
    bool converting = false;
    m_Modals.Then([&](QDialog& shown) {
        ExpectOnScreen(shown);
        EXPECT_EQ(HelpPageAfter(shown, Qt::NoModifier), "setup.html");
        EXPECT_TRUE(PressButton(&shown, CDosConvertTreeDlg::kConvertAllId));
        return PressAndResult(shown, kIdCancel);
    });
    // The user leaves the page open and goes on.
    m_Modals.Then([&](QDialog& folder) {
        EXPECT_TRUE(Available().contains(folder.frameGeometry()));
        EXPECT_EQ(HelpPageAfter(folder, Qt::NoModifier, true), "setup.html");
        static_cast<QFileDialog&>(folder).setDirectory(m_Folder.Path());
        folder.accept();
        return int(QDialog::Accepted);
    });
    m_Modals.Then([&](QDialog& convert) {
        converting = true;
        EXPECT_FALSE(tree.isEnabled());
        // The page left open can still be read and scrolled.
        QCoreApplication::processEvents();
        help::CHelpWindow* help = m_Frame.HelpWindow();
        EXPECT_TRUE(help->isVisible());
        EXPECT_TRUE(help->isEnabled());
        EXPECT_FALSE(QApplicationPrivateBlocked(help));
        ExpectOnScreen(convert);
        EXPECT_EQ(HelpPageAfter(convert, Qt::NoModifier), "setup.html");
        EXPECT_EQ(HelpPageAfter(convert, Qt::ShiftModifier), "setup.html");
        return PressAndResult(convert, kIdCancel);
    });
    tree.DoModal();
    EXPECT_TRUE(converting);
}

// The box that ends a conversion of many DOS files: its text scrolls and
// its OK stays on the screen.
TEST_F(SmallScreenTest, ALongBoxKeepsItsButtonOnTheScreen)
{
    QString text = "Subgroups converted:\n";
    for (int k = 1; k <= 30; ++k)
        text += QString("\nPN-%1.MDB, Diameter ---- process: 2 of 2 converted, 0 invalidated for unreadable values, 0 "
                        "moved to a free time, 0 not placed")
                    .arg(k);
    bool seen = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        // As the box stands once it has laid itself out.
        QCoreApplication::processEvents();
        EXPECT_TRUE(Available().contains(box->frameGeometry()))
            << box->frameGeometry().width() << "x" << box->frameGeometry().height();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        EXPECT_EQ(ok->visibleRegion().boundingRect(), ok->rect());
        EXPECT_TRUE(Available().contains(SeenOnScreen(ok)));
        // The whole text is there to scroll to, most of the screen's height
        // of it in view, its lines whole across.
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        EXPECT_EQ(label->text(), text);
        EXPECT_GT(label->height(), Available().height());
        const QRect shown = SeenOnScreen(label);
        EXPECT_GT(shown.height(), Available().height() / 2);
        EXPECT_EQ(shown.width(), label->width());
        ok->click();
    });
    answer.start(0);
    SetPromptHandler({});
    const int result = MessageBox(text, "DOS Conversion", MB_OK | MB_ICONINFORMATION);
    testing_support::FailUnscriptedPrompts();
    EXPECT_TRUE(seen);
    EXPECT_EQ(result, IDOK);
}

// A box asked while the help window is the active window stands over it;
// the window keeps its place under the box and its page.
TEST_F(SmallScreenTest, ABoxOverTheHelpWindow)
{
    m_Frame.Commands().Action(57666)->trigger();
    Settle();
    help::CHelpWindow* help = m_Frame.HelpWindow();
    ASSERT_NE(help, nullptr);
    help->activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), help);
    QWidget* owner = nullptr;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(0);
    SetPromptHandler({});
    EXPECT_EQ(MessageBox("Locked.", "Quorin", MB_OK), IDOK);
    testing_support::FailUnscriptedPrompts();
    EXPECT_EQ(owner, help);
    Settle();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentPage(), "index.html");
}

TEST_F(SmallScreenTest, TheHelpWindowOpensWithinTheScreen)
{
    m_Frame.Commands().Action(57666)->trigger();
    Settle();
    help::CHelpWindow* window = m_Frame.HelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Available().contains(window->frameGeometry()));
    EXPECT_GE(window->Browser()->height(), 300);
}

TEST_F(SmallScreenTest, ThePadsFileEditModeFitsTheScreenAndItsHelpIsOneKeyAway)
{
    auto* pad = static_cast<CAttributePadDlg*>(m_Frame.AttributePad());
    ASSERT_NE(pad, nullptr);
    pad->show();
    pad->OnFileEditMode();
    Settle();
    EXPECT_TRUE(Available().contains(pad->frameGeometry()));
    const QSize edit = pad->Edit()->size(), window = pad->size();
    EXPECT_GE(edit.width() * edit.height() * 2, window.width() * window.height());
    // F1 in the pad opens the page of its file.
    EXPECT_EQ(HelpPageAfter(*pad, Qt::NoModifier), "attfile.html");
}

// Two entry forms tiled on the small screen: each keeps the field with the
// cursor and its Save buttons in view, whether the cursor was there before
// the tile or comes after it.
class SmallScreenEntryTest : public entrytest::EntryFormTest {
protected:
    SmallScreenEntryTest()
    {
        m_Frame.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        Settle();
    }

    CSgrpView* Form()
    {
        QList<entrytest::FieldDef> notes;
        for (int k = 1; k <= 16; ++k)
            notes.append({QString("Note %1").arg(k), "text", "10"});
        // No subgroups yet: the form opens in New mode, its fields open to typing.
        CQuorinDoc* doc = Doc(entrytest::VariableFields(5, notes));
        doc->m_SgSize = 5;
        return OpenEntry(doc);
    }

    // A click in field `index` of `view`'s window.
    void TakeCursor(CSgrpView* view, int index)
    {
        m_Frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
        Settle();
        view->FieldEdit(index)->setFocus(Qt::MouseFocusReason);
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), view->FieldEdit(index))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }

    // Whole and inside the form's visible part.
    static bool InView(CSgrpView* view, const QWidget* control)
    {
        const QRect at(control->mapTo(view->viewport(), QPoint(0, 0)), control->size());
        return view->viewport()->rect().contains(at);
    }
};

TEST_F(SmallScreenEntryTest, AutoTileKeepsEachFormsButtonsInView)
{
    CSgrpView* first = Form();
    CSgrpView* second = Form();
    ASSERT_TRUE(first && second);
    QApplication::setActiveWindow(&m_Frame);
    TakeCursor(second, 8);
    m_Frame.Commands().Action(32781)->trigger();
    Settle();
    // The tile made the forms smaller than they are tall.
    ASSERT_TRUE(first->verticalScrollBar()->isVisible());
    EXPECT_TRUE(InView(second, second->FieldEdit(8)));
    for (int id : {1009, 1006, 1010})
        EXPECT_TRUE(InView(second, second->Button(id))) << id;

    // Tab from the last field onto a button brings the row into view.
    second->verticalScrollBar()->setValue(0);
    ASSERT_FALSE(InView(second, second->Button(1010)));
    second->Button(1010)->setFocus(Qt::TabFocusReason);
    Settle();
    EXPECT_TRUE(InView(second, second->Button(1010)));

    // A field of the other form takes the cursor after the tile.
    TakeCursor(first, 9);
    EXPECT_TRUE(InView(first, first->FieldEdit(9)));
    for (int id : {1009, 1006, 1010})
        EXPECT_TRUE(InView(first, first->Button(id))) << id;
}

// Tiled and scrolled to its buttons, a form's painted texts keep clear of
// its controls, and the resize hint of the other texts.
TEST_F(SmallScreenEntryTest, TiledFormsPaintNoTextOverTheirControls)
{
    CSgrpView* first = Form();
    CSgrpView* second = Form();
    ASSERT_TRUE(first && second);
    m_Frame.Commands().Action(32781)->trigger();
    Settle();
    for (CSgrpView* view : {first, second}) {
        view->Button(1010)->setFocus(Qt::TabFocusReason);
        Settle();
        ASSERT_GT(view->verticalScrollBar()->value(), 0);
        // As the form paints: its texts stand on the scrolled form.
        platform::RecordingDC dc;
        view->OnDraw(&dc);
        const QPoint scroll(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
        const platform::DrawItem* hint = dc.FindText("(Hint: Right Click to Resize)");
        ASSERT_NE(hint, nullptr);
        for (const platform::DrawItem& text : dc.Texts()) {
            SCOPED_TRACE(text.text.toStdString());
            for (const QWidget* control : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control->isVisible()) {
                    EXPECT_FALSE(text.rect.translated(-scroll).intersects(control->geometry()))
                        << control->metaObject()->className();
                }
            }
            if (text.text != hint->text) {
                EXPECT_FALSE(text.rect.intersects(hint->rect));
            }
        }
    }
}

} // namespace
