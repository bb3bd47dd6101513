/*
 * Tests the registry routines directly on numbered slots counted from 1. A table of cases runs a
 * small step language over named sources and windows. It then checks the slot layout and whether
 * each window carries the shared procedure. The remaining tests check taking over a window, which
 * free slot FindSubclass reports, subscript errors, an unhook of nothing, and the registry keeping
 * a source alive.
 */
#include "registryfixture.h"
#include "runtimeerror.h"

#include <cctype>
#include <map>
#include <set>

using namespace fixture;

namespace {

struct RegistryCase
{
    const char *name;
    // Each step is three characters with a space as the third, so "A1 B2 -A" reads: A hooks window
    // 1, B hooks window 2, A is unhooked.
    const char *steps;  // "A1" A hooks window 1; "-A" unhook A; "~A" A's handle set to 0
    const char *layout; // one letter per slot, '_' for an empty slot
};

// Trace of "_BED": A1 B2 C3 D4 gives ABCD. -A gives _BCD and -C gives _B_D. E5 then takes the
// highest free slot, 3.
const RegistryCase registryCases[] = {
    {"first of two unhooked leaves its slot empty", "A1 B2 -A", "_B"},
    {"a freed slot is reused", "A1 B2 -A C3", "CB"},
    {"the highest free slot wins", "A1 B2 C3 D4 -A -C E5", "_BED"},
    {"unhooking the last slot removes only that slot", "A1 B2 C3 -B -C", "A_"},
    {"unhooking the only entry erases the registry", "A1 -A", ""},
    {"a hook after the erase creates slot 1 again", "A1 -A B2", "B"},
    {"unhooking from the top down empties the registry", "A1 B2 -B -A", ""},
    {"unhooking a source that hooks nothing changes nothing", "A1 -B", "A"},
    {"unhooking twice changes nothing more", "A1 B2 -A -A", "_B"},
    {"an entry that hooks nothing counts as free", "A1 B2 ~A C3", "CB"},
    {"a window held by another source changes hands", "A1 B1", "B"},
};

class RegistryTable : public RegistryTest, public ::testing::WithParamInterface<RegistryCase>
{
};

TEST_P(RegistryTable, LeavesTheExpectedSlots)
{
    const RegistryCase &c = GetParam();
    std::map<char, std::shared_ptr<cWndSubclass>> sources;
    std::map<char, std::unique_ptr<BareWindow>> windows;
    std::map<char, char> hookedWindow; // source -> window it was last given
    std::set<char> abandoned;          // windows whose source was made to forget them
    // Sources and windows are created on first mention and kept for the whole case, so their
    // handles stay valid through the checks below.
    auto source = [&](char name) -> std::shared_ptr<cWndSubclass> & {
        auto &s = sources[name];
        if (!s)
            s = cWndSubclass::create({});
        return s;
    };
    auto window = [&](char name) -> BareWindow & {
        auto &w = windows[name];
        if (!w)
            w = std::make_unique<BareWindow>();
        return *w;
    };

    const std::string steps = c.steps;
    // The last step has no trailing space; the bound still reaches it because i stops at its first
    // character.
    for (std::size_t i = 0; i < steps.size(); i += 3) {
        const char op = steps[i];
        if (op == '-') {
            MSubclass::UnhookWindow(source(steps[i + 1]));
        } else if (op == '~') {
            // The handle is cleared without unhooking, so the window may keep the shared procedure
            // with no entry hooking it. abandoned therefore excludes it from the procedure check.
            source(steps[i + 1])->setWindowHandle(0);
            abandoned.insert(hookedWindow[steps[i + 1]]);
        } else {
            MSubclass::HookWindow(source(op), window(steps[i + 1]).object());
            hookedWindow[op] = steps[i + 1];
        }
    }

    const std::string layout = c.layout;
    // Trailing empty slots are removed but inner ones stay, so the count must match the layout
    // length, underscores included.
    ASSERT_EQ(MSubclass::subclassCount(), static_cast<std::int32_t>(layout.size()));
    for (std::size_t slot = 1; slot <= layout.size(); ++slot) {
        const auto entry = MSubclass::subclassList(static_cast<std::int32_t>(slot));
        const char expected = layout[slot - 1];
        if (expected == '_') {
            EXPECT_EQ(entry, nullptr) << "slot " << slot;
            continue;
        }
        ASSERT_EQ(entry, sources[expected]) << "slot " << slot;
        EXPECT_EQ(entry->WindowHandle(), windows[hookedWindow[expected]]->hwnd());
    }
    // A window's procedure is the shared one exactly while an entry hooks it.
    for (const auto &[name, w] : windows) {
        if (abandoned.count(name))
            continue;
        // FindSubclass returns a nonzero slot exactly when some entry hooks this handle.
        std::int32_t freeSlot = 0;
        const bool registered = MSubclass::FindSubclass(w->hwnd(), freeSlot) != 0;
        EXPECT_EQ(win::GetWindowLongA(w->hwnd(), win::GWL_WNDPROC),
                  registered ? &MSubclass::WndProc : &win::toolkitWindowProc)
            << "window " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryTable, ::testing::ValuesIn(registryCases),
                         [](const auto &info) {
                             // Test names allow only letters, digits and underscores, so every
                             // other character of the case name becomes '_'.
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(RegistryTest, TakingOverAWindowKeepsItsOriginalProcedureAtTheEndOfTheChain)
{
    BareWindow window(7);
    auto first = cWndSubclass::create({});
    auto second = cWndSubclass::create({});
    MSubclass::HookWindow(first, window.object());
    MSubclass::HookWindow(second, window.object());

    EXPECT_EQ(first->WindowHandle(), 0u);
    // second keeps the toolkit procedure as its predecessor, not the shared one, so the message
    // still ends at the original procedure answering 7.
    EXPECT_EQ(second->PrevWndProc(), &win::toolkitWindowProc);
    EXPECT_EQ(win::SendMessageA(window.hwnd(), 0x1234, 0, 0), 7);

    MSubclass::UnhookWindow(first); // hooks nothing any more
    // As the "A1 B1" case shows, second took over first's slot, so unhooking first removes
    // nothing.
    EXPECT_EQ(MSubclass::subclassCount(), 1);
    MSubclass::UnhookWindow(second);
    EXPECT_EQ(win::GetWindowLongA(window.hwnd(), win::GWL_WNDPROC), &win::toolkitWindowProc);
}

TEST_F(RegistryTest, FindSubclassReportsTheLastFreeSlotMetBeforeTheMatch)
{
    BareWindow w1, w2, w3, w4, stranger;
    auto a = cWndSubclass::create({}), b = cWndSubclass::create({}), c = cWndSubclass::create({}),
         d = cWndSubclass::create({});
    MSubclass::HookWindow(a, w1.object());
    MSubclass::HookWindow(b, w2.object());
    MSubclass::HookWindow(c, w3.object());
    MSubclass::HookWindow(d, w4.object());
    MSubclass::UnhookWindow(a);
    MSubclass::UnhookWindow(c); // slots: _ B _ D

    struct Probe
    {
        win::HWND handle;
        std::int32_t slot;
        std::int32_t freeSlot;
    };
    // With slots _ B _ D, freeSlot gets the last empty slot met before a match. That is 1 before B
    // at 2, and 3 before D at 4. It is also 3 when nothing matches, handle 0 included.
    const Probe probes[] = {
        {w2.hwnd(), 2, 1},
        {w4.hwnd(), 4, 3},
        {stranger.hwnd(), 0, 3},
        {0, 0, 3},
    };
    for (const Probe &p : probes) {
        std::int32_t freeSlot = 0;
        EXPECT_EQ(MSubclass::FindSubclass(p.handle, freeSlot), p.slot) << p.handle;
        EXPECT_EQ(freeSlot, p.freeSlot) << p.handle;
    }

    // Without any free slot the caller's value is left alone.
    MSubclass::HookWindow(a, w1.object());
    // With slots 1 and 3 filled again, no slot is free.
    MSubclass::HookWindow(c, w3.object());
    std::int32_t untouched = -7;
    EXPECT_EQ(MSubclass::FindSubclass(stranger.hwnd(), untouched), 0);
    EXPECT_EQ(untouched, -7);
}

TEST_F(RegistryTest, SlotsOutsideTheRegistryAreSubscriptErrors)
{
    // Valid slots run from 1 up to subclassCount, so with an empty registry even slot 1 is out of
    // range.
    for (std::int32_t slot : {0, 1, -1}) {
        try {
            MSubclass::subclassList(slot);
            FAIL() << "slot " << slot;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), errnum::SubscriptOutOfRange);
        }
    }
    BareWindow w;
    auto a = cWndSubclass::create({});
    MSubclass::HookWindow(a, w.object());
    EXPECT_EQ(MSubclass::subclassList(1), a);
    EXPECT_THROW(MSubclass::subclassList(2), RuntimeError);
}

TEST_F(RegistryTest, UnhookingNothingDoesNothing)
{
    BareWindow w;
    auto a = cWndSubclass::create({});
    MSubclass::HookWindow(a, w.object());
    // A null source is ignored, and the existing entry keeps its slot and handle.
    MSubclass::UnhookWindow(nullptr);
    EXPECT_EQ(MSubclass::subclassCount(), 1);
    EXPECT_EQ(a->WindowHandle(), w.hwnd());
}

TEST_F(RegistryTest, ARegisteredSourceOutlivesItsOwnersReference)
{
    BareWindow w;
    auto a = cWndSubclass::create({});
    std::weak_ptr<cWndSubclass> watch = a;
    MSubclass::HookWindow(a, w.object());
    a.reset();
    EXPECT_FALSE(watch.expired());
    // The registry was the last holder, so unhooking through the locked weak pointer destroys the
    // source and restores the window's procedure.
    MSubclass::UnhookWindow(watch.lock());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(win::GetWindowLongA(w.hwnd(), win::GWL_WNDPROC), &win::toolkitWindowProc);
}

} // namespace
