#pragma once
// The default GLOBAL$$.QDZ with the passwords "boss" and "chief" (as a user
// might have stored them, in lower case) read into the application, scripted
// message boxes and scripted modal dialogs.
#include "document/PasswordDefaults.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/support/GlobalFixture.h"
#include "tests/support/ScriptedModals.h"

#include <QLineEdit>

namespace gate_test {

class GateFixture : public global_test::GlobalFixture {
protected:
    void SetUp() override
    {
        CopyDefaultGlobal();
        Run({"UPDATE [Passwords] SET [Levels]='boss,chief' WHERE [Function]='Passwords'"});
        Load();
    }

    // Stores `levels` as the level list of function `function` and reads the
    // table into the application again.
    void SetLevels(int function, const QString& levels)
    {
        Run({"UPDATE [Passwords] SET [Levels]='" + levels + "' WHERE [Function]='" +
             QString::fromStdString(passwords::DefaultFunctionName(function)) + "'"});
        Load();
    }

    void Load()
    {
        CQuorinDoc doc;
        ASSERT_TRUE(doc.ReadGlobalPasswords());
    }

    // A dialog handler that types `text` into edit `editId` and presses OK.
    static platform::ModalHandler TypeAndOk(int editId, const QString& text)
    {
        return [editId, text](QDialog& dialog) {
            auto* edit = platform::Control<QLineEdit>(&dialog, editId);
            EXPECT_NE(edit, nullptr) << "no edit " << editId;
            if (edit)
                edit->setText(text);
            return testing_support::PressAndResult(dialog, platform::kIdOk);
        };
    }

    testing_support::ScriptedModals m_Modals;
};

} // namespace gate_test
