// The event source on real Qt windows: the pointer driven through the window system, frames
// moved by Qt, offscreen and under an X server alike.

#include "fixtureobjects.h"
#include "mdifixture.h"
#include "registryfixture.h"
#include "screen.h"

#include <QApplication>

using namespace fixture;

namespace {

/// The MDI child window of the fixture as a late-bound form, its controls in designer order.
class MdiForm : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The form wraps the MDI child's handle. Text1 and Command1 use the fixture's child
        // handles, and Label1 gets none, so the pointer over the label counts as the form's
        // surface.
        form = std::make_shared<Window>(w.hwnd, "frmPrueba");
        form->addControl("Label1", "Label", std::nullopt);
        form->addControl("Text1", "TextBox", w.hText);
        form->addControl("Command1", "CommandButton", w.hButton);
        recorder = std::make_shared<Recorder>();
        source = cWndSubclass::create(recorder);
        source->Hook(form);
    }
    void TearDown() override
    {
        source->Hook(nullptr);
        RegistryTest::TearDown();
    }
    // take hands back the log and empties it, so each check covers only the pointer moves since
    // the previous one.
    std::vector<std::string> take() { return std::exchange(recorder->log, {}); }

    MdiWindows w;
    std::shared_ptr<Window> form;
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<cWndSubclass> source;
};

TEST_F(MdiForm, PointerOverSurfaceControlsAndBack)
{
    const std::string cursorA = "SetCursor(Text1,1,512)", cursorB = "SetCursor(Command1,1,512)";
    w.moveMouse(w.client, QPoint(100, 150));
    EXPECT_EQ(take(), std::vector<std::string>{"MouseEnter"});
    w.moveMouse(w.label, QPoint(5, 5)); // labels are part of the surface
    w.moveMouse(w.client, QPoint(110, 160));
    EXPECT_EQ(take(), std::vector<std::string>{});

    // Leaving the surface for a control reports MouseLeave first, then the cursor request and the
    // entry on Text1.
    w.moveMouse(w.text, QPoint(5, 5));
    EXPECT_EQ(take(), (std::vector<std::string>{"MouseLeave", cursorA, "MouseEnterOn(Text1)"}));
    w.moveMouse(w.text, QPoint(9, 9));
    EXPECT_EQ(take(), (std::vector<std::string>{cursorA, "MouseEnterOn(Text1)"}));

    w.moveMouse(w.button, QPoint(5, 5));
    EXPECT_EQ(take(),
              (std::vector<std::string>{cursorB, "MouseLeaveOn(Text1)", "MouseEnterOn(Command1)"}));

    w.moveMouse(w.client, QPoint(100, 150));
    EXPECT_EQ(take(), (std::vector<std::string>{"MouseEnter", "MouseLeaveOn(Command1)"}));

    w.moveMouse(w.viewport(), QPoint(3, 3)); // out of the window
    EXPECT_EQ(take(), std::vector<std::string>{"MouseLeave"});
}

// This recorder logs MSG records too. A single frame move therefore yields four lines: WM_MOVE (3)
// with its Move, then WM_WINDOWPOSCHANGED (71) with its WindowPosChanged.
TEST_F(MdiForm, MovingTheWindowRaisesItsNestedMoveFirst)
{
    const std::int32_t tx = rt::TwipsPerPixelX(), ty = rt::TwipsPerPixelY();
    recorder = std::make_shared<Recorder>(true);
    source = cWndSubclass::create(recorder);
    source->Hook(form);

    w.sub->move(-40, -30); // left of and above the MDI client area
    // Move is expected with the client area's origin mapped into the viewport in twips, while
    // WindowPosChanged carries the frame geometry.
    const QPoint origin = w.client->mapTo(w.viewport(), QPoint(0, 0));
    ASSERT_LT(origin.x(), 0);
    const QRect frame = w.sub->geometry();
    const auto log = take();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[0].starts_with("MSG(3,"));
    EXPECT_EQ(log[1], "Move(" + std::to_string(origin.x() * tx) + "," +
                          std::to_string(origin.y() * ty) + ")");
    EXPECT_TRUE(log[2].starts_with("MSG(71,"));
    EXPECT_EQ(log[3], "WindowPosChanged(" + std::to_string(frame.x() * tx) + "," +
                          std::to_string(frame.y() * ty) + "," +
                          std::to_string(frame.width() * tx) + "," +
                          std::to_string(frame.height() * ty) + ")");
}

TEST_F(MdiForm, AMoveHandlerThatMovesItsOwnWindow)
{
    // Keeps the window inside the parent: a move to the left is answered by a move back, which
    // arrives nested inside the first Move.
    struct Keeper : Recorder
    {
        QWidget *frame = nullptr;
        void Move(std::int32_t left, std::int32_t top) override
        {
            Recorder::Move(left, top);
            if (left < 0)
                frame->move(0, frame->y());
            log.push_back("end of Move");
        }
    };
    auto keeper = std::make_shared<Keeper>();
    keeper->frame = w.sub;
    source = cWndSubclass::create(keeper);
    source->Hook(form);

    // The log traces the nesting: the outer Move, the nested Move, the nested end, the nested
    // WindowPosChanged at x 0, the outer end, and finally the outer WindowPosChanged still with
    // the negative x.
    w.sub->move(-50, 20);
    EXPECT_EQ(w.sub->x(), 0);
    ASSERT_EQ(keeper->log.size(), 6u);
    EXPECT_TRUE(keeper->log[0].starts_with("Move(-"));
    EXPECT_TRUE(keeper->log[1].starts_with("Move(")); // nested, the window back inside
    EXPECT_FALSE(keeper->log[1].starts_with("Move(-"));
    EXPECT_EQ(keeper->log[2], "end of Move");
    EXPECT_TRUE(keeper->log[3].starts_with("WindowPosChanged(0,"));
    EXPECT_EQ(keeper->log[4], "end of Move");
    EXPECT_TRUE(keeper->log[5].starts_with("WindowPosChanged(-"));
}

TEST_F(MdiForm, WheelOverTheWindow)
{
    const QPoint local = w.label->mapTo(w.area.get(), QPoint(3, 3));
    const QPoint global = w.area->mapToGlobal(local);
    QWheelEvent towardsUser(local, global, QPoint(), QPoint(0, -120), Qt::NoButton,
                            Qt::ControlModifier, Qt::NoScrollPhase, false);
    // The wheel event goes to the native window of the area. The record carries the Ctrl state 8,
    // the delta -120 and the global position.
    QCoreApplication::sendEvent(w.area->windowHandle(), &towardsUser);
    EXPECT_EQ(take(), std::vector<std::string>{"MouseWheel(8,-120," + std::to_string(global.x()) +
                                               "," + std::to_string(global.y()) + ")"});
}

TEST_F(MdiForm, HookingASecondRealWindow)
{
    QWidget other;
    // Hooking a second window moves the source, so the MDI child gets its toolkit procedure back
    // and moving it afterwards logs nothing.
    const win::HWND h = win::attachWindow(&other, &other);
    auto second = std::make_shared<Window>(h, "frmOtra");
    source->Hook(second);
    EXPECT_EQ(win::GetWindowLongA(w.hwnd, win::GWL_WNDPROC), &win::toolkitWindowProc);
    EXPECT_EQ(win::GetWindowLongA(h, win::GWL_WNDPROC), &MSubclass::WndProc);
    w.sub->move(10, 10);
    EXPECT_TRUE(take().empty());
}

} // namespace
