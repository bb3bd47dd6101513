#include "diagramfixture.h"

#include "mdiform.h"
#include "msubclass.h"
#include "msubclass_data.h"
#include "screenpixels.h"
#include "whenpickeropens.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <cmath>

using namespace diagram;
using testsupport::Dictionary;
using testsupport::whenPickerOpens;

namespace {

// Positions are kept in whole pixels: a position in twips reads back within one pixel.
constexpr double OnePixel = 15;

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

int loadedRelatedWindows()
{
    int count = 0;
    for (rt::Form *form : rt::loadedForms())
        count += form->Name() == "frmIni" ? 1 : 0;
    return count;
}

/// The corner of a window's client area in twips of the workspace, as its move event reports it.
QPoint clientCornerTwips(rt::Form &window)
{
    QWidget *viewport = rt::mdiParent()->workspace()->viewport();
    const QPoint corner = window.clientWidget()->mapTo(viewport, QPoint(0, 0));
    return {corner.x() * rt::TwipsPerPixelX(), corner.y() * rt::TwipsPerPixelY()};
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
    EXPECT_EQ(loadedRelatedWindows(), 3);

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
    // Each column once in the central list, and the check leaves its last item selected.
    EXPECT_EQ(central()->List().ListCount(), 4);
    EXPECT_EQ(central()->List().ListIndex(), 3);
    // The container ends disabled, below the table windows.
    EXPECT_FALSE(container()->Enabled());
}

TEST_F(DiagramFixture, placesWindowsInColumnsAndFansTheCentralEnds)
{
    buildDiagram(threeRelations(), "PED01");
    ASSERT_EQ(containerHeight, 10800) << "the container keeps its designed inner size";

    // The central window opens near the container's lower right corner.
    EXPECT_NEAR(central()->Left(), containerWidth - 2000, OnePixel);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(related(k)->Left(), 0);
        EXPECT_NEAR(related(k)->Top(), 700 + (k - 1) * 2000, OnePixel);
        const LineRef line = container()->Line1(k);
        EXPECT_EQ(line.X2(), static_cast<float>(central()->Left()));
    }
    // 40 twips apart from one relation to the next, the first at the central Top - 260; the
    // central window grew by 40 per relation after its first placement.
    const float firstY2 = container()->Line1(1).Y2();
    EXPECT_EQ(container()->Line1(2).Y2() - firstY2, 40);
    EXPECT_EQ(container()->Line1(3).Y2() - firstY2, 80);
    EXPECT_NEAR(firstY2, containerHeight - 4000 - 260, OnePixel);
}

TEST_F(DiagramFixture, relatedLineEndsFollowTheirWindows)
{
    buildDiagram(threeRelations(), "PED01");
    // Window 1 was activated again by the container's focus: its end is at its outer corner.
    EXPECT_EQ(container()->Line1(1).X1(), related(1)->Left());
    EXPECT_EQ(container()->Line1(1).Y1(), related(1)->Top());
    // The others were moved into place while hooked: their ends are at their client corners.
    for (int k = 2; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const QPoint corner = clientCornerTwips(*related(k));
        EXPECT_EQ(container()->Line1(k).X1(), corner.x());
        EXPECT_EQ(container()->Line1(k).Y1(), corner.y());
    }

    // Dragging the window that holds the interception carries its line end along.
    related(1)->frameWidget()->move(300, 200);
    settle();
    const QPoint corner = clientCornerTwips(*related(1));
    EXPECT_EQ(container()->Line1(1).X1(), corner.x());
    EXPECT_EQ(container()->Line1(1).Y1(), corner.y());
    // A window without the interception does not report its moves.
    const float before = container()->Line1(2).X1();
    related(2)->frameWidget()->move(400, 300);
    settle();
    EXPECT_EQ(container()->Line1(2).X1(), before);
}

TEST_F(DiagramFixture, draggingTheCentralWindowRelaysEveryCentralEnd)
{
    buildDiagram(threeRelations(), "PED01");
    central()->SetFocus();
    settle();
    central()->frameWidget()->move(500, 250);
    settle();
    const QPoint corner = clientCornerTwips(*central());
    for (int i = 0; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(container()->Line1(i).X2(), corner.x());
        EXPECT_EQ(container()->Line1(i).Y2(), corner.y() - 300 + 40 * (i + 1));
    }
    EXPECT_FALSE(container()->Line1(0).Visible());
    // The same place twice gives the same layout.
    central()->frameWidget()->move(520, 250);
    central()->frameWidget()->move(500, 250);
    settle();
    EXPECT_EQ(container()->Line1(3).Y2(), corner.y() - 300 + 160);
}

