/*
 * Tests how the window table stores window procedures. A handle made by createWindowHandle answers
 * SendMessageA through its procedure. SetWindowLongA with GWL_WNDPROC swaps in a new procedure and
 * returns the one it replaced. A destroyed handle answers 0 and takes no procedure, even when the
 * destroy happens inside that window's own procedure.
 */
#include "windowtable.h"

#include <gtest/gtest.h>

namespace {

// Its fixed result of 7 shows which procedure a send reached, where the creation procedure gives
// 3.
win::LRESULT answerSeven(win::HWND, win::UINT, win::WPARAM, win::LPARAM)
{
    return 7;
}

TEST(WindowTable, ReplacingAProcedureReturnsTheOneBefore)
{
    const win::HWND h = win::createWindowHandle(
        [](win::HWND, win::UINT, win::WPARAM, win::LPARAM) -> win::LRESULT { return 3; });
    EXPECT_EQ(win::SendMessageA(h, 0x0400, 0, 0), 3);
    // The first swap returns toolkitWindowProc, not the creation lambda; calling toolkitWindowProc
    // directly still reaches the lambda's 3.
    EXPECT_EQ(win::SetWindowLongA(h, win::GWL_WNDPROC, &answerSeven), &win::toolkitWindowProc);
    EXPECT_EQ(win::SendMessageA(h, 0x0400, 0, 0), 7);
    EXPECT_EQ(win::CallWindowProcA(&win::toolkitWindowProc, h, 0x0400, 0, 0), 3);
    EXPECT_EQ(win::SetWindowLongA(h, -16, &answerSeven), nullptr); // only GWL_WNDPROC
    EXPECT_EQ(win::SetWindowLongA(h, win::GWL_WNDPROC, &win::toolkitWindowProc), &answerSeven);
    win::destroyWindowHandle(h);
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(win::SendMessageA(h, 0x0400, 0, 0), 0);
    EXPECT_EQ(win::SetWindowLongA(h, win::GWL_WNDPROC, &answerSeven), nullptr);
}

TEST(WindowTable, AWindowDestroyedByItsOwnProcessingIsGoneAfterwards)
{
    struct Seen
    {
        int calls = 0;
        bool aliveInside = false;
    };
    // Static so the captureless procedure can reach it; it is reset so a repeated run starts from
    // zero.
    static Seen seen;
    seen = {};
    const win::HWND h = win::createWindowHandle(
        [](win::HWND self, win::UINT, win::WPARAM, win::LPARAM) -> win::LRESULT {
            ++seen.calls;
            win::destroyWindowHandle(self);
            seen.aliveInside = win::IsWindow(self);
            // Other windows may come and go meanwhile.
            for (int i = 0; i < 100; ++i)
                win::destroyWindowHandle(win::createWindowHandle({}));
            return 11;
        });
    // The send still returns the procedure's own 11 although its window was destroyed during the
    // call.
    EXPECT_EQ(win::SendMessageA(h, 0x0400, 0, 0), 11);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_FALSE(seen.aliveInside);
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(win::SendMessageA(h, 0x0400, 0, 0), 0);
}

} // namespace
