#include "quietplacement.h"

#include "qtbridge.h"

#include <QWidget>

namespace win {

QuietPlacement::QuietPlacement(HWND hwnd, Start start)
    : m_frame(widgetOf(hwnd))
{
    if (!m_frame)
        return;
    m_parent = m_frame->parentWidget();
    if (start == Start::MayBeDrawn && m_frame->isVisible())
        m_shownAt = m_frame->geometry();
    // The frame's own switch reaches its children, which show with it; the parent's attribute
    // alone, so that its other children go on repainting themselves.
    if (m_frame->updatesEnabled()) {
        m_frame->setUpdatesEnabled(false);
        m_quietedFrame = true;
    }
    // An opaque window that nothing covers is moved by copying its pixels across; a window
    // not drawn where it is would carry along what shows there instead.
    if (m_frame->autoFillBackground()) {
        m_frame->setAutoFillBackground(false);
        m_filledBackground = true;
    }
    if (m_parent && m_parent->updatesEnabled()) {
        m_parent->setAttribute(Qt::WA_UpdatesDisabled);
        m_quietedParent = true;
    }
}

QuietPlacement::~QuietPlacement()
{
    if (m_parent && m_quietedParent)
        m_parent->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (m_frame && m_filledBackground)
        m_frame->setAutoFillBackground(true);
    if (m_frame && m_quietedFrame)
        m_frame->setUpdatesEnabled(true); // repaints the frame where it is now
    if (!m_parent || !m_shownAt)
        return;
    if (!m_frame || !m_frame->isVisible() || m_frame->geometry() != *m_shownAt)
        m_parent->update(*m_shownAt);
}

} // namespace win
