#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "tests/support/ScriptedModals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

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
