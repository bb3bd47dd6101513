/*
 * Works out, without creating any window, the rectangles, list contents and connector lines that
 * the builder leaves for a diagram. It replays the builder's steps in twips and rounds each one to
 * whole pixels, as the windows do. layoutDiagram places the central window first. Then, for each
 * relation row, it asks a RelatedWindowPlacer for the next spot, builds the related window and its
 * line, grows the central frame, and merges the row's join columns into both lists. The central
 * window is a reference into the result, so each relation's growth adds to it across the loop.
 */
#include "diagramlayout.h"

#include "joinparser.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace diagram {

using namespace layout;

// The wrap is checked before placing, against the top left by the previous call. A window may
// therefore start just above the bottom margin, and only the one after it moves to the next
// column.
QPoint layout::RelatedWindowPlacer::next()
{
    if (m_top > m_containerHeight - BottomMargin) {
        m_top = FirstTop;
        m_left += ColumnPitch;
    }
    const QPoint place(m_left, m_top);
    m_top += m_rowStep;
    return place;
}

namespace {

/// Windows keep their places and sizes in whole pixels: every twips value set is rounded.
struct Pixels
{
    int twipsPerPixelX;
    int twipsPerPixelY;

    // Rounds to the nearest pixel. For example, 1010 twips at 15 per pixel is 67.33, which is kept
    // as 67.
    int x(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPixelX)); }
    int y(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPixelY)); }
    /// A height in pixels after `twips` more were asked for.
    int grownY(int pixels, double twips) const { return y(pixels * twipsPerPixelY + twips); }
};

bool listsBefore(const std::string &a, const std::string &b)
{
    // Compares case-insensitively, so strings that differ only in case count as equal, and
    // insertSorted puts the new one after them.
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b),
                            Qt::CaseInsensitive) < 0;
}

/// Adds `item` to a sorted list after its equals; returns where it went.
int insertSorted(std::vector<std::string> &items, const std::string &item)
{
    // upper_bound puts a new item after its equals. For example, inserting "b" into [a, B, c]
    // gives [a, B, b, c] and returns 2.
    const auto at = std::upper_bound(items.begin(), items.end(), item, listsBefore);
    const auto row = static_cast<int>(at - items.begin());
    items.insert(at, item);
    return row;
}

TableWindowLayout tableWindow(std::string code, QPoint place, int clientHeight, int listHeight,
                              const Pixels &px, const QMargins &margins)
{
    TableWindowLayout window;
    window.code = std::move(code);
    // The client size is rounded once from twips. The frame is that client grown by the style
    // margins, and the client is derived back from the frame so the two stay consistent.
    const QSize client(px.x(TableClientWidth), px.y(clientHeight));
    window.frame = QRect(place, client.grownBy(margins));
    window.client = window.frame.marginsRemoved(margins);
    window.list = QRect(window.client.topLeft(), QSize(px.x(TableListWidth), px.y(listHeight)));
    return window;
}

void setFrameHeight(TableWindowLayout &window, int height, const QMargins &margins)
{
    // Only the height changes; the client is recomputed so it keeps following the frame.
    window.frame.setHeight(height);
    window.client = window.frame.marginsRemoved(margins);
}

} // namespace

DiagramLayout layoutDiagram(const std::string &table, const std::vector<LayoutRow> &rows,
                            QSize inner, const LayoutMetrics &metrics)
{
    const Pixels px{metrics.twipsPerPixelX, metrics.twipsPerPixelY};
    const QMargins &margins = metrics.tableFrame;
    const auto count = static_cast<std::int32_t>(rows.size());

    DiagramLayout result;
    // centralPlace works in twips; only the window's place is converted to pixels.
    const QPoint centralTwips = centralPlace(inner.width(), inner.height());
    TableWindowLayout &central = result.central;
    central = tableWindow(table, QPoint(px.x(centralTwips.x()), px.y(centralTwips.y())),
                          CentralClientHeight, CentralListHeight, px, margins);
    // Line ends are read back from the windows, in whole pixels.
    const auto centralLeft = static_cast<float>(central.frame.left() * px.twipsPerPixelX);
    // Reading the corner back from the rounded frame puts the line end where the window really is:
    // a left of 67 pixels gives 1005 twips, not the 1010 asked for.
    const std::int32_t centralTop = central.frame.top() * px.twipsPerPixelY;

    // Index 0 stays a default line, so relation k's line sits at index k.
    result.lines.resize(static_cast<std::size_t>(count) + 1);
    RelatedWindowPlacer placer(count, inner.height());
    for (int k = 1; k <= count; ++k) {
        const LayoutRow &row = rows[static_cast<std::size_t>(k - 1)];
        const QPoint twips = placer.next();
        TableWindowLayout related =
            tableWindow(row.relatedCode, QPoint(px.x(twips.x()), px.y(twips.y())),
                        RelatedClientHeight, RelatedListHeight, px, margins);

        LineShape &line = result.lines[static_cast<std::size_t>(k)];
        line.Visible = true;
        // The builder moves each window into place while it holds the window's interception,
        // and the move reports the client area's corner; the active window's end is its frame's.
        const QPoint end =
            k == result.activeRelation ? related.frame.topLeft() : related.client.topLeft();
        line.X1 = static_cast<float>(end.x() * px.twipsPerPixelX);
        line.Y1 = static_cast<float>(end.y() * px.twipsPerPixelY);
        line.X2 = centralLeft;
        // Relation k ends k FanSteps below centralTop minus FanShift, the same running offset the
        // builder adds one step at a time.
        line.Y2 = static_cast<float>(fannedEndY(centralTop, k));
        line.BorderWidth = k == result.activeRelation ? 2 : 1;
        // The central frame grows after every relation, and the result is rounded back to pixels
        // each time, so the rounding accumulates.
        setFrameHeight(central, px.grownY(central.frame.height(), CentralGrowthPerRelation),
                       margins);

        for (const std::string &column : joinColumns(row.joinText)) {
            insertSorted(related.columns, column);
            // The count is taken after insertion, so the list and its frame grow for the 3rd
            // through the 10th column. The frame is given the list's height, not the list height
            // plus margins.
            if (relatedListGrows(static_cast<int>(related.columns.size()))) {
                related.list.setHeight(px.grownY(related.list.height(), RelatedListGrowth));
                setFrameHeight(related, related.list.height(), margins);
            }

            std::vector<std::string> &listed = central.columns;
            // The search for the column leaves the last item selected.
            if (!listed.empty())
                central.selectedColumn = static_cast<int>(listed.size()) - 1;
            // Each column enters the central list only once; find compares exactly, while the
            // ordering ignores case.
            if (std::find(listed.begin(), listed.end(), column) == listed.end()) {
                const int row = insertSorted(listed, column);
                // Inserting at or before the selected row moves the selection down one, so it
                // stays on the same item. With [a, c] and c selected at 1, inserting b at 1 moves
                // the selection to 2.
                if (central.selectedColumn && row <= *central.selectedColumn)
                    ++*central.selectedColumn;
                // Grows for the 3rd through the 29th distinct column; the central frame does not
                // grow with it.
                if (centralListGrows(static_cast<int>(listed.size())))
                    central.list.setHeight(px.grownY(central.list.height(), CentralListGrowth));
            }
        }
        // The related window goes into the result only after all its columns are listed.
        result.related.push_back(std::move(related));
    }
    return result;
}

} // namespace diagram
