// Traceability field lines between their stored form and the dialog's list.
#include "setup/partdef/FieldLines.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace partdef;

TEST(FieldLines, StoredLinesBecomeListLinesAndBack)
{
    // The blank in " 3" is kept, and the comma in "Lot, Batch" stays in the name.
    const struct {
        const char* stored;
        const char* list;
    } cases[] = {
        {"Shift\tText\t 3,PIR", "Shift\tText\t 3\tx\tx\tx"},
        {"Corrective Action\tText\t10,IR", "Corrective Action\tText\t10\t\tx\tx"},
        {"Pallet\tText\t6,R", "Pallet\tText\t6\t\t\tx"},
        {"Heat\tNum.\t10,PR", "Heat\tNum.\t10\tx\t\tx"},
        {"Lot\tText\t5,P", "Lot\tText\t5\tx\t\t"},
        {"Gauge\tText\t5,PI", "Gauge\tText\t5\tx\tx\t"},
        {"Die\tText\t5,I", "Die\tText\t5\t\tx\t"},
        {"Note\tText\t5,", "Note\tText\t5\t\t\t"},
        {"Lot, Batch\tText\t10,P", "Lot, Batch\tText\t10\tx\t\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ListLine(c.stored), c.list);
        EXPECT_EQ(StoredLine(c.list), c.stored);
    }
}

// No round trip here: three empty marks are stored with a bare comma, as in "5," above.
TEST(FieldLines, AFormatWithoutCommaGetsThreeEmptyMarks)
{
    EXPECT_EQ(ListLine("Batch\tNum.\t10"), "Batch\tNum.\t10\t\t\t");
    EXPECT_EQ(StoredLine("Date (required)\tDate\t10\t\tx\tx"), "Date (required)\tDate\t10,IR");
}
