// File > Directory Cpk Report run over a folder of Part files: the choices,
// the subgroups through the Chart Options dialog, the folder, the printer,
// the variable and attribute passes on paper, Cancel and the database-error
// cancel.
#include "tests/reports/ReportPdf.h"

#include "document/QuorinDoc.h"
#include "platform/db/Database.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/cpk/CpkSelection.h"
#include "reports/cpk/DirCpkReportDlg.h"
#include "setup/chartoptions/ChartOptionsDlg.h"
#include "tests/support/FrameStandIn.h"
#include "tests/support/PartFiles.h"
#include "tests/support/QueuedKeys.h"
#include "tests/support/ScriptedModals.h"
#include "tests/support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

using testing_support::PressAndResult;
using Dlg = CDirCpkReportDlg;

const QString kFolderTitle =
    "Choose the folder which contains the Files for the Cpk Report. Click the + signs to expand.";

// One attribute subgroup: pieces, nonconforming pieces, two descriptions
// with their counts.
struct AttrRow {
    int pieces, nonconforming;
    QString desc1;
    int count1;
    QString desc2;
    int count2;
};

// Builds Part files in a temporary folder, drives the report through its dialogs by script and
// reads the printed pages back as words. The tests share this path: make the files, queue the
// answers for each modal dialog, run DoModal, then check the print, the message boxes and the
// dialog's labels. The answers must be queued first, because DoModal returns only once the report
// is done or given up.
class DirCpkReportTest : public reportpdf::ReportPdfTest {
protected:
    DirCpkReportTest()
    {
        // The Part files get a subfolder of their own, so the report's directory scan meets only
        // what a test puts there.
        QDir(m_Dir.path()).mkdir("parts");
        m_Frame.m_Folder = Folder();
    }

    QString Folder() const { return m_Dir.filePath("parts"); }
    QString Part(const QString& name) const { return Folder() + "/" + name; }

    // A variable characteristic (limits 9.5 and 10.5) with `subgroups` rows
    // of this month, samples spread around `centre`: the farther from 10,
    // the lower the Cpk.
    void AddVariable(const QString& name, const QString& key, int subgroups, double centre = 10.1)
    {
        // The Part file must exist already: MakeVariablePart creates it first, and a test may call
        // AddVariable again to give the same file a second characteristic.
        partfiles::AddCharacteristic(Part(name), partfiles::Characteristic(key));
        QStringList rows;
        for (int i = 0; i < subgroups; ++i) {
            QStringList samples;
            // The offsets add up to zero, so the average is `centre` itself, and the range is 0.4
            // whatever the centre. With 10.1 the samples are 10.1, 10.2, 10, 9.9 and 10.3.
            // QString::number keeps six significant digits, which drops the binary noise of the
            // additions.
            for (double d : {0.0, 0.1, -0.1, -0.2, 0.2})
                samples << QString::number(centre + d);
            // The index becomes the minute, so each subgroup has a time of its own: 08:00:00,
            // 08:01:00 and so on. That holds for up to 60 subgroups. The fixed date falls in "This
            // Month" because the report's own date in these tests is 10/26/04.
            rows << partfiles::SubgroupInsert(key, "10/25/2004", QString("08:%1:00").arg(i, 2, 10, QChar('0')),
                                              samples, "Day");
        }
        // With no subgroups the characteristic stays in the file with an empty table, which is
        // what the tests of empty characteristics need.
        if (!rows.isEmpty())
            partfiles::RunSql(Part(name), rows);
    }
    void MakeVariablePart(const QString& name, const QString& number, const QString& key, int subgroups = 3,
                          double centre = 10.1)
    {
        partfiles::CreatePartFile(Part(name), number);
        AddVariable(name, key, subgroups, centre);
    }

    // An attribute characteristic of two descriptions per subgroup.
    void AddAttribute(const QString& name, const QString& key, const QList<AttrRow>& rows)
    {
        // The brackets are needed because the keys contain spaces and dashes, which SQL would not
        // take in a bare table name.
        const QString table = "[" + StoredTableName(key) + "]";
        partfiles::AddCharacteristic(Part(name), partfiles::Characteristic(key));
        // The table that came with the characteristic is dropped and made again with the columns
        // of attribute data: pieces, nonconforming pieces and pairs of description and count. The
        // description row must then be switched to 'A' as well, since the table's layout and its
        // entry in the characteristic list have to agree.
        QStringList sql = {"DROP TABLE " + table,
                           "CREATE TABLE " + table +
                               " ([Date] DATETIME, [Time] DATETIME, [# of pcs] NUMBER, [NC pcs] NUMBER, "
                               "[Desc_#1] TEXT(17), [Count_#1] NUMBER, [Desc_#2] TEXT(17), [Count_#2] NUMBER, "
                               "[Shift] TEXT(10), [Invalidated] TEXT(1), "
                               "CONSTRAINT myConstraint PRIMARY KEY ([Date], [Time]))",
                           "UPDATE [_QDZ2_Char Descriptions] SET [Attribute/Variable] = 'A', [SG Size] = 2 "
                           "WHERE [Characteristic ---- Dept/Process] = '" + StoredTableName(key) + "'"};
        for (int i = 0; i < rows.size(); ++i) {
            const AttrRow& r = rows[i];
            // Date and time form the primary key, so the row index goes into the minutes to keep
            // the rows distinct. The descriptions are pasted into the SQL as they are: one holding
            // a single quote would end the literal early, and one holding a "%" with a digit would
            // be taken for a placeholder by the next arg().
            sql << QString("INSERT INTO %1 VALUES (#10/25/2004#, #09:%2:00#, %3, %4, '%5', %6, '%7', %8, 'Day', 'N')")
                       .arg(table)
                       .arg(i, 2, 10, QChar('0'))
                       .arg(r.pieces)
                       .arg(r.nonconforming)
                       .arg(r.desc1)
                       .arg(r.count1)
                       .arg(r.desc2)
                       .arg(r.count2);
        }
        partfiles::RunSql(Part(name), sql);
    }
    void MakeAttributePart(const QString& name, const QString& number)
    {
        partfiles::CreatePartFile(Part(name), number);
        // Two subgroups of 100 pieces with 2 and 1 nonconforming: 3 of 200, a fraction of 0.015.
        // By description there are 2 scratches and 1 dent. The second subgroup leaves its second
        // description empty with a count of 0.
        AddAttribute(name, "Finish ---- Paint", {{100, 2, "Scratch", 1, "Dent", 1}, {100, 1, "Scratch", 1, "", 0}});
    }

