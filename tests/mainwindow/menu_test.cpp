/*
 * Drives the main window's menu in the real program over test dictionaries. It covers "&Nueva"
 * with and without an open diagram, and "&Salir" or the close box with the data access in
 * different states. HideProbe filters on the diagram's frames record the moment each window leaves
 * the screen, and onEnd probes capture state at the moment the program ends. Together they check
 * the order of unloading, closing and ending, not only the final state.
 */
#include "mainwindowfixture.h"

using namespace diagram;

namespace {

using MenuTest = MainWindowFixture;

class DiagramMenuTest : public MainWindowFixture
{
protected:
    // Opens the diagram of PED01 from orderDictionary, whose two relations give a central window
    // and two related windows, and checks that all three are loaded.
    void openOrderDiagram()
    {
        start(orderDictionary());
        chooseNueva();
        selectInPicker("PED01");
        picker()->Aceptar().Click();
        settle();
        ASSERT_TRUE(central()->isLoaded());
        ASSERT_TRUE(related(1) && related(1)->isLoaded());
        ASSERT_TRUE(related(2) && related(2)->isLoaded());
    }

    /// The on-screen windows of the diagram: the container, the central and related windows.
    std::vector<QWidget *> diagramFrames()
    {
        return {container()->frameWidget(), central()->frameWidget(), related(1)->frameWidget(),
                related(2)->frameWidget()};
    }

    bool diagramIsClosed()
    {
        // Closed only when all four are unloaded; a single window still loaded counts as open.
        return !container()->isLoaded() && !central()->isLoaded() && !related(1)->isLoaded() &&
               !related(2)->isLoaded();
    }
};

TEST_F(MenuTest, nuevaWithoutADiagramClearsTheStatusAndShowsThePickerModeless)
{
    start(orderDictionary());
    // A leftover status text, so the test can see that choosing "&Nueva" clears it.
    mainWindow()->Stat().setSimpleText("VEN.PED01  --> VEN.CLI01");

    chooseNueva();

    EXPECT_EQ(mainWindow()->Stat().SimpleText(), "");
    ASSERT_TRUE(picker()->isLoaded());
    QWidget *frame = picker()->frameWidget();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isWindow());
    // Modeless here, with no diagram open; the picker tests show the builder opening the same
    // picker application-modal.
    EXPECT_EQ(frame->windowModality(), Qt::NonModal);
    EXPECT_EQ(frame->windowTitle(), "Nueva Tabla");
    EXPECT_EQ(pickerItems(), (std::vector<std::string>{"ART01", "CLI01", "PED01"}));
    EXPECT_FALSE(container()->isLoaded());
    // The menu stays usable while the picker is open.
    EXPECT_TRUE(mainWindow()->mnuNueva().action()->isEnabled());
    EXPECT_TRUE(mainWindow()->frameWidget()->isEnabled());
    EXPECT_TRUE(doubles->boxes.empty());
}

TEST_F(DiagramMenuTest, nuevaWithADiagramClosesAllItsWindowsBeforeThePickerOpens)
{
    openOrderDiagram();
    mainWindow()->Stat().setSimpleText("VEN.PED01  --> VEN.CLI01");
    int closedBeforePicker = 0;
    int closedAfterPicker = 0;
    // Each hide of a watched frame counts as before or after, depending on whether the picker was
    // loaded at that moment. Four before and none after means every diagram window closed before
    // the picker loaded.
    HideProbe probe([&] { ++(picker()->isLoaded() ? closedAfterPicker : closedBeforePicker); });
    for (QWidget *frame : diagramFrames())
        probe.watch(frame);

    chooseNueva();

    EXPECT_TRUE(diagramIsClosed());
    EXPECT_EQ(closedBeforePicker, 4);
    EXPECT_EQ(closedAfterPicker, 0);
    EXPECT_EQ(mainWindow()->Stat().SimpleText(), "");
    // No child window of the main window is left loaded once the diagram is gone.
    EXPECT_TRUE(mainWindow()->loadedChildren().empty());
    ASSERT_TRUE(picker()->isLoaded());
    EXPECT_TRUE(picker()->frameWidget()->isVisible());
    EXPECT_EQ(pickerItems(), (std::vector<std::string>{"ART01", "CLI01", "PED01"}));
    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(doubles->ends, 0);
}

