/*
 * Tests the shared window procedure that the registry installs on hooked windows. Each test hooks
 * a bare window, whose own procedure answers 42, to a source whose owner records every event as
 * text. It then sends messages through the message layer and compares the recorded log. A recorder
 * built with true also logs the raw MSG record, which comes before the translated events; one
 * built with false leaves it out, as the expected logs show. ControlSearchTest adds controls with
 * and without handles to drive the cursor-based control search and the entry and leave events.
 */
#include "records.h"
#include "registryfixture.h"
#include "runtimeerror.h"
#include "screen.h"

using namespace fixture;

namespace {

// Both parameters are cut to their low 32 bits and read as signed, so a wParam of 0x100000005 is
// written as 5 and an lParam of -1 stays -1.
std::string msgText(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    return "MSG(" + std::to_string(msg) + "," +
           std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam))) + "," +
           std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(lParam))) + ")";
}

/// One hooked bare window and its event source, with a recorder as owner.
class DispatcherTest : public RegistryTest
{
protected:
    // The drain runs before the hook so every test starts from an empty registry. The window
    // member is built before SetUp runs, so its handle already exists when Hook reads it.
    void SetUp() override
    {
        RegistryTest::SetUp();
        recorder = std::make_shared<Recorder>(true);
        source = cWndSubclass::create(recorder);
        source->Hook(window.object());
    }
    void TearDown() override
    {
        // The unhook comes before the drain so the window gets its own procedure back while it
        // still exists. The drain then removes the emptied slot.
        source->Hook(nullptr);
        RegistryTest::TearDown();
    }
    win::LRESULT send(win::UINT msg, win::WPARAM wParam = 0, win::LPARAM lParam = 0)
    {
        // The message goes to whatever procedure is installed on the window, which is the shared
        // one while the window is hooked.
        return win::SendMessageA(window.hwnd(), msg, wParam, lParam);
    }

    // 42 is the answer of the original procedure, so a 42 from send shows that the message reached
    // the end of the chain.
    BareWindow window{42};
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<cWndSubclass> source;
};

// A second source hooked on the same window takes it over. Its handler finds one message already
// noted by the original procedure, so the chain ran before the event. Its thrown error does not
// change the returned 42.
TEST_F(DispatcherTest, PreviousProcedureRunsFirstAndItsResultIsReturned)
{
    struct Meddler : Recorder
    {
        BareWindow *window = nullptr;
        void MSG(std::int32_t, std::int32_t, std::int32_t) override
        {
            log.push_back("MSG after " + std::to_string(window->seen().size()) + " seen");
            throw RuntimeError(5, "test", "handler fails");
        }
    };
    auto meddler = std::make_shared<Meddler>();
    meddler->window = &window;
    auto other = cWndSubclass::create(meddler);
    other->Hook(window.object());

    EXPECT_EQ(send(0x0400), 42);
    EXPECT_EQ(window.seen(), std::vector<win::UINT>{0x0400});
    EXPECT_EQ(meddler->log, std::vector<std::string>{"MSG after 1 seen"});
    other->Hook(nullptr);
}

TEST_F(DispatcherTest, AnUnregisteredWindowIsAnsweredZeroAndNotForwarded)
{
    // The stranger's own procedure would answer 99. Because no entry hooks it, the shared
    // procedure returns 0 and never forwards the message.
    BareWindow stranger(99);
    EXPECT_EQ(MSubclass::WndProc(stranger.hwnd(), 0x0400, 0, 0), 0);
    EXPECT_TRUE(stranger.seen().empty());
}

TEST_F(DispatcherTest, AFailingPreviousProcedureStillRaisesTheEvents)
{
    // The original procedure throws here. send still returns 0, and the recorder still logs both
    // the MSG record and FontChange.
    window.onMessage([](win::UINT) { throw std::runtime_error("toolkit failure"); });
    EXPECT_EQ(send(win::WM_FONTCHANGE), 0);
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{msgText(win::WM_FONTCHANGE, 0, 0), "FontChange"}));
}

