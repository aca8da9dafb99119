// The Passwords table: created with its defaults when missing, loaded into
// the application, written through the password editor's statements.
#include "document/PasswordDefaults.h"
#include "document/Passwords.h"
#include "tests/support/GlobalFixture.h"

using namespace platform;
using global_test::GlobalFixture;

namespace {

// A global file without a password table. CreateWithRows also uses it as the first statement
// before adding one.
const char* const kPreferencesOnly = "CREATE TABLE [Global Preferences] ([Report Title] TEXT(255))";

// The tests prepare the table directly in SQL and read it through the document. This keeps the
// loading rules apart from the statements that the password editor builds.
class Passwords : public GlobalFixture {
protected:
    // A GLOBAL$$.QDZ whose password table (named `table`) holds `rows`.
    void CreateWithRows(const QString& table, const QList<QStringList>& rows) const
    {
        // The table name is used exactly as given, so a test can choose its letter case. Row
        // values are put between quotes unescaped and must not contain an apostrophe.
        QStringList statements{kPreferencesOnly,
                               "CREATE TABLE [" + table + "] (Function text(50), Levels text(20))"};
        for (const QStringList& r : rows)
            statements << QString("INSERT INTO [%1] ([Function],[Levels]) VALUES ('%2','%3')").arg(table, r[0], r[1]);
        CreateGlobal(statements);
    }

    bool Read()
    {
        // The document goes away after the read; the names, levels and passwords are checked in
        // m_App.
        CQuorinDoc doc;
        return doc.ReadGlobalPasswords();
    }
};

TEST_F(Passwords, MissingTableIsCreatedWithItsDefaultRowsAfterANotice)
{
    CreateGlobal({kPreferencesOnly});
    // Creating the table shows one notice, which needs this answer.
    m_Prompts.Answer(IDOK);
    ASSERT_TRUE(Read());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text, "About to add a [PASSWORDS] Table in the Global$$.qdz file ...");
    EXPECT_EQ(m_Prompts.Shown()[0].Buttons(), unsigned(MB_OK));

    const QList<QStringList> rows = Rows("SELECT [Function], [Levels] FROM [Passwords]");
    // One password row and 25 function rows.
    ASSERT_EQ(rows.size(), 26);
    EXPECT_EQ(rows[0], (QStringList{"Passwords", "PELTAR,PELTAR2"}));
    EXPECT_EQ(rows[1], (QStringList{"1 View Global Pref", "1,2,3"}));
    EXPECT_EQ(rows[4], (QStringList{"4 Edit Part File  ", "1,2,3"}));
    EXPECT_EQ(rows[10], (QStringList{"10 Layout Changes ", "1,2,3"}));
    EXPECT_EQ(rows[11], (QStringList{"11 For Future Use  ", "1,2,3"}));
    EXPECT_EQ(rows[25], (QStringList{"25 For Future Use  ", "1,2,3"}));
    // Names 1 to 10 are 18 characters long, with trailing blanks where needed: "4 Edit Part File"
    // has 16 and gets two. The blanks are part of the stored name, so an update that looks a
    // function up by name has to include them.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(rows[k][0].size(), 18) << rows[k][0].toStdString();

    // The password row holds both passwords in [Levels], split at the comma. The row itself stays
    // at index 0, so function k is found at index k.
    EXPECT_EQ(m_App.m_SupervisorPassword, "PELTAR");
    EXPECT_EQ(m_App.m_AdministratorPassword, "PELTAR2");
    EXPECT_EQ(m_App.m_FunctionCount, 25);
    EXPECT_EQ(m_App.m_FunctionNames[0], "Passwords");
    EXPECT_EQ(m_App.m_FunctionLevels[0], "PELTAR,PELTAR2");
    EXPECT_EQ(m_App.m_FunctionNames[4], "4 Edit Part File  ");
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(m_App.m_FunctionLevels[k], "1,2,3");

    // Present now: the next reading shows nothing.
    m_Prompts.Clear();
    ASSERT_TRUE(Read());
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
    // The second read must not add the default rows again.
    EXPECT_EQ(Rows("SELECT * FROM [Passwords]").size(), 26);
}

// One table to load and what the application should hold afterwards. functions leaves out the
// first row, and function1 is the name expected at index 1, empty when there is no second row.
struct PasswordRowCase {
    const char* name;
    QList<QStringList> rows;
    QString supervisor, administrator;
    int functions;
    QString function1;
};

TEST_F(Passwords, RowsAreReadInStoredOrder)
{
    // The first row is taken as the password row whatever its name, so the order of rows matters.
    // Its levels are split at the first comma only: 1,2,3 gives 1 and 2,3. The parts are put in
    // upper case and lose trailing blanks, but blanks inside stay. With no comma, or nothing
    // before it, both placeholders remain.
    const PasswordRowCase cases[] = {
        {"stored in lower case, held in upper case", {{"Passwords", "boss,admin 9  "}, {"1 View", "2,3"}}, "BOSS",
         "ADMIN 9", 1, "1 View"},
        {"comma first keeps the placeholders", {{"Passwords", ",admin"}, {"1 View", "3"}}, "KD5", "KD6", 1,
         "1 View"},
        {"no comma keeps the placeholders", {{"Passwords", "boss"}}, "KD5", "KD6", 0, ""},
        {"a function row first is the password row", {{"1 View", "1,2,3"}, {"Passwords", "A,B"}}, "1", "2,3", 1,
         "Passwords"},
    };
    for (const PasswordRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new file, because the one from the case before still holds a password
        // table.
        QFile::remove(m_Path);
        CreateWithRows("passwords", c.rows); // a table named in lower case counts as present
        // The case without function rows expects an empty name here, and the name loaded by the
        // case before would otherwise remain.
        m_App.m_FunctionNames[1].clear();
        ASSERT_TRUE(Read());
        EXPECT_EQ(m_App.m_SupervisorPassword, c.supervisor);
        EXPECT_EQ(m_App.m_AdministratorPassword, c.administrator);
        EXPECT_EQ(m_App.m_FunctionCount, c.functions);
        // The levels keep the stored text, with its lower case and blanks; only the two passwords
        // taken from it are changed.
        EXPECT_EQ(m_App.m_FunctionLevels[0], c.rows[0][1]);
        EXPECT_EQ(m_App.m_FunctionNames[1], c.function1);
    }
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());
}