    // Next with the choices `choose` sets, "This Month (to Date)" in the
    // Chart Options and the print dialog accepted. The dialog always ends
    // with IDCANCEL.
    void Run(const std::function<void(QDialog&)>& choose = {})
    {
        // The three scripts are used up in the order they are queued, so they must follow the
        // order in which the report opens its dialogs: its own, the Chart Options, the print
        // dialog. `choose` acts before Next is pressed, while the controls can still change the
        // run.
        m_Modals.Then([choose](QDialog& d) {
            if (choose)
                choose(d);
            return PressAndResult(d, Dlg::kNextId);
        });
        m_Modals.Then([](QDialog& d) {
            platform::Control<QAbstractButton>(&d, CChartOptionsDlg::kThisMonthId)->setChecked(true);
            return PressAndResult(d, platform::kIdOk);
        });
        m_Modals.Then([](QDialog&) { return int(QDialog::Accepted); });
        EXPECT_EQ(m_Dialog.DoModal(), platform::IDCANCEL);
        // No script may be left over; one still pending would mean that a dialog of the chain
        // never opened.
        EXPECT_EQ(m_Modals.Pending(), 0);
    }
    // Gives an action that checks one button, to be handed to Run or called directly on a dialog
    // within a longer script.
    static std::function<void(QDialog&)> Check(int id)
    {
        return [id](QDialog& d) { platform::Control<QAbstractButton>(&d, id)->setChecked(true); };
    }

    // Reads the fixture's own m_Dialog, whose controls keep their last text after DoModal returns.
    // It says nothing about a run made with a local Dlg.
    QString Label(int id) const { return platform::Control<QLabel>(&m_Dialog, id)->text(); }
    // Every word printed on the line of `start`, left to right, across the
    // columns.
    QString Across(const QString& start, int page = 1) const
    {
        // The phrase fixes the height of the line. If it is missing, the returned sentence takes
        // the place of the row, so the failed comparison itself tells what was not found and on
        // which page.
        const std::optional<reportpdf::Placed> at = Phrase(start, page);
        if (!at)
            return "\"" + start + "\" is not on page " + QString::number(page);
        QList<std::pair<double, QString>> words;
        // Words whose top lies less than 5 device units from the phrase's top belong to the line.
        // The word boxes are converted to device units first, as the phrase's position is given in
        // those.
        for (const testing_support::WordBox& w : testing_support::WordsOnPage(Words(), page))
            if (std::abs(testing_support::DeviceUnit(w.yMin) - at->top) < 5)
                words.append({w.xMin, w.word});
        // Pairs compare by their first member, so this orders the words by their left edge,
        // whatever order they come in from the page.
        std::sort(words.begin(), words.end());
        QStringList texts;
        for (const auto& w : words)
            texts << w.second;
        return texts.join(' ');
    }
    // Counts the texts on all pages that contain `text`, with letter case respected. A text that
    // holds it twice counts once, and a longer word that contains it counts too.
    int Count(const QString& text) const
    {
        int n = 0;
        for (int page = 1; page <= Pages(); ++page)
            n += int(Texts(page).filter(text).size());
        return n;
    }

    testing_support::FrameStandIn m_Frame;
    testing_support::ScriptedModals m_Modals;
    testing_support::ScriptedPrompts m_Prompts;
    Dlg m_Dialog;
};

