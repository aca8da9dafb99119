#pragma once
// A main frame with the application object, a working folder holding the
// default GLOBAL$$.QDZ, Part files made in it, and the dialogs of the
// Part-file commands answered by scripted handlers.
#include "charts/view/Quorinch.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/PartFileDialog.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/shell/windows/WindowsFixture.h"
#include "tests/support/PartFiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace partfile_test {

using namespace platform;
using testing_support::PressAndResult;

class PartFileCommandsFixture : public WindowsFixture {
protected:
    PartFileCommandsFixture()
    {
        m_App.m_ScreenFont = "Arial";
        m_App.m_KenoviewMode = "DISABLED";
        m_App.m_WorkingFolder = m_Dir.path();
        m_App.m_UserLevel = "1";
        for (QString& levels : m_App.m_FunctionLevels)
            levels = "1,2,3";
        m_App.m_SupervisorPassword = "BOSS";
        m_App.m_AdministratorPassword = "CHIEF";
        for (const QString& name : QStringList(m_App.m_RecentFiles.Names()))
            m_App.m_RecentFiles.Remove(name);
        EXPECT_TRUE(QFile::copy(QUORIN_BINARY_DIR "/defaults/GLOBAL$$.QDZ", m_Dir.filePath("GLOBAL$$.QDZ")));
        m_OldCurrent = QDir::currentPath();
        QDir::setCurrent(m_Dir.path());
        // A file another station holds answers at once.
        db::Database::SetDefaultBusyTimeout(50);
    }
    ~PartFileCommandsFixture() override
    {
        CloseAllWindows();
        Settle();
        db::Database::SetDefaultBusyTimeout(10000);
        QDir::setCurrent(m_OldCurrent);
    }

    // A Part file `name` (without extension) in the working folder with the
    // characteristics `keys`, each of five subgroups of five samples.
    QString MakePart(const QString& name, const QStringList& keys)
    {
        const QString path = Path(name);
        partfiles::CreatePartFile(path + ".MDB", name);
        for (const QString& key : keys) {
            partfiles::AddCharacteristic(path + ".MDB", partfiles::Characteristic(key));
            QStringList inserts;
            for (int i = 1; i <= 5; ++i)
                inserts << partfiles::SubgroupInsert(key, "10/25/2004", QString::asprintf("08:%02d:00", i),
                                                     {"9.9", "10", "10.1", "10", "10"}, "A");
            partfiles::RunSql(path + ".MDB", inserts);
        }
        return path;
    }

    QString Path(const QString& name) const { return m_Dir.filePath(name); }

    // The Part-file dialog: its title and OK text are checked, `typed` goes
    // into the file-name box as a path in the working folder (the dialog
    // opens in the folder it showed last) and OK is pressed.
    void ChooseFile(const QString& name, const QString& title, const QString& okText)
    {
        const QString typed = Path(name);
        m_Modals.Then([=](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), title);
            EXPECT_EQ(Control<QAbstractButton>(&d, kIdOk)->text(), okText);
            Control<QLineEdit>(&d, CPartFileDialog::kFileNameId)->setText(typed);
            return PressAndResult(d, kIdOk);
        });
    }
    void ChooseToOpen(const QString& typed)
    {
        ChooseFile(typed, "Select the Part File that you wish to Open ...", "Open");
    }

    // The characteristic chooser: its caption and lines are checked, the
    // lines `chosen` selected and OK pressed.
    void ChooseCharacteristics(const QString& caption, const QStringList& lines, const QStringList& chosen)
    {
        m_Modals.Then([=](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), caption);
            auto* list = Control<QListWidget>(&d, 108);
            QStringList shown;
            list->clearSelection();
            for (int row = 0; row < list->count(); ++row) {
                shown << list->item(row)->text();
                list->item(row)->setSelected(chosen.contains(list->item(row)->text()));
            }
            EXPECT_EQ(shown, lines);
            return PressAndResult(d, kIdOk);
        });
    }

    // The password prompt of the gate: `password` typed and OK, or Cancel
    // when it is empty.
    void AnswerGate(int function, const QString& password)
    {
        m_Modals.Then([=](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "PW Required");
            EXPECT_EQ(Control<QLabel>(&d, 1201)->text(),
                      QString("Function %1 is not allowed at this level.\nHowever, you may override this "
                              "restriction\nif you know the Password.")
                          .arg(function));
            if (password.isEmpty())
                return PressAndResult(d, kIdCancel);
            Control<QLineEdit>(&d, 1200)->setText(password);
            return PressAndResult(d, kIdOk);
        });
    }

    // Window titles, from the active one down.
    QStringList WindowTitles() const
    {
        QStringList titles;
        for (CmyMDIChildWnd* child : m_Frame.ChildrenFromActive())
            titles << child->windowTitle();
        return titles;
    }

    // The characteristic tables of a Part file, as stored.
    static QStringList TableNames(const QString& path)
    {
        db::Database file;
        file.Open((path + ".MDB").toStdString());
        QStringList names;
        for (const std::string& name : file.TableNames())
            if (!QString::fromStdString(name).startsWith("_QDZ"))
                names << QString::fromStdString(name);
        return names;
    }

    // The column names of a table, in order.
    static QStringList Columns(const QString& path, const QString& table)
    {
        db::Database file;
        file.Open((path + ".MDB").toStdString());
        QStringList names;
        for (const db::ColumnDef& column : file.Columns(table.toStdString()))
            names << QString::fromStdString(column.name);
        return names;
    }

    // The keys of the description rows, as stored.
    static QStringList DescriptionKeys(const QString& path)
    {
        db::Database file;
        file.Open((path + ".MDB").toStdString());
        db::Recordset rs(file);
        rs.Open("SELECT [Characteristic ---- Dept/Process] FROM [_QDZ2_Char Descriptions] "
                "ORDER BY [Characteristic ---- Dept/Process]");
        QStringList keys;
        for (; !rs.IsEOF(); rs.MoveNext())
            keys << QString::fromStdString(rs.GetText(0));
        return keys;
    }

    ScopedManualClock m_Clock{{2004, 10, 25, 8, 30, 0, 0}};
    QTemporaryDir m_Dir;
    QString m_OldCurrent;
};

} // namespace partfile_test
