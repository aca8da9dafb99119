#include "platform/ui/AppWindow.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "tests/support/ScriptedModals.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <cstdlib>

using namespace platform;
using testing_support::ScriptedModals;

namespace {

// A dialog built as the templates are: controls named by their ids.
struct NameDialog : QDialog {
    NameDialog()
    {
        setWindowTitle("Enter a name");
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(ControlName(1086));
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName(ControlName(kIdOk));
        auto* cancel = new QPushButton("Cancel", this);
        cancel->setObjectName(ControlName(kIdCancel));
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        ConnectStandardButtons(*this);
    }
    QLineEdit* edit;
};

} // namespace

TEST(ModalRunner, AHandlerFillsControlsByIdAndPressesOk)
{
    ScriptedModals modals;
    modals.Then([](QDialog& dialog) {
        Control<QLineEdit>(&dialog, 1086)->setText("Bore 12");
        return testing_support::PressAndResult(dialog, kIdOk);
    });
    NameDialog dialog;
    EXPECT_EQ(RunModal(dialog), kIdOk);
    EXPECT_EQ(dialog.edit->text(), "Bore 12");
    EXPECT_EQ(modals.Titles(), QStringList{"Enter a name"});
}

TEST(ModalRunner, CancelGivesIdCancel)
{
    ScriptedModals modals;
    modals.Press(kIdCancel);
    NameDialog dialog;
    EXPECT_EQ(RunModal(dialog), kIdCancel);
    EXPECT_EQ(FindControl(&dialog, 4242), nullptr);
}

TEST(ModalRunner, ADialogWithoutHandlerFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedModals modals;
            NameDialog dialog;
            EXPECT_EQ(RunModal(dialog), kIdCancel);
        },
        "Enter a name");
}

// Where a dialog of a given frame size starts over a window, on a screen
// area that begins below a 30-pixel panel.
TEST(DialogPlacement, CentredOverTheWindowAndKeptInsideTheArea)
{
    const QRect area(0, 30, 1280, 994);
    struct Case {
        QSize frame;
        QRect over;
        QPoint topLeft;
    } const cases[] = {
        {{400, 300}, {0, 30, 1280, 994}, {440, 377}},   // centred
        {{893, 462}, {0, 30, 1280, 994}, {193, 296}},   // the Part definition dialog over a maximised window
        {{400, 300}, {1000, 800, 200, 100}, {880, 700}}, // over a window near the bottom right
        {{400, 300}, {-300, 0, 200, 100}, {0, 30}},      // over a window partly off the area
        {{1400, 1100}, {0, 30, 1280, 994}, {0, 30}},     // larger than the area: its top-left
        {{1280, 994}, {0, 30, 1280, 994}, {0, 30}},      // exactly the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredWithin(c.frame, c.over, area), c.topLeft) << c.frame.width() << "x" << c.frame.height();
}

// Where the runner shows `dialog`, cancelled as soon as it shows.
QRect ShownAt(QDialog& dialog)
{
    QRect shown;
    ScriptedModals modals;
    modals.Then([&](QDialog& d) {
        shown = d.frameGeometry();
        return testing_support::PressAndResult(d, kIdCancel);
    });
    RunModal(dialog);
    return shown;
}

// The runner places a dialog at the size it is shown at: one that only its
// layout sizes is centred by that size, not by the size it had when made.
TEST(DialogPlacement, TheRunnerCentresADialogOnceItHasItsSize)
{
    QWidget parent;
    parent.setGeometry(100, 80, 600, 500);
    parent.show();
    struct WideDialog : NameDialog {
        WideDialog(QWidget* parent)
        {
            setParent(parent, Qt::Dialog);
            edit->setMinimumWidth(360);
        }
    } dialog(&parent);
    const QRect shown = ShownAt(dialog);
    EXPECT_GE(shown.width(), 360);
    EXPECT_LE(std::abs(shown.center().x() - parent.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(shown.center().y() - parent.frameGeometry().center().y()), 1);
}

// A dialog taller than the screen starts at the screen's top-left; one over
// a window at the screen's edge stays on the screen.
TEST(DialogPlacement, TheRunnerKeepsDialogsOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget parent;
    parent.setGeometry(screen.right() - 150, screen.bottom() - 100, 100, 60);
    parent.show();
    NameDialog dialog;
    dialog.setParent(&parent, Qt::Dialog);
    const QRect shown = ShownAt(dialog);
    EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y();

    dialog.resize(screen.width() + 200, screen.height() + 100);
    EXPECT_EQ(ShownAt(dialog).topLeft(), screen.topLeft());
}

// A dialog made without a parent is shown as the main window's: over it and
// handing the focus back to it when it closes.
TEST(DialogPlacement, ADialogWithoutAParentBelongsToTheMainWindow)
{
    struct MainWindow : AppWindow {
        QWidget window;
        void SetStatusText(const QString&) override {}
        QWidget* BoxOwner() const override { return const_cast<QWidget*>(&window); }
    } main;
    main.window.setGeometry(200, 150, 500, 400);
    main.window.show();
    InstallAppWindow(&main);
    NameDialog dialog;
    QWidget* owner = nullptr;
    ScriptedModals modals;
    modals.Then([&](QDialog& d) {
        owner = d.parentWidget();
        EXPECT_TRUE(d.isWindow());
        return testing_support::PressAndResult(d, kIdCancel);
    });
    RunModal(dialog);
    InstallAppWindow(nullptr);
    EXPECT_EQ(owner, &main.window);
}
