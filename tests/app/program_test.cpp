/*
 * Checks the process-wide services the runtime gives to translated code; many of them are global
 * state that each test restores before returning. Error handling is traced end to end. Raise both
 * records the error into Err and throws it. runHandler catches whatever a handler throws, shows it
 * through the message-box double and ends through the end double with a failure status.
 * RuntimeDoubles stands in wherever a box or an end would block or stop the test run, and the
 * death test is the one place End really exits.
 */
#include "program.h"
#include "runtimedoubles.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct CommandCase
{
    std::vector<const char *> argv;
    std::string expected;
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase>
{
};

// argv mirrors main's: element 0 is the program name and is dropped, and the rest are joined with
// one blank each, as given. For example, {"A", "B C", "D"} gives "A B C D", and an empty last
// argument leaves a trailing blank.
TEST_P(CommandLineTest, JoinsTheArgumentsAfterTheProgramNameWithSingleBlanks)
{
    std::vector<char *> argv;
    // const_cast only to fit the char ** parameter of setCommandLine.
    for (const char *argument : GetParam().argv)
        argv.push_back(const_cast<char *>(argument));
    rt::setCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(rt::Command(), GetParam().expected);
    // Resetting to zero arguments keeps this command line from leaking into other tests.
    rt::setCommandLine(0, nullptr);
}

// Quotes and leading blanks pass through as given; nothing is re-quoted or trimmed.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest,
                         ::testing::Values(CommandCase{{"enlazures"}, ""},
                                           CommandCase{{"enlazures", "CLIENTES"}, "CLIENTES"},
                                           CommandCase{{"enlazures", "A", "B C", "D"}, "A B C D"},
                                           CommandCase{{"enlazures", "\"quoted\"", ""},
                                                       "\"quoted\" "},
                                           CommandCase{{"enlazures", " lead"}, " lead"}));

TEST(ProgramFacts, PreviousInstanceFlagIsWhatTheMainWindowSets)
{
    // The flag is global, so the test starts from false and restores false at the end.
    EXPECT_FALSE(rt::PrevInstance());
    rt::setPrevInstance(true);
    EXPECT_TRUE(rt::PrevInstance());
    rt::setPrevInstance(false);
}

TEST(ProgramFacts, ShortDateFollowsTheSystemShortFormat)
{
    // The expected text comes from the system locale's short format, so the test holds in any
    // locale; DateText must match shortDate of today.
    const QDate date(2026, 12, 7);
    EXPECT_EQ(rt::shortDate(date),
              QLocale::system().toString(date, QLocale::ShortFormat).toStdString());
    EXPECT_EQ(rt::DateText(), rt::shortDate(QDate::currentDate()));
}

TEST(ProgramFacts, TwipsConversionsUseTheScreenFactor)
{
    // Offscreen and the test X server both report 96 DPI.
    ASSERT_EQ(rt::TwipsPerPixelX(), 15);
    ASSERT_EQ(rt::TwipsPerPixelY(), 15);
    struct Case
    {
        double twips;
        int pixels;
    };
    // At 15 twips per pixel, pixels are twips / 15 rounded to the nearest integer: 7 / 15 ≈ 0.47
    // gives 0, 8 / 15 ≈ 0.53 gives 1, 1725 gives 115 and -300 gives -20.
    for (const Case &c : {Case{0, 0}, Case{15, 1}, Case{1725, 115}, Case{7, 0}, Case{8, 1},
                          Case{-300, -20}, Case{10575, 705}}) {
        EXPECT_EQ(rt::twipsToPixelsX(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(rt::twipsToPixelsY(c.twips), c.pixels) << c.twips;
    }
    // The reverse conversion multiplies by 15 with no rounding, so 115 pixels give exactly 1725.0.
    EXPECT_EQ(rt::pixelsToTwipsX(115), 1725.0);
    EXPECT_EQ(rt::pixelsToTwipsY(-20), -300.0);
}

TEST(ErrObject, RaiseRecordsTheErrorAndThrowsIt)
{
    // Err is one shared object, so it is cleared before and after the test.
    rt::Err().Clear();
    try {
        rt::Err().Raise(5, "cSubclass.Hook", "Descripción");
        FAIL() << "Raise returned";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), 5);
        EXPECT_EQ(error.source(), "cSubclass.Hook");
        EXPECT_EQ(error.description(), "Descripción");
    }
    EXPECT_EQ(rt::Err().Number, 5);
    EXPECT_EQ(rt::Err().Source, "cSubclass.Hook");
    EXPECT_EQ(rt::Err().Description, "Descripción");
    rt::Err().Clear();
    EXPECT_EQ(rt::Err().Number, 0);
    EXPECT_EQ(rt::Err().Source, "");
    EXPECT_EQ(rt::Err().Description, "");
}

TEST(ErrObject, SetCopiesATrappedError)
{
    // set copies the number, source and description of a caught error into Err without throwing.
    rt::Err().set(RuntimeError(3704, "ADODB.Recordset", "Operación no permitida"));
    EXPECT_EQ(rt::Err().Number, 3704);
    EXPECT_EQ(rt::Err().Source, "ADODB.Recordset");
    EXPECT_EQ(rt::Err().Description, "Operación no permitida");
    rt::Err().Clear();
}

// number is a string because it is both spliced into the prompt and compared with to_string of
// Err().Number.
struct UntrappedCase
{
    const char *what;
    std::function<void()> handler;
    std::string number;
    std::string description;
};

