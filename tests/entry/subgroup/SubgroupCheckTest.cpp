// The check of a subgroup's field texts: the message shown, whether the
// subgroup may be stored, and the field that takes the focus.
#include "entry/subgroup/SubgroupCheck.h"

#include <QStringList>
#include <gtest/gtest.h>

using entry::CheckSubgroup;
using entry::SubgroupCheckInput;

namespace {

// The tail of the refusals that tell the user to fill in a field. The date and time messages and
// the allowed voids text go without it, so it is added text by text and not in the loops that
// compare.
const QString kCancel = "\n\nYou can press 'Cancel' if you don't want to save this Subgroup.";
const QString kDashes = "Wrong number of dashes in date field.";
const QString kBadTime = "Time is not valid.";
// Built from kCancel, so it has to stay below it: constants of one file are initialised in the
// order they are written, and an earlier use would read a string not yet built.
const QString kRequired = "You didn't enter a required field(s) \nThese fields must be filled out before saving this "
                          "Subgroup." + kCancel;

QString Voids(int count, bool allowed)
{
    // The plural starts at two: Voids(1, false) reads "1 sample field." and Voids(2, false) reads
    // "2 sample fields."
    const QString s = count > 1 ? "s" : "";
    if (allowed)
        return QString("You didn't enter any data in %1 sample field%2.\n\nHOWEVER, you may still save this subgroup "
                       "\nbecause you have chosen to allow 'voids'.").arg(count).arg(s);
    return QString("You didn't enter any data in %1 sample field%2.\nAll sample fields must be filled out before "
                   "saving this Subgroup.").arg(count).arg(s) + kCancel;
}

QString NotANumber(const QString& field)
{
    return QString("The field '%1' does not hold a valid number.\nThis field must be filled out with a number before "
                   "saving this Subgroup.").arg(field) + kCancel;
}

// Date, Time, five samples and Operator (REQ).
SubgroupCheckInput Variable(const QString& date, const QString& time, const QStringList& samples,
                            const QString& op = "Ann", const QString& formula = "", int dateStyle = 0)
{
    // The order of the fields fixes the numbers the tests expect for the focus: Date is 0, Time 1,
    // the samples 2 to 6, Operator (REQ) 7 and Invalidated 8. A field put in between would shift
    // them all.
    SubgroupCheckInput in;
    in.fields = {{"Date", "Date", date}, {"Time", "Date", time}};
    // value(i) gives an empty text past the end of the list, so an empty list stands for five
    // empty samples, not for a subgroup without sample fields.
    for (int i = 0; i < 5; ++i)
        in.fields.push_back({QString("Sample %1").arg(i + 1), "sample", samples.value(i)});
    in.fields.push_back({"Operator (REQ)", "text", op});
    // Left empty in every case here and not reported as a required field, whereas an empty
    // Operator (REQ) is.
    in.fields.push_back({"Invalidated", "text", ""});
    in.sgSize = 5;
    in.mathFormula = formula;
    in.dateStyle = dateStyle;
    return in;
}

const QStringList kFull = {"1.5", "1.6", "1.7", "1.8", "1.9"};

} // namespace

