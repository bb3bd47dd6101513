#include "diagramstate.h"
#include "dictionarytest.h"
#include "foreignkeydatabase.h"
#include "programwindowstest.h"
#include "roundcubeschema.h"
#include "runtimedoubles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace {

// The whole viewer over roundcube's schema with the dictionary views: the built-in data source
// name leads to the engine's database, and the program connects with the reading role's name
// and password as it always does.
class RoundcubeDiagramTest : public ProgramWindowsTest,
                             public testing::WithParamInterface<BackendKind>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SERVER(GetParam());
        const auto schema = roundcubeSchema(GetParam());
        if (!schema)
            GTEST_SKIP() << roundcubeMissing();
        m_keys = declaredKeys(*schema);
        m_database = std::make_unique<ForeignKeyDatabase>(GetParam(), *schema, false);
        m_folder = temporaryFolder();
        const std::string odbcIni = m_folder + "/odbc.ini";
        std::ofstream(odbcIni) << "[Lxsrzuo-21827f]\n" << m_database->dataSourceSection();
        // The driver manager keeps the first data source file it reads for the whole process:
        // one engine per process (CMake's registrations filter by engine).
        setenv("ODBCINI", odbcIni.c_str(), 1);

        doubles = std::make_unique<RuntimeDoubles>();
        mainWindow()->Show();
        settle();
    }

    void TearDown() override
    {
        if (doubles) {
            container()->Unload();
            if (auto picker = rt::defaultInstance<diagram::frmNueva>(); picker->isLoaded())
                picker->Unload();
            settle();
            doubles.reset();
        }
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

    std::vector<DeclaredKey> m_keys;
    std::unique_ptr<ForeignKeyDatabase> m_database;
    std::string m_folder;
    std::unique_ptr<RuntimeDoubles> doubles;
};

TEST_P(RoundcubeDiagramTest, BuildsTheDiagramOfTheMostReferencedTable)
{
    const std::string table = mostReferenced(m_keys);
    std::multiset<std::string> referencing;
    for (const DeclaredKey &key : m_keys) {
        if (key.referenced == table)
            referencing.insert(key.referencing);
    }
    ASSERT_GT(referencing.size(), 1u);

    diagram::selectedTable = table;
    container()->setEnabled(true);
    container()->Show();
    settle();

    EXPECT_TRUE(doubles->boxes.empty()) << doubles->boxes.front().prompt;
    EXPECT_EQ(doubles->ends, 0);
    EXPECT_EQ(central()->Caption(), table);
    std::multiset<std::string> shown;
    for (int k = 1; related(k) && related(k)->isLoaded(); ++k) {
        SCOPED_TRACE(k);
        shown.insert(related(k)->Caption());
        EXPECT_TRUE(container()->Line1(k).Visible());
        ASSERT_EQ(related(k)->List().ListCount(), 1);
        EXPECT_EQ(related(k)->List().List(0), m_keys.front().referencedColumns.front());
    }
    EXPECT_EQ(shown, referencing);
}

INSTANTIATE_ON_EVERY_ENGINE(RoundcubeDiagramTest);

} // namespace