class UntrappedErrorTest : public ::testing::TestWithParam<UntrappedCase>
{
};

TEST_P(UntrappedErrorTest, ShowsNumberAndDescriptionThenEnds)
{
    RuntimeDoubles doubles;
    // runHandler must catch the throw, show exactly one critical OK-only box with the application
    // title, end once with FailureExitStatus and leave the number in Err.
    rt::runHandler(GetParam().handler);
    ASSERT_EQ(doubles.boxes.size(), 1u);
    const rt::MessageBoxRequest &box = doubles.boxes.front();
    EXPECT_EQ(box.prompt, "Se ha producido el error '" + GetParam().number +
                              "' en tiempo de ejecución:\n\n" + GetParam().description);
    EXPECT_EQ(box.title, "Enlazures");
    EXPECT_EQ(box.buttons, rt::vbCritical | rt::vbOKOnly);
    EXPECT_EQ(doubles.endStatuses, std::vector<int>{rt::FailureExitStatus});
    EXPECT_EQ(std::to_string(rt::Err().Number), GetParam().number);
    rt::Err().Clear();
}

// RuntimeError and Raise keep their own number and text. Any other std::exception becomes 51 with
// "Error interno: " plus what(), but bad_alloc, though also a std::exception, gets 7. Anything
// else becomes 51 with no detail.
INSTANTIATE_TEST_SUITE_P(
    Handlers, UntrappedErrorTest,
    ::testing::Values(
        UntrappedCase{"RuntimeError",
                      [] { throw RuntimeError(3704, "ADODB", "Operación no permitida"); }, "3704",
                      "Operación no permitida"},
        UntrappedCase{"Raise", [] { rt::Err().Raise(91, "Enlazures", "Variable no establecida"); },
                      "91", "Variable no establecida"},
        UntrappedCase{"std::exception", [] { throw std::out_of_range("vector"); }, "51",
                      "Error interno: vector"},
        UntrappedCase{"bad_alloc", [] { throw std::bad_alloc(); }, "7", "Memoria insuficiente"},
        UntrappedCase{"anything", [] { throw 42; }, "51", "Error interno"}),
    [](const auto &info) {
        std::string name = info.param.what;
        // Dropping the non-alphanumeric characters turns labels such as std::exception into valid
        // test names, here stdexception.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST(RunHandler, AHandlerThatSucceedsShowsNothing)
{
    RuntimeDoubles doubles;
    bool ran = false;
    rt::runHandler([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(doubles.boxes.empty());
    EXPECT_EQ(doubles.ends, 0);
}

TEST(RunHandler, AnErrorInsideAQtSignalNeverReachesTheEventLoop)
{
    RuntimeDoubles doubles;
    // The throw happens inside a timer callback run by the event loop, so runHandler must catch it
    // there; an exception may not propagate out through Qt's event loop.
    QTimer::singleShot(0, qApp, [] {
        rt::runHandler([] { throw RuntimeError(13, "Enlazures", "No coinciden los tipos"); });
    });
    // DoEvents is what runs the queued timer, and with it the handler.
    rt::DoEvents();
    ASSERT_EQ(doubles.boxes.size(), 1u);
    EXPECT_NE(doubles.boxes.front().prompt.find("'13'"), std::string::npos);
    EXPECT_EQ(doubles.ends, 1);
    rt::Err().Clear();
}

TEST(DoEvents, HandlesPendingEventsAndReturns)
{
    int delivered = 0;
    QTimer::singleShot(0, qApp, [&] { ++delivered; });
    // A queued invocation and a zero timer are two different kinds of pending event, and one
    // DoEvents must deliver both.
    QMetaObject::invokeMethod(
        qApp, [&] { ++delivered; }, Qt::QueuedConnection);
    rt::DoEvents();
    EXPECT_EQ(delivered, 2);
    rt::DoEvents(); // nothing pending: returns at once
    EXPECT_EQ(delivered, 2);
}

TEST(End, TheTestDoubleRecordsInsteadOfEnding)
{
    RuntimeDoubles doubles;
    // With the double installed, End records and returns; a call with no argument records status
    // 0.
    rt::End();
    rt::End(rt::FailureExitStatus);
    EXPECT_EQ(doubles.ends, 2);
    EXPECT_EQ(doubles.endStatuses, (std::vector<int>{0, rt::FailureExitStatus}));
}

} // namespace

namespace {

// Writes to stderr when destroyed, so the death test can tell from the output whether any
// destructor ran.
struct NoisyOnDestruction
{
    ~NoisyOnDestruction() { std::fputs("destructor ran\n", stderr); }
};

TEST(EndDeathTest, EndsAtOnceWithoutRunningDestructors)
{
    // The threadsafe style re-runs the test binary for the child instead of a bare fork, so the
    // child starts without the parent's other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No RuntimeDoubles is installed, so End is the real one: the child must exit with code 0
    // before the static's destructor, the local's destructor or the line after End can write
    // anything.
    EXPECT_EXIT(
        {
            static NoisyOnDestruction atExit;
            NoisyOnDestruction local;
            (void)atExit;
            rt::End();
            std::fputs("End returned\n", stderr);
        },
        ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::Not(::testing::HasSubstr("destructor ran")),
                         ::testing::Not(::testing::HasSubstr("End returned"))));
}

} // namespace
