// The part description row, the stored field rows and the field list built
// from them.
#include "tests/document/tables/TablesFixture.h"

#include "platform/os/Clock.h"

#include <QListWidget>

using namespace platform;
using tables_test::PartFileFixture;

namespace {

// Checks how CQuorinDoc moves part data between its members, the application's field list and the
// tables of a Part file. A test typically prepares stored rows or members, opens the file on a
// document, runs a table operation and compares the outcome with members, rows and message boxes.
// Answers are queued before an operation that shows a box, and the boxes are counted afterwards.
// Writes that fail on an open file are compared with a snapshot of the rows taken beforehand, so a
// half-done replacement shows up.
const QString kIntegrityCaption = "Error during File Integrity Check";
const QString kAdvice = "You may be able to repair the file using Microsoft Access.\n\n"
                        "Contact Halvern if you need additional help.";

// GoogleTest builds a new fixture object for each test, and its constructor copies the master file
// again, so a table dropped in one test is back in the next.
class PartDescTables : public PartFileFixture {};

struct FieldListCase {
    const char* name;
    int attribute;
    int sgSize;
    QList<QStringList> stored;
    QStringList fields;          // names in order
    QStringList types;           // types in order
    // Counts sample and number fields together: the attribute case has 4, from '# of pcs', 'NC
    // pcs' and two Count fields.
    int numSamples;
    int numTextFields;
    // Takes the number before the comma in the format of each Date or text field, plus one, and
    // adds them up: 10, 11, 10 and 1 give 11 + 12 + 11 + 2 = 36. Sample and number fields add
    // nothing.
    int textRecLen;
    QString message;             // integrity message, empty for none
};

// Sample fields are generated from the document's settings and placed after the second stored row.
// Variable data gets 'Sample 1' up to the subgroup size; attribute data gets '# of pcs' and 'NC
// pcs', then a Desc and Count pair for each unit of the size, so size 2 gives 2 + 4 fields.
TEST_F(PartDescTables, FieldListIsBuiltFromTheStoredRowsAndTheCharacteristic)
{
    const QStringList date{"Date", "Date", "10,IR"}, time{"Time", "Date", "11,IR"},
        shift{"Shift", "text", "10,PIR"}, invalidated{"Invalidated", "text", "1,IR"};
    // The type decides what is skipped, not the name: in the third case the stored rows of type
    // sample are dropped and generated anew, while 'Sample 4' stays because it is a number. With
    // fewer than three rows no sample fields are generated, although the size is 3. A missing
    // Invalidated row is reported, not added.
    const FieldListCase cases[] = {
        {"variable data of size 5 with a Shift field", 0, 5, {date, time, shift, invalidated},
         {"Date", "Time", "Sample 1", "Sample 2", "Sample 3", "Sample 4", "Sample 5", "Shift", "Invalidated"},
         {"Date", "Date", "sample", "sample", "sample", "sample", "sample", "text", "text"}, 5, 4, 11 + 12 + 11 + 2,
         {}},
        {"attribute data of size 2", 1, 2, {date, time, shift, invalidated},
         {"Date", "Time", "# of pcs", "NC pcs", "Desc_#1", "Count_#1", "Desc_#2", "Count_#2", "Shift",
          "Invalidated"},
         {"Date", "Date", "sample", "sample", "text", "sample", "text", "sample", "text", "text"}, 4, 6,
         11 + 12 + 18 + 18 + 11 + 2, {}},
        {"obsolete sample rows skipped, a number field kept", 0, 2,
         {date, time, {"Sample 1", "sample", "10,IR"}, {"Sample 4", "number", "8,R"}, {"Sample 2", "sample", "10,IR"},
          invalidated},
         {"Date", "Time", "Sample 1", "Sample 2", "Sample 4", "Invalidated"},
         {"Date", "Date", "sample", "sample", "number", "text"}, 3, 3, 11 + 12 + 2, {}},
        {"fewer than three rows", 0, 3, {date, invalidated}, {"Date", "Invalidated"}, {"Date", "text"}, 0, 2,
         11 + 2, "Error: Too few records in Variable Field Description Table.\n\n" + kAdvice},
        {"last row not Invalidated", 0, 5, {date, time, shift},
         {"Date", "Time", "Sample 1", "Sample 2", "Sample 3", "Sample 4", "Sample 5", "Shift"},
         {"Date", "Date", "sample", "sample", "sample", "sample", "sample", "text"}, 5, 3, 11 + 12 + 11,
         "Integrity Error in VariableFieldTable.\n\nLast entry not called 'Invalidated'\n\nIt was: Shift.\n  "
         "NoRecsThatCountFound=3 \n SampTypeFlds = 5 \n\n" + kAdvice},
    };
    for (const FieldListCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetFieldRows(c.stored);
        m_Prompts.Clear();
        if (!c.message.isEmpty())
            m_Prompts.Answer(IDOK);
        CQuorinDoc doc;
        Open(doc);
        doc.m_AttributeFlag = c.attribute;
        doc.m_SgSize = c.sgSize;
        // True for the two integrity errors as well: they only warn, and the list is still built.
        ASSERT_TRUE(doc.Read_VarFieldTable());
        EXPECT_EQ(doc.m_FieldName, c.fields);
        EXPECT_EQ(doc.m_FieldType, c.types);
        EXPECT_EQ(doc.m_NumFields, c.fields.size());
        EXPECT_EQ(doc.m_NumSamples, c.numSamples);
        EXPECT_EQ(doc.m_NumTextFields, c.numTextFields);
        EXPECT_EQ(doc.m_TextRecLen, c.textRecLen);
        EXPECT_EQ(doc.m_FieldFlags, QByteArray(c.fields.size(), '\0'));
        ASSERT_EQ(m_Prompts.Shown().size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(m_Prompts.Shown()[0].text, c.message);
            EXPECT_EQ(m_Prompts.Shown()[0].caption, kIntegrityCaption);
            EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
        }
        // The application's field list holds the same fields as lines.
        ASSERT_EQ(m_App.m_FieldList.size(), c.fields.size());
        // Index i must mean the same field in both lists. The tab-joined form is also the one
        // WriteVarFieldTable takes as its input, so the two have to stay in step.
        for (int i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(m_App.m_FieldList[i], doc.m_FieldName[i] + '\t' + doc.m_FieldType[i] + '\t' +
                                                 doc.m_FieldFormat[i]);
    }
}

// A second read has to rebuild the list from nothing. The first leaves 2 + 2 + 1 = 5 fields, the
// second 2 + 40 + 1 = 43; leftovers from the first would change the count and shift the positions.
TEST_F(PartDescTables, FieldListGrowsWithALargerSubgroupOnTheSameDocument)
{
    SetFieldRows({{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}, {"Invalidated", "text", "1,IR"}});
    CQuorinDoc doc;
    Open(doc);
    doc.m_SgSize = 2;
    ASSERT_TRUE(doc.Read_VarFieldTable());
    doc.m_SgSize = 40;
    ASSERT_TRUE(doc.Read_VarFieldTable());
    EXPECT_EQ(doc.m_NumFields, 43);
    // Date and Time take positions 0 and 1, so 'Sample k' stands at k + 1.
    EXPECT_EQ(doc.m_FieldName[41], "Sample 40");
    EXPECT_EQ(doc.m_FieldName.last(), "Invalidated");
}

TEST_F(PartDescTables, FieldListWrittenAndReadBack)
{
    // These lines are not stored as they stand: ' (required)' is cut from the name, '|' becomes
    // '/', and the types 'Text' and 'Num.' turn into 'text' and 'number'.
    m_App.m_FieldList = {"Date (required)\tDate\t10,IR", "Time (required)\tDate\t11,IR",
                         "Operator's|Shift\tText\t12,PIR", "Weight\tNum.\t8,R"};
    CQuorinDoc doc;
    Open(doc);
    ASSERT_TRUE(doc.WriteVarFieldTable());
    EXPECT_EQ(Rows("SELECT [Name],[Type],[Format] FROM [_QDZ3_Variable Field Descriptions]"),
              (QList<QStringList>{{"Date", "Date", "10,IR"},
                                  {"Time", "Date", "11,IR"},
                                  {"Operator's/Shift", "text", "12,PIR"},
                                  {"Weight", "number", "8,R"},
                                  {"Invalidated", "text", "1,IR"}}));
    // The writer itself adds the closing Invalidated row, to the table and to this list, since the
    // reader reports a table that ends otherwise.
    EXPECT_EQ(m_App.m_FieldList.last(), "Invalidated\ttext\t1,IR");

    doc.m_SgSize = 1;
    ASSERT_TRUE(doc.Read_VarFieldTable());
    EXPECT_EQ(doc.m_FieldName,
              (QStringList{"Date", "Time", "Sample 1", "Operator's/Shift", "Weight", "Invalidated"}));
    // Sample 1 and Weight: a number field counts as a sample, so its 8 is missing from the record
    // length below.
    EXPECT_EQ(doc.m_NumSamples, 2);
    EXPECT_EQ(doc.m_TextRecLen, 11 + 12 + 13 + 2);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(PartDescTables, FieldListLineWithoutTwoTabsIsRefusedAndNothingIsDeleted)
{
    SetFieldRows({{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}, {"Invalidated", "text", "1,IR"}});
    // The list below starts with a valid line, so unchanged rows show that the good line ahead of
    // the bad one replaced nothing.
    const auto before = Rows("SELECT * FROM [_QDZ3_Variable Field Descriptions]");
    m_App.m_FieldList = {"Date (required)\tDate\t10,IR", "Shift\tText", "Lot\tText\t5,P"};
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    Open(doc);
    EXPECT_FALSE(doc.WriteVarFieldTable());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    // Positions count from 0, so position 1 is the second line, which has one tab where two are
    // needed.
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "Error in the Traceability List! \nAt position 1, the list entry was:\n 'Shift\tText' (1 tab characters found)");
    EXPECT_EQ(m_Prompts.Shown()[0].caption, kAppName);
    EXPECT_EQ(Rows("SELECT * FROM [_QDZ3_Variable Field Descriptions]"), before);
    EXPECT_EQ(m_App.m_FieldList.size(), 3);
}

TEST_F(PartDescTables, FailedFieldListWriteKeepsTheOldRows)
{
    SetFieldRows({{"Date", "Date", "10,IR"}, {"Time", "Date", "11,IR"}, {"Invalidated", "text", "1,IR"}});
    const auto before = Rows("SELECT * FROM [_QDZ3_Variable Field Descriptions]");
    // Both lines have their two tabs and pass the check of the list, but the name of 60 letters
    // makes the write itself fail. Whatever was deleted or inserted by then must be undone, or the
    // comparison below fails.
    m_App.m_FieldList = {"Date (required)\tDate\t10,IR", QString(60, 'N') + "\tText\t5,P"};
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    Open(doc);
    EXPECT_FALSE(doc.WriteVarFieldTable());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Writing the Field Descriptions");
    EXPECT_TRUE(m_Prompts.Shown()[0].text.contains(QString(60, 'N')));
    EXPECT_EQ(Rows("SELECT * FROM [_QDZ3_Variable Field Descriptions]"), before);
}

TEST_F(PartDescTables, PartDescriptionWrittenAndReadBack)
{
    m_App.m_DateStyle = 1; // day/month/year: the stored date must not depend on it
    CQuorinDoc doc;
    Open(doc);
    // The apostrophes would end an SQL text literal if they were pasted in unchanged, the '|' has
    // to be stored as '/', and the empty revision as a single blank.
    doc.m_PartNumber = "PN-1'A";
    doc.m_PartDescription = "Bracket | left";
    doc.m_CustomerName = "O'Neil Works";
    doc.m_CustomerCode = "C7";
    doc.m_Revision = "";
    doc.m_CreationDate = {2004, 3, 9, 7, 5, 9};
    ASSERT_TRUE(doc.WritePartDescTable());
    // An open document keeps the creation date it had.
    EXPECT_EQ(doc.m_CreationDate, (std::array<std::int16_t, 6>{2004, 3, 9, 7, 5, 9}));
    EXPECT_EQ(Rows("SELECT * FROM [_QDZ1_Part Description]"),
              (QList<QStringList>{{"PN-1'A", "Bracket / left", "O'Neil Works", "C7", " ", "03/09/2004 07:05:09"}}));

    // A second document starts without these values, so what it holds after the read must have
    // come from the table.
    CQuorinDoc reader;
    Open(reader);
    ASSERT_TRUE(reader.ReadPartDescTable());
    EXPECT_EQ(reader.m_PartNumber, "PN-1'A");
    EXPECT_EQ(reader.m_PartDescription, "Bracket / left");
    EXPECT_EQ(reader.m_CustomerName, "O'Neil Works");
    EXPECT_EQ(reader.m_CustomerCode, "C7");
    EXPECT_EQ(reader.m_Revision, " ");
    EXPECT_EQ(reader.m_CreationDate, (std::array<std::int16_t, 6>{2004, 3, 9, 7, 5, 9}));

    // Writing twice leaves one row.
    ASSERT_TRUE(doc.WritePartDescTable());
    EXPECT_EQ(Rows("SELECT * FROM [_QDZ1_Part Description]").size(), 1);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(PartDescTables, CreationDateIsStoredAsItIsUnderEveryDateOrder)
{
    using Date = std::array<std::int16_t, 6>;
    // In the third row a swap of day and month would turn 1 December into 12 January, a valid date
    // that raises no error.
    const struct {
        int dateStyle;
        Date created;
        const char* stored; // read back month first
    } cases[] = {
        {1, {2004, 3, 9, 7, 5, 9}, "03/09/2004 07:05:09"},   // day/month/year would make it 3 September
        {1, {2004, 10, 25, 8, 0, 0}, "10/25/2004 08:00:00"}, // no 25th month
        {1, {2004, 12, 1, 23, 59, 59}, "12/01/2004 23:59:59"},
        {2, {2004, 3, 9, 7, 5, 9}, "03/09/2004 07:05:09"},
        {0, {2004, 3, 9, 7, 5, 9}, "03/09/2004 07:05:09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "date style " << c.dateStyle << ", " << c.stored);
        m_App.m_DateStyle = c.dateStyle;
        CQuorinDoc doc;
        Open(doc);
        doc.m_PartNumber = "PN";
        doc.m_CreationDate = c.created;
        ASSERT_TRUE(doc.WritePartDescTable());
        EXPECT_EQ(Rows("SELECT [Creation Date] FROM [_QDZ1_Part Description]"), (QList<QStringList>{{c.stored}}));
        // The document goes on reading and writing dates in the application's order.
        EXPECT_EQ(doc.m_Database.GetDateOrder(), db::DateOrder(c.dateStyle));

        CQuorinDoc reader;
        Open(reader);
        // Writer and reader run under the same style, so two swaps of day and month would cancel
        // out and this comparison would still hold. The check of the stored text above is what
        // rules that out.
        ASSERT_TRUE(reader.ReadPartDescTable());
        EXPECT_EQ(reader.m_CreationDate, c.created);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(PartDescTables, FailedPartDescriptionWriteKeepsTheOldRow)
{
    ScopedManualClock clock({2004, 10, 25, 8, 30, 15, 0});
    CQuorinDoc doc;
    Open(doc);
    doc.m_PartNumber = "OLD";
    // Never read, the document has no creation date: it is stamped now.
    ASSERT_TRUE(doc.WritePartDescTable());
    const auto before = Rows("SELECT * FROM [_QDZ1_Part Description]");
    EXPECT_EQ(before, (QList<QStringList>{{"OLD", " ", " ", " ", " ", "10/25/2004 08:30:15"}}));

    doc.m_PartNumber = QString(36, '9'); // one more than the column holds
    m_Prompts.Answer(IDOK);
    EXPECT_FALSE(doc.WritePartDescTable());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Writing the Part Description");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(doc.m_DaoErrorText, m_Prompts.Shown()[0].text);
    EXPECT_EQ(Rows("SELECT * FROM [_QDZ1_Part Description]"), before);
}

// Open is never called here. Each operation then tries to open the file itself, which gives two
// boxes, the opener's and the operation's own, before it returns false.
TEST_F(PartDescTables, WithoutAnOpenFileOrAMainFrameTheOpenIsReported)
{
    const struct {
        const char* box;
        bool (CQuorinDoc::*operation)();
    } cases[] = {
        {"Error Doing WritePartDescTable Open", &CQuorinDoc::WritePartDescTable},
        {"Error Doing Read_VarFieldTable Open", &CQuorinDoc::Read_VarFieldTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        m_Prompts.Clear();
        m_Prompts.Answer({IDOK, IDOK});
        CQuorinDoc doc;
        EXPECT_FALSE((doc.*c.operation)());
        ASSERT_EQ(m_Prompts.Shown().size(), 2);
        EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Part File");
        EXPECT_EQ(m_Prompts.Shown()[1].text, c.box);
        EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONSTOP));
    }
}

TEST_F(PartDescTables, MissingTablesAreReportedAndFail)
{
    // No part description table: the select's own box, then the reader's.
    Run({"DROP TABLE [_QDZ1_Part Description]"});
    m_Prompts.Answer({IDOK, IDOK});
    {
        // The inner block ends this document, and its database with it, before the next statement
        // drops another table from the same file.
        CQuorinDoc doc;
        Open(doc);
        EXPECT_FALSE(doc.ReadPartDescTable());
    }
    ASSERT_EQ(m_Prompts.Shown().size(), 2);
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith("An error occurred trying to Select data"));
    EXPECT_EQ(m_Prompts.Shown()[1].text, "Error Doing Part Description Select");
    EXPECT_EQ(m_Prompts.Shown()[1].caption, kAppName);
    EXPECT_EQ(m_Prompts.Shown()[1].Icon(), unsigned(MB_ICONSTOP));

    // No field description table: counting its rows fails.
    Run({"DROP TABLE [_QDZ3_Variable Field Descriptions]"});
    m_Prompts.Clear();
    m_Prompts.Answer(IDOK);
    {
        CQuorinDoc doc;
        Open(doc);
        doc.m_CurrentChar = "Bore ---- Lathe";
        EXPECT_FALSE(doc.Read_VarFieldTable());
        ASSERT_EQ(m_Prompts.Shown().size(), 1);
        const PromptRecord& box = m_Prompts.Shown()[0];
        const QString head = "An error occurred trying to count the number of fields in:\n\n\t'Bore ---- Lathe'\n\n"
                             "The error was: \n\n\t'";
        EXPECT_TRUE(box.text.startsWith(head)) << box.text.toStdString();
        // Head and tail are checked apart because the words between them come from the database
        // engine. The tail is 3 characters long, hence the 3 in the size check.
        EXPECT_TRUE(box.text.endsWith("'.\n"));
        EXPECT_GT(box.text.size(), head.size() + 3); // the engine's description between
        EXPECT_EQ(box.caption, "Error counting the number of records");
        EXPECT_EQ(box.Icon(), unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(doc.m_DaoErrorText, box.text);
    }
}

TEST_F(PartDescTables, MissingPartRowReadsAsNeedsRepair)
{
    // An empty table is not treated like a missing one: the read returns true after one box and
    // fills the members with placeholders.
    Run({"DELETE * FROM [_QDZ1_Part Description]"});
    m_Prompts.Answer(IDOK);
    CQuorinDoc doc;
    Open(doc);
    ASSERT_TRUE(doc.ReadPartDescTable());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "SYSTEM ERROR: \n\nNo records found in the Part Description Table (QDZ1).\n\nPlease repair as soon "
              "as possible using 'Edit the Current Part Info'.");
    EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_OK));
    for (const QString* text : {&doc.m_PartNumber, &doc.m_PartDescription, &doc.m_CustomerName,
                                &doc.m_CustomerCode, &doc.m_Revision})
        EXPECT_EQ(*text, "Needs Repair");
    // The placeholder date is fixed, unlike the stamp of the present time that a first write
    // gives.
    EXPECT_EQ(doc.m_CreationDate, (std::array<std::int16_t, 6>{2002, 1, 1, 8, 0, 0}));
}

TEST_F(PartDescTables, ListLinesFollowTheStyle)
{
    SetFieldRows({{"Lot", "text", "5,P"}, {"Shift", "text", "10,PIR"}});
    // Tabs join the three columns. An empty style puts one more in front, 'No Leading Tab' leaves
    // that one out, and 'No Tabs' gives the name alone.
    const struct {
        const char* style;
        QStringList lines;
    } cases[] = {
        {"No Leading Tab", {"Lot\ttext\t5,P", "Shift\ttext\t10,PIR"}},
        {"No Tabs", {"Lot", "Shift"}},
        {"", {"\tLot\ttext\t5,P", "\tShift\ttext\t10,PIR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        CQuorinDoc doc;
        Open(doc);
        ASSERT_TRUE(doc.OpenDocRecordset("SELECT * FROM [_QDZ3_Variable Field Descriptions]"));
        QListWidget list;
        EXPECT_TRUE(doc.FillListFromRecordset(&list, c.style));
        QStringList lines;
        for (int i = 0; i < list.count(); ++i)
            lines << list.item(i)->text();
        EXPECT_EQ(lines, c.lines);
    }
    CQuorinDoc doc;
    Open(doc);
    ASSERT_TRUE(doc.OpenDocRecordset("SELECT * FROM [_QDZ4_Attribute Field Descriptions]"));
    QListWidget list;
    // A recordset without rows is still a success: the call returns true and adds no line to the
    // list.
    EXPECT_TRUE(doc.FillListFromRecordset(&list, "No Tabs"));
    EXPECT_EQ(list.count(), 0);
}

} // namespace