TEST(SubgroupCheck, DatesTimesAndNumbers)
{
    struct Case {
        QString date, time;
        QStringList samples;
        // The order of the date's parts: 0 is month first, 1 day first, 2 year first. "25/10/2004"
        // passes under 1 and is refused under 0 as month 25.
        int dateStyle;
        QString message;
        // The index into the input's fields. It is 0 when nothing is wrong and also for a bad date
        // or time, so only the message tells these apart.
        int field;
    };
    // A date needs exactly two separators, which may be mixed: "3/15/" passes with its year left
    // out, "3/15" does not. A time needs a separator too, so "9:5" passes but "95" and "1305" do
    // not. For samples the first faulty one gives the focus: "5-" in Sample 2 is field 3.
    const Case cases[] = {
        {"3/15/04", "9:5", kFull, 0, "", 0},
        {"3-15-2004", "14:03", kFull, 0, "", 0},
        {"3/15-2004", "2:03:10 pm", kFull, 0, "", 0},
        {"3/15/", "07.45.10", kFull, 0, "", 0},
        {"3/15/1850", "14:03", kFull, 0, "Illegal value (1850) for Year.", 0},
        {"3/15", "14:03", kFull, 0, kDashes, 0},
        {"3/15/2004/1", "14:03", kFull, 0, kDashes, 0},
        {"13/45/2004", "14:03", kFull, 0, "Illegal value (13) for Month.", 0},
        {"2/30/2004", "14:03", kFull, 0, "Illegal value (30) for Day.", 0},
        {"2/29/04", "14:03", kFull, 0, "", 0},
        {"25/10/2004", "14:03", kFull, 1, "", 0},
        {"25/10/2004", "14:03", kFull, 0, "Illegal value (25) for Month.", 0},
        {"2004/10/25", "14:03", kFull, 2, "", 0},
        {"3/15/2004", "95", kFull, 0, kBadTime, 0},
        {"3/15/2004", "99:99", kFull, 0, kBadTime, 0},
        {"3/15/2004", "1305", kFull, 0, kBadTime, 0},
        {"3/15/2004", "12:60", kFull, 0, kBadTime, 0},
        {"3/15/2004", "24:00", kFull, 0,
         "Warning: Time 24:00 is not the correct format for Midnight.\n\nIf you want to enter Midnight for the end of "
         "the day on 3/15/2004, \n\nuse 0:00 instead and enter the Date to the day coming up.", 0},
        {"3/15/2004", "14:03", {"1.5", "5-", "1.7", "1.8", "1.9"}, 0, NotANumber("Sample 2"), 3},
        {"3/15/2004", "14:03", {"1.5", "1.6", "a)10.2", "1.8", "1.9"}, 0, NotANumber("Sample 3"), 4},
        {"3/15/2004", "14:03", {" +0012.5 ", "-1e2", ".5", "1.8", "1.9"}, 0, "", 0},
        // Beyond the largest double a number reads as infinity: no valid number.
        {"3/15/2004", "14:03", {"1e999", "1.6", "1.7", "1.8", "1.9"}, 0, NotANumber("Sample 1"), 2},
        {"3/15/2004", "14:03", {"1.5", "1.6", "1.7", "1.8", "-9e999"}, 0, NotANumber("Sample 5"), 6},
        {"3/15/2004", "14:03", {"1e308", "-1e308", "1.7", "1.8", "1.9"}, 0, "", 0},
        {"3/15/2004", "14:03", {"1.5", "", "1.7", "", "1.9"}, 0, Voids(2, false), 3},
        {"3/15/2004", "14:03", {"1.5", "", "1.7", "1.8", "1.9"}, 0, Voids(1, false), 3},
    };
    for (const Case& c : cases) {
        // The empty formula does not allow voids, so an empty sample counts as an error in this
        // table.
        const auto result = CheckSubgroup(Variable(c.date, c.time, c.samples, "Ann", "", c.dateStyle));
        const QString what = c.date + " " + c.time + " " + c.samples.join(",");
        EXPECT_EQ(result.message, c.message) << qPrintable(what);
        // Message and permission go together only because voids are not allowed here; the next
        // test has a message with a subgroup that may be stored.
        EXPECT_EQ(result.mayStore, c.message.isEmpty()) << qPrintable(what);
        EXPECT_EQ(result.field, c.field) << qPrintable(what);
    }
}

// Empty samples may be allowed as voids; nothing else is.
TEST(SubgroupCheck, AllowVoidsRelaxesOnlyTheEmptySamples)
{
    struct Case {
        QString date, time;
        QStringList samples;
        QString op;
        QString message;
        // Kept apart from the message, since with voids allowed two empty samples give a text and
        // may still be stored.
        bool mayStore;
    };
    const QStringList twoEmpty = {"1.5", "", "1.7", "", "1.9"};
    // Five empty samples are refused even with voids allowed: at least one value has to be there.
    // A bad date, a bad time, a wrong number or an empty required field is refused whether or not
    // samples are empty as well.
    const Case cases[] = {
        {"3/15/2004", "14:03", twoEmpty, "Ann", Voids(2, true), true},
        {"3/15/2004", "14:03", {}, "Ann", Voids(5, true), false},
        {"3/15/1850", "14:03", kFull, "Ann", "Illegal value (1850) for Year.", false},
        {"3/15/1850", "14:03", twoEmpty, "Ann", "Illegal value (1850) for Year.", false},
        {"3/15/2004", "99:99", twoEmpty, "Ann", kBadTime, false},
        {"3/15/2004", "14:03", {"x", "", "1.7", "", "1.9"}, "Ann", NotANumber("Sample 1"), false},
        {"3/15/2004", "14:03", twoEmpty, "", kRequired, false},
    };
    for (const Case& c : cases) {
        // The word stands behind other text in the formula and still takes effect.
        const auto result = CheckSubgroup(Variable(c.date, c.time, c.samples, c.op, "x=1 allowvoids"));
        EXPECT_EQ(result.message, c.message) << qPrintable(c.date + " " + c.samples.join(","));
        EXPECT_EQ(result.mayStore, c.mayStore) << qPrintable(c.date + " " + c.samples.join(","));
    }
}

