/*
 * Exercises the table picker that "&Nueva" opens: what it lists, its focus and keys, what
 * accepting and cancelling leave in selectedTable, and how choosing the item again treats a picker
 * already open. Each test starts the real program on its own dictionary through MainWindowFixture.
 * whenPickerOpens answers an opening that happens later, for example the modal one during the
 * container's activation. addCatalogRow changes the catalog under the running program, which tells
 * a reused list apart from a refilled one.
 */
#include "dictionaryfile.h"
#include "mainwindowfixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <optional>

using namespace diagram;

namespace {

using PickerTest = MainWindowFixture;

struct ListingCase
{
    const char *name;
    // nullopt stands for a row whose code is null in the catalog.
    std::vector<std::optional<std::string>> catalogCodes; // in the order the query returns them
    std::vector<std::string> listed;
};

class PickerListingTest : public MainWindowFixture,
                          public ::testing::WithParamInterface<ListingCase>
{
};

TEST_P(PickerListingTest, listsEveryCodeSortedWithNothingSelected)
{
    testsupport::Dictionary d;
    for (const auto &code : GetParam().catalogCodes)
        d.catalog.push_back({code, "VEN", "Tabla"});
    start(d);

    chooseNueva();

    ASSERT_TRUE(picker()->isLoaded());
    EXPECT_EQ(pickerItems(), GetParam().listed);
    // ListIndex -1 means no item is selected, so accepting straight away stores no code.
    EXPECT_EQ(picker()->List1().ListIndex(), -1);
    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(doubles->ends, 0);
}

// The last case shows that the row without a code is simply dropped, not listed as an empty entry.
INSTANTIATE_TEST_SUITE_P(
    PickerTest, PickerListingTest,
    ::testing::Values(
        ListingCase{"sortedWhateverTheQueryOrder",
                    {"PEDIDOS", "ARTICULOS", "CLIENTES"},
                    {"ARTICULOS", "CLIENTES", "PEDIDOS"}},
        ListingCase{"aCodeInTwoRowsIsListedTwice",
                    {"CLIENTES", "PEDIDOS", "CLIENTES"},
                    {"CLIENTES", "CLIENTES", "PEDIDOS"}},
        // A row without a code has nothing to offer; it neither stops the list nor the program.
        ListingCase{"aRowWithoutACodeIsLeftOut",
                    {"PEDIDOS", std::nullopt, "ARTICULOS"},
                    {"ARTICULOS", "PEDIDOS"}}),
    [](const ::testing::TestParamInfo<ListingCase> &info) { return info.param.name; });

TEST_F(PickerTest, opensWithAceptarFocusedAndEscapeDoesNotCloseIt)
{
    start(orderDictionary());
    chooseNueva();

    QWidget *frame = picker()->frameWidget();
    EXPECT_EQ(frame->windowTitle(), "Nueva Tabla");
    // Aceptar holds the focus when the picker opens; the Enter test below relies on this.
    EXPECT_EQ(frame->focusWidget(), picker()->Aceptar().widget());
    EXPECT_EQ(picker()->Aceptar().Caption(), "&Aceptar");
    EXPECT_EQ(picker()->Cancelar().Caption(), "&Cancelar");
    // Keyboard order: Aceptar, Cancelar, then the list.
    EXPECT_EQ(picker()->Aceptar().widget()->nextInFocusChain(), picker()->Cancelar().widget());

    // No button is the cancel button.
    QTest::keyClick(picker()->Aceptar().widget(), Qt::Key_Escape);
    settle();
    // Escape does nothing here: the picker stays loaded and visible.
    EXPECT_TRUE(picker()->isLoaded());
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(PickerTest, enterPressesTheFocusedButton)
{
    start(orderDictionary());
    selectedTable = "PED01";
    chooseNueva();
    selectInPicker("CLI01");
    // Focus is moved to Cancelar, so Return must press Cancelar even though CLI01 is selected.
    picker()->Cancelar().widget()->setFocus();

    QTest::keyClick(picker()->Cancelar().widget(), Qt::Key_Return);
    settle();

    EXPECT_FALSE(picker()->isLoaded());
    // PED01, set before the picker opened, is kept: cancelling does not store the selection.
    EXPECT_EQ(selectedTable, "PED01");
    EXPECT_FALSE(container()->isLoaded());
}

TEST_F(PickerTest, acceptingStoresTheSelectedCodeAndShowsTheDiagram)
{
    start(orderDictionary());
    chooseNueva();
    selectInPicker("PED01");

    picker()->Aceptar().Click();
    settle();

    EXPECT_EQ(selectedTable, "PED01");
    EXPECT_FALSE(picker()->isLoaded());
    EXPECT_TRUE(container()->isLoaded());
    EXPECT_TRUE(central()->isLoaded());
    // The central window takes the accepted code as its caption.
    EXPECT_EQ(central()->Caption(), "PED01");
    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(doubles->ends, 0);
}

TEST_F(PickerTest, enterAtOnceStoresNoCodeAndStillShowsTheContainer)
{
    start(orderDictionary());
    selectedTable = "CLI01";
    chooseNueva();
    // Kept so the callback can compare handles: a different connection shows that the container's
    // activation connected again.
    const auto connectionBefore = MSubclass::dbConnection;
    struct
    {
        bool asked = false;
        bool containerActivated = false;
        bool modal = false;
        // "?" differs from every real outcome, so a callback that never ran cannot pass for an
        // empty code.
        std::string selected = "?";
    } whenAsked;
    // The container's activation connects again and runs the builder, which, finding no table,
    // asks with the picker opened modally.
    whenPickerOpens([&](frmNueva &window) {
        whenAsked = {true, MSubclass::dbConnection != connectionBefore,
                     window.frameWidget()->windowModality() == Qt::ApplicationModal, selectedTable};
        // Cancelling the modal picker hands control back to the builder, which still has no table.
        window.Cancelar().Click();
    });

    // The focus is on Aceptar when the picker opens.
    QTest::keyClick(picker()->frameWidget()->focusWidget(), Qt::Key_Return);
    settle();

    ASSERT_TRUE(whenAsked.asked);
    EXPECT_TRUE(whenAsked.containerActivated);
    EXPECT_TRUE(whenAsked.modal);
    EXPECT_EQ(whenAsked.selected, "");
    // With nothing selected, the Enter press stores an empty code rather than keeping CLI01.
    EXPECT_EQ(selectedTable, "");
    // Still no table after asking: the builder ends the program.
    EXPECT_EQ(doubles->ends, 1);
}

// Cancelling, with the button or the close box, changes nothing but the picker; the diagram
// that was shown before stays closed.
class PickerDismissTest : public MainWindowFixture,
                          public ::testing::WithParamInterface<bool /*by close box*/>
{
};

TEST_P(PickerDismissTest, keepsSelectedTableAndShowsNoContainer)
{
    start(orderDictionary());
    chooseNueva();
    selectInPicker("PED01");
    picker()->Aceptar().Click();
    settle();
    ASSERT_TRUE(central()->isLoaded());

    chooseNueva();
    // Choosing "&Nueva" a second time has already closed the diagram before the picker is
    // dismissed.
    ASSERT_FALSE(central()->isLoaded());
    selectInPicker("CLI01");
    if (GetParam())
        picker()->frameWidget()->close();
    else
        picker()->Cancelar().Click();
    settle();

    // PED01 from the first acceptance is kept; the CLI01 selected in the dismissed picker is not
    // stored.
    EXPECT_EQ(selectedTable, "PED01");
    EXPECT_FALSE(picker()->isLoaded());
    EXPECT_FALSE(container()->isLoaded());
    EXPECT_FALSE(central()->isLoaded());
    EXPECT_TRUE(mainWindow()->loadedChildren().empty());
    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(doubles->ends, 0);
}

INSTANTIATE_TEST_SUITE_P(PickerTest, PickerDismissTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "closeBox" : "cancelar";
                         });

TEST_F(PickerTest, choosingNuevaAgainWhileOpenDoesNotRefillTheList)
{
    testsupport::Dictionary d;
    d.catalog = {{"PEDIDOS", "VEN", "Pedidos"}, {"ARTICULOS", "ALM", "Artículos"}};
    start(d);
    chooseNueva();
    ASSERT_EQ(pickerItems(), (std::vector<std::string>{"ARTICULOS", "PEDIDOS"}));
    QWidget *frame = picker()->frameWidget();
    selectInPicker("PEDIDOS");
    // Added in place while the program's connection is open, so a refilled list would show
    // CLIENTES.
    testsupport::addCatalogRow("CLIENTES");
    mainWindow()->Stat().setSimpleText("VEN.PED01  --> VEN.CLI01");

    chooseNueva();

    EXPECT_EQ(mainWindow()->Stat().SimpleText(), "");
    // The same frame widget, so the open picker is reused rather than loaded again.
    EXPECT_EQ(picker()->frameWidget(), frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(pickerItems(), (std::vector<std::string>{"ARTICULOS", "PEDIDOS"}));
    // The selection made before the second choice survives it.
    EXPECT_EQ(picker()->List1().Text(), "PEDIDOS");

    // Closed and opened again, it is loaded afresh and lists the catalog as it is now.
    picker()->Cancelar().Click();
    settle();
    chooseNueva();

    EXPECT_EQ(pickerItems(), (std::vector<std::string>{"ARTICULOS", "CLIENTES", "PEDIDOS"}));
    // A freshly loaded picker starts again with nothing selected.
    EXPECT_EQ(picker()->List1().ListIndex(), -1);
    EXPECT_TRUE(doubles->boxes.empty());
}

TEST_F(PickerTest, choosingNuevaAgainRestoresAMinimizedPicker)
{
    start(orderDictionary());
    chooseNueva();
    QWidget *frame = picker()->frameWidget();
    selectInPicker("PED01");
    // The desktop offers the button even though the window asks for none.
    frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
    settle();
    ASSERT_TRUE(frame->isMinimized());

    chooseNueva();

    EXPECT_EQ(picker()->frameWidget(), frame);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isVisible());
    // Activation arrives asynchronously through the platform, so it is polled until it happens
    // instead of checked once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame; }));
    // Restoring the picker keeps the selection made before it was minimized.
    EXPECT_EQ(picker()->List1().Text(), "PED01");
}

} // namespace
