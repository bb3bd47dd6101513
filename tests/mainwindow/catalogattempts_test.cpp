/*
 * Counts how often the program runs its catalog query when the user chooses "&Nueva", by counting
 * the query's lines in the ODBC driver manager's trace file named by ENLAZURES_TEST_ODBC_TRACE. An
 * empty catalog is queried twice and a filled one once, with no message box and no end of the
 * program either way. A second test accepts the empty picker and checks that the stored code is
 * cleared before the picker is asked for again.
 */
#include "mainwindowfixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace diagram;

namespace {

std::string tracePath()
{
    const char *path = std::getenv("ENLAZURES_TEST_ODBC_TRACE");
    if (path == nullptr)
        throw std::runtime_error("ENLAZURES_TEST_ODBC_TRACE is not set");
    return path;
}

/// How many times the driver manager's trace shows the catalog query run.
int catalogQueriesTraced()
{
    std::ifstream trace(tracePath());
    int count = 0;
    for (std::string line; std::getline(trace, line);) {
        // Only the statement spelled exactly as the trace prints it is counted; any other spelling
        // of the query would count as none.
        if (line.find("SQL = [Select * from PUB.g_filec]") != std::string::npos)
            ++count;
    }
    return count;
}

struct AttemptsCase
{
    const char *name;
    std::vector<std::string> catalogCodes;
    int queries;
    std::vector<std::string> listed;
};

class CatalogAttemptsTest : public MainWindowFixture,
                            public ::testing::WithParamInterface<AttemptsCase>
{
};

// An empty catalog is asked for a second time, and no third.
TEST_P(CatalogAttemptsTest, thePickerQueriesAnEmptyCatalogTwice)
{
    testsupport::Dictionary d;
    for (const std::string &code : GetParam().catalogCodes)
        d.catalog.push_back({code, "VEN", "Tabla"});
    start(d);
    ASSERT_TRUE(std::filesystem::exists(tracePath())) << "the driver manager wrote no trace";
    // The trace keeps growing over the whole run, start-up included, so only the difference from
    // this count is compared.
    const int before = catalogQueriesTraced();

    chooseNueva();

    EXPECT_EQ(catalogQueriesTraced() - before, GetParam().queries);
    EXPECT_EQ(MSubclass::sqlText, "Select * from PUB.g_filec");
    EXPECT_EQ(pickerItems(), GetParam().listed);
    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(doubles->ends, 0);
}

INSTANTIATE_TEST_SUITE_P(
    CatalogAttemptsTest, CatalogAttemptsTest,
    ::testing::Values(
        AttemptsCase{"emptyCatalog", {}, 2, {}},
        AttemptsCase{"catalogWithRows", {"PEDIDOS", "ARTICULOS"}, 1, {"ARTICULOS", "PEDIDOS"}}),
    [](const ::testing::TestParamInfo<AttemptsCase> &info) { return info.param.name; });

using EmptyCatalogTest = MainWindowFixture;

TEST_F(EmptyCatalogTest, acceptingTheEmptyListStoresAnEmptyCode)
{
    start({});
    selectedTable = "PEDIDOS";
    chooseNueva();
    ASSERT_TRUE(picker()->isLoaded());
    EXPECT_EQ(picker()->List1().ListCount(), 0);
    std::optional<std::string> selectedWhenAsked;
    // Registered after the picker is already open, so it fires on the next opening, which
    // accepting the empty list brings about; cancelling there keeps that opening from blocking the
    // test.
    whenPickerOpens([&](frmNueva &window) {
        selectedWhenAsked = selectedTable;
        window.Cancelar().Click();
    });

    picker()->Aceptar().Click();
    settle();

    EXPECT_EQ(selectedTable, "");
    // Shows that the code was already empty when the picker opened again, not only after the whole
    // exchange.
    EXPECT_EQ(selectedWhenAsked, std::optional<std::string>(""));
    EXPECT_TRUE(doubles->boxes.empty());
}

} // namespace