TEST(SubgroupCheck, TheLastProblemFoundIsShownAndTheFirstEmptyFieldTakesTheFocus)
{
    // Two faults at once: the date has one separator and the Operator is empty. The message about
    // the required field replaces the one about the dashes.
    auto result = CheckSubgroup(Variable("3/15", "14:03", kFull, ""));
    EXPECT_EQ(result.message, kRequired);
    EXPECT_FALSE(result.mayStore);

    // Sample 3 (field 4) and Operator (field 7) are both empty. The text comes from the later one,
    // the focus from the earlier one, so message and focus may point to different fields.
    result = CheckSubgroup(Variable("3/15/2004", "14:03", {"1", "2", "", "4", "5"}, ""));
    EXPECT_EQ(result.message, kRequired);
    EXPECT_EQ(result.field, 4);

    // Without a Date field the date is "0/0/9999".
    SubgroupCheckInput in = Variable("", "14:03", kFull);
    in.fields.erase(in.fields.begin());
    result = CheckSubgroup(in);
    EXPECT_EQ(result.message, "Illegal value (9999) for Year.");
    EXPECT_EQ(result.field, 0);
}

TEST(SubgroupCheck, AttributeCountsAndReasons)
{
    // Field numbers for this form: "# of pcs" is 2, "NC pcs" 3, and each pair adds a description
    // and its count, so Desc_#1 is 4 and Count_#1 is 5.
    auto attribute = [](const QString& pieces, const QString& nc, const QStringList& pairs) {
        SubgroupCheckInput in;
        in.attribute = true;
        in.sgSize = 50;
        in.fields = {{"Date", "Date", "3/15/2004"}, {"Time", "Date", "14:03"}, {"# of pcs", "number", pieces},
                     {"NC pcs", "number", nc}};
        // Takes the list two by two: i = 0 gives the fields numbered 1, i = 2 those numbered 2. A
        // text left without its partner would be dropped.
        for (int i = 0; i + 1 < pairs.size(); i += 2) {
            in.fields.push_back({QString("Desc_#%1").arg(i / 2 + 1), "text", pairs[i]});
            in.fields.push_back({QString("Count_#%1").arg(i / 2 + 1), "number", pairs[i + 1]});
        }
        return CheckSubgroup(in);
    };
    const QString pieces = "The '# of pcs' field must be greater than zero.\nThis field must be filled out before "
                           "saving this Subgroup." + kCancel;
    const QString nc = "You didn't enter anything in the 'NC pcs' field.\nThis field must be filled out before saving "
                       "this Subgroup." + kCancel;
    const QString oneReason = "You didn't enter a reason for one of the Non-Conformities.\nThis field must be filled "
                              "out before saving this Subgroup." + kCancel;
    const QString twoReasons = "You didn't enter reasons for 2 of the Non-Conformities.\nThese fields must be filled "
                               "out before saving this Subgroup." + kCancel;
    struct Case {
        QString pieces, nc;
        QStringList pairs;
        QString message;
        int field;
    };
    // With no pieces and no NC count, the message and the focus are those of the pieces. A reason
    // is needed only where its count is not zero: an empty text with "0" passes, with "2" it is
    // refused.
    const Case cases[] = {
        {"0", "", {}, pieces, 2},
        {"50", "", {}, nc, 3},
        {"50", "3", {"", "0", "Scratch", "3"}, "", 0},
        {"50", "3", {"", "2", "Scratch", "1"}, oneReason, 4},
        {"50", "3", {"", "2", "", "1"}, twoReasons, 4},
        {"50", "3x", {}, NotANumber("NC pcs"), 3},
    };
    for (const Case& c : cases) {
        const auto result = attribute(c.pieces, c.nc, c.pairs);
        EXPECT_EQ(result.message, c.message) << qPrintable(c.pieces + "/" + c.nc + " " + c.pairs.join(","));
        EXPECT_EQ(result.mayStore, c.message.isEmpty());
        EXPECT_EQ(result.field, c.field) << qPrintable(c.pieces + "/" + c.nc + " " + c.pairs.join(","));
    }
}
