#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace diagram {

/// Which relation rows of a table a diagram shows: those of the table itself, or those of the
/// tables that point at it.
enum class Direction { Outgoing, Incoming };

/// One diagram as the user saw it.
struct DiagramStep
{
    std::string table;
    Direction direction = Direction::Outgoing;

    bool operator==(const DiagramStep &) const = default;
};

/// The diagrams shown in one run, in order, and where the user stands among them, as a browser
/// keeps the pages of a tab: showing a new diagram after going back drops the ones ahead.
class DiagramHistory
{
public:
    /// A diagram was shown; the same one shown again in a row is recorded once.
    void shown(const DiagramStep &step);
    /// The diagram shown was the one recorded at `index`, reached by going back or forward.
    void steppedTo(std::size_t index);

    bool canGoBack() const { return m_current && *m_current > 0; }
    bool canGoForward() const { return m_current && *m_current + 1 < m_steps.size(); }
    /// Where going back or forward leads, if anywhere.
    std::optional<std::size_t> back() const;
    std::optional<std::size_t> forward() const;

    const DiagramStep &at(std::size_t index) const { return m_steps.at(index); }

private:
    std::vector<DiagramStep> m_steps;
    std::optional<std::size_t> m_current;
};

} // namespace diagram
