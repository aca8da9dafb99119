// The master Part files the build makes: the four description tables with
// their columns in order and types the database layer reads back.
#include "tests/document/tables/TablesFixture.h"

using platform::db::ColumnDef;
using platform::db::JetType;

namespace {

// Checks that each master Part file holds exactly the four description tables, with the expected
// columns in the expected order. The expected columns stand in constant arrays of name and type,
// and one template compares an array with what the database layer reports for a table. The test
// runs once for each master file name and opens the file directly, without a document. Text widths
// are checked separately, because the arrays carry none.
struct Column {
    const char* name;
    JetType type;
};

const Column kPartDescription[] = {
    {"Part Number", JetType::Text},   {"Description", JetType::Text}, {"Customer Name", JetType::Text},
    {"Customer Code", JetType::Text}, {"Revision", JetType::Text},    {"Creation Date", JetType::DateTime},
};

// Serves both field description tables, the variable and the attribute one, which must therefore
// stay alike.
const Column kFieldDescriptions[] = {{"Name", JetType::Text}, {"Type", JetType::Text}, {"Format", JetType::Text}};

// The order is part of the check, since other tests address the row by position: the first entry
// is column 0, ApplyToGage is 36 and Spare2 is 57, which makes 58 columns.
const Column kCharDescriptions[] = {
    {"Characteristic ---- Dept/Process", JetType::Text}, {"Attribute/Variable", JetType::Text},
    {"Unilateral", JetType::Short}, {"SG Size", JetType::Short}, {"USL", JetType::Double},
    {"Target", JetType::Double}, {"LSL", JetType::Double}, {"StartupViewType", JetType::Text},
    {"Special Inst", JetType::Text}, {"Inspection Info", JetType::Text}, {"Cad Filename", JetType::Text},
    {"AutoSave", JetType::Short}, {"Modified Limits", JetType::Short}, {"AutoMod", JetType::Double},
    {"Max SGs", JetType::Short}, {"UCLx", JetType::Double}, {"LCLx", JetType::Double},
    {"UCLr", JetType::Double}, {"LCLr", JetType::Double}, {"VSXL", JetType::Double},
    {"VSXI", JetType::Double}, {"VSRI", JetType::Double}, {"VSHL", JetType::Double},
    {"VSHI", JetType::Double}, {"Histogram Sigmas", JetType::Short}, {"MAWS", JetType::Short},
    {"Gage-ID", JetType::Text}, {"Gage-IDPos", JetType::Short}, {"Gage-SPos", JetType::Short},
    {"Gage-SBytes", JetType::Short}, {"Min Gage Rec Len", JetType::Short}, {"Max Gage Rec Len", JetType::Short},
    {"Gage Options", JetType::Text}, {"Comm Port", JetType::Short}, {"Comm Handshaking", JetType::Short},
    {"Comm Parms", JetType::Text}, {"ApplyToGage", JetType::Short}, {"ApplyToKeyboard", JetType::Short},
    {"Math Formula", JetType::Text}, {"KBSamplePrefix", JetType::Text}, {"Setup Options", JetType::Text},
    {"Secondary ID", JetType::Text}, {"Special Functions", JetType::Text}, {"FMTscale_Left", JetType::Short},
    {"FMTscale_Right", JetType::Short}, {"FMTspecs_Left", JetType::Short}, {"FMTspecs_Right", JetType::Short},
    {"FMTcalcs_Left", JetType::Short}, {"FMTcalcs_Right", JetType::Short}, {"FMTsamps_Left", JetType::Short},
    {"FMTsamps_Right", JetType::Short}, {"Version", JetType::Text}, {"ChOpt Style", JetType::Short},
    {"ChOpt Most Recent", JetType::Short}, {"ChOpt Chart Width", JetType::Short},
    {"ChOpt SD Type", JetType::Text}, {"Spare1", JetType::Text}, {"Spare2", JetType::Text},
};

// N is deduced from the array, so an added entry is counted without further changes.
template <std::size_t N>
void ExpectColumns(const std::vector<ColumnDef>& actual, const Column (&expected)[N])
{
    // Must stop the function on a mismatch, because the loop indexes the actual columns up to N.
    // It leaves only this helper, so the remaining tables are still compared.
    ASSERT_EQ(actual.size(), N);
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].type, expected[i].type);
    }
}

class MasterFile : public ::testing::TestWithParam<const char*> {};

TEST_P(MasterFile, HoldsTheFourDescriptionTablesAndNoCharacteristic)
{
    platform::db::Database db;
    db.Open((tables_test::kMasterFolder + '/' + GetParam()).toStdString());
    const std::vector<std::string> tables = db.TableNames();
    // The whole list is compared, so an additional table, such as one left by a characteristic,
    // fails the test.
    EXPECT_EQ(tables, (std::vector<std::string>{"_QDZ1_Part Description", "_QDZ2_Char Descriptions",
                                                "_QDZ3_Variable Field Descriptions",
                                                "_QDZ4_Attribute Field Descriptions"}));
    ExpectColumns(db.Columns("_QDZ1_Part Description"), kPartDescription);
    ExpectColumns(db.Columns("_QDZ2_Char Descriptions"), kCharDescriptions);
    ExpectColumns(db.Columns("_QDZ3_Variable Field Descriptions"), kFieldDescriptions);
    ExpectColumns(db.Columns("_QDZ4_Attribute Field Descriptions"), kFieldDescriptions);

    // Text sizes hold the longest values the editors allow.
    const auto part = db.Columns("_QDZ1_Part Description");
    // These two widths must match exactly, while those of the characteristic table are minimums
    // and may grow.
    EXPECT_EQ(part[0].size, 35);
    EXPECT_EQ(part[1].size, 25);
    const auto chars = db.Columns("_QDZ2_Char Descriptions");
    EXPECT_GE(chars[0].size, 51);
    EXPECT_GE(chars[8].size, 108);
    EXPECT_GE(chars[9].size, 120);
    // Spare2 needs 46 characters: two leading characters, 14 flags and a tail of 30. A narrower
    // column could not take the text the startup page builds.
    EXPECT_GE(chars[57].size, 46);
}

// Both master files go through the same test, so a column added to one of them has to be added to
// the other.
INSTANTIATE_TEST_SUITE_P(Masters, MasterFile, ::testing::Values("MR$$2000.QDZ", "MR$$97.QDZ"));

} // namespace
