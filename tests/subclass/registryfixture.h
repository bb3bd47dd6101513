#pragma once

#include "cwndsubclass.h"
#include "fixtureobjects.h"
#include "msubclass.h"
#include "windowtable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fixture {

/// A window of the message layer without any widget: its original procedure answers `answer`
/// and notes each message in `seen`.
class BareWindow
{
public:
    explicit BareWindow(win::LRESULT answer = 0)
        : m_state(std::make_shared<State>())
    {
        m_state->answer = answer;
        std::weak_ptr<State> state = m_state;
        m_hwnd = win::createWindowHandle(
            [state](win::HWND, win::UINT msg, win::WPARAM, win::LPARAM) -> win::LRESULT {
                auto s = state.lock();
                if (!s)
                    return 0;
                s->seen.push_back(msg);
                if (s->onMessage)
                    s->onMessage(msg);
                return s->answer;
            });
        m_object = std::make_shared<Window>(m_hwnd);
    }
    ~BareWindow() { win::destroyWindowHandle(m_hwnd); }
    BareWindow(const BareWindow &) = delete;
    BareWindow &operator=(const BareWindow &) = delete;

    win::HWND hwnd() const { return m_hwnd; }
    const std::shared_ptr<Window> &object() const { return m_object; }
    std::vector<win::UINT> &seen() { return m_state->seen; }
    void onMessage(std::function<void(win::UINT)> f) { m_state->onMessage = std::move(f); }

private:
    struct State
    {
        win::LRESULT answer = 0;
        std::vector<win::UINT> seen;
        std::function<void(win::UINT)> onMessage;
    };
    std::shared_ptr<State> m_state;
    win::HWND m_hwnd = 0;
    std::shared_ptr<Window> m_object;
};

/// Brings the program-wide registry back to empty through its own routines: empty slots below
/// the last one are only removed once they are filled and unhooked from the top down.
inline void drainRegistry()
{
    std::vector<std::unique_ptr<BareWindow>> fillers;
    std::vector<std::shared_ptr<cWndSubclass>> sources;
    for (;;) {
        std::int32_t freeSlot = 0;
        MSubclass::FindSubclass(0x7FFFFFFF, freeSlot);
        if (freeSlot == 0)
            break;
        fillers.push_back(std::make_unique<BareWindow>());
        sources.push_back(cWndSubclass::create({}));
        MSubclass::HookWindow(sources.back(), fillers.back()->object());
    }
    for (std::int32_t slot = MSubclass::subclassCount(); slot >= 1; --slot)
        MSubclass::UnhookWindow(MSubclass::subclassList(slot));
}

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { drainRegistry(); }
    void TearDown() override { drainRegistry(); }
};

} // namespace fixture