TEST_F(DiagramFixture, theScreenAfterDragsAndActivationsIsWhatAFreshDrawingShows)
{
    // Past 80 relations the windows overlap, so that each move exposes slivers of many of them
    // and repaints only those slivers, with the lines in the gaps between windows.
    buildDiagram(testsupport::dictionaryWithRelations("TAB01", 90), "TAB01");
    QWidget *screenWindow = mainWindow()->frameWidget();
    // Each window opened somewhere else before it went to its place. A line clipped in a
    // narrower repaint may land one pixel off at a clip edge.
    EXPECT_LE(testsupport::pixelsApart(testsupport::pixelsOnScreen(screenWindow),
                                       testsupport::drawnAfresh(screenWindow)),
              8);
    const auto dragThrough = [](rt::Form &window, std::initializer_list<QPoint> places) {
        for (const QPoint place : places) {
            window.frameWidget()->move(place);
            settle();
        }
    };
    central()->SetFocus();
    settle();
    dragThrough(*central(), {{300, 120}, {330, 160}, {150, 60}, {420, 200}});
    related(40)->SetFocus();
    settle();
    dragThrough(*related(40), {{250, 90}, {260, 330}});
    central()->SetFocus();
    settle();
    dragThrough(*central(), {{200, 100}, {215, 110}});

    const QImage onScreen = testsupport::pixelsOnScreen(screenWindow);
    const QImage afresh = testsupport::drawnAfresh(screenWindow);
    EXPECT_LE(testsupport::pixelsApart(onScreen, afresh), 8);
}

TEST_F(DiagramFixture, activationHighlightsOneLineAndDescribesTheRelation)
{
    buildDiagram(threeRelations(), "PED01");
    // The container's focus on window 1 was its second activation.
    EXPECT_EQ(container()->Caption(), "PED01  3 Enlazures en pantalla");
    EXPECT_EQ(mainWindow()->Stat().SimpleText(), "VEN.PED01  --> VEN.CLI01    --       Clientes");

    related(2)->SetFocus();
    settle();
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(container()->Line1(i).BorderWidth(), i == 2 ? 2 : 1) << "line " << i;
    EXPECT_EQ(mainWindow()->Stat().SimpleText(), "VEN.PED01  --> ALM.ART01    --       Artículos");
    // Only the window activated last holds the interception.
    ASSERT_GE(MSubclass::subclassCount(), 1);
    EXPECT_EQ(MSubclass::subclassList(1)->WindowHandle(), related(2)->hWnd());
}

TEST_F(DiagramFixture, firstActivationHighlightsNothing)
{
    Dictionary d = threeRelations();
    buildDiagram(d, "PED01");
    // Window 3 was only activated by its own show: its line is as thin as the others.
    EXPECT_EQ(container()->Line1(3).BorderWidth(), 1);
    EXPECT_EQ(container()->Line1(1).BorderWidth(), 2);
}

TEST_F(DiagramFixture, theBuildEndsWithTheFirstRelationHighlightedHoweverManyThereAre)
{
    for (int count : {1, 2, 3, 12}) {
        SCOPED_TRACE(std::to_string(count) + " relations");
        buildDiagram(testsupport::dictionaryWithRelations("TAB01", count), "TAB01");
        ASSERT_EQ(lastLineIndex, count);
        for (int i = 0; i <= count; ++i)
            EXPECT_EQ(container()->Line1(i).BorderWidth(), i == 1 ? 2 : 1) << "line " << i;
        EXPECT_EQ(mainWindow()->Stat().SimpleText(),
                  "GES.TAB01  --> CON.REL001    --       Tabla REL001");
        EXPECT_EQ(container()->Caption(),
                  "TAB01  " + std::to_string(count) + " Enlazures en pantalla");
        ASSERT_GE(MSubclass::subclassCount(), 1);
        EXPECT_EQ(MSubclass::subclassList(1)->WindowHandle(), related(1)->hWnd());
        container()->Unload();
        settle();
    }
}

