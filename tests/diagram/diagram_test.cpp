#include "diagramfixture.h"

#include <QApplication>

using namespace diagram;
using testsupport::Dictionary;

namespace {

Dictionary threeRelations()
{
    Dictionary d;
    d.catalog = {{"PED01", "VEN", "Pedidos de clientes"},
                 {"CLI01", "VEN", "Clientes"},
                 {"ART01", "ALM", "Artículos"}};
    d.relations = {{"PED01", "CLI01", "a.cod_emp = b.cod_emp and a.cod_cli = b.cod_cli"},
                   {"PED01", "ART01", "a.cod_emp = b.cod_emp\r\nAND a.cod_art = b.cod_art"},
                   {"PED01", "CLI01", "a.cod_cli_fac = b.cod_cli"}};
    return d;
}

TEST_F(DiagramFixture, buildsOneWindowAndLinePerRelationInRowOrder)
{
    buildDiagram(threeRelations(), "PED01");

    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(doubles->ends, 0);
    EXPECT_EQ(central()->Caption(), "PED01");
    EXPECT_EQ(buildIndex, 4);
    EXPECT_EQ(lastLineIndex, 3);
    EXPECT_EQ(selectedBase, "VEN");

    const char *captions[] = {"CLI01", "ART01", "CLI01"};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(related(k));
        EXPECT_TRUE(related(k)->isLoaded());
        EXPECT_EQ(related(k)->Caption(), captions[k - 1]);
        EXPECT_EQ(related(k)->Tag(), std::to_string(k));
        EXPECT_TRUE(container()->Line1(k).Visible());
    }
    EXPECT_FALSE(container()->Line1(0).Visible());
    EXPECT_FALSE(container()->Line1(4).Visible());

    EXPECT_EQ(related(1)->List().ListCount(), 2);
    EXPECT_EQ(related(1)->List().List(0), "cod_cli");
    EXPECT_EQ(related(1)->List().List(1), "cod_emp");
    EXPECT_EQ(related(2)->List().List(0), "cod_art");
    EXPECT_EQ(related(2)->List().List(1), "cod_emp");
    EXPECT_EQ(related(3)->List().List(0), "cod_cli_fac");
    // The central list has each column once.
    EXPECT_EQ(central()->List().ListCount(), 4);
}

} // namespace
