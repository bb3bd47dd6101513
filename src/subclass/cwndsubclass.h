#pragma once

#include "object.h"
#include "records.h"
#include "wintypes.h"

#include <cstdint>
#include <memory>

/// Receives the events of a cWndSubclass, one operation per event; all do nothing by default.
/// A by-reference argument is a copy the handler may change; what it leaves there is used as
/// noted.
class cWndSubclassEvents
{
public:
    virtual ~cWndSubclassEvents() = default;
    /// Every message, raw values truncated to 32 bits, before any other event.
    virtual void MSG(std::int32_t uMSG, std::int32_t wParam, std::int32_t lParam);
    /// A change of mnuFlags is ignored.
    virtual void MenuSelected(std::int32_t mnuItem, std::int32_t &mnuFlags, std::int32_t hMenu);
    virtual void DisplayChange(std::int32_t BitsPerPixel, std::int32_t cxScreen,
                               std::int32_t cyScreen);
    virtual void FontChange();
    virtual void LowMemory();
    /// Frame position and size in twips.
    virtual void WindowPosChanged(std::int32_t wLeft, std::int32_t wTop, std::int32_t wWidth,
                                  std::int32_t wHeight);
    /// Client-area origin in twips, relative to the parent's client area (the screen for a
    /// top-level window).
    virtual void Move(std::int32_t wLeft, std::int32_t wTop);
    virtual void MouseLeave();
    /// What the handler leaves in unControl becomes the control last reported under the mouse.
    virtual void MouseLeaveOn(rt::ObjectRef &unControl);
    virtual void MouseEnter();
    /// A change of unControl is ignored.
    virtual void MouseEnterOn(rt::ObjectRef &unControl);
    /// Key state, signed wheel distance (120 per notch, negative towards the user) and the
    /// pointer's screen position in pixels.
    virtual void MouseWheel(std::int32_t wKeys, std::int32_t zDelta, std::int32_t xPos,
                            std::int32_t yPos);
    /// What the handler leaves in unControl is the control then reported as entered.
    virtual void SetCursor(rt::ObjectRef &unControl, std::int32_t HitTest, std::int32_t MouseMsg);
    virtual void Activate();
    virtual void Deactivate();
};

/// Attaches to one window, receives its messages through the shared window procedure and raises
/// them as events to its owner, who is held weakly: an owner that is gone simply hears nothing.
class cWndSubclass : public std::enable_shared_from_this<cWndSubclass>
{
    struct Token
    {
    };

public:
    /// Takes the screen's twips-per-pixel factors now; they stay for the object's life.
    static std::shared_ptr<cWndSubclass> create(std::weak_ptr<cWndSubclassEvents> owner);
    cWndSubclass(Token, std::weak_ptr<cWndSubclassEvents> owner);
    ~cWndSubclass();
    cWndSubclass(const cWndSubclass &) = delete;
    cWndSubclass &operator=(const cWndSubclass &) = delete;

    /// With a window (an object whose `hWnd` is not 0) makes this object its event source,
    /// releasing any window hooked before; with nullptr (Nothing) stops intercepting; a window
    /// whose `hWnd` is 0 is ignored. Failures are raised again with the source "cSubclass.Hook".
    void Hook(const rt::ObjectRef &NewValue);

    // Used by the registry.
    win::HWND WindowHandle() const { return mHwnd; }
    void setWindowHandle(win::HWND handle) { mHwnd = handle; }
    win::WNDPROC PrevWndProc() const { return mPrevProc; }
    void setPrevWndProc(win::WNDPROC procedure) { mPrevProc = procedure; }
    /// The dispatcher: turns one message into events. Nothing it meets, a handler's exception
    /// included, leaves it: a failing step only loses its own event.
    void WindowProc(win::UINT uMSG, win::WPARAM wParam, win::LPARAM lParam) noexcept;

private:
    template<typename Step>
    void raise(cWndSubclassEvents *owner, Step &&step) noexcept;
    void mouseEntered(cWndSubclassEvents *owner) noexcept;
    void searchControl(cWndSubclassEvents *owner, win::WPARAM wParam, win::LPARAM lParam) noexcept;

    std::weak_ptr<cWndSubclassEvents> m_owner;
    std::int32_t mTwipsX;
    std::int32_t mTwipsY;
    win::TRACKMOUSEEVENT mTrack;
    // Not owned: the window holds its event source, and the source must not keep the window.
    std::weak_ptr<rt::Object> mWnd;
    win::HWND mHwnd = 0;
    win::WNDPROC mPrevProc = nullptr;
    win::WINDOWPOS mPos;
    bool mInside = false;
    rt::ObjectRef mControl;
};
