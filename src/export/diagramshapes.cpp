/*
 * Draws a workspace's diagram from plain shapes instead of rendering its widgets.
 * drawDiagramShapes fills the area's background, then walks the visible sub-windows bottom first
 * and draws each frame; the container's frame also gets its pool of lines, and a frame found in
 * listsByFrame also gets its list items. The painters in the second namespace block take only
 * rectangles, palettes, text and twips, so layoutpicture.cpp uses them for diagrams laid out
 * without windows. Positions are shifted so the area's top left corner lands at the painter's
 * origin.
 */
#include "diagramshapes.h"

#include "diagrampicture.h"
#include "frmcont.h"
#include "frmini.h"
#include "frmorigen.h"
#include "listbox.h"
#include "screen.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include <unordered_map>

namespace diagram {

namespace {

/// The list of each table window, by its frame.
std::unordered_map<const QWidget *, QListView *> listsByFrame(frmCont &container)
{
    // Keyed by frame widget so a sub-window pointer from the workspace can be looked up directly;
    // emplace keeps the first list if two forms share a frame.
    std::unordered_map<const QWidget *, QListView *> lists;
    const auto add = [&lists](rt::Form &form, rt::ListBox &list) {
        if (form.isLoaded())
            lists.emplace(form.frameWidget(), list.view());
    };
    // The central table window joins the map only when it is loaded.
    if (auto central = rt::defaultInstance<frmOrigen>(); central->isLoaded())
        add(*central, central->List());
    // Related windows are asked for from slot 1 up; slot 0 is not asked.
    for (int k = 1; k < layout::LinePoolSize; ++k) {
        if (auto related = container.relatedWindow(k); related && related->isLoaded())
            add(*related, related->List());
    }
    return lists;
}

/// The frame, title bar and caption; returns the client area's rectangle.
QRect drawFrame(QPainter &painter, QMdiSubWindow &window, bool active, QPoint at)
{
    const QRect outer(at, window.size());
    QWidget *client = window.widget();
    // The client's origin is mapped into frame coordinates, then offset by the frame's place in
    // the area; without a client widget the whole frame is taken as the client.
    const QRect inner =
        client ? QRect(at + client->mapTo(&window, QPoint(0, 0)), client->size()) : outer;
    drawWindowShape(painter, outer, inner, window.windowTitle(), active, window.palette(),
                    window.font());
    return inner;
}

void drawList(QPainter &painter, QListView &view, QMdiSubWindow &window, QPoint at)
{
    const QPalette palette = view.palette();
    QWidget *viewport = view.viewport();
    const QRect box(at + view.mapTo(&window, QPoint(0, 0)), view.size());
    // Item rectangles from visualRect are in viewport coordinates, which is why they are shifted
    // by this rectangle's corner below.
    const QRect inside(at + viewport->mapTo(&window, QPoint(0, 0)), viewport->size());
    drawListBoxShape(painter, box, palette);

    const QAbstractItemModel *model = view.model();
    if (!model)
        return;
    const QItemSelectionModel *selection = view.selectionModel();
    painter.save();
    painter.setClipRect(inside);
    painter.setFont(view.font());
    // visualRect already includes the scroll offset, so rows scrolled out fall outside the
    // viewport and are skipped.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QRect item = view.visualRect(index).translated(inside.topLeft());
        if (!item.intersects(inside))
            continue;
        drawListItemShape(painter, item, model->data(index, Qt::DisplayRole).toString(),
                          selection && selection->isSelected(index), palette);
    }
    painter.restore();
}

void drawLines(QPainter &painter, frmCont &container, const QRect &client)
{
    // One entry per pool slot, invisible ones included; drawLineShapes skips those.
    std::vector<LineShape> lines;
    lines.reserve(layout::LinePoolSize);
    for (int k = 0; k < layout::LinePoolSize; ++k) {
        const LineRef line = container.Line1(k);
        lines.push_back(
            {line.X1(), line.Y1(), line.X2(), line.Y2(), line.BorderWidth(), line.Visible()});
    }
    // Lines take the container client's active text colour, and the screen's twips per pixel turn
    // their ends into pixels.
    drawLineShapes(
        painter, lines, client,
        container.clientWidget()->palette().color(QPalette::Active, QPalette::WindowText),
        rt::TwipsPerPixelX(), rt::TwipsPerPixelY());
}

} // namespace