TEST_F(DiagramFixture, relatedWindowsStayInsideTheContainersRightAndBottomEdges)
{
    buildDiagram(threeRelations(), "PED01");
    const int tppX = rt::TwipsPerPixelX();
    const int tppY = rt::TwipsPerPixelY();
    related(1)->frameWidget()->move((containerWidth + 3000) / tppX,
                                    (containerHeight + 1500) / tppY);
    settle();
    EXPECT_EQ(related(1)->Top(), containerHeight);
    EXPECT_EQ(related(1)->Left(), containerWidth);
    // The line end is where the window was put back, not where it was dropped.
    const QPoint corner = clientCornerTwips(*related(1));
    EXPECT_EQ(container()->Line1(1).X1(), corner.x());
    EXPECT_EQ(container()->Line1(1).Y1(), corner.y());

    // Past the left and top edges nothing is clamped: the reported corner is negative.
    related(1)->frameWidget()->move(-40, -30);
    settle();
    EXPECT_LT(container()->Line1(1).X1(), 0);
    EXPECT_LT(container()->Line1(1).Y1(), 0);
}

TEST_F(DiagramFixture, closingWindows)
{
    buildDiagram(threeRelations(), "PED01");
    related(2)->Unload();
    settle();
    EXPECT_FALSE(container()->Line1(2).Visible());
    EXPECT_TRUE(container()->Line1(1).Visible());
    EXPECT_TRUE(container()->Line1(3).Visible());
    EXPECT_TRUE(related(1)->isLoaded());

    central()->Unload();
    settle();
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(related(k)->isLoaded()) << k;
        EXPECT_FALSE(container()->Line1(k).Visible()) << k;
    }
    EXPECT_TRUE(container()->isLoaded());
    EXPECT_EQ(buildIndex, 4);
}

TEST_F(DiagramFixture, rowsWithoutJoinConditionOrWithTheSameTable)
{
    Dictionary d = threeRelations();
    d.relations[1].join_fir = "sin condiciones";
    d.relations.push_back({"PED01", "ART01", std::nullopt});
    buildDiagram(d, "PED01");
    ASSERT_EQ(loadedRelatedWindows(), 4);
    EXPECT_EQ(related(2)->List().ListCount(), 0);
    EXPECT_EQ(related(4)->List().ListCount(), 0);
    EXPECT_EQ(related(2)->Caption(), related(4)->Caption());
    EXPECT_TRUE(container()->Line1(4).Visible());
}

struct StepCase
{
    int relations;
    int rowStep;
};

class RowSteps : public DiagramFixture, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(RowSteps, windowsOfAColumnAreARowStepApart)
{
    buildDiagram(testsupport::dictionaryWithRelations("TAB01", GetParam().relations), "TAB01");
    ASSERT_EQ(loadedRelatedWindows(), GetParam().relations);
    EXPECT_NEAR(related(2)->Top() - related(1)->Top(), GetParam().rowStep, OnePixel);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, RowSteps,
                         ::testing::Values(StepCase{10, 2000}, StepCase{11, 1800},
                                           StepCase{80, 600}, StepCase{81, 400}),
                         [](const auto &info) {
                             return std::to_string(info.param.relations) + "relations";
                         });

TEST_F(DiagramFixture, aColumnWrapsOnlyPastTheBottomMargin)
{
    // 21 relations step 1600: window 7 lands exactly on containerHeight - 500 and stays.
    buildDiagram(testsupport::dictionaryWithRelations("TAB01", 21), "TAB01");
    ASSERT_EQ(containerHeight, 10800);
    EXPECT_EQ(related(7)->Left(), 0);
    EXPECT_NEAR(related(7)->Top(), 10300, OnePixel);
    EXPECT_NEAR(related(8)->Left(), 1950, OnePixel);
    EXPECT_NEAR(related(8)->Top(), 700, OnePixel);
}

TEST_F(DiagramFixture, aHundredAndFiftyRelationsAreBuilt)
{
    buildDiagram(testsupport::dictionaryWithRelations("TAB01", 150), "TAB01");
    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(loadedRelatedWindows(), 150);
    EXPECT_EQ(lastLineIndex, 150);
    EXPECT_TRUE(container()->Line1(150).Visible());
}

TEST_F(DiagramFixture, moreThanAHundredAndFiftyAreRefusedAndEndTheProgram)
{
    buildDiagram(testsupport::dictionaryWithRelations("TAB01", 151), "TAB01");
    ASSERT_EQ(doubles->boxes.size(), 1u);
    EXPECT_EQ(doubles->boxes[0].prompt,
              "Mas de 100 joins para esta tabla, No se pueden mostrar en la pantalla");
    EXPECT_EQ(doubles->boxes[0].buttons, rt::vbOKOnly);
    EXPECT_EQ(doubles->boxes[0].title, "Enlazures");
    EXPECT_EQ(doubles->ends, 1);
    EXPECT_EQ(loadedRelatedWindows(), 0);
    EXPECT_FALSE(central()->isLoaded());
}

