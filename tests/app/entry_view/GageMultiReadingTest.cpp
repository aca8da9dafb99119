// Samples built of several gage readings, each fed through the delivery
// step: the marks in the field after every reading, the sounds, the texts
// shown during the pauses, the sample that completes the group or pair and
// the subgroup stored in the Part file.
#include "document/QuorinDoc.h"
#include "entry/gage/GageDeliveryImpl.h"
#include "platform/sound/Sound.h"
#include "tests/app/entry_view/EntryFormFixture.h"
#include "tests/app/entry_view/GageFeed.h"
#include "tests/support/PartFiles.h"

#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <functional>

namespace {

using namespace entrytest;

const QString kMultiKey = "BORE ---- LINE 2";
const QString kItem = "gageitem.wav SYNC|NODEFAULT|NOSTOP";
const QString kSampleSoundLine = "gagesamp.wav SYNC|NODEFAULT|NOSTOP";
const QString kSubgroup = "gagesgrp.wav SYNC|NODEFAULT|NOSTOP";

// The test clock, telling what a pause of the form let the user see.
class WatchingClock : public platform::ScopedManualClock {
public:
    void Sleep(int ms) override
    {
        if (watch)
            seen << watch();
        ScopedManualClock::Sleep(ms);
    }
    std::function<QString()> watch;
    QStringList seen;
};

class GageMultiReadingTest : public EntryFormTest {
protected:
    GageMultiReadingTest()
    {
        m_App.m_DateStyle = 1;
        m_App.m_DateFormat = "%d/%m/%Y";
        m_App.m_UserLevel = "1";
        m_App.m_CommManager.SetGageDelivery(&m_Delivery);
        platform::ClearSoundRequests();
    }
    ~GageMultiReadingTest() override
    {
        m_Clock.watch = nullptr;
        CloseAllWindows();
        Settle();
    }

    QString Path() const { return m_Dir.filePath("PN101.MDB"); }

    // The entry window of a characteristic of `samples` samples, `fields`
    // and `formula`, in New mode; samples shown as "%6.3f".
    CSgrpView* OpenForm(const QString& formula, int samples, const QList<partfiles::Field>& fields = partfiles::kShiftOnly)
    {
        m_Clock.watch = nullptr;
        QFile::remove(Path());
        partfiles::CreatePartFile(Path(), "PN101", fields);
        partfiles::Characteristic c(kMultiKey);
        c.sgSize = samples;
        partfiles::AddCharacteristic(Path(), c, fields);
        partfiles::RunSql(Path(), {"UPDATE [_QDZ2_Char Descriptions] SET [StartupViewType] = 'X,SG', [USL] = 1000000, [LSL] = -1000000"});
        if (!m_App.OpenDocumentByName(m_Dir.filePath("PN101") + "," + kMultiKey))
            return nullptr;
        Settle();
        const QList<CSgrpView*> views = m_Frame.MdiArea()->findChildren<CSgrpView*>();
        CSgrpView* view = views.isEmpty() ? nullptr : views.last();
        if (!view)
            return nullptr;
        CQuorinDoc& doc = *view->m_pQuorinDoc;
        doc.m_MathFormula = formula;
        doc.m_ApplyToGage = 1;
        doc.m_FmtSamps = "%6.3f";
        m_Clock.watch = [view] { return Samples(view).join('|'); };
        return view;
    }

    static QStringList Samples(CSgrpView* view)
    {
        QStringList texts;
        const CQuorinDoc& doc = *view->m_pQuorinDoc;
        for (int i = 0; i < doc.m_NumFields; ++i)
            if (doc.m_FieldType.value(i) == "sample")
                texts << view->FieldEdit(i)->GetWindowText();
        return texts;
    }

    // Feeds the readings; after each, the samples shown and the sounds it played.
    QStringList Run(CSgrpView* view, const QStringList& readings)
    {
        QStringList steps;
        for (const QString& reading : readings) {
            platform::ClearSoundRequests();
            FeedReading(m_Delivery, view, reading);
            QStringList sounds = platform::SoundRequests();
            sounds.replaceInStrings(" SYNC|NODEFAULT|NOSTOP", "");
            steps << Samples(view).join('|') + " " + sounds.join(',');
        }
        return steps;
    }

    QStringList Rows() const { return StoredRows(Path(), kMultiKey); }

