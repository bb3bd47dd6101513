/*
 * Tests Hook on a single source against the shared registry. The tests cover what Hook installs on
 * a window and what it gives back when it moves to another window or to nothing. They also cover
 * how it refuses objects without a usable hWnd, and how long the registry keeps a hooked source
 * alive. Each test starts and ends with a registry drained by RegistryTest.
 */
#include "registryfixture.h"
#include "runtimeerror.h"

using namespace fixture;

namespace {

using HookTest = RegistryTest;

TEST_F(HookTest, NothingOnASourceThatHooksNothingIsQuiet)
{
    // A source that never hooked can be unhooked without error and without creating a slot.
    auto source = cWndSubclass::create({});
    EXPECT_NO_THROW(source->Hook(nullptr));
    EXPECT_EQ(source->WindowHandle(), 0u);
    EXPECT_EQ(MSubclass::subclassCount(), 0);
}

TEST_F(HookTest, HookingAndReleasing)
{
    BareWindow window;
    auto source = cWndSubclass::create({});
    source->Hook(window.object());
    EXPECT_TRUE(MSubclass::hookedOnce);
    EXPECT_EQ(source->WindowHandle(), window.hwnd());
    // PrevWndProc keeps the procedure that Hook replaced; Hook(nullptr) later puts it back.
    EXPECT_EQ(source->PrevWndProc(), &win::toolkitWindowProc);
    EXPECT_EQ(win::GetWindowLongA(window.hwnd(), win::GWL_WNDPROC), &MSubclass::WndProc);

    source->Hook(nullptr);
    EXPECT_EQ(source->WindowHandle(), 0u);
    EXPECT_EQ(win::GetWindowLongA(window.hwnd(), win::GWL_WNDPROC), &win::toolkitWindowProc);
    // This was the only slot, so releasing it leaves the registry empty.
    EXPECT_EQ(MSubclass::subclassCount(), 0);
    EXPECT_TRUE(MSubclass::hookedOnce); // never reset
}

TEST_F(HookTest, ASecondWindowGivesTheFirstItsProcedureBack)
{
    BareWindow first, second;
    auto source = cWndSubclass::create({});
    source->Hook(first.object());
    // A source follows one window at a time: hooking a second one restores the first and keeps a
    // single slot.
    source->Hook(second.object());
    EXPECT_EQ(win::GetWindowLongA(first.hwnd(), win::GWL_WNDPROC), &win::toolkitWindowProc);
    EXPECT_EQ(win::GetWindowLongA(second.hwnd(), win::GWL_WNDPROC), &MSubclass::WndProc);
    EXPECT_EQ(source->WindowHandle(), second.hwnd());
    EXPECT_EQ(MSubclass::subclassCount(), 1);
    source->Hook(nullptr);
}

TEST_F(HookTest, AWindowWithoutAHandleIsIgnored)
{
    BareWindow first;
    auto noHandle = std::make_shared<Window>(0);
    auto source = cWndSubclass::create({});
    source->Hook(first.object());
    // A handle of 0 is skipped without error, and the earlier hook stays in place.
    EXPECT_NO_THROW(source->Hook(noHandle));
    EXPECT_EQ(source->WindowHandle(), first.hwnd());
    EXPECT_EQ(win::GetWindowLongA(first.hwnd(), win::GWL_WNDPROC), &MSubclass::WndProc);
    source->Hook(nullptr);
}

TEST_F(HookTest, AnObjectWithoutHWndIsRefusedAndTheEarlierHookKept)
{
    BareWindow first;
    auto source = cWndSubclass::create({});
    source->Hook(first.object());
    try {
        // A Collection has no hWnd, so Hook raises UnsupportedMember and names the parameter's
        // type at the end of the message. The earlier hook in slot 1 survives.
        source->Hook(std::make_shared<Plain>());
        FAIL() << "no error";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), errnum::UnsupportedMember);
        EXPECT_EQ(error.source(), "cSubclass.Hook");
        EXPECT_EQ(error.description(),
                  "El parámetro debe ser una ventana (que tenga la propiedad hWnd) o Nothing para "
                  "dejar de interceptar los mensajes.\r\n\r\nEl tipo del parámetro es: Collection");
    }
    EXPECT_EQ(source->WindowHandle(), first.hwnd());
    EXPECT_EQ(MSubclass::subclassList(1), source);
    source->Hook(nullptr);
}

TEST_F(HookTest, AHandleThatIsNotANumberKeepsItsOwnErrorNumber)
{
    struct TextHandle : rt::Object
    {
        std::string typeName() const override { return "TextBox"; }
        rt::Value getProperty(std::string_view name) override
        {
            if (name == "hWnd")
                return std::string("ventana");
            return rt::Object::getProperty(name);
        }
    };
    auto source = cWndSubclass::create({});
    try {
        // An hWnd holding text raises TypeMismatch rather than UnsupportedMember, and nothing is
        // registered.
        source->Hook(std::make_shared<TextHandle>());
        FAIL() << "no error";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), errnum::TypeMismatch);
        EXPECT_EQ(error.source(), "cSubclass.Hook");
        EXPECT_TRUE(error.description().ends_with("El tipo del parámetro es: TextBox"));
    }
    EXPECT_EQ(MSubclass::subclassCount(), 0);
}

TEST_F(HookTest, TheRegistryKeepsAHookedSourceAliveUntilItIsUnhooked)
{
    BareWindow window;
    auto recorder = std::make_shared<Recorder>();
    auto source = cWndSubclass::create(recorder);
    std::weak_ptr<cWndSubclass> watch = source;
    source->Hook(window.object());
    // The registry holds the source strongly: after this reset it still raises FontChange, and
    // only UnhookWindow on slot 1 releases it.
    source.reset();
    ASSERT_FALSE(watch.expired());
    win::SendMessageA(window.hwnd(), win::WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(recorder->log, std::vector<std::string>{"FontChange"});
    MSubclass::UnhookWindow(MSubclass::subclassList(1));
    EXPECT_TRUE(watch.expired());
}

TEST_F(HookTest, SecondWindowMessagesReachItsSourceWhenTheFirstSlotIsEmpty)
{
    BareWindow first, second;
    auto r1 = std::make_shared<Recorder>(), r2 = std::make_shared<Recorder>();
    auto s1 = cWndSubclass::create(r1), s2 = cWndSubclass::create(r2);
    s1->Hook(first.object());
    s2->Hook(second.object());
    // Slot 1 stays counted but empty, so a lookup for the second window must pass over it to reach
    // slot 2.
    s1->Hook(nullptr);
    ASSERT_EQ(MSubclass::subclassCount(), 2);
    win::SendMessageA(second.hwnd(), win::WM_COMPACTING, 0, 0);
    win::SendMessageA(first.hwnd(), win::WM_COMPACTING, 0, 0);
    EXPECT_EQ(r2->log, std::vector<std::string>{"LowMemory"});
    EXPECT_TRUE(r1->log.empty());
    s2->Hook(nullptr);
}

} // namespace