// The handler unhooks its own window and drops a reference while its message is still being
// handled. The message still ends with 42, and the window gets the toolkit procedure back.
TEST_F(DispatcherTest, AHandlerThatUnhooksItsWindowFinishesTheMessage)
{
    struct Unhooker : Recorder
    {
        std::shared_ptr<cWndSubclass> source;
        void Move(std::int32_t, std::int32_t) override
        {
            log.push_back("Move");
            source->Hook(nullptr);
            source.reset();
        }
    };
    auto unhooker = std::make_shared<Unhooker>();
    auto other = cWndSubclass::create(unhooker);
    unhooker->source = other;
    other->Hook(window.object());
    std::weak_ptr<cWndSubclass> watch = other;
    // After this reset, the only strong holders are the registry and unhooker->source. The handler
    // releases both, so watch has expired once send returns.
    other.reset();

    EXPECT_EQ(send(win::WM_MOVE), 42);
    EXPECT_EQ(unhooker->log, std::vector<std::string>{"Move"});
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(win::GetWindowLongA(window.hwnd(), win::GWL_WNDPROC), &win::toolkitWindowProc);
}

struct MessageCase
{
    const char *name;
    win::UINT msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
    // Every case also expects the MSG record first; the loop below prepends it.
    std::vector<std::string> events; // after MSG
};

win::WINDOWPOS position(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy)
{
    win::WINDOWPOS pos;
    pos.x = x;
    pos.y = y;
    pos.cx = cx;
    pos.cy = cy;
    return pos;
}

// The two halves are packed through a 32-bit unsigned value, so a negative high word such as -120
// does not spread into the upper bits of the 64-bit WPARAM.
win::WPARAM words(int low, int high)
{
    return static_cast<win::WPARAM>(static_cast<std::uint32_t>(win::makeLong(low, high)));
}

TEST_F(DispatcherTest, MessageTable)
{
    // Positions from WM_MOVE and WM_WINDOWPOSCHANGED are expected in twips: each pixel value is
    // multiplied by its axis factor, so Move(100,50) is logged as 100*tx and 50*ty.
    const std::int32_t tx = rt::TwipsPerPixelX(), ty = rt::TwipsPerPixelY();
    auto t = [](std::int32_t v, std::int32_t f) { return std::to_string(v * f); };
    win::WINDOWPOS placed = position(-5, 10, 200, 100);
    // Scaled to twips, this width no longer fits 32 bits, and its case expects no WindowPosChanged
    // event at all.
    win::WINDOWPOS huge = position(0, 0, 200000000, 10);
    // The expected numbers trace the word splitting. Display sizes are read unsigned, so 40000
    // stays 40000. The wheel delta and the cursor position are read signed, giving -120 and -3.
    // MF_HILITE|MF_POPUP gives 144 in the menu record, and MK_CONTROL gives 8 in the wheel record.
    // An unknown message yields only its MSG record.
    const MessageCase cases[] = {
        {"move",
         win::WM_MOVE,
         0,
         win::makeLong(100, 50),
         {"Move(" + t(100, tx) + "," + t(50, ty) + ")"}},
        {"move left of and above the parent",
         win::WM_MOVE,
         0,
         win::makeLong(-10, -20),
         {"Move(" + t(-10, tx) + "," + t(-20, ty) + ")"}},
        {"application activated", win::WM_ACTIVATEAPP, 1, 0, {"Activate"}},
        {"application deactivated", win::WM_ACTIVATEAPP, 0, 0, {"Deactivate"}},
        {"font change", win::WM_FONTCHANGE, 0, 0, {"FontChange"}},
        {"low memory", win::WM_COMPACTING, 0, 0, {"LowMemory"}},
        {"position changed",
         win::WM_WINDOWPOSCHANGED,
         0,
         reinterpret_cast<win::LPARAM>(&placed),
         {"WindowPosChanged(" + t(-5, tx) + "," + t(10, ty) + "," + t(200, tx) + "," + t(100, ty) +
          ")"}},
        {"position too large for twips",
         win::WM_WINDOWPOSCHANGED,
         0,
         reinterpret_cast<win::LPARAM>(&huge),
         {}},
        {"position without a record", win::WM_WINDOWPOSCHANGED, 0, 0, {}},
        {"display change",
         win::WM_DISPLAYCHANGE,
         32,
         win::makeLong(1920, 1080),
         {"DisplayChange(32,1920,1080)"}},
        {"display words are unsigned",
         win::WM_DISPLAYCHANGE,
         16,
         win::makeLong(40000, 50000),
         {"DisplayChange(16,40000,50000)"}},
        {"menu closed", win::WM_MENUSELECT, words(0, 0xFFFF), 0, {"MenuSelected(0,65535,0)"}},
        {"submenu title highlighted",
         win::WM_MENUSELECT,
         words(5, win::MF_HILITE | win::MF_POPUP),
         77,
         {"MenuSelected(5,144,77)"}},
        {"wheel towards the user with Ctrl",
         win::WM_MOUSEWHEEL,
         words(win::MK_CONTROL, -120),
         win::makeLong(-3, 700),
         {"MouseWheel(8,-120,-3,700)"}},
        {"wheel away from the user",
         win::WM_MOUSEWHEEL,
         words(0, 240),
         win::makeLong(10, 20),
         {"MouseWheel(0,240,10,20)"}},
        {"mouse leave", win::WM_MOUSELEAVE, 0, 0, {"MouseLeave"}},
        {"any other message", 0x1234, 0x100000005, -1, {}},
    };
    // The log is cleared for each case, so a case sees only what its own message produced.
    for (const MessageCase &c : cases) {
        recorder->log.clear();
        send(c.msg, c.wParam, c.lParam);
        std::vector<std::string> expected{msgText(c.msg, c.wParam, c.lParam)};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(recorder->log, expected) << c.name;
    }
}

