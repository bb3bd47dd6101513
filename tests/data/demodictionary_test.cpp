// The built-in data source resolved to the demo dictionary, as the program and the other
// window tests see it.
#include "msubclass_data.h"
#include "runtimeerror.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Each test connects to the built-in demo dictionary and opens the table catalog into MSubclass's
// shared objects; TearDown drops all three so the next test starts with none.
class DemoDictionaryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        MSubclass::connectDatabase();
        MSubclass::openTableCatalog();
    }
    void TearDown() override
    {
        MSubclass::tableCatalog.reset();
        MSubclass::relationRows.reset();
        MSubclass::dbConnection.reset();
    }

    // Walks the whole catalog from the first row and leaves it at end of file.
    static std::set<std::string> catalogCodes()
    {
        std::set<std::string> codes;
        Recordset &catalog = *MSubclass::tableCatalog;
        for (catalog.MoveFirst(); !catalog.Eof(); catalog.MoveNext())
            codes.insert(catalog.text("cod_fil"));
        return codes;
    }

    /// Related table codes of one table, in query order.
    static std::vector<std::string> related(const std::string &code)
    {
        // Replaces MSubclass::relationRows with the rows of this one table, so results from an
        // earlier call are not kept.
        MSubclass::openRelationRows(code);
        std::vector<std::string> codes;
        for (Recordset &rows = *MSubclass::relationRows; !rows.Eof(); rows.MoveNext())
            codes.push_back(rows.text("cod_fild"));
        return codes;
    }
};

TEST_F(DemoDictionaryTest, CatalogHoldsARealisticApplication)
{
    Recordset &catalog = *MSubclass::tableCatalog;
    EXPECT_GE(catalog.RecordCount(), 40);
    EXPECT_LE(catalog.RecordCount(), 80);
    std::set<std::string> bases;
    for (; !catalog.Eof(); catalog.MoveNext()) {
        bases.insert(catalog.text("cod_bas"));
        EXPECT_FALSE(catalog.text("desl_fil").empty());
    }
    EXPECT_GE(bases.size(), 2u);
}

TEST_F(DemoDictionaryTest, HasTheOddCasesTheViewerMeets)
{
    const std::set<std::string> codes = catalogCodes();
    std::size_t largest = 0;
    std::size_t withoutRelations = 0;
    bool repeatedRelatedTable = false;
    bool missingRelatedTable = false;
    // For each catalog table, tracks the longest relation list, the tables with none, and whether
    // any list repeats a target or names one absent from the catalog; the data must contain every
    // one of these cases.
    for (const std::string &code : codes) {
        const std::vector<std::string> targets = related(code);
        largest = std::max(largest, targets.size());
        withoutRelations += targets.empty() ? 1 : 0;
        repeatedRelatedTable |=
            std::set<std::string>(targets.begin(), targets.end()).size() < targets.size();
        for (const std::string &target : targets)
            missingRelatedTable |= codes.count(target) == 0;
    }
    EXPECT_GE(largest, 55u);
    EXPECT_LE(largest, 150u);
    EXPECT_GE(withoutRelations, 2u);
    EXPECT_TRUE(repeatedRelatedTable);
    EXPECT_TRUE(missingRelatedTable);
}

TEST_F(DemoDictionaryTest, JoinTextsComeInBothForms)
{
    bool oneLineWithAnd = false;
    bool separateLines = false;
    for (const std::string &code : catalogCodes()) {
        MSubclass::openRelationRows(code);
        for (Recordset &rows = *MSubclass::relationRows; !rows.Eof(); rows.MoveNext()) {
            const std::string join = rows.text("join_fir");
            // One form joins its conditions with " and " on a single line; the other puts them on
            // separate lines ended by CR LF.
            oneLineWithAnd |=
                join.find(" and ") != std::string::npos && join.find('\n') == std::string::npos;
            separateLines |= join.find("\r\n") != std::string::npos;
        }
    }
    EXPECT_TRUE(oneLineWithAnd);
    EXPECT_TRUE(separateLines);
}

TEST_F(DemoDictionaryTest, RelatedTableMissingFromTheCatalogIsNotFound)
{
    const std::set<std::string> codes = catalogCodes();
    for (const std::string &code : codes) {
        for (const std::string &target : related(code)) {
            if (codes.count(target) != 0)
                continue;
            Recordset &catalog = *MSubclass::tableCatalog;
            catalog.MoveFirst();
            // For the first target absent from the collected codes, Find through catalogCriterion
            // must run off the end and leave Eof; the test returns after checking that one target.
            catalog.Find(MSubclass::catalogCriterion(target));
            EXPECT_TRUE(catalog.Eof()) << target;
            return;
        }
    }
    FAIL() << "no relation names a missing table";
}

// connectDatabase must build a new connection, catalog and relation set. The new result sets stay
// closed until reopened, and any search or field read on them raises
// OperationNotAllowedWhenClosed.
TEST_F(DemoDictionaryTest, ConnectingAgainReplacesEveryObject)
{
    MSubclass::openRelationRows("EMP01");
    // The shared pointers are copied so the old objects stay alive, and their addresses cannot be
    // reused by the new ones before the inequality checks.
    const auto previousConnection = MSubclass::dbConnection;
    const auto previousCatalog = MSubclass::tableCatalog;
    const auto previousRelations = MSubclass::relationRows;

    MSubclass::connectDatabase();

    EXPECT_NE(MSubclass::dbConnection, previousConnection);
    EXPECT_NE(MSubclass::tableCatalog, previousCatalog);
    EXPECT_NE(MSubclass::relationRows, previousRelations);
    EXPECT_EQ(MSubclass::dbConnection->State(), 1);
    EXPECT_EQ(MSubclass::tableCatalog->State(), 0);
    EXPECT_EQ(MSubclass::relationRows->State(), 0);
    for (const auto &closed : {MSubclass::tableCatalog, MSubclass::relationRows}) {
        try {
            closed->Find(MSubclass::catalogCriterion("EMP01"));
            ADD_FAILURE() << "search on a closed result set";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), errnum::OperationNotAllowedWhenClosed);
        }
        try {
            closed->Fields("cod_fil");
            ADD_FAILURE() << "field of a closed result set";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), errnum::OperationNotAllowedWhenClosed);
        }
    }
}

} // namespace