void drawDiagramShapes(QPainter &painter, frmCont &container)
{
    QMdiArea *workspace = diagramWorkspace(container);
    if (!workspace)
        return;
    const QRect area = diagramArea(container);
    painter.fillRect(QRect(QPoint(0, 0), area.size()), workspace->background());
    const auto lists = listsByFrame(container);
    QMdiSubWindow *active = workspace->activeSubWindow();
    // Bottom first, so each window paints over the ones below it.
    for (QMdiSubWindow *window : workspace->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isVisibleTo(workspace->viewport()))
            continue;
        const QPoint at = window->pos() - area.topLeft();
        const QRect client = drawFrame(painter, *window, window == active, at);
        // A window gets either the lines or a list, never both; any other window gets only its
        // frame.
        if (window == container.frameWidget()) {
            drawLines(painter, container, client);
        } else if (const auto list = lists.find(window); list != lists.end()) {
            drawList(painter, *list->second, *window, at);
        }
    }
}

} // namespace diagram

namespace diagram {

void drawWindowShape(QPainter &painter, const QRect &outer, const QRect &inner,
                     const QString &caption, bool active, const QPalette &palette,
                     const QFont &font)
{
    painter.setPen(palette.color(QPalette::Dark));
    painter.setBrush(palette.color(QPalette::Window));
    // drawRect with a one-pixel pen covers one pixel more to the right and bottom, so a 100 by 80
    // frame is drawn as 99 by 79 to stay inside its 100 by 80 pixels.
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    // The title band lies inside the border, from the frame's top to the client's: with
    // outer.top() 0 and inner.top() 24 it starts at 1 and is 22 high.
    const QRect title(outer.left() + 1, outer.top() + 1, outer.width() - 2,
                      inner.top() - outer.top() - 2);
    painter.fillRect(title, palette.color(active ? QPalette::Highlight : QPalette::Button));
    painter.setPen(palette.color(active ? QPalette::HighlightedText : QPalette::WindowText));
    painter.setFont(font);
    // Leaves 4 pixels on each side of the caption before it is cut with an ellipsis.
    painter.drawText(title, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(caption, Qt::ElideRight, title.width() - 8));
}

void drawListBoxShape(QPainter &painter, const QRect &box, const QPalette &palette)
{
    painter.setPen(palette.color(QPalette::Mid));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    // Cleared so the items drawn next are not filled with the list's background.
    painter.setBrush(Qt::NoBrush);
}

void drawListItemShape(QPainter &painter, const QRect &item, const QString &text, bool selected,
                       const QPalette &palette)
{
    if (selected)
        painter.fillRect(item, palette.color(QPalette::Highlight));
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Text is inset 2 pixels on each side and centred vertically in its row.
    painter.drawText(item.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void drawLineShapes(QPainter &painter, const std::vector<LineShape> &lines, const QRect &client,
                    const QColor &colour, int twipsPerPixelX, int twipsPerPixelY)
{
    // Doubles keep the fractional part of each division: 1500 twips at 15 twips per pixel gives
    // 100.0.
    const double x = twipsPerPixelX;
    const double y = twipsPerPixelY;
    painter.save();
    painter.setClipRect(client);
    // The clip is set before the translation, so it stays in the caller's coordinates while line
    // ends become relative to the client's corner.
    painter.translate(client.topLeft());
    for (const LineShape &line : lines) {
        if (!line.Visible)
            continue;
        // Flat caps end each line exactly at its end points instead of extending it by half its
        // width.
        painter.setPen(QPen(colour, line.BorderWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(line.X1 / x, line.Y1 / y, line.X2 / x, line.Y2 / y));
    }
    painter.restore();
}

} // namespace diagram