// The fixture has already constructed m_Dialog, so the running flag is set before DoModal is
// called. The controls are checked from within the modal script, the point at which the operator
// would see them, and Cancel there ends the run without opening another dialog.
TEST_F(DirCpkReportTest, OpensWithItsInstructionsAndDefaultChoices)
{
    EXPECT_TRUE(m_App.m_DirReportRunning);
    m_Modals.Then([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Directory Cpk Report");
        for (int id : {Dlg::kAscendingId, Dlg::kBothId})
            EXPECT_TRUE(platform::Control<QAbstractButton>(&d, id)->isChecked()) << id;
        for (int id : {Dlg::kDescendingId, Dlg::kNotSortedId, Dlg::kVariableOnlyId, Dlg::kAttributeOnlyId,
                       Dlg::kIncludeEmptyId})
            EXPECT_FALSE(platform::Control<QAbstractButton>(&d, id)->isChecked()) << id;
        EXPECT_EQ(Label(Dlg::kMessageId), "\n   You will now be asked to specify:\n\n"
                                          "     1) a Sort Order (such as Ascending Cpk),\n"
                                          "     2) a Query (such as 2nd Quarter 1998),\n"
                                          "     3) a Folder (such as /srv/quality/parts),\n"
                                          "     4) and a Printer.\n \n"
                                          "    Choose a Cpk Sort Order, then click Next.");
        return PressAndResult(d, platform::kIdCancel);
    });
    EXPECT_EQ(m_Dialog.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(m_Modals.Titles(), QStringList{"Directory Cpk Report"});
}

// Constructing a dialog clears a cancel request left from before, and leaving the scope clears the
// running flag. The flag is no count of dialogs: it goes false here although the fixture's
// m_Dialog still exists.
TEST_F(DirCpkReportTest, ClosingTheDialogEndsTheReportState)
{
    {
        Dlg dialog;
        m_App.m_DirReportCancel = true;
        Dlg second;
        EXPECT_FALSE(m_App.m_DirReportCancel);
        EXPECT_TRUE(m_App.m_DirReportRunning);
    }
    EXPECT_FALSE(m_App.m_DirReportRunning);
}

// Both passes: the variable rows and summary on the first page; the
// attribute pass on a page of its own with its Pareto chart. A file that
// is no Part file is passed over without a word.
TEST_F(DirCpkReportTest, BothPassesEachWithTheirRowsSummaryAndPareto)
{
    MakeVariablePart("Alpha.MDB", "P-100", "Bore ---- Turning");
    MakeAttributePart("beta.mdb", "P-200");
    {
        // A database with the right extension but without a Part file's tables. The inner scope
        // ends the Database object before the report looks at the file.
        platform::db::Database other;
        other.Create(Part("Other.MDB").toStdString());
        other.Execute("CREATE TABLE [Notes] ([Text] TEXT(20))");
    }
    // Opening for writing creates an empty file, and the temporary closes it at the end of the
    // statement. Its extension keeps it out of the file count, which is why the label below says 3
    // files and not 4.
    QFile(Part("notes.txt")).open(QIODevice::WriteOnly);
    Run();

    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join(" | ").toStdString();
    EXPECT_EQ(m_Frame.m_FolderPrompts, QStringList{kFolderTitle});
    ASSERT_EQ(Pages(), 2);
    EXPECT_TRUE(Has("Directory Report using Part Files from Folder: " + Folder() + "/"));
    EXPECT_TRUE(Has("Query Selection: This Month"));
    EXPECT_TRUE(Has("Date of Report: 10/26/04"));
    EXPECT_TRUE(Has("Variable"));
    EXPECT_FALSE(Has("Attribute"));
    // 3 subgroups of 5 around 10.1, range 0.4: sigma 0.4 / 2.326.
    EXPECT_EQ(Across("P-100"), "P-100 Bore Turning 3 3 10.1000 0.4000 0.1720 R/d2 0.969 Cpk: 0.775");
    // The row above it follows from limits 9.5 and 10.5: Cp is 1.0 / (6 x 0.1720) = 0.969, and Cpk
    // is the nearer side, (10.5 - 10.1) / (3 x 0.1720) = 0.775. That puts the one characteristic
    // under "Below 1.00:".
    EXPECT_EQ(Across("Total Reported:"), "Total Reported: 1 1");
    EXPECT_EQ(Across("Below 1.00:"), "Below 1.00: 1 1");

    EXPECT_TRUE(Has("Attribute", 2));
    EXPECT_FALSE(Has("Variable", 2));
    EXPECT_TRUE(Has("Page 2", 2));
    // Two subgroups in the file and two in the query, 3 / 200 = 0.015000, then 200 pieces, 3
    // nonconforming pieces and 3 nonconformities (2 scratches and 1 dent). The last figure is 1 -
    // 0.015 = 0.985, so the summary counts it under 98.0% through 99.5%.
    EXPECT_EQ(Across("P-200", 2), "P-200 Finish Paint 2 2 0.015000 200 3 3 0.985");
    EXPECT_EQ(Across("Total Capabilities reported:", 2), "Total Capabilities reported: 1");
    EXPECT_EQ(Across("98.0% through 99.5%:", 2), "98.0% through 99.5%: 1");
    EXPECT_TRUE(Has("Pareto Chart (Top 10 Non-Conformities)", 2));
    // The Pareto chart puts the larger count first. The shares are of the 3 nonconformities: 2 / 3
    // = 66.7% and 1 / 3 = 33.3%.
    EXPECT_LT(Top("Scratch:", 2), Top("Dent:", 2));
    EXPECT_EQ(Across("Scratch:", 2), "Scratch: 2 (66.7%)");
    EXPECT_EQ(Across("Dent:", 2), "Dent: 1 (33.3%)");
    EXPECT_FALSE(Has("Report canceled by operator.", 2));

    EXPECT_EQ(Label(Dlg::kQueryLineId), "Processing Query: This Month ");
    EXPECT_EQ(Label(Dlg::kFolderLineId), "Processing Folder: " + Folder() + "/ ");
    // The labels keep the state of the last Part file of the second pass. Other.MDB is the third
    // of the 3 files but is passed over, so the text still names file 2, beta.mdb.
    EXPECT_EQ(Label(Dlg::kMessageId), " Processing File # 2 / 3  (2nd pass: Attr.)\n\n FileName: beta.mdb\n\n"
                                      " Part Number: P-200\n\n Characteristic: Finish ---- Paint");
    EXPECT_EQ(Label(Dlg::kSubgroupLineId), " SG's found: 2 in file,  2 in query.");
}

// Part files whose names differ only in case are each reported with their
// own characteristic.
TEST_F(DirCpkReportTest, NamesThatDifferOnlyInCaseAreEachReported)
{
    // Needs a file system that tells letter case apart; elsewhere both names would mean one file.
    // The different part numbers and characteristics show whether each row was read from its own
    // file.
    MakeVariablePart("part.mdb", "LOWER", "Lower ---- Turning");
    MakeVariablePart("PART.MDB", "UPPER", "Upper ---- Turning");
    Run(Check(Dlg::kVariableOnlyId));

    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join(" | ").toStdString();
    EXPECT_EQ(Across("LOWER"), "LOWER Lower Turning 3 3 10.1000 0.4000 0.1720 R/d2 0.969 Cpk: 0.775");
    EXPECT_EQ(Across("UPPER"), "UPPER Upper Turning 3 3 10.1000 0.4000 0.1720 R/d2 0.969 Cpk: 0.775");
    EXPECT_EQ(Across("Total Reported:"), "Total Reported: 2 2");
}

// A Part file whose name begins with "." is one of the folder's *.MDB.
TEST_F(DirCpkReportTest, APartFileWhoseNameBeginsWithADotIsReported)
{
    // Unix systems treat a name with a leading dot as hidden, and a plain directory listing leaves
    // it out. The second, ordinary file shows that the dotted one is reported beside it and not in
    // its place.
    MakeVariablePart(".5 INCH PIN.MDB", "DOT", "Dot ---- Turning");
    MakeVariablePart("Pin.MDB", "PLAIN", "Plain ---- Turning");
    Run(Check(Dlg::kVariableOnlyId));

    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join(" | ").toStdString();
    EXPECT_EQ(Across("DOT"), "DOT Dot Turning 3 3 10.1000 0.4000 0.1720 R/d2 0.969 Cpk: 0.775");
    EXPECT_EQ(Across("PLAIN"), "PLAIN Plain Turning 3 3 10.1000 0.4000 0.1720 R/d2 0.969 Cpk: 0.775");
    EXPECT_EQ(Across("Total Reported:"), "Total Reported: 2 2");
}

// A ";" in a name and a name that is not UTF-8: one row each, with the
// file's own part number and subgroups, and all three in the totals.
TEST_F(DirCpkReportTest, NamesWithASemicolonOrInLatin1GiveOneRowEach)
{
    // Each file has its own number of subgroups (1, 2 and 4), so a row read from the wrong file
    // would show in its counts. semi.MDB is the decoy: it is the name left if "semi;colon.MDB"
    // were cut at the semicolon.
    MakeVariablePart("semi;colon.MDB", "P-RIGHT", "Right ---- Turning", 1);
    MakeVariablePart("semi.MDB", "P-DECOY", "Decoy ---- Turning", 2);
    MakeVariablePart("latin.MDB", "P-LATIN", "Latin ---- Turning", 4, 10.2);
    // The byte E9 followed by "n" is no valid UTF-8 sequence, so this name cannot pass through a
    // UTF-8 decoding unchanged. The object has a name so that it lives until the end of the test,
    // past the run.
    const partfiles::BytesNamedFile latin(Part("latin.MDB"), "lat\xe9n.MDB");
    Run(Check(Dlg::kVariableOnlyId));

    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join(" | ").toStdString();
    EXPECT_EQ(Count("P-RIGHT"), 1);
    EXPECT_EQ(Count("P-DECOY"), 1);
    EXPECT_EQ(Count("P-LATIN"), 1);
    EXPECT_EQ(Across("P-RIGHT"), "P-RIGHT Right Turning 1 1 10.1000 0.4000 0.1720 R/d2 0.969 Cpk: 0.775");
    EXPECT_EQ(Across("P-DECOY"), "P-DECOY Decoy Turning 2 2 10.1000 0.4000 0.1720 R/d2 0.969 Cpk: 0.775");
    // The centre of 10.2 leaves 0.3 to the upper limit: 0.3 / (3 x 0.1720) = 0.582. The spread,
    // and with it the 0.969, is the same as in the other rows.
    EXPECT_EQ(Across("P-LATIN"), "P-LATIN Latin Turning 4 4 10.2000 0.4000 0.1720 R/d2 0.969 Cpk: 0.582");
    EXPECT_EQ(Across("Total Reported:"), "Total Reported: 3 3");
    // The files are taken in name order, and "." sorts before ";", so semi;colon.MDB comes after
    // semi.MDB and is the last one the label names.
    EXPECT_EQ(Label(Dlg::kMessageId), " Processing File # 3 / 3  (1st pass: Var.)\n\n FileName: semi;colon.MDB\n\n"
                                      " Part Number: P-RIGHT\n\n Characteristic: Right ---- Turning");
}

// "Attr Data Only", "Variable Data Only" and DIRECTORYVAR run only their
// passes; the pages follow.
TEST_F(DirCpkReportTest, DataKindChoosesThePasses)
{
    MakeVariablePart("Alpha.MDB", "P-100", "Bore ---- Turning");
    MakeAttributePart("Beta.MDB", "P-200");
    const struct {
        int choice;
        const char* options;
        bool variable, attribute;
    } cases[] = {
        {Dlg::kAttributeOnlyId, "", false, true},
        {Dlg::kVariableOnlyId, "", true, false},
        {Dlg::kBothId, "DIRECTORYVAR, ", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        m_App.m_SpecialOptions = QString("PAPERWIDE=4800, PAPERTALL=6300, ") + c.options;
        // Drops the words read from the preceding case, so the checks below look at this case's
        // print.
        m_Words.clear();
        Dlg dialog;
        m_Modals.Then([&](QDialog& d) {
            Check(c.choice)(d);
            return PressAndResult(d, Dlg::kNextId);
        });
        m_Modals.Press(platform::kIdOk).Then([](QDialog&) { return int(QDialog::Accepted); });
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
        // One pass gives one page. The attribute pass printed alone therefore stands on page 1,
        // where Has looks unless told otherwise.
        EXPECT_EQ(Pages(), 1);
        EXPECT_EQ(Has("Variable"), c.variable);
        EXPECT_EQ(Has("P-100"), c.variable);
        EXPECT_EQ(Has("Attribute"), c.attribute);
        EXPECT_EQ(Has("P-200"), c.attribute);
        EXPECT_EQ(Has("Pareto Chart (Top 10 Non-Conformities)"), c.attribute);
        // The Chart Options were accepted untouched, so the query is their preset, the most recent
        // 25 subgroups.
        EXPECT_TRUE(Has("Query Selection: Most recent 25 SGs"));
    }
}

// The number after PARETO2= sets how many nonconformities the chart offers, 000 leaves the chart
// out, and without the option it is the top 10. The attribute page itself is printed in each case.
TEST_F(DirCpkReportTest, ParetoAndCustomerGroupOptions)
{
    MakeVariablePart("Alpha.MDB", "P-100", "Bore ---- Turning");
    MakeAttributePart("Beta.MDB", "P-200");
    const struct {
        const char* options;
        const char* pareto;   // nothing: no Pareto chart
        bool groups;
    } cases[] = {
        {"PARETO2=000, ", nullptr, false},
        {"PARETO2=003, ", "Pareto Chart (Top 3 Non-Conformities)", false},
        {"KELDOR=1, ", "Pareto Chart (Top 10 Non-Conformities)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        m_App.m_SpecialOptions = QString("PAPERWIDE=4800, PAPERTALL=6300, ") + c.options;
        m_Words.clear();
        Dlg dialog;
        m_Modals.Press(Dlg::kNextId).Press(platform::kIdOk).Then([](QDialog&) { return int(QDialog::Accepted); });
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
        ASSERT_EQ(Pages(), 2);
        // Counted over both pages, so a chart on the variable page would fail the check as well.
        EXPECT_EQ(Count("Pareto Chart"), c.pareto ? 1 : 0);
        if (c.pareto) {
            EXPECT_TRUE(Has(c.pareto, 2));
        }
        EXPECT_EQ(Has("Scratch:", 2), c.pareto != nullptr);
        EXPECT_EQ(Has("Total Number of Samples:"), c.groups);
        if (c.groups) {
            // The 15 samples are the 3 subgroups of 5 in Alpha.MDB, and they stand together in the
            // last of the seven columns.
            EXPECT_EQ(Across("Total Number of Samples:"), "Total Number of Samples: 0 0 0 0 0 0 15");
        }
    }
}

// Rows by Cpk; "Not Sorted" keeps the files in name order, whatever their
// letter case.
TEST_F(DirCpkReportTest, SortOrderOfTheRows)
{
    MakeVariablePart("b.mdb", "P-B", "Bore ---- Turning", 3, 10.0);   // centred: the higher Cpk
    // At 10.2 the Cpk is 0.582, against 0.5 / (3 x 0.1720) = 0.969 for the centred P-B. So
    // ascending order puts P-A first and descending order P-B. Unsorted, the file names decide:
    // A.MDB before b.mdb.
    MakeVariablePart("A.MDB", "P-A", "Bore ---- Turning", 3, 10.2);
    const struct {
        int choice;
        const char* first;
        const char* second;
    } cases[] = {
        {Dlg::kAscendingId, "P-A", "P-B"},
        {Dlg::kDescendingId, "P-B", "P-A"},
        {Dlg::kNotSortedId, "P-A", "P-B"},
    };
    // A characteristic without subgroups. "Include if empty" stays unchecked in these runs, so it
    // must not appear under any of the sort orders.
    MakeVariablePart("C.MDB", "P-C", "Bore ---- Turning", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        m_Words.clear();
        Dlg dialog;
        m_Modals.Then([&](QDialog& d) {
            Check(c.choice)(d);
            Check(Dlg::kVariableOnlyId)(d);
            return PressAndResult(d, Dlg::kNextId);
        });
        m_Modals.Press(platform::kIdOk).Then([](QDialog&) { return int(QDialog::Accepted); });
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
        EXPECT_LT(Top(c.first), Top(c.second));
        EXPECT_FALSE(Has("P-C")) << "an empty characteristic is left out";
    }
}

// Samples of 1e308 and -1e308 overflow the sums and ranges: subgroups of
// one sign give an average that is no number, mixed ones a range beyond a
// double. The rows print no "inf" or "nan" and count under "Undefined:",
// after the row with a Cpk.
TEST_F(DirCpkReportTest, FiguresBeyondADoublePrintUndefined)
{
    MakeVariablePart("Alpha.MDB", "P-100", "Bore ---- Turning");
    // Takes the samples as text so that they reach the SQL unrounded. The index fills a single
    // digit of the minutes, which is good for up to ten subgroups.
    const auto addPart = [this](const QString& name, const QString& number, const QList<QStringList>& subgroups) {
        partfiles::CreatePartFile(Part(name), number);
        partfiles::AddCharacteristic(Part(name), partfiles::Characteristic("Bore ---- Turning"));
        QStringList rows;
        for (int i = 0; i < subgroups.size(); ++i)
            rows << partfiles::SubgroupInsert("Bore ---- Turning", "10/25/2004", QString("09:0%1:00").arg(i),
                                              subgroups[i], "Day");
        partfiles::RunSql(Part(name), rows);
    };
    // A double ends near 1.8E308. Five samples of 1E308 add up to infinity and five of -1E308 to
    // minus infinity, and the average of the two is not a number. Within each subgroup the samples
    // are equal, so the range and the sigma stay 0.
    addPart("Huge.MDB", "P-HUGE", {QStringList(5, "1E308"), QStringList(5, "-1E308")});
    // The alternating signs keep the sums finite: the subgroup averages are 2E307 and -2E307,
    // together 0. The range, 1E308 - (-1E308) = 2E308, is what goes beyond a double, so here the
    // average prints and the range and sigma do not.
    addPart("Wide.MDB", "P-WIDE", {{"1E308", "-1E308", "1E308", "-1E308", "1E308"},
                                   {"-1E308", "1E308", "-1E308", "1E308", "-1E308"}});
    Run(Check(Dlg::kVariableOnlyId));

    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << m_Prompts.Texts().join(" | ").toStdString();
    EXPECT_EQ(Across("P-HUGE"), "P-HUGE Bore Turning 2 2 Undefined 0.0000 0.0000 R/d2 Undef. Undefined");
    EXPECT_EQ(Across("P-WIDE"), "P-WIDE Bore Turning 2 2 0.0000 Undefined Undefined R/d2 Undef. Undefined");
    EXPECT_LT(Top("P-100"), Top("P-HUGE"));
    EXPECT_LT(Top("P-100"), Top("P-WIDE"));
    for (const char* text : {"inf", "nan"})
        EXPECT_EQ(Count(text), 0) << text;
    EXPECT_EQ(Across("Total Reported:"), "Total Reported: 3 3");
    // Only P-100, with its 0.775, is below 1.00. The two undefined rows are part of the total of 3
    // but of no Cpk class.
    EXPECT_EQ(Across("Below 1.00:"), "Below 1.00: 1 1");
    EXPECT_EQ(Across("Undefined:"), "Undefined: 2 2");
}

// All samples alike: no spread, and the row's Cpk is "Undefined", the word
// of the chart window and the printed page.
TEST_F(DirCpkReportTest, ZeroSpreadIsUndefined)
{
    partfiles::CreatePartFile(Part("Flat.MDB"), "P-FLAT");
    partfiles::AddCharacteristic(Part("Flat.MDB"), partfiles::Characteristic("Bore ---- Turning"));
    // Ten samples of exactly 10 give ranges of 0 and so a sigma of 0, and a Cpk would mean
    // dividing by it.
    partfiles::RunSql(Part("Flat.MDB"),
                      {partfiles::SubgroupInsert("Bore ---- Turning", "10/25/2004", "09:01:00", QStringList(5, "10"), "Day"),
                       partfiles::SubgroupInsert("Bore ---- Turning", "10/25/2004", "09:02:00", QStringList(5, "10"), "Day")});
    Run(Check(Dlg::kVariableOnlyId));
    EXPECT_TRUE(Across("P-FLAT").endsWith(" Undefined")) << Across("P-FLAT").toStdString();
    EXPECT_EQ(Across("Undefined:"), "Undefined: 1 1");
}

// The empty characteristic has no Cpk to sort by. Although A.MDB is read first, its row goes below
// P-B, and it is not counted in "Total Reported:".
TEST_F(DirCpkReportTest, IncludeIfEmptyPrintsTheEmptyCharacteristicLast)
{
    MakeVariablePart("A.MDB", "P-A", "Bore ---- Turning", 0);
    MakeVariablePart("B.MDB", "P-B", "Bore ---- Turning");
    Run([](QDialog& d) {
        Check(Dlg::kIncludeEmptyId)(d);
        Check(Dlg::kVariableOnlyId)(d);
    });
    EXPECT_LT(Top("P-B"), Top("P-A"));
    EXPECT_EQ(Across("P-A"), "P-A Bore Turning 0 0 Undef.");
    EXPECT_EQ(Across("Total Reported:"), "Total Reported: 1 1");
}

// Cancel while the first pass reads file B: B is finished, C is not read,
// the pass prints what it gathered, then the cancel line; no attribute pass.
TEST_F(DirCpkReportTest, CancelDuringTheFirstPassPrintsItsRowsThenTheCancelLine)
{
    MakeVariablePart("A.MDB", "P-A", "Bore ---- Turning");
    MakeVariablePart("B.MDB", "P-B", "Bore ---- Turning");
    // The second characteristic of B shows where the run stops: after the characteristic being
    // read, not after the whole file.
    AddVariable("B.MDB", "Face ---- Turning", 3);
    MakeVariablePart("C.MDB", "P-C", "Bore ---- Turning");
    MakeAttributePart("D.MDB", "P-D");
    // A subgroup size of 0 makes the report put up message boxes while it reads B. That gives the
    // test a fixed moment within the pass at which to press Cancel.
    partfiles::RunSql(Part("B.MDB"), {"UPDATE [_QDZ2_Char Descriptions] SET [SG Size] = 0 WHERE "
                                      "[Characteristic ---- Dept/Process] = 'Bore ---- Turning'"});
    QStringList boxes;
    // The handler runs while the report waits for the box, so the click on the dialog's Cancel
    // arrives in the middle of reading B. The box itself is answered with OK; only the click asks
    // for the cancel.
    platform::SetPromptHandler([&](const platform::PromptRecord& box) {
        boxes << box.text;
        EXPECT_TRUE(platform::PressButton(&m_Dialog, platform::kIdCancel));
        return int(platform::IDOK);
    });
    Run();

    // The document layer's box on the bad size, then the computation's.
    ASSERT_GE(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith("Error: An invalid SG size was found"));
    EXPECT_EQ(boxes[1], "SG size is bad! Contact QDZ");
    ASSERT_EQ(Pages(), 1);
    EXPECT_TRUE(Has("P-A"));
    EXPECT_EQ(Count("P-B"), 1) << "the characteristic being read; B's other one is skipped";
    EXPECT_FALSE(Has("P-C"));
    EXPECT_FALSE(Has("Attribute"));
    EXPECT_TRUE(Has("Capability Summary"));
    const double cancel = Top("Report canceled by operator.");
    // The cancel line stands below the summary, of which "Undefined:" is a line, so the summary is
    // printed before the report ends.
    EXPECT_GT(cancel, Top("Undefined:"));
    EXPECT_EQ(Label(Dlg::kSubgroupLineId), " Cancel requested ...");
    // Cancel is disabled once it has been taken, and the label shows that the request is known.
    EXPECT_FALSE(platform::FindControl(&m_Dialog, platform::kIdCancel)->isEnabled());
}

// A click on Cancel that waits in the window system's queue when the run
// begins is taken at the run's first pause: no file is read, the page
// carries the cancel line alone.
TEST_F(DirCpkReportTest, AClickOnCancelQueuedBeforeTheRunStopsIt)
{
    MakeVariablePart("A.MDB", "P-A", "Bore ---- Turning");
    MakeVariablePart("B.MDB", "P-B", "Bore ---- Turning");
    // The click is queued from the first dialog's script, before Next starts the run, so it is
    // already waiting when the report first lets events through.
    Run([](QDialog& d) { testing_support::QueueClick(platform::FindControl(&d, platform::kIdCancel)); });

    ASSERT_EQ(Pages(), 1);
    EXPECT_FALSE(Has("P-A"));
    EXPECT_FALSE(Has("P-B"));
    EXPECT_TRUE(Has("Report canceled by operator."));
    EXPECT_EQ(m_Prompts.Texts(), QStringList());
}

// Cancel in the document layer's Retry/Cancel box of a database error does
// as the dialog's Cancel does: the rows gathered, then the cancel line. The
// test that the file is a Part file leaves no switch that would hide the
// error.
TEST_F(DirCpkReportTest, CancelFromADatabaseErrorBoxPrintsThePassThenTheCancelLine)
{
    MakeVariablePart("A.MDB", "P-A", "Bore ---- Turning");
    MakeVariablePart("B.MDB", "P-B", "Bore ---- Turning");
    // A damaged table: its columns are listed whole, its rows cannot be read.
    const int root = partfiles::Rows(Part("B.MDB"), "SELECT rootpage FROM sqlite_master WHERE name = 'Bore ---- Turning'")
                         .value(0)
                         .value(0)
                         .toInt();
    // Page 1 holds the file header and the schema. Overwriting it would spoil the whole database
    // and not just this table, and 0 would mean that the table was not found.
    ASSERT_GT(root, 1);
    {
        QFile damaged(Part("B.MDB"));
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        // The file's header holds its page size at bytes 16 and 17.
        const QByteArray header = damaged.read(18);
        // The page size is stored high byte first: bytes 10 and 00 in hexadecimal are 4096. The
        // casts to uchar keep a byte of 80 or more from becoming negative where char is signed.
        const int pageSize = (uchar(header[16]) << 8) | uchar(header[17]);
        // Pages are numbered from 1, so page `root` begins at (root - 1) x pageSize. Filling it
        // with FF leaves no valid page type there, and reading rows fails while the schema on page
        // 1 still lists the columns.
        ASSERT_TRUE(damaged.seek(qint64(root - 1) * pageSize));
        damaged.write(QByteArray(pageSize, char(0xFF)));
    }
    MakeVariablePart("C.MDB", "P-C", "Bore ---- Turning");
    // The first answer goes to the Retry/Cancel box, the second to the "Read data table failed"
    // box that follows it.
    m_Prompts.Answer({platform::IDCANCEL, platform::IDYES});
    Run();

    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(platform::MB_RETRYCANCEL));
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("An error occurred trying to Select data"));
    EXPECT_TRUE(m_Prompts.Shown()[0].text.endsWith("You may Cancel the Directory Report."));
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Read data table failed");
    ASSERT_EQ(Pages(), 1);
    EXPECT_TRUE(Has("P-A"));
    EXPECT_FALSE(Has("P-B")) << "no subgroups";
    EXPECT_FALSE(Has("P-C"));
    EXPECT_FALSE(Has("Attribute"));
    EXPECT_EQ(Across("Total Reported:"), "Total Reported: 1 1");
    EXPECT_GT(Top("Report canceled by operator."), Top("Undefined:"));
}

// Three runs, each stopped one step later: in the Chart Options, at the folder and in the print
// dialog. Each must return IDCANCEL, and at the end no PDF file may exist. Only the refused print
// dialog brings up a message.
TEST_F(DirCpkReportTest, CancelInChartOptionsChooserOrPrintDialogPrintsNothing)
{
    MakeVariablePart("A.MDB", "P-A", "Bore ---- Turning");
    m_Modals.Press(Dlg::kNextId).Press(platform::kIdCancel);
    EXPECT_EQ(m_Dialog.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(m_Frame.m_FolderPrompts.isEmpty());

    // An empty path stands for a folder prompt closed without a choice. The prompt was made, as
    // the count of 1 shows, but the run goes no further.
    m_Frame.m_Folder.clear();
    Dlg chooser;
    m_Modals.Press(Dlg::kNextId).Press(platform::kIdOk);
    EXPECT_EQ(chooser.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(m_Frame.m_FolderPrompts.size(), 1);

    m_Frame.m_Folder = Folder();
    m_Prompts.Answer(platform::IDOK);
    Dlg printer;
    m_Modals.Press(Dlg::kNextId).Press(platform::kIdOk).Then([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(printer.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(m_Prompts.Texts(), QStringList{"Printing Canceled."});
    // The titles are gathered over all three runs, and each of them got as far as the Chart
    // Options.
    EXPECT_EQ(m_Modals.Titles().filter("Chart Options").size(), 3);
    EXPECT_FALSE(QFile::exists(Pdf()));
}

// A folder without a Part file does not end the run: a box names the folder, then the prompt comes
// again, and the second choice is used for the report.
TEST_F(DirCpkReportTest, AFolderWithoutPartFilesAsksForTheFolderAgain)
{
    QDir(m_Dir.path()).mkdir("empty");
    const QString empty = m_Dir.filePath("empty");
    QFile(empty + "/readme.txt").open(QIODevice::WriteOnly);
    MakeVariablePart("A.MDB", "P-A", "Bore ---- Turning");
    m_Frame.m_Folder = empty;
    QStringList boxes;
    platform::SetPromptHandler([&](const platform::PromptRecord& box) {
        boxes << box.text;
        // The folder is changed while the box is open, so the next prompt returns one that holds a
        // Part file. Otherwise the same empty folder would be offered again.
        m_Frame.m_Folder = Folder();
        return int(platform::IDOK);
    });
    Run();

    EXPECT_EQ(boxes, QStringList{"No MDB Files were found in directory: " + empty + "/"});
    EXPECT_EQ(m_Frame.m_FolderPrompts, (QStringList{kFolderTitle, kFolderTitle}));
    EXPECT_TRUE(Has("P-A"));
}

// The Chart Options open for the subgroups only, with the most recent
// subgroups preset from MOSTRECENT= (5 to 200).
TEST_F(DirCpkReportTest, ChartOptionsOfferTheSubgroupsWithTheMostRecentPreset)
{
    const struct {
        const char* options;
        const char* count;
    } cases[] = {{"MOSTRECENT=004, ", "25"}, {"MOSTRECENT=201, ", "25"}, {"MOSTRECENT=200, ", "200"}, {"", "25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        m_App.m_SpecialOptions = c.options;
        Dlg dialog;
        m_Modals.Press(Dlg::kNextId).Then([&](QDialog& d) {
            EXPECT_EQ(platform::Control<QLineEdit>(&d, CChartOptionsDlg::kMostRecentCountId)->text(), c.count);
            EXPECT_TRUE(platform::Control<QAbstractButton>(&d, CChartOptionsDlg::kMostRecentId)->isChecked());
            // The controls for other chart settings are disabled here, as the dialog is opened
            // just to pick the subgroups.
            for (int id : {CChartOptionsDlg::kComputedId, CChartOptionsDlg::kChartWidthId,
                           CChartOptionsDlg::kStandardReportId, CChartOptionsDlg::kSdRmsId})
                EXPECT_FALSE(platform::FindControl(&d, id)->isEnabled()) << id;
            EXPECT_EQ(platform::Control<QLineEdit>(&d, CChartOptionsDlg::kYearsTextId)->text(), "2004");
            return PressAndResult(d, platform::kIdCancel);
        });
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    }
}

// A user query without a condition is printed as "User Query: ".
TEST_F(DirCpkReportTest, AUserQueryWithoutConditionIsTitledUserQuery)
{
    MakeVariablePart("A.MDB", "P-A", "Bore ---- Turning");
    m_Modals.Press(Dlg::kNextId)
        .Then([](QDialog& d) {
            platform::Control<QAbstractButton>(&d, CChartOptionsDlg::kUserQueryId)->setChecked(true);
            return PressAndResult(d, platform::kIdOk);
        })
        .Then([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_EQ(m_Dialog.DoModal(), platform::IDCANCEL);
    // One of the two spaces at the end belongs to the title "User Query: ", the other is added by
    // the label.
    EXPECT_EQ(Label(Dlg::kQueryLineId), "Processing Query: User Query:  ");
    EXPECT_TRUE(Has("Query Selection: User Query:"));
    // The first 20 characters reach through both subgroup counts: 3 in the file and 3 in the
    // query, so a query without a condition takes them all.
    EXPECT_EQ(Across("P-A").left(20), "P-A Bore Turning 3 3");
}

// Only a "User Query" title gets the condition added, the text after WHERE. A query that begins
// with WHERE counts as having none.
TEST(CpkSelectionTest, QueryTitle)
{
    // 124 characters in all, 120 plus the brackets and spaces. Conditions of up to 109 characters
    // are kept whole; a longer one is cut to 105 and " ..." is added, which again makes 109. The
    // last two cases stand on either side of that limit.
    const QString longCondition = "( " + QString(120, 'x') + " )";
    const struct {
        QString title, query, expected;
    } cases[] = {
        {"This Month", "SELECT * FROM []  WHERE ( [Date] >= #10/01/2004# )", "This Month"},
        {"User Query", "SELECT * FROM [] ", "User Query: "},
        {"User Query", "SELECT * FROM []  WHERE ( [Shift] = 'Day' )", "User Query: ( [Shift] = 'Day' )"},
        {"User Query", "WHERE ( [Shift] = 'Day' )", "User Query: "},
        {"User Query", "SELECT * FROM []  WHERE " + longCondition, "User Query: " + longCondition.left(105) + " ..."},
        {"User Query", "SELECT * FROM []  WHERE " + longCondition.left(109), "User Query: " + longCondition.left(109)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CpkQueryTitle(c.title, c.query), c.expected) << c.query.toStdString();
}

// Only the empty pair after FROM receives the name; the later bracket of [Date] must stay as it
// is. A query that starts with the bracket comes back unchanged.
TEST(CpkSelectionTest, TheTableGoesAfterTheFirstBracket)
{
    EXPECT_EQ(CharacteristicSelect("SELECT * FROM []  WHERE ( [Date] = #10/26/2004# )", "Dia\u00b7 10 ---- Grinding"),
              "SELECT * FROM [Dia\u00b7 10 ---- Grinding]  WHERE ( [Date] = #10/26/2004# )");
    EXPECT_EQ(CharacteristicSelect("[] x", "T"), "[] x");
}

} // namespace
