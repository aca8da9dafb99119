// The print dialog as the program opens it: the printer's name and the
// output path show whole at the default font, however long the path.
#include "platform/print/PrintJob.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/TextRoom.h"

#include <QAbstractSpinBox>
#include <QPrinter>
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

} // namespace
