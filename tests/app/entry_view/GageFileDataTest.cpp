// The gage text file FILEDATA.TXT filling the entry form of a characteristic
// read from a real Part file: what its table holds afterwards, the boxes,
// and the lines that wait in the file.
#include "entry/gage/CommManagerDlg.h"
#include "tests/app/entry_view/GageFormFixture.h"

#include <QFile>

using namespace platform;

namespace {

class GageFileDataTest : public entrytest::GageFormTest {
protected:
    explicit GageFileDataTest(const QList<partfiles::Field>& fields = {{"Shift", "text", "3,IR"}}, int sgSize = 5)
        : GageFormTest(7, fields, sgSize)
    {
        m_App.m_WorkingFolder = m_Dir.path();
        m_App.m_SpecialOptions = "FILETIMER=ON";
        // The station overview's timer may tick during a long run: no log.
        m_App.m_KenoviewMode = "DISABLED";
    }

    void WriteFileData(const QByteArray& bytes)
    {
        QFile file(m_Dir.filePath("FILEDATA.TXT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write(bytes);
    }

    // One poll of the main frame's timer, two seconds after the last.
    void Tick()
    {
        m_Clock.Advance(2000);
        m_App.m_CommManager.CommProcess(7, {});
    }

    // The samples of every stored row, oldest first, as numbers.
    QList<double> StoredSamples(int sgSize = 5) const
    {
        QList<double> samples;
        for (const QString& row : Rows()) {
            const QStringList fields = row.split(' ');
            for (int i = 2; i < 2 + sgSize && i < fields.size(); ++i)
                samples << fields[i].toDouble();
        }
        return samples;
    }
};

TEST_F(GageFileDataTest, AReadingThatCannotBeStoredIsRefusedWithABoxAndTheLinesAfterItAreTaken)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    WriteFileData("1.1\r\n1e999\r\n##Shift##abcdefgh##\r\n1.2\r\n##Shift##B1##\r\n1.3\r\n1.4\r\n1.5\r\n");
    m_Prompts.Answer({IDOK, IDOK});
    Tick();
    EXPECT_EQ(m_Prompts.Texts(), (QStringList{"Gage sample: 1e999 NOT used!\nIts value is not a number that can be stored.",
                                              "Gage sample: ##Shift##abcdefgh## NOT used!\nThe field 'Shift' holds at "
                                              "most 3 characters."}));
    EXPECT_EQ(Rows(), QStringList{"25/10/2004 08:00:00 1.1 1.2 1.3 1.4 1.5 B1 N"});
    EXPECT_EQ(Samples(view), QStringList(5, ""));
    EXPECT_EQ(m_App.m_FileDataLine, 8);
}

// A subgroup whose save is refused stays in the form; the lines after it
// wait in the file, without a box, until the user has saved it.
TEST_F(GageFileDataTest, AfterARefusedSaveTheLinesWaitInTheFileUntilTheFormIsSaved)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    view->FieldEdit(1)->SetWindowText("25:99");
    WriteFileData("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
    m_Prompts.Answer(IDOK);
    for (int i = 0; i < 3; ++i)
        Tick();
    ASSERT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(m_Prompts.Shown()[0].caption, "Unable to save this Subgroup...");
    EXPECT_EQ(Rows(), QStringList());
    EXPECT_EQ(Samples(view), (QStringList{" 1.000", " 2.000", " 3.000", " 4.000", " 5.000"}));
    EXPECT_EQ(m_App.m_FileDataLine, 5);

    view->FieldEdit(1)->SetWindowText("08:00:00");
    view->OnSaveAndNew();
    Tick();
    EXPECT_EQ(StoredSamples(), (QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(m_Prompts.Shown().size(), 1);
    EXPECT_EQ(Samples(view), QStringList(5, ""));
}

class GageFileDataBulkTest : public GageFileDataTest {
protected:
    static constexpr int kSgSize = 25;
    GageFileDataBulkTest() : GageFileDataTest(partfiles::kShiftOnly, kSgSize) {}
};

// 10,000 lines appended at once, every subgroup at the same second of the
// clock: each reading is stored once, in order.
TEST_F(GageFileDataBulkTest, TenThousandLinesAppendedAtOnceAreEachStoredOnceInOrder)
{
    CSgrpView* view = OpenForm();
    ASSERT_NE(view, nullptr);
    QByteArray bytes;
    QList<double> expected;
    for (int i = 1; i <= 10000; ++i) {
        bytes += QByteArray::number(i) + "\r\n";
        expected << i;
    }
    WriteFileData(bytes);
    for (int tick = 0; tick < 20 && m_App.m_FileDataLine < 10000; ++tick)
        Tick();
    EXPECT_EQ(m_App.m_FileDataLine, 10000);
    EXPECT_EQ(StoredSamples(kSgSize), expected);
    EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
}

} // namespace
