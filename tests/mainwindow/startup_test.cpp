/*
 * Tests how the main window starts up: a data source that fails to connect, a second running copy,
 * the dated title, and what the command line puts into selectedTable. Each test writes a
 * dictionary through testsupport, sets the command line, then shows the window or starts it
 * through the fixture. It then checks the message boxes and end statuses that the doubles
 * recorded. The tests that expect the program to end register a callback with onEnd. That callback
 * takes a snapshot when the end happens, so what they check is the state at that moment, not the
 * state after settle.
 */
#include "mainwindowfixture.h"

#include <QDate>
#include <QLocale>
#include <QMdiArea>

#include <cstdio>

using namespace diagram;

namespace {

using StartupTest = MainWindowFixture;

// A dictionary with one catalog row. The first test writes it and then removes its file. The next
// two tests only write it before showing the window.
testsupport::Dictionary smallDictionary()
{
    testsupport::Dictionary d;
    d.catalog = {{"PEDIDOS", "VEN", "Pedidos"}};
    return d;
}

// What the program had done when it ended.
struct AtTheEnd
{
    // Starts true so that a snapshot which was never filled in cannot pass the EXPECT_FALSE checks
    // by accident.
    bool mainWindowVisible = true;
    std::string caption;
    std::string selectedTable;
    bool connected = false;
};

// Reads the frame's visibility, the caption, the global selectedTable and whether
// MSubclass::dbConnection is non-null. It is called from the onEnd callbacks, so it captures the
// state at the moment the program ends.
AtTheEnd snapshot(enlazuresMDI &window)
{
    return {window.frameWidget()->isVisible(), window.Caption(), selectedTable,
            MSubclass::dbConnection != nullptr};
}

TEST_F(StartupTest, aConnectionThatFailsIsReportedAndEndsTheProgramBeforeTheWindowShows)
{
    testsupport::writeDictionary(smallDictionary());
    // The dictionary is written first and then deleted, so the startup code reads from a path
    // where no file exists.
    std::remove(testsupport::dictionaryPath().c_str()); // the data source finds no file
    setCommandLine({"PEDIDOS"});
    std::optional<AtTheEnd> atEnd;
    // atEnd stays empty if the program never ends, and the ASSERT_TRUE below then stops the test.
    onEnd([&] { atEnd = snapshot(*mainWindow()); });

    mainWindow()->Show();
    settle();

    ASSERT_EQ(doubles->boxes.size(), 1u);
    const rt::ErrObject &error = rt::Err();
    EXPECT_NE(error.Number, 0);
    EXPECT_FALSE(error.Description.empty());
    // The expected prompt is built from the error object itself, so the test checks the wording
    // around the error rather than any particular error number.
    EXPECT_EQ(doubles->boxes[0].prompt, "Se ha producido el error '" +
                                            std::to_string(error.Number) +
                                            "' en tiempo de ejecución:\n\n" + error.Description);
    EXPECT_EQ(doubles->boxes[0].title, "Enlazures");
    // Exactly one end was requested, and it used the failure status.
    EXPECT_EQ(doubles->endStatuses, std::vector<int>{rt::FailureExitStatus});
    ASSERT_TRUE(atEnd);
    EXPECT_FALSE(atEnd->mainWindowVisible);
    // Neither the command line nor the title was reached.
    EXPECT_EQ(atEnd->selectedTable, "");
    // rfind(prefix, 0) returns 0 only when the caption starts with the prefix, so npos means the
    // dated title was never set.
    EXPECT_EQ(atEnd->caption.rfind("Enlazures v. 1.2", 0), std::string::npos) << atEnd->caption;
    // The connection object exists, since it is dereferenced here, but it reports State 0.
    EXPECT_EQ(MSubclass::dbConnection->State(), 0);
}

TEST_F(StartupTest, aSecondCopySaysSoAndEndsWithoutConnecting)
{
    testsupport::writeDictionary(smallDictionary());
    // Makes the runtime report that a previous instance is running.
    rt::setPrevInstance(true);
    setCommandLine({"PEDIDOS"});
    std::optional<AtTheEnd> atEnd;
    onEnd([&] { atEnd = snapshot(*mainWindow()); });

    mainWindow()->Show();
    settle();

    ASSERT_EQ(doubles->boxes.size(), 1u);
    EXPECT_EQ(doubles->boxes[0].prompt, "La aplicación ya está en uso");
    EXPECT_EQ(doubles->boxes[0].title, "Aplicación Abierta");
    EXPECT_EQ(doubles->boxes[0].buttons, rt::vbInformation);
    // This case ends with status 0, unlike the failed connection, which ends with
    // FailureExitStatus.
    EXPECT_EQ(doubles->endStatuses, std::vector<int>{0});
    ASSERT_TRUE(atEnd);
    EXPECT_FALSE(atEnd->mainWindowVisible);
    EXPECT_FALSE(atEnd->connected);
    EXPECT_EQ(atEnd->selectedTable, "");
    EXPECT_NE(atEnd->caption, datedTitle());
}

TEST_F(StartupTest, theTitleCarriesTodaysShortDate)
{
    const auto today = [] {
        return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    };
    const std::string before = today();
    start(smallDictionary());
    const std::string after = today(); // the test may run across midnight

    const std::string caption = mainWindow()->Caption();
    // The caption is the fixed prefix, seven spaces, and the system short date; a date read either
    // before or after start is accepted.
    EXPECT_TRUE(caption == "Enlazures v. 1.2       " + before ||
                caption == "Enlazures v. 1.2       " + after)
        << caption;
    EXPECT_EQ(mainWindow()->frameWidget()->windowTitle().toStdString(), caption);
    EXPECT_TRUE(mainWindow()->frameWidget()->isVisible());
    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(doubles->ends, 0);
}

// name becomes the test instance's name; arguments is the command line; selectedTable is the exact
// text expected afterwards.
struct CommandLineCase
{
    const char *name;
    std::vector<std::string> arguments;
    std::string selectedTable;
};

class CommandLineTest : public MainWindowFixture,
                        public ::testing::WithParamInterface<CommandLineCase>
{
};

// In every case the arguments reach selectedTable unchanged: blanks and quotes are kept, and
// several arguments are joined with one space. Startup then leaves the workspace without children,
// loads none of the container, central or picker forms, and leaves the status bar empty.
TEST_P(CommandLineTest, isKeptWholeInSelectedTableAndOpensNoDiagram)
{
    setCommandLine(GetParam().arguments);
    start(orderDictionary());

    EXPECT_EQ(selectedTable, GetParam().selectedTable);
    EXPECT_TRUE(doubles->boxes.empty());
    EXPECT_EQ(doubles->ends, 0);
    // The workspace stays empty until the user accepts the picker.
    EXPECT_TRUE(mainWindow()->loadedChildren().empty());
    EXPECT_TRUE(mainWindow()->workspace()->subWindowList().isEmpty());
    EXPECT_FALSE(container()->isLoaded());
    EXPECT_FALSE(central()->isLoaded());
    EXPECT_FALSE(picker()->isLoaded());
    EXPECT_EQ(mainWindow()->Stat().SimpleText(), "");
}

// The lambda names each instance after its case's name field, so those names must be unique and
// valid as test names.
INSTANTIATE_TEST_SUITE_P(
    StartupTest, CommandLineTest,
    ::testing::Values(CommandLineCase{"none", {}, ""},
                      CommandLineCase{"oneCode", {"PED01"}, "PED01"},
                      CommandLineCase{"blanksKept", {" PED01 "}, " PED01 "},
                      CommandLineCase{"quotesKept", {"\"PED01\""}, "\"PED01\""},
                      CommandLineCase{"argumentsJoined", {"PED01", "CLI01"}, "PED01 CLI01"}),
    [](const ::testing::TestParamInfo<CommandLineCase> &info) { return info.param.name; });

} // namespace
