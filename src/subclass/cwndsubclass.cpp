#include "cwndsubclass.h"
#include "msubclass.h"

#include "qtbridge.h"
#include "runtimeerror.h"
#include "screen.h"

#include <limits>

void cWndSubclassEvents::MSG(std::int32_t, std::int32_t, std::int32_t) {}
void cWndSubclassEvents::MenuSelected(std::int32_t, std::int32_t &, std::int32_t) {}
void cWndSubclassEvents::DisplayChange(std::int32_t, std::int32_t, std::int32_t) {}
void cWndSubclassEvents::FontChange() {}
void cWndSubclassEvents::LowMemory() {}
void cWndSubclassEvents::WindowPosChanged(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void cWndSubclassEvents::Move(std::int32_t, std::int32_t) {}
void cWndSubclassEvents::MouseLeave() {}
void cWndSubclassEvents::MouseLeaveOn(rt::ObjectRef &) {}
void cWndSubclassEvents::MouseEnter() {}
void cWndSubclassEvents::MouseEnterOn(rt::ObjectRef &) {}
void cWndSubclassEvents::MouseWheel(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void cWndSubclassEvents::SetCursor(rt::ObjectRef &, std::int32_t, std::int32_t) {}
void cWndSubclassEvents::Activate() {}
void cWndSubclassEvents::Deactivate() {}

namespace {

constexpr std::int32_t InternalError = 51;

/// The message parameters as the 32-bit values the events carry.
std::int32_t low32(std::uintmax_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

/// Bits 0 to 15, unsigned.
std::int32_t LoWord(std::int32_t value)
{
    return static_cast<std::uint16_t>(value);
}
/// Bits 16 to 31, unsigned.
std::int32_t HiWord(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16);
}
/// The same words where the message defines them as signed coordinates or distances.
std::int32_t signedWord(std::int32_t word)
{
    return static_cast<std::int16_t>(word);
}

/// A pixel value in twips; a product that does not fit 32 bits is the runtime's overflow.
std::int32_t twips(std::int32_t pixels, std::int32_t factor)
{
    const std::int64_t product = std::int64_t{pixels} * factor;
    if (product < std::numeric_limits<std::int32_t>::min() ||
        product > std::numeric_limits<std::int32_t>::max())
        throw RuntimeError(errnum::Overflow, "Enlazures", "Desbordamiento");
    return static_cast<std::int32_t>(product);
}

RuntimeError hookError(std::int32_t number, const rt::ObjectRef &value)
{
    return RuntimeError(number, "cSubclass.Hook",
                        "El parámetro debe ser una ventana (que tenga la propiedad hWnd) "
                        "o Nothing para dejar de interceptar los mensajes.\r\n\r\n"
                        "El tipo del parámetro es: " +
                            rt::TypeName(rt::Value(value)));
}

std::int32_t hWndOf(const rt::ObjectRef &object)
{
    return rt::toLong(rt::CallByName(object, "hWnd", rt::CallType::Get));
}

} // namespace

std::shared_ptr<cWndSubclass> cWndSubclass::create(std::weak_ptr<cWndSubclassEvents> owner)
{
    return std::make_shared<cWndSubclass>(Token{}, std::move(owner));
}

cWndSubclass::cWndSubclass(Token, std::weak_ptr<cWndSubclassEvents> owner)
    : m_owner(std::move(owner))
    , mTwipsX(rt::TwipsPerPixelX())
    , mTwipsY(rt::TwipsPerPixelY())
{
}

cWndSubclass::~cWndSubclass()
{
    // While a window is hooked the registry holds this object, so in normal operation nothing is
    // left to undo here.
    if (mHwnd != 0) {
        try {
            MSubclass::unhookEnded(*this);
        } catch (...) {
        }
    }
}

void cWndSubclass::Hook(const rt::ObjectRef &NewValue)
{
    try {
        if (!NewValue) {
            if (mHwnd != 0)
                MSubclass::UnhookWindow(shared_from_this());
            return;
        }
        if (hWndOf(NewValue) == 0)
            return; // a window without a handle yet: whatever was hooked stays hooked
        if (mHwnd != 0)
            MSubclass::UnhookWindow(shared_from_this());
        MSubclass::HookWindow(shared_from_this(), NewValue);
        MSubclass::hookedOnce = true;
        mWnd = NewValue;
    } catch (const RuntimeError &error) {
        throw hookError(error.number(), NewValue);
    } catch (const std::exception &) {
        throw hookError(InternalError, NewValue);
    }
}

template<typename Step>
void cWndSubclass::raise(cWndSubclassEvents *owner, Step &&step) noexcept
{
    if (!owner)
        return;
    try {
        step(*owner);
    } catch (...) {
        // The event is lost; the dispatcher goes on with its next step.
    }
}

void cWndSubclass::WindowProc(win::UINT uMSG, win::WPARAM wParam, win::LPARAM lParam) noexcept
{
    // Held for the whole message: a handler may release the owner's last reference elsewhere.
    const std::shared_ptr<cWndSubclassEvents> holder = m_owner.lock();
    cWndSubclassEvents *owner = holder.get();
    const std::int32_t w = low32(wParam);
    const std::int32_t l = low32(static_cast<std::uintmax_t>(lParam));

    raise(owner, [&](cWndSubclassEvents &e) { e.MSG(static_cast<std::int32_t>(uMSG), w, l); });

    switch (uMSG) {
    case win::WM_MOVE:
        mPos.x = signedWord(LoWord(l));
        mPos.y = signedWord(HiWord(l));
        raise(owner, [&](cWndSubclassEvents &e) {
            e.Move(twips(mPos.x, mTwipsX), twips(mPos.y, mTwipsY));
        });
        break;
    case win::WM_ACTIVATEAPP:
        raise(owner, [&](cWndSubclassEvents &e) {
            if (w != 0)
                e.Activate();
            else
                e.Deactivate();
        });
        break;
    case win::WM_FONTCHANGE:
        raise(owner, [](cWndSubclassEvents &e) { e.FontChange(); });
        break;
    case win::WM_SETCURSOR:
        searchControl(owner, wParam, lParam);
        break;
    case win::WM_COMPACTING:
        raise(owner, [](cWndSubclassEvents &e) { e.LowMemory(); });
        break;
    case win::WM_WINDOWPOSCHANGED:
        if (lParam == 0)
            break; // no record to copy: the step fails and its event is lost
        win::RtlMoveMemory(&mPos, reinterpret_cast<const void *>(lParam), sizeof mPos);
        raise(owner, [&](cWndSubclassEvents &e) {
            e.WindowPosChanged(twips(mPos.x, mTwipsX), twips(mPos.y, mTwipsY),
                               twips(mPos.cx, mTwipsX), twips(mPos.cy, mTwipsY));
        });
        break;
    case win::WM_DISPLAYCHANGE:
        raise(owner, [&](cWndSubclassEvents &e) { e.DisplayChange(w, LoWord(l), HiWord(l)); });
        break;
    case win::WM_MENUSELECT:
        raise(owner, [&](cWndSubclassEvents &e) {
            std::int32_t flags = HiWord(w); // the handler's change is not used
            e.MenuSelected(LoWord(w), flags, l);
        });
        break;
    case win::WM_MOUSEMOVE:
        mouseEntered(owner);
        break;
    case win::WM_MOUSEWHEEL:
        raise(owner, [&](cWndSubclassEvents &e) {
            e.MouseWheel(LoWord(w), signedWord(HiWord(w)), signedWord(LoWord(l)),
                         signedWord(HiWord(l)));
        });
        break;
    case win::WM_MOUSELEAVE:
        raise(owner, [](cWndSubclassEvents &e) { e.MouseLeave(); });
        mInside = false;
        break;
    default:
        break;
    }
}

// A mouse move reaches the window only over its own surface. The first one after the pointer
// came in asks for the leave notification, and reports the control last seen under the pointer
// as left (it stays the last seen until the pointer passes over another control).
void cWndSubclass::mouseEntered(cWndSubclassEvents *owner) noexcept
{
    if (mInside)
        return;
    mInside = true;
    mTrack = win::TRACKMOUSEEVENT{};
    mTrack.cbSize = sizeof(win::TRACKMOUSEEVENT);
    mTrack.dwFlags = win::TME_LEAVE;
    mTrack.hwndTrack = mHwnd;
    win::TrackMouseEvent(&mTrack);
    raise(owner, [](cWndSubclassEvents &e) { e.MouseEnter(); });
    if (mControl) {
        rt::ObjectRef control = mControl;
        raise(owner, [&](cWndSubclassEvents &e) { e.MouseLeaveOn(control); });
        mControl = control;
    }
}

// The cursor request names the window under the pointer; when it is one of our controls, that
// control is reported. Controls without a window of their own are passed over.
void cWndSubclass::searchControl(cWndSubclassEvents *owner, win::WPARAM wParam,
                                 win::LPARAM lParam) noexcept
{
    const std::int32_t target = low32(wParam);
    const std::int32_t l = low32(static_cast<std::uintmax_t>(lParam));
    const std::int32_t hitTest = LoWord(l);
    const std::int32_t mouseMsg = HiWord(l);

    rt::ObjectRef controls;
    std::int32_t count = 0;
    try {
        controls = rt::toObject(rt::CallByName(mWnd.lock(), "Controls", rt::CallType::Get));
        count = rt::toLong(rt::CallByName(controls, "Count", rt::CallType::Get));
    } catch (...) {
        return; // a window without controls: the search is lost
    }
    for (std::int32_t i = 0; i < count; ++i) {
        rt::ObjectRef control;
        try {
            control = rt::toObject(
                rt::CallByName(controls, "Item", rt::CallType::Method, {rt::Value(i)}));
            if (hWndOf(control) != target)
                continue;
        } catch (...) {
            continue; // no window of its own
        }

        raise(owner, [&](cWndSubclassEvents &e) { e.SetCursor(control, hitTest, mouseMsg); });
        if (mouseMsg == static_cast<std::int32_t>(win::WM_MOUSEMOVE)) {
            if (mControl) {
                bool left = true; // a last control whose handle cannot be read counts as left
                try {
                    left = hWndOf(mControl) != target;
                } catch (...) {
                }
                if (left) {
                    rt::ObjectRef previous = mControl;
                    raise(owner, [&](cWndSubclassEvents &e) { e.MouseLeaveOn(previous); });
                    mControl = previous;
                }
            }
            mControl = control;
            rt::ObjectRef entered = control;
            raise(owner, [&](cWndSubclassEvents &e) { e.MouseEnterOn(entered); });
        }
        return;
    }
}
