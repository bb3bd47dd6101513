#pragma once

#include "wintypes.h"

#include <QPointer>
#include <QRect>

#include <optional>

class QWidget;

namespace win {

/// While it lives, moving, sizing, raising or showing a window asks for no repaint; when it
/// goes, the window is repainted where it ends up, and its parent where the window was at the
/// start. The places the window passed through in between were never drawn, so nothing there
/// needs drawing again. Nothing else of the parent may change meanwhile: its repaints are held
/// back too.
class QuietPlacement
{
public:
    /// Whether the window may show on screen where it is at the start.
    enum class Start { MayBeDrawn, NotDrawnYet };

    explicit QuietPlacement(HWND hwnd, Start start = Start::MayBeDrawn);
    ~QuietPlacement();
    QuietPlacement(const QuietPlacement &) = delete;
    QuietPlacement &operator=(const QuietPlacement &) = delete;

private:
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_parent;
    std::optional<QRect> m_shownAt;
    bool m_quietedFrame = false;
    bool m_quietedParent = false;
    bool m_filledBackground = false;
};

} // namespace win