TEST_F(DiagramFixture, everyRelationIsPlacedHoweverManyColumnsItTakes)
{
    // A low container holds one window per column: forty columns run far past 16 bits of twips.
    testsupport::writeDictionary(testsupport::dictionaryWithRelations("TAB01", 40));
    selectedTable = "TAB01";
    container()->Load();
    container()->setHeight(1400);
    container()->Show();
    settle();
    EXPECT_TRUE(doubles->boxes.empty());
    ASSERT_EQ(loadedRelatedWindows(), 40);
    for (int k = 1; k <= 40; ++k)
        EXPECT_TRUE(container()->Line1(k).Visible()) << k;
    // Columns past the container's right edge are held at that edge, as a drag would be.
    EXPECT_NEAR(related(9)->Left(), std::min(8 * 1950, containerWidth), OnePixel);
    EXPECT_NEAR(related(40)->Left(), containerWidth, OnePixel);
}

TEST_F(DiagramFixture, tablesMissingFromTheCatalogStillGetTheirDiagram)
{
    Dictionary d = threeRelations();
    d.catalog.erase(d.catalog.begin()); // the chosen table
    d.relations[0].cod_fild = "ZZZ99";  // a related table nobody catalogued
    buildDiagram(d, "PED01");
    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(loadedRelatedWindows(), 3);
    EXPECT_EQ(selectedBase, "");
    EXPECT_EQ(mainWindow()->Stat().SimpleText(), ".PED01  --> .ZZZ99    --       ");
    EXPECT_EQ(doubles->ends, 0);
}

TEST_F(DiagramFixture, aFailureInThePassKeepsWhatWasBuiltAndIsShown)
{
    Dictionary d = threeRelations();
    d.relations[2].cod_fild = std::nullopt; // the third row cannot name its window
    buildDiagram(d, "PED01");
    ASSERT_EQ(doubles->boxes.size(), 1u);
    EXPECT_NE(doubles->boxes[0].prompt.find("94"), std::string::npos);
    EXPECT_NE(doubles->boxes[0].prompt.find("Null"), std::string::npos);
    EXPECT_EQ(doubles->ends, 0);
    EXPECT_TRUE(related(1)->isLoaded());
    EXPECT_TRUE(related(2)->isLoaded());
    EXPECT_TRUE(container()->Line1(2).Visible());
    EXPECT_FALSE(container()->Line1(3).Visible());
}

TEST_F(DiagramFixture, aTableWithoutRelationsSaysSoAndOffersThePicker)
{
    Dictionary d = threeRelations();
    int pickerShown = 0;
    whenPickerOpens([&](frmNueva &picker) {
        ++pickerShown;
        picker.Cancelar_Click();
    });
    buildDiagram(d, "CLI01");
    EXPECT_EQ(pickerShown, 1);
    ASSERT_EQ(doubles->boxes.size(), 1u);
    EXPECT_EQ(doubles->boxes[0].prompt,
              "La tabla no tiene Enlazures Informadas en la Integridad Referencial");
    EXPECT_EQ(doubles->boxes[0].title, "Integridad Referencial");
    EXPECT_EQ(doubles->boxes[0].buttons, rt::vbInformation);
    EXPECT_EQ(loadedRelatedWindows(), 0);
    EXPECT_EQ(doubles->ends, 0);
}

TEST_F(DiagramFixture, noTableChosenAsksAndEndsWhenStillNone)
{
    whenPickerOpens([](frmNueva &picker) { picker.Cancelar_Click(); });
    buildDiagram(threeRelations(), "");
    EXPECT_EQ(doubles->ends, 1);
    EXPECT_EQ(loadedRelatedWindows(), 0);
}

TEST_F(DiagramFixture, theTableChosenInsideAPassIsBuiltOnce)
{
    whenPickerOpens([](frmNueva &picker) {
        rt::ListBox &list = picker.List1();
        for (int i = 0; i < list.ListCount(); ++i) {
            if (list.List(i) == "PED01")
                list.setListIndex(i);
        }
        picker.Aceptar_Click();
    });
    buildDiagram(threeRelations(), "");
    EXPECT_EQ(doubles->ends, 0);
    EXPECT_EQ(selectedTable, "PED01");
    EXPECT_EQ(loadedRelatedWindows(), 3);
    EXPECT_EQ(buildIndex, 4);
    EXPECT_FALSE(container()->Enabled());
}

} // namespace
