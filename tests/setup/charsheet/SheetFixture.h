#pragma once
// The characteristic sheet with its five pages, built as the characteristic
// editor builds it, and the helpers that work its controls by id.
#include "platform/ui/DialogTemplate.h"
#include "setup/charsheet/CNewCharFormatPage.h"
#include "setup/charsheet/CNewCharRequiredPage.h"
#include "setup/charsheet/CQDZPropertySheet.h"
#include "setup/charsheet/CharacteristicPages.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace charsheet_test {

// Page indexes of the sheet.
enum PageIndex { kRequiredPage, kOptionalPage, kInputPage, kFormatsPage, kMiscPage };

inline QLineEdit* Edit(const QWidget* sheet, int id) { return platform::Control<QLineEdit>(sheet, id); }
inline void Type(const QWidget* sheet, int id, const QString& text) { Edit(sheet, id)->setText(text); }
inline QAbstractButton* Button(const QWidget* sheet, int id) { return platform::Control<QAbstractButton>(sheet, id); }
inline bool Enabled(const QWidget* sheet, int id) { return platform::FindControl(sheet, id)->isEnabled(); }

// Types `text` into `control` key by key, as the keyboard would; "\n" is
// the Enter key.
inline void TypeKeys(QWidget* control, const QString& text)
{
    for (QChar c : text) {
        const bool enter = c == QLatin1Char('\n');
        QKeyEvent press(QEvent::KeyPress, enter ? int(Qt::Key_Return) : int(c.toUpper().unicode()), Qt::NoModifier,
                        enter ? QStringLiteral("\r") : QString(c));
        QApplication::sendEvent(control, &press);
    }
}

class CharacteristicSheet : public ::testing::Test {
protected:
    // Runs the sheet as the editor builds it; `work` gets it on screen.
    int Run(std::function<int(CQDZPropertySheet&)> work, const QString& caption = "Create a new Characteristic for this part")
    {
        CQDZPropertySheet sheet(caption);
        AddCharacteristicPages(sheet, m_Pages, m_SpecialOptions);
        m_Modals.Then([&sheet, work](QDialog&) { return work(sheet); });
        return sheet.DoModal();
    }

    // Names and limits that pass; the size stays as shown.
    static void FillValid(CQDZPropertySheet& s)
    {
        Type(&s, CNewCharRequiredPage::kCharNameId, "Bore");
        Type(&s, CNewCharRequiredPage::kDeptProcessId, "Grinding");
        Type(&s, CNewCharRequiredPage::kUslId, "10");
        Type(&s, CNewCharRequiredPage::kTargetId, "5");
        Type(&s, CNewCharRequiredPage::kLslId, "0");
    }

    CharacteristicPages m_Pages;
    CNewCharRequired& m_Required = m_Pages.required;
    CNewCharOptional& m_Optional = m_Pages.optional;
    CNewCharGage& m_Gage = m_Pages.gage;
    CNewCharFormat& m_Format = m_Pages.format;
    CNewCharStartup& m_Misc = m_Pages.misc;
    QString m_SpecialOptions;
    testing_support::ScriptedModals m_Modals;
    testing_support::ScriptedPrompts m_Prompts;
};

} // namespace charsheet_test
