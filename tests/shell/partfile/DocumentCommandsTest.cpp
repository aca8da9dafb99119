// The commands on the active window's document: Edit the current Part Info
// behind its gate, the part row written and shown in every window of the
// file; Enter Histogram Notes; Redraw all Views.
#include "tests/shell/partfile/PartFileCommandsFixture.h"

#include "platform/draw/Surface.h"

namespace partfile_test {
namespace {

const QString kCmdBore = "Bore ---- Lathe 3";
const QString kCmdWidth = "Width ---- Mill";

// Two windows on one Part file, each with its own document: m_Charts[0] shows Bore and m_Charts[1]
// Width. Width is opened last and is therefore the active window when a test starts.
class DocumentCommands : public PartFileCommandsFixture {
protected:
    DocumentCommands()
    {
        m_Part = MakePart("PN101", {kCmdBore, kCmdWidth});
        for (const QString& key : {kCmdBore, kCmdWidth}) {
            // EXPECT is used because the ASSERT macros return from the function, which a
            // constructor does not allow.
            EXPECT_TRUE(m_App.OpenDocumentFile(m_Part + "," + key));
            m_Charts << dynamic_cast<CQuorinChart*>(m_Frame.ActiveChild()->widget());
            m_Frame.ActiveChild()->resize(700, 500);
        }
        PaintCharts();
    }

    // Handles waiting events, then has each chart paint at once. Painting alone does not pick up a
    // changed document, as the redraw test below shows.
    void PaintCharts()
    {
        Settle();
        for (CQuorinChart* chart : m_Charts)
            chart->repaint();
        Settle();
    }

    // Copies what each chart has drawn on its own surface. QImage compares by content, so two
    // lists are equal only if the pictures match.
    QList<QImage> Pictures() const
    {
        QList<QImage> pictures;
        for (CQuorinChart* chart : m_Charts)
            pictures << chart->Surface()->Dc().Snapshot();
        return pictures;
    }

    // Reads the row through a connection of its own, so it tells what was written to the file and
    // not what a document holds in memory.
    QString StoredCustomer() const
    {
        db::Database file;
        file.Open((m_Part + ".MDB").toStdString());
        db::Recordset rs(file);
        rs.Open("SELECT [Customer Name] FROM [_QDZ1_Part Description]");
        return QString::fromStdString(rs.GetText(0));
    }

    // The part dialog in edit mode: its texts are checked, the customer
    // name typed, then OK and the confirmation answered with `confirm`, or
    // Cancel when `confirm` is 0.
    void EditCustomer(const QString& customer, int confirm)
    {
        // The lambda runs when the dialog opens, after this function has returned, so customer and
        // confirm are captured by value.
        m_Modals.Then([=, this](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Edit the current Part information");
            EXPECT_EQ(Control<QLineEdit>(&d, 1315)->text(), "PN101");
            // The stored name must still be ACME, so after a confirmed edit this helper cannot be
            // used again on the same file.
            EXPECT_EQ(Control<QLineEdit>(&d, 1322)->text(), "ACME");
            Control<QLineEdit>(&d, 1322)->setText(customer);
            if (!confirm)
                return PressAndResult(d, kIdCancel);
            // Queued before OK is pressed, because that press opens the confirmation and waits for
            // its answer.
            m_Modals.Press(confirm);
            return PressAndResult(d, kIdOk);
        });
    }