    GageDeliveryImpl m_Delivery{m_App.m_CommManager};
    WatchingClock m_Clock;
    QTemporaryDir m_Dir;
};

// Item groups: each reading marked in the same field, gageitem.wav for it,
// then the group's sample in its place and gagesamp.wav.
TEST_F(GageMultiReadingTest, AnItemGroupFillsOneFieldUntilItsSampleReplacesIt)
{
    const struct {
        QString formula;
        QStringList readings;
        QStringList steps;
    } cases[] = {
        {"#A05", {"1", "2", "3", "4", "5", "7"},
         {"a) 1.000|| gageitem.wav", "b) 2.000|| gageitem.wav", "c) 3.000|| gageitem.wav",
          "d) 4.000|| gageitem.wav", " 3.000|| gageitem.wav,gagesamp.wav", " 3.000|a) 7.000| gageitem.wav"}},
        {"#D03", {"5", "9", "7"}, {"a) 5.000|| gageitem.wav", "b) 9.000|| gageitem.wav", " 4.000|| gageitem.wav,gagesamp.wav"}},
        {"#MAX03", {"5", "9", "7"}, {"a) 5.000|| gageitem.wav", "b) 9.000|| gageitem.wav", " 9.000|| gageitem.wav,gagesamp.wav"}},
        {"#min03", {"5", "9", "7"}, {"a) 5.000|| gageitem.wav", "b) 9.000|| gageitem.wav", " 5.000|| gageitem.wav,gagesamp.wav"}},
        {"#G2030203", {"2", "6", "2"}, {"a) 2.000|| gageitem.wav", "b) 6.000|| gageitem.wav", "80.000|| gageitem.wav,gagesamp.wav"}},
        // A group with nothing to share in gives 0.
        {"#G1020102", {"0", "0"}, {"a) 0.000|| gageitem.wav", " 0.000|| gageitem.wav,gagesamp.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        CloseAllWindows();
        Settle();
        CSgrpView* view = OpenForm(c.formula, 3);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Run(view, c.readings), c.steps);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
    }
}

TEST_F(GageMultiReadingTest, ItemsBeyondTheTwentySixthAreMarkedInCapitals)
{
    CSgrpView* view = OpenForm("#A30", 2);
    ASSERT_NE(view, nullptr);
    QStringList readings;
    for (int i = 1; i <= 27; ++i)
        readings << QString::number(i);
    const QStringList steps = Run(view, readings);
    EXPECT_EQ(steps[0], "a) 1.000| gageitem.wav");
    EXPECT_EQ(steps[25], "z)26.000| gageitem.wav");
    EXPECT_EQ(steps[26], "A)27.000| gageitem.wav");
}

// The group completed in the last sample field completes the subgroup: it
// is stored with the groups' samples, and a fresh one starts.
TEST_F(GageMultiReadingTest, AGroupCompletedInTheLastFieldStoresTheSubgroup)
{
    CSgrpView* view = OpenForm("#A02", 2);
    ASSERT_NE(view, nullptr);
    const QStringList steps = Run(view, {"1", "2", "4", "8"});
    EXPECT_EQ(steps.last(), "| gageitem.wav,gagesamp.wav,gagesgrp.wav");
    ASSERT_EQ(Rows().size(), 1);
    EXPECT_TRUE(Rows()[0].contains(" 1.5 6 ")) << qPrintable(Rows()[0]);
    EXPECT_TRUE(view->m_bNewSubgroup);
    EXPECT_EQ(view->m_pQuorinDoc->m_EntryCount, 0);
}

// Pairs: the first readings go into the fields as "a)", the second ones
// show as "b)" during the pause, then the pair's sample; the last pair
// stores the subgroup.
TEST_F(GageMultiReadingTest, ReadingPairsGiveTheirSampleAfterTheSecondReading)
{
    const struct {
        QString formula;
        QString first, second;
        QString sample;
    } cases[] = {
        {"NETNEXTSG", "10.2", "10.5", " 0.300"},
        {"RATIONEXTSG", "0", "5", " 0.000"},
        {"RATIONEXTSG RATIONEXTSGI", "0", "5", "5000.000"},
        {"RATIONEXTSG", "8", "0", "8000.000"},
        {"NETPERCENTNEXTSG1", "8", "10", "25.000"},
        {"NETPERCENTNEXTSG2", "8", "10", "20.000"},
        {"NETPERCENTNEXTSG3", "8", "10", " 0.250"},
        {"NETPERCENTNEXTSG4", "8", "10", " 0.200"},
        // Without its digit no percentage applies: the net difference, the
        // ratio, or else the second reading.
        {"NETPERCENTNEXTSG NETNEXTSG", "8", "10", " 2.000"},
        {"NETPERCENTNEXTSG RATIONEXTSG", "8", "10", " 0.800"},
        {"NETPERCENTNEXTSG", "8", "10", "10.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        CloseAllWindows();
        Settle();
        CSgrpView* view = OpenForm(c.formula, 1);
        ASSERT_NE(view, nullptr);
        const QString first = QString::asprintf("%6.3f", c.first.toDouble());
        EXPECT_EQ(Run(view, {c.first}), QStringList{"a)" + first + " gagesamp.wav"});
        m_Clock.seen.clear();
        EXPECT_EQ(Run(view, {c.second}), QStringList{" gagesamp.wav,gagesgrp.wav"});
        ASSERT_FALSE(m_Clock.seen.isEmpty());
        EXPECT_EQ(m_Clock.seen[0], "b)" + QString::asprintf("%6.3f", c.second.toDouble()));
        EXPECT_TRUE(m_Clock.seen.contains(c.sample)) << qPrintable(m_Clock.seen.join(" / "));
        ASSERT_EQ(Rows().size(), 1);
        EXPECT_TRUE(Rows()[0].contains(" " + QString::number(c.sample.toDouble()) + " ")) << qPrintable(Rows()[0]);
        EXPECT_TRUE(m_Prompts.Shown().isEmpty()) << qPrintable(m_Prompts.Texts().join("\n"));
    }
}

TEST_F(GageMultiReadingTest, PairsFillEveryFieldFirstThenTakeTheSecondReadingsInOrder)
{
    CSgrpView* view = OpenForm("NETNEXTSG", 2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Run(view, {"1", "2", "1.5"}), (QStringList{"a) 1.000| gagesamp.wav", "a) 1.000|a) 2.000 gagesamp.wav",
                                                         " 0.500|a) 2.000 gagesamp.wav"}));
    EXPECT_TRUE(Rows().isEmpty());
    Run(view, {"2.25"});
    ASSERT_EQ(Rows().size(), 1);
    EXPECT_TRUE(Rows()[0].contains(" 0.5 0.25 ")) << qPrintable(Rows()[0]);
}

// An unreasonable second reading shows "(U) b)" for the pause and brings the
// first reading back.
TEST_F(GageMultiReadingTest, AnUnreasonableSecondReadingBringsTheFirstBack)
{
    CSgrpView* view = OpenForm("NETNEXTSG MAX=20", 1);
    ASSERT_NE(view, nullptr);
    Run(view, {"10.2"});
    m_Clock.seen.clear();
    // The record of an unreasonable reading sounds as ever.
    EXPECT_EQ(Run(view, {"25"}), QStringList{"a)10.200 unreas.wav ASYNC"});
    EXPECT_EQ(m_Clock.seen.value(0), "(U) b)25.000");
    EXPECT_EQ(Run(view, {"10.5"}), QStringList{" gagesamp.wav,gagesgrp.wav"});
    EXPECT_EQ(Rows().size(), 1);
}

// Reading lists: the named readings arrive as traceability readings; the
// combination goes into Sample 1 with six places and is stored at once.
TEST_F(GageMultiReadingTest, AReadingListIsCombinedIntoTheFirstSampleAndStored)
{
    const QList<partfiles::Field> readings = {{"Reading1", "text", "10,IR"}, {"Reading2", "text", "10,IR"},
                                              {"Reading3", "text", "10,IR"}, {"Reading4", "text", "10,IR"}};
    const struct {
        QString formula;
        QStringList values;  // Reading1 on; empty: none
        QString sample;      // empty: nothing combined
    } cases[] = {
        {"@MAXTRUE4", {"3", "4", "1", "1"}, "5.000000"},
        {"@MAXTRUE4", {"1", "1", "6", "8"}, "10.000000"},
        {"@MAXTRUE4", {"3", "4", "1"}, ""},
        {"@MAX2", {"3", "7"}, "7.000000"},
        {"@MAX2", {"7.5", "3"}, "7.500000"},
        {"@MAX2", {"3"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.formula + " " + c.values.join(',')).toStdString());
        CloseAllWindows();
        Settle();
        CSgrpView* view = OpenForm(c.formula, 1, readings);
        ASSERT_NE(view, nullptr);
        platform::ClearSoundRequests();
        for (int i = 0; i < c.values.size(); ++i)
            FeedReading(m_Delivery, view, c.values[i], 1, QString("Reading%1").arg(i + 1));
        if (c.sample.isEmpty()) {
            EXPECT_EQ(Samples(view), QStringList{""});
            EXPECT_TRUE(Rows().isEmpty());
            continue;
        }
        EXPECT_EQ(platform::SoundRequests(), (QStringList{kSampleSoundLine, kSubgroup}));
        ASSERT_EQ(Rows().size(), 1);
        EXPECT_TRUE(Rows()[0].contains(" " + QString::number(c.sample.toDouble()) + " ")) << qPrintable(Rows()[0]);
        EXPECT_EQ(Samples(view), QStringList{""});
    }
}

} // namespace