TEST_F(DiagramMenuTest, salirUnloadsTheChildrenThenClosesTheDataAccessAndEnds)
{
    openOrderDiagram();
    // Both result sets start in state 1, so their later change to 0 can only come from "&Salir".
    ASSERT_EQ(MSubclass::relationRows->State(), 1);
    ASSERT_EQ(MSubclass::tableCatalog->State(), 1);
    int closedWhileConnected = 0;
    // A hide counts only while the program has not ended and the connection and catalog are still
    // in state 1. A total of 4 means all four windows went before the data access was touched.
    HideProbe probe([&] {
        if (doubles->ends == 0 && MSubclass::dbConnection->State() == 1 &&
            MSubclass::tableCatalog->State() == 1)
            ++closedWhileConnected;
    });
    for (QWidget *frame : diagramFrames())
        probe.watch(frame);
    // Starts from values that fail every check, so the test can pass only if the onEnd probe
    // actually ran.
    struct
    {
        bool childrenLoaded = true;
        int relationRows = -1, tableCatalog = -1, connection = -1;
    } atEnd;
    onEnd([&] {
        atEnd = {!mainWindow()->loadedChildren().empty(), MSubclass::relationRows->State(),
                 MSubclass::tableCatalog->State(), MSubclass::dbConnection->State()};
    });

    mainWindow()->mnuSalir().action()->trigger();
    settle();

    EXPECT_EQ(closedWhileConnected, 4);
    // Exactly one end, with status 0.
    EXPECT_EQ(doubles->endStatuses, std::vector<int>{0});
    EXPECT_FALSE(atEnd.childrenLoaded);
    EXPECT_EQ(atEnd.relationRows, 0);
    EXPECT_EQ(atEnd.tableCatalog, 0);
    EXPECT_EQ(atEnd.connection, 0);
    EXPECT_TRUE(diagramIsClosed());
    EXPECT_FALSE(mainWindow()->isLoaded());
    EXPECT_TRUE(doubles->boxes.empty());
}

// The close box takes the path of "&Salir"; result sets that were never opened, or were closed
// already, are not closed again.
struct ExitCase
{
    const char *name;
    bool catalogOpened;
    bool catalogClosedFirst;
    bool byCloseBox;
};

class ExitTest : public MainWindowFixture, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(ExitTest, closesWhatIsOpenAndEndsOnce)
{
    const ExitCase &c = GetParam();
    start(orderDictionary());
    // Opens the catalog before exiting, so exiting has something of its own to close.
    if (c.catalogOpened)
        MSubclass::openTableCatalog();
    // Closed ahead of time, so exiting must tolerate a result set that is already closed.
    if (c.catalogClosedFirst)
        MSubclass::tableCatalog->Close();
    int connectionAtEnd = -1;
    onEnd([&] { connectionAtEnd = MSubclass::dbConnection->State(); });

    if (c.byCloseBox)
        mainWindow()->frameWidget()->close();
    else
        mainWindow()->mnuSalir().action()->trigger();
    settle();

    // The streamed prompt reads boxes.front() only when the expectation fails, which is exactly
    // when a box exists.
    EXPECT_TRUE(doubles->boxes.empty()) << doubles->boxes.front().prompt;
    EXPECT_EQ(doubles->ends, 1);
    EXPECT_EQ(connectionAtEnd, 0);
    // In every case both result sets end in state 0, the connection was 0 at the end, and the end
    // ran once.
    EXPECT_EQ(MSubclass::tableCatalog->State(), 0);
    EXPECT_EQ(MSubclass::relationRows->State(), 0);
    EXPECT_FALSE(mainWindow()->isLoaded());
}

// The four cases are: nothing opened; the catalog left open; the catalog closed beforehand; and
// the close box instead of the menu, with the catalog open.
INSTANTIATE_TEST_SUITE_P(MenuTest, ExitTest,
                         ::testing::Values(ExitCase{"nothingOpened", false, false, false},
                                           ExitCase{"catalogOpen", true, false, false},
                                           ExitCase{"catalogAlreadyClosed", true, true, false},
                                           ExitCase{"closeBox", true, false, true}),
                         [](const ::testing::TestParamInfo<ExitCase> &info) {
                             return info.param.name;
                         });

TEST_F(MenuTest, salirWithThePickerOpenEndsWithoutUnloadingThePicker)
{
    start(orderDictionary());
    chooseNueva();
    ASSERT_TRUE(picker()->isLoaded());
    bool pickerLoadedAtEnd = false;
    // Records the picker at the moment of the end; TearDown unloads it afterwards, since it is no
    // child of the main window.
    onEnd([&] { pickerLoadedAtEnd = picker()->isLoaded(); });
    int pickerHidden = 0;
    // Watches only the picker, so any hide before the end would show up as a nonzero count.
    HideProbe probe([&] { ++pickerHidden; });
    probe.watch(picker()->frameWidget());

    mainWindow()->mnuSalir().action()->trigger();
    settle();

    EXPECT_EQ(doubles->ends, 1);
    // The picker goes with the program: nothing unloads or hides it first.
    EXPECT_TRUE(pickerLoadedAtEnd);
    EXPECT_EQ(pickerHidden, 0);
    EXPECT_TRUE(doubles->boxes.empty());
}

} // namespace
