/*
 * Records messages sent to watched windows by putting one shared static procedure in place of each
 * window's own procedure. The shared procedure logs the message and then forwards it to the
 * procedure it replaced. One MessageLog instance keeps the replaced procedures by handle, together
 * with the recorded list. watch installs the shared procedure, forget restores the window's own,
 * and forgetAll restores every window and clears the list. take hands back the messages that match
 * and empties the whole list, including the messages that did not match.
 */
#pragma once

// Records every message a window receives through a procedure installed in front of its own.

#include "records.h"
#include "windowtable.h"

#include <QTest>

#include <map>
#include <optional>
#include <vector>

namespace fixture {

struct Message
{
    win::HWND hwnd;
    win::UINT msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
    int depth;                              // how many recorded messages were in progress
    std::optional<win::WINDOWPOS> position; // the record of a position change
};

class MessageLog
{
public:
    static MessageLog &instance()
    {
        static MessageLog log;
        return log;
    }
    void watch(win::HWND hwnd)
    {
        // SetWindowLongA returns the procedure it replaces; that procedure is saved so that forget
        // can put it back and the log can forward to it.
        m_previous[hwnd] = win::SetWindowLongA(hwnd, win::GWL_WNDPROC, &MessageLog::procedure);
    }
    void forget(win::HWND hwnd)
    {
        auto it = m_previous.find(hwnd);
        if (it == m_previous.end())
            return;
        win::SetWindowLongA(hwnd, win::GWL_WNDPROC, it->second);
        m_previous.erase(it);
    }
    void forgetAll()
    {
        // Each forget erases its own entry, so the loop ends once every window has been restored.
        while (!m_previous.empty())
            forget(m_previous.begin()->first);
        messages.clear();
    }
    // msg 0 returns every message; any other value returns only messages of that type.
    std::vector<Message> take(win::UINT msg = 0)
    {
        std::vector<Message> result;
        for (const Message &m : messages)
            if (msg == 0 || m.msg == msg)
                result.push_back(m);
        messages.clear();
        return result;
    }

    std::vector<Message> messages;

private:
    static win::LRESULT procedure(win::HWND hwnd, win::UINT msg, win::WPARAM wParam,
                                  win::LPARAM lParam)
    {
        MessageLog &log = instance();
        // depth is read before the forwarded call raises it. A message sent from inside another
        // recorded message therefore gets depth 1, while a top-level message gets 0.
        Message m{hwnd, msg, wParam, lParam, log.m_depth, std::nullopt};
        if (msg == win::WM_WINDOWPOSCHANGED && lParam) {
            win::WINDOWPOS pos;
            // The position record is copied at once, so tests can read it after the sender's call
            // has returned.
            win::RtlMoveMemory(&pos, reinterpret_cast<const void *>(lParam), sizeof pos);
            m.position = pos;
        }
        log.messages.push_back(m);
        ++log.m_depth;
        const win::LRESULT result =
            win::CallWindowProcA(log.m_previous[hwnd], hwnd, msg, wParam, lParam);
        --log.m_depth;
        return result;
    }

    std::map<win::HWND, win::WNDPROC> m_previous;
    int m_depth = 0;
};

/// Runs the event loop until `done` holds or the time is up; the test checks the answer.
template<typename Predicate>
bool waitUntil(Predicate done, int milliseconds = 3000)
{
    return QTest::qWaitFor(done, milliseconds);
}

inline std::int32_t loWord(win::LPARAM v)
{
    // The cast through int16_t sign-extends each half; for example, an x of -40, stored as 0xFFD8,
    // reads back as -40.
    return static_cast<std::int16_t>(v & 0xFFFF);
}
inline std::int32_t hiWord(win::LPARAM v)
{
    return static_cast<std::int16_t>((v >> 16) & 0xFFFF);
}

} // namespace fixture
