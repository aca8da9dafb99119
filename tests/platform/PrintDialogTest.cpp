// The print dialog as the program opens it: the printer's name and the
// output path show whole at the default font, however long the path.
#include "platform/print/PrintFile.h"
#include "platform/print/PrintJob.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/TextRoom.h"

#include <QAbstractSpinBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::ShowsWholeText;

namespace {

TEST(PrintDialog, ThePrinterAndTheWholeOutputPathShow)
{
    for (const QString& path : {QString("/tmp/print.pdf"),
                                QString("/home/quality/.local/share/quorin/Line 4 Grinding/summary.pdf")}) {
        SCOPED_TRACE(path.toStdString());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(path);
        CPrintInfo info;
        info.m_pPrinter = &printer;
        info.SetMaxPage(3);
        QStringList shown;
        testing_support::ScriptedModals modals;
        modals.Then([&](QDialog& dialog) {
            for (const QComboBox* combo : dialog.findChildren<QComboBox*>())
                if (combo->isVisible()) {
                    shown << combo->currentText();
                    EXPECT_TRUE(ShowsWholeText(combo, combo->currentText())) << combo->currentText().toStdString();
                }
            for (const QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
                const QWidget* owner = box->parentWidget();
                if (!box->isVisible() || qobject_cast<const QAbstractSpinBox*>(owner) ||
                    qobject_cast<const QComboBox*>(owner))
                    continue;
                shown << box->text();
                EXPECT_TRUE(ShowsWholeText(box, box->text())) << box->text().toStdString();
            }
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(DoPreparePrinting(&info, nullptr));
        EXPECT_TRUE(shown.contains("Print to File (PDF)")) << shown.join('|').toStdString();
        EXPECT_TRUE(shown.contains(path)) << shown.join('|').toStdString();
    }
}

// The file a print writes never takes the name of a database: refused
// before the job begins, and again when the job would take the name.
TEST(PrintFile, ADatabaseIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SAMPLE.MDB");
    const QByteArray database = QByteArray("SQLite format 3", 16) + "rows of a Part file";
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto read = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    write(database);
    EXPECT_TRUE(HoldsDatabase(path));
    PrintFile refused(path);
    EXPECT_FALSE(refused.open(QIODevice::WriteOnly));
    EXPECT_TRUE(refused.OverDatabase());
    EXPECT_EQ(read(), database);

    // A file that became a database while the job ran keeps its bytes.
    write("an older print");
    EXPECT_FALSE(HoldsDatabase(path));
    PrintFile late(path);
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.write("%PDF-1.4 pages");
    write(database);
    EXPECT_FALSE(late.Commit());
    EXPECT_TRUE(late.OverDatabase());
    EXPECT_EQ(read(), database);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SAMPLE.MDB"});

    write("an older print");
    PrintFile plain(path);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("%PDF-1.4 pages");
    EXPECT_TRUE(plain.Commit());
    EXPECT_EQ(read(), "%PDF-1.4 pages");
}

// A database's journal is part of it: a print never takes its name, while
// a name that only looks like a journal is printed to.
TEST(PrintFile, ADatabasesJournalIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString part = dir.filePath("SAMPLE.MDB");
    QFile database(part);
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.write(QByteArray("SQLite format 3", 16) + "rows of a Part file");
    database.close();
    for (const char* companion : {"-journal", "-wal", "-JOURNAL"}) {
        SCOPED_TRACE(companion);
        const QString journal = part + companion;
        PrintFile refused(journal);
        EXPECT_FALSE(refused.open(QIODevice::WriteOnly));
        EXPECT_TRUE(refused.OverDatabase());
        EXPECT_FALSE(QFile::exists(journal));
    }
    PrintFile plain(dir.filePath("notes.txt-journal"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("%PDF-1.4 pages");
    EXPECT_TRUE(plain.Commit());
}

} // namespace
