/*
 * Keeps a browser-like list of shown diagram steps with a current index. Showing a step drops
 * every step after the current one; back and forward only report neighbouring indexes, which take
 * effect when steppedTo is called.
 */
#include "diagramhistory.h"

namespace diagram {

void DiagramHistory::shown(const DiagramStep &step)
{
    // Showing the current step again adds nothing.
    if (m_current && m_steps[*m_current] == step)
        return;
    if (m_current)
        m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(*m_current) + 1, m_steps.end());
    m_steps.push_back(step);
    m_current = m_steps.size() - 1;
}

void DiagramHistory::steppedTo(std::size_t index)
{
    if (index < m_steps.size())
        m_current = index;
}

std::optional<std::size_t> DiagramHistory::back() const
{
    if (!canGoBack())
        return std::nullopt;
    return *m_current - 1;
}

std::optional<std::size_t> DiagramHistory::forward() const
{
    if (!canGoForward())
        return std::nullopt;
    return *m_current + 1;
}

} // namespace diagram