TEST_F(DispatcherTest, AnOwnerThatIsGoneHearsNothingAndTheMessageStillPasses)
{
    // Once the test drops its reference to the owner, even messages that would raise events still
    // pass to the original procedure and return 42.
    recorder.reset();
    EXPECT_EQ(send(win::WM_MOVE, 0, win::makeLong(1, 1)), 42);
    EXPECT_EQ(send(win::WM_MOUSEMOVE), 42);
}

/// The control search and mouse entry at message level: a window with a label (no handle),
/// controls A and B, and a control of another window.
class ControlSearchTest : public DispatcherTest
{
protected:
    // A second source on the same window takes it over from the one DispatcherTest hooked. Its
    // recorder is built with false, so the logs below hold events without MSG records.
    void SetUp() override
    {
        DispatcherTest::SetUp();
        // Label1 gets no handle, so no cursor request can ever name it.
        window.object()->addControl("Label1", "Label", std::nullopt);
        text = window.object()->addControl("Text1", "TextBox", a.hwnd());
        command = window.object()->addControl("Command1", "CommandButton", b.hwnd());
        recorder = std::make_shared<Recorder>(false);
        source = cWndSubclass::create(recorder);
        source->Hook(window.object());
    }
    void surface()
    {
        // The cursor request names the window itself, which stands for the pointer over its own
        // surface rather than over a control.
        send(win::WM_SETCURSOR, window.hwnd(), win::makeLong(win::HTCLIENT, win::WM_MOUSEMOVE));
        send(win::WM_MOUSEMOVE, 0, win::makeLong(5, 5));
    }
    void over(const BareWindow &control, win::UINT mouseMsg = win::WM_MOUSEMOVE)
    {
        // wParam carries the control's handle, and lParam packs the hit-test code with the mouse
        // message. The recorder logs this as SetCursor(name,1,512) for HTCLIENT and WM_MOUSEMOVE.
        send(win::WM_SETCURSOR, control.hwnd(), win::makeLong(win::HTCLIENT, int(mouseMsg)));
    }
    // take hands back the log and leaves it empty, so each expectation covers only the steps since
    // the previous take.
    std::vector<std::string> take() { return std::exchange(recorder->log, {}); }

    // a and b back Text1 and Command1; elsewhere belongs to no control of the hooked window.
    BareWindow a, b, elsewhere;
    rt::ObjectRef text, command;
};

TEST_F(ControlSearchTest, SurfaceControlsAndBack)
{
    const std::string cursorA = "SetCursor(Text1,1,512)", cursorB = "SetCursor(Command1,1,512)";
    surface();
    EXPECT_EQ(take(), std::vector<std::string>{"MouseEnter"});
    surface();
    EXPECT_EQ(take(), std::vector<std::string>{});
    // The MouseLeave this raises shows up in the next take, ahead of the cursor request over A.
    send(win::WM_MOUSELEAVE);
    over(a);
    EXPECT_EQ(take(), (std::vector<std::string>{"MouseLeave", cursorA, "MouseEnterOn(Text1)"}));
    // Staying over the same control reports the entry again on every cursor request.
    over(a);
    EXPECT_EQ(take(), (std::vector<std::string>{cursorA, "MouseEnterOn(Text1)"}));
    // Passing from A to B reports leaving Text1 before entering Command1.
    over(b);
    EXPECT_EQ(take(),
              (std::vector<std::string>{cursorB, "MouseLeaveOn(Text1)", "MouseEnterOn(Command1)"}));
    surface();
    EXPECT_EQ(take(), (std::vector<std::string>{"MouseEnter", "MouseLeaveOn(Command1)"}));
    // The last control stays the last one seen: every new entry reports it as left again.
    send(win::WM_MOUSELEAVE);
    surface();
    EXPECT_EQ(take(),
              (std::vector<std::string>{"MouseLeave", "MouseEnter", "MouseLeaveOn(Command1)"}));
}