    QString m_Part;
    QList<CQuorinChart*> m_Charts;
};

// Width's window is active, yet Bore's document and picture have to change too, since both show
// the same part row.
TEST_F(DocumentCommands, EditPartInfoWritesTheRowAndEveryWindowOfTheFileShowsIt)
{
    const QList<QImage> before = Pictures();
    EditCustomer("Northwind Gears", kIdOk);
    EXPECT_TRUE(m_Frame.Commands().Trigger(32815));
    PaintCharts();

    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(StoredCustomer(), "Northwind Gears");
    const QList<QImage> after = Pictures();
    for (int i = 0; i < m_Charts.size(); ++i) {
        EXPECT_EQ(static_cast<CQuorinDoc*>(m_Charts[i]->GetDocument())->m_CustomerName, "Northwind Gears");
        EXPECT_NE(after[i], before[i]) << "window " << i;
    }
}

// A Part file whose name differs only in letter case is another file: its
// window keeps its own part row when the other's is edited.
TEST_F(DocumentCommands, EditPartInfoLeavesTheWindowOfACaseTwinAlone)
{
    const QString twin = MakePart("pn101", {kCmdBore});
    // Both files start with the same customer; the part number TWIN tells them apart. EditCustomer
    // expects PN101, so it would also notice a dialog filled from the twin.
    partfiles::RunSql(twin + ".MDB", {"UPDATE [_QDZ1_Part Description] SET [Part Number] = 'TWIN'"});
    ASSERT_TRUE(m_App.OpenDocumentFile(twin + "," + kCmdBore));
    auto* twinDoc = CInitFrame::DocumentOf(m_Frame.ActiveChild());
    ASSERT_NE(twinDoc, nullptr);
    EXPECT_EQ(twinDoc->m_PartNumber, "TWIN");
    EXPECT_EQ(m_Frame.CountChildWindows(), 3);

    // Opening the twin made its window active. The first window created is Bore's of PN101, and
    // the command must act on that file.
    m_Frame.MdiArea()->setActiveSubWindow(m_Frame.MdiArea()->subWindowList(QMdiArea::CreationOrder)[0]);
    EditCustomer("Northwind Gears", kIdOk);
    EXPECT_TRUE(m_Frame.Commands().Trigger(32815));
    EXPECT_EQ(m_Modals.Pending(), 0);
    for (CQuorinChart* chart : m_Charts)
        EXPECT_EQ(static_cast<CQuorinDoc*>(chart->GetDocument())->m_CustomerName, "Northwind Gears");
    EXPECT_EQ(twinDoc->m_PartNumber, "TWIN");
    EXPECT_EQ(twinDoc->m_CustomerName, "ACME");
}

// The first command passes the gate and is cancelled in the dialog. The second is stopped at the
// gate, so no part dialog is queued for it.
TEST_F(DocumentCommands, CancelOrADeniedGateChangesNothing)
{
    const QList<QImage> before = Pictures();
    EditCustomer("Northwind Gears", 0);
    m_Frame.Commands().Trigger(32815);
    // Entry 4 guards the editing of part information, apart from entry 3 for deletion.
    m_App.m_FunctionLevels[4] = "2,3";
    AnswerGate(4, "");
    m_Frame.Commands().Trigger(32815);
    PaintCharts();

    EXPECT_EQ(m_Modals.Pending(), 0);
    EXPECT_EQ(StoredCustomer(), "ACME");
    EXPECT_EQ(Pictures(), before);
    for (CQuorinChart* chart : m_Charts)
        EXPECT_EQ(static_cast<CQuorinDoc*>(chart->GetDocument())->m_CustomerName, "ACME");
}

// Cancel goes first, while the document still has its initial values; after an OK the same typed
// texts could no longer show that Cancel drops them.
TEST_F(DocumentCommands, HistogramNotesAreCopiedBackOnOkOnly)
{
    auto* doc = static_cast<CQuorinDoc*>(m_Charts.last()->GetDocument());
    const QString audit = doc->m_AuditDate;
    for (int button : {kIdCancel, kIdOk}) {
        m_Modals.Then([button](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Information for Printed Histogram Report");
            EXPECT_EQ(Control<QLabel>(&d, 1320)->text(),
                      "The Information shown below will \n appear on the printed Histogram Report.\n");
            QStringList labels;
            for (int id = 1315; id <= 1318; ++id)
                labels << Control<QLabel>(&d, id)->text();
            EXPECT_EQ(labels, (QStringList{"Audit Date ...", "Inspector  ...", "Container  ...", "Label Check..."}));
            // The ids next after the four labels and the four fields must be hidden. isVisibleTo
            // asks whether a control would show along with the dialog, whether or not the dialog
            // is on screen yet.
            EXPECT_FALSE(FindControl(&d, 1319)->isVisibleTo(&d));
            EXPECT_FALSE(FindControl(&d, 1314)->isVisibleTo(&d));
            const char* typed[] = {"11/30/2026", "A. Jones", "Bin 7", "OK"};
            // Fields 1310 to 1313 pair with labels 1315 to 1318: for i = 2, "Bin 7" goes into 1312
            // beside "Container" and ends up in m_Container.
            for (int i = 0; i < 4; ++i)
                Control<QLineEdit>(&d, 1310 + i)->setText(typed[i]);
            return PressAndResult(d, button);
        });
        m_Frame.Commands().Trigger(32877);
        if (button == kIdCancel) {
            EXPECT_EQ(doc->m_AuditDate, audit);
            EXPECT_EQ(doc->m_Inspector, "");
        }
    }
    EXPECT_EQ((QStringList{doc->m_AuditDate, doc->m_Inspector, doc->m_Container, doc->m_LabelCheck}),
              (QStringList{"11/30/2026", "A. Jones", "Bin 7", "OK"}));
}

// The redraw reaches the active document alone: Width's picture changes, and Bore's stays the same
// although it shows the same file.
TEST_F(DocumentCommands, RedrawAllViewsDrawsTheDocumentsWindowsAnew)
{
    auto* doc = static_cast<CQuorinDoc*>(m_Charts.last()->GetDocument());
    const QList<QImage> before = Pictures();
    // Set directly on the document, so no view is told of it; the repaint that follows must still
    // give the old pictures.
    doc->m_CustomerName = "Changed behind the views";
    PaintCharts();
    EXPECT_EQ(Pictures(), before);
    m_Frame.Commands().Trigger(32700);
    PaintCharts();
    const QList<QImage> after = Pictures();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
}

} // namespace
} // namespace partfile_test