TEST_F(Passwords, MoreRowsThanTheArraysHoldAreCutAt99Functions)
{
    QList<QStringList> rows{{"Passwords", "A,B"}};
    // With the password row this makes 120 rows. Indexes 0 to 99 are filled, so 99 functions are
    // kept and rows 100 to 119 are dropped while the read still succeeds.
    for (int i = 1; i < 120; ++i)
        rows << QStringList{QString("%1 F").arg(i), "1"};
    CreateWithRows("Passwords", rows);
    ASSERT_TRUE(Read());
    EXPECT_EQ(m_App.m_FunctionCount, 99);
    EXPECT_EQ(m_App.m_FunctionNames[99], "99 F");
}

TEST_F(Passwords, EditorStatementsAreWrittenOrRefused)
{
    CopyDefaultGlobal();
    CQuorinDoc doc;
    ASSERT_TRUE(doc.WriteGlobalPasswords(passwords::PasswordsUpdate("NEW2", "NEW3")));
    // The function is looked up by its full default name, trailing blanks included; the check of
    // row 4 below shows that it was found.
    ASSERT_TRUE(doc.WriteGlobalPasswords(passwords::LevelsUpdate(QString::fromStdString(
                                                                     passwords::DefaultFunctionName(4)),
                                                                 "3")));
    // The new name contains an apostrophe, which the builder has to escape. The old name must
    // carry its two trailing blanks to match the row.
    ASSERT_TRUE(doc.WriteGlobalPasswords(passwords::FunctionNameUpdate("11 Save Query's", "11 For Future Use  ")));
    const QList<QStringList> rows = Rows("SELECT [Function], [Levels] FROM [Passwords]");
    EXPECT_EQ(rows[0], (QStringList{"Passwords", "NEW2,NEW3"}));
    EXPECT_EQ(rows[4], (QStringList{"4 Edit Part File  ", "3"}));
    EXPECT_EQ(rows[11], (QStringList{"11 Save Query's", "1,2,3"}));
    EXPECT_TRUE(m_Prompts.Shown().isEmpty());

    // A comma would split the stored pair.
    m_Prompts.Answer(IDOK);
    // An empty statement tells the caller that the passwords were refused, after a message has
    // been shown.
    EXPECT_TRUE(passwords::PasswordsUpdate("A,B", "C").isEmpty());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Invalid Password");

    m_Prompts.Clear();
    m_Prompts.Answer(IDOK);
    const QString refused = "Update [No Such Table] set Levels='1' WHERE Function='Passwords'";
    // The statement fails in the engine because the table does not exist. Only one message
    // follows, unlike the two from ExecuteGlobalSQL.
    EXPECT_FALSE(doc.WriteGlobalPasswords(refused));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Writing Global Passwords Table");
    // Only the beginning is compared, since the engine's own error text comes after it.
    EXPECT_TRUE(m_Prompts.Shown()[0].text.startsWith(
        "An error occurred trying to Execute a SQL using the following statement:\n\n\t'" + refused +
        "'\n\nThe error was: \n\n\t'"));
}

TEST_F(Passwords, MissingFileIsReported)
{
    m_Prompts.Answer({IDOK, IDOK});
    CQuorinDoc doc;
    // No file was put in the folder, so the write must fail with a message saying that the changes
    // were not saved.
    EXPECT_FALSE(doc.WriteGlobalPasswords(passwords::PasswordsUpdate("A", "B")));
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].text,
              "File not found: " + m_Path + "\n\nPassword Changes Not Saved.");
    EXPECT_EQ(m_Prompts.Shown()[0].Icon(), unsigned(MB_ICONSTOP));

    m_Prompts.Clear();
    // A failed read must leave the passwords already in the application as they are.
    m_App.m_SupervisorPassword = "KEPT";
    EXPECT_FALSE(Read());
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Error Opening the Global File for Table Checking");
    EXPECT_EQ(m_App.m_SupervisorPassword, "KEPT");
}

} // namespace

TEST(PasswordWait, DoublesAfterFiveWrongTriesUpToAMinute)
{
    // Up to four wrong tries cost nothing. The fifth costs 1000 ms and each further one doubles
    // it, so the tenth gives 32000. The eleventh would give 64000 and is held at 60000. A million
    // tries checks that the doubling does not overflow for large counts.
    const int waits[][2] = {{0, 0}, {4, 0}, {5, 1000}, {6, 2000}, {7, 4000}, {10, 32000}, {11, 60000},
                            {12, 60000}, {1000000, 60000}};
    for (const auto& [wrong, ms] : waits)
        EXPECT_EQ(passwords::WaitBeforeTryMs(wrong), ms) << wrong;
}
