#pragma once

#include "layout.h"
#include "linepool.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where the builder puts a diagram's windows and lines, worked out without building it.
namespace diagram {

/// The steps of the builder's placement that the builder itself takes.
namespace layout {

/// Places the related windows one under the other, from the top of the container down to its
/// bottom margin, then in the next column; positions in twips of the workspace.
class RelatedWindowPlacer
{
public:
    RelatedWindowPlacer(std::int32_t relationCount, std::int32_t containerHeight)
        : m_rowStep(rowStepFor(relationCount))
        , m_containerHeight(containerHeight)
    {
    }
    /// The place of the next related window.
    QPoint next();

private:
    std::int32_t m_rowStep;
    std::int32_t m_containerHeight;
    std::int32_t m_left = FirstLeft;
    std::int32_t m_top = FirstTop;
};

/// The central window's first place, near the container's lower right corner, in twips.
constexpr QPoint centralPlace(std::int32_t containerWidth, std::int32_t containerHeight)
{
    return {containerWidth - 2000, containerHeight - 4000};
}

/// The central end of line `k` (from 1), fanned out along the central window's left edge.
constexpr std::int32_t fannedEndY(std::int32_t centralTop, int k)
{
    return centralTop - FanShift + FanStep * k;
}

/// Whether a related window's list, and the window with it, grows once it holds `listCount`.
constexpr bool relatedListGrows(int listCount)
{
    return listCount > 2 && listCount < 11;
}

/// Whether the central list grows once it holds `listCount`.
constexpr bool centralListGrows(int listCount)
{
    return listCount > 2 && listCount < 30;
}

} // namespace layout

/// One relation row as the builder reads it.
struct LayoutRow
{
    std::string relatedCode;
    std::string joinText;
};

/// What the layout takes from the screen and the style.
struct LayoutMetrics
{
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
    /// Where a table window's client area lies inside its frame, in pixels.
    QMargins tableFrame;
};

/// One table window: rectangles in pixels of the workspace.
struct TableWindowLayout
{
    std::string code;
    QRect frame;
    QRect client;
    /// The list box; it may reach past the client area, which clips it.
    QRect list;
    /// The list's items in the order it shows them.
    std::vector<std::string> columns;
    std::optional<int> selectedColumn;

    bool operator==(const TableWindowLayout &) const = default;
};

/// A whole diagram as the builder leaves it.
struct DiagramLayout
{
    TableWindowLayout central;
    /// The window of each relation row, in row order: relation k is related[k - 1].
    std::vector<TableWindowLayout> related;
    /// The container's lines by index, 0 to the last relation; ends in twips of the container's
    /// client area.
    std::vector<LineShape> lines;
    /// The related window the builder leaves active, by relation index (from 1).
    int activeRelation = 1;

    bool operator==(const DiagramLayout &) const = default;
};

/// The diagram the builder makes of `table` and its relation `rows` in a container whose client
/// area is `inner` twips. At most MaxRelations rows and at least one: the builder draws nothing
/// otherwise.
DiagramLayout layoutDiagram(const std::string &table, const std::vector<LayoutRow> &rows,
                            QSize inner, const LayoutMetrics &metrics);

} // namespace diagram