TEST_F(ControlSearchTest, OtherWindowsAndOtherMouseMessagesReportNoEntry)
{
    // A handle that no control of this form owns raises neither a cursor event nor an entry.
    over(elsewhere);
    EXPECT_EQ(take(), std::vector<std::string>{});
    over(a, 0x0201); // a button press over A: the cursor request only
    EXPECT_EQ(take(), std::vector<std::string>{"SetCursor(Text1,1,513)"});
}

TEST_F(ControlSearchTest, WhatHandlersLeaveInTheArgumentIsUsed)
{
    struct Redirector : Recorder
    {
        rt::ObjectRef replacement;
        bool forget = false;
        // The control arrives by reference, so whatever the handler stores there replaces the
        // found control for the events that follow.
        void SetCursor(rt::ObjectRef &control, std::int32_t h, std::int32_t m) override
        {
            Recorder::SetCursor(control, h, m);
            if (replacement)
                control = replacement;
        }
        void MouseLeaveOn(rt::ObjectRef &control) override
        {
            Recorder::MouseLeaveOn(control);
            if (forget)
                control = nullptr;
        }
    };
    auto redirector = std::make_shared<Redirector>();
    redirector->replacement = command;
    source = cWndSubclass::create(redirector);
    source->Hook(window.object());

    over(a); // reported as Command1 from then on
    EXPECT_EQ(redirector->log,
              (std::vector<std::string>{"SetCursor(Text1,1,512)", "MouseEnterOn(Command1)"}));
    redirector->log.clear();
    redirector->replacement = nullptr;
    redirector->forget = true;
    surface(); // leaves Command1, and the handler forgets it
    // Because the handler cleared the remembered control, later entries report no MouseLeaveOn.
    // This contrasts with SurfaceControlsAndBack, where Command1 is reported as left again.
    surface();
    send(win::WM_MOUSELEAVE);
    surface();
    EXPECT_EQ(redirector->log, (std::vector<std::string>{"MouseEnter", "MouseLeaveOn(Command1)",
                                                         "MouseLeave", "MouseEnter"}));
}

// Each throwing handler loses only its own line. The SetCursor failure still lets MouseEnterOn
// run, and the MouseEnter failure still lets MouseLeaveOn run.
TEST_F(ControlSearchTest, FailingHandlersLoseOnlyTheirOwnEvent)
{
    struct Failing : Recorder
    {
        void SetCursor(rt::ObjectRef &, std::int32_t, std::int32_t) override
        {
            throw RuntimeError(5, "test", "no");
        }
        void MouseEnter() override { throw std::runtime_error("no"); }
    };
    auto failing = std::make_shared<Failing>();
    source = cWndSubclass::create(failing);
    source->Hook(window.object());
    over(a);
    surface();
    EXPECT_EQ(failing->log,
              (std::vector<std::string>{"MouseEnterOn(Text1)", "MouseLeaveOn(Text1)"}));
}

TEST_F(ControlSearchTest, AWindowWithoutControlsLosesOnlyTheSearch)
{
    auto plain = std::make_shared<Recorder>();
    BareWindow bare;
    struct NoControls : rt::Object
    {
        win::HWND hwnd;
        std::string typeName() const override { return "frmSolo"; }
        rt::Value getProperty(std::string_view name) override
        {
            // Only hWnd is answered here, with the handle as a 32-bit number; every other property
            // goes to the base object.
            if (name == "hWnd")
                return static_cast<std::int32_t>(hwnd);
            return rt::Object::getProperty(name);
        }
    };
    auto solo = std::make_shared<NoControls>();
    solo->hwnd = bare.hwnd();
    auto s = cWndSubclass::create(plain);
    s->Hook(solo);
    // The cursor request over A raises nothing, since this form has no controls to search, while
    // the mouse move after it still raises MouseEnter.
    win::SendMessageA(bare.hwnd(), win::WM_SETCURSOR, a.hwnd(),
                      win::makeLong(win::HTCLIENT, win::WM_MOUSEMOVE));
    win::SendMessageA(bare.hwnd(), win::WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(plain->log, std::vector<std::string>{"MouseEnter"});
    s->Hook(nullptr);
}

} // namespace
