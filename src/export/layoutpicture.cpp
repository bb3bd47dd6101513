/*
 * Draws a diagram laid out without live windows. measuredLayoutStyle takes frame margins, list
 * metrics, palette, font and background from a workspace that is never shown; layOut runs
 * layoutDiagram and adds the caption; layoutArea joins the container's frame with every table
 * frame; drawLayout paints the container, its lines and the table windows with the shape painters
 * of diagramshapes. layoutImage, writeLayoutPng and writeLayoutSvg send that drawing to a raster
 * or vector device, and modelOf pairs related windows with rows by index for the DOT writer.
 */
#include "layoutpicture.h"

#include "diagramshapes.h"
#include "screen.h"

#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QSvgGenerator>

namespace diagram {

namespace {

/// Where the client area lies in a sub-window with `flags`, as the workspace frames it.
QMargins frameMargins(QMdiArea &workspace, Qt::WindowFlags flags)
{
    // Owned by the sub-window once added, which the workspace owns; both go when the caller's
    // local workspace is destroyed.
    auto *client = new QWidget;
    QMdiSubWindow *window = workspace.addSubWindow(client, flags);
    window->ensurePolished();
    // Any size serves: only the distances from frame to client are kept.
    window->resize(400, 300);
    // Laid out as the viewer lays out a window it has not shown yet.
    if (QLayout *layout = window->layout()) {
        layout->invalidate();
        layout->activate();
    }
    const QRect inner(client->mapTo(window, QPoint(0, 0)), client->size());
    // QRect::right() is left + width - 1, hence the extra 1: a 400 wide window whose client starts
    // at 4 and is 392 wide ends at 395, giving a right margin of 4.
    return {inner.left(), inner.top(), window->width() - inner.right() - 1,
            window->height() - inner.bottom() - 1};
}

QRect containerFrameRect(const LaidOutDiagram &diagram, const LayoutStyle &style)
{
    const QSize client(rt::twipsToPixelsX(diagram.inner.width()),
                       rt::twipsToPixelsY(diagram.inner.height()));
    // The client size in pixels grown by the frame margins, with the frame's corner at the origin.
    return {QPoint(0, 0), client.grownBy(style.containerFrame)};
}

void drawTableWindow(QPainter &painter, const TableWindowLayout &window, bool active,
                     const LayoutStyle &style)
{
    drawWindowShape(painter, window.frame, window.client, QString::fromStdString(window.code),
                    active, style.palette, style.font);
    // The list's part inside the client; rows below the client are clipped away.
    const QRect list = window.list.intersected(window.client);
    drawListBoxShape(painter, window.list, style.palette);
    const int frame = style.listFrameWidth;
    // Shrunk by the list's frame width on every side so items do not paint over the frame.
    const QRect inside = window.list.adjusted(frame, frame, -frame, -frame).intersected(list);
    painter.save();
    painter.setClipRect(inside);
    painter.setFont(style.font);
    QRect item(inside.topLeft(), QSize(inside.width(), style.listItemHeight));
    // Stops at the first row starting below the inside; a last row cut by the bottom is still
    // drawn, clipped.
    for (std::size_t row = 0; row < window.columns.size() && item.top() <= inside.bottom(); ++row) {
        drawListItemShape(painter, item, QString::fromStdString(window.columns[row]),
                          window.selectedColumn == static_cast<int>(row), style.palette);
        item.translate(0, style.listItemHeight);
    }
    painter.restore();
}

} // namespace

LayoutStyle measuredLayoutStyle()
{
    LayoutStyle style;
    style.metrics.twipsPerPixelX = rt::TwipsPerPixelX();
    style.metrics.twipsPerPixelY = rt::TwipsPerPixelY();
    const Qt::WindowFlags titled = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiArea workspace;
    // Table windows and the container are measured with the same flags, so both get the same
    // margins.
    style.metrics.tableFrame = frameMargins(workspace, titled);
    style.containerFrame = frameMargins(workspace, titled);
    style.palette = QApplication::palette();
    style.font = QApplication::font();
    style.background = workspace.background();

    QStyle *look = QApplication::style();
    style.listFrameWidth = look->pixelMetric(QStyle::PM_DefaultFrameWidth);
    QStyleOptionViewItem item;
    item.features = QStyleOptionViewItem::HasDisplay;
    // A sample text makes the style size a row with a line of text; std::max keeps the height at
    // least 1 so the row loop always advances.
    item.text = QStringLiteral("cod_Xy");
    item.font = style.font;
    item.fontMetrics = QFontMetrics(style.font);
    item.decorationSize = QSize();
    style.listItemHeight =
        std::max(1, look->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize()).height());
    return style;
}

LaidOutDiagram layOut(const std::string &table, const std::vector<LayoutRow> &rows, QSize inner,
                      const LayoutStyle &style)
{
    // Built with an empty caption, which is set just after.
    LaidOutDiagram diagram{layoutDiagram(table, rows, inner, style.metrics), inner, {}};
    diagram.caption = QString::fromStdString(table + "  " + std::to_string(rows.size()) +
                                             " Enlazures en pantalla");
    return diagram;
}

DiagramModel modelOf(const LaidOutDiagram &diagram, const std::vector<LayoutRow> &rows)
{
    DiagramModel model;
    model.central = {diagram.layout.central.code, diagram.layout.central.columns};
    // Bounded by both sizes, so rows or windows without a partner are left out.
    for (std::size_t k = 0; k < diagram.layout.related.size() && k < rows.size(); ++k) {
        const TableWindowLayout &related = diagram.layout.related[k];
        model.relations.push_back({{related.code, related.columns}, rows[k].joinText});
    }
    return model;
}

QRect layoutArea(const LaidOutDiagram &diagram, const LayoutStyle &style)
{
    // The area may start above or left of the origin when a window lies there; drawLayout shifts
    // by its corner.
    QRect area = containerFrameRect(diagram, style) | diagram.layout.central.frame;
    for (const TableWindowLayout &related : diagram.layout.related)
        area |= related.frame;
    return area;
}

void drawLayout(QPainter &painter, const LaidOutDiagram &diagram, const LayoutStyle &style)
{
    const QRect area = layoutArea(diagram, style);
    painter.fillRect(QRect(QPoint(0, 0), area.size()), style.background);
    painter.save();
    painter.translate(-area.topLeft());

    const QRect container = containerFrameRect(diagram, style);
    const QRect client = container.marginsRemoved(style.containerFrame);
    drawWindowShape(painter, container, client, diagram.caption, false, style.palette, style.font);
    drawLineShapes(painter, diagram.layout.lines, client,
                   style.palette.color(QPalette::Active, QPalette::WindowText),
                   style.metrics.twipsPerPixelX, style.metrics.twipsPerPixelY);

    // In the workspace's stacking order: each window opened over the ones before it, and the
    // one the builder leaves active raised above them all.
    const DiagramLayout &layout = diagram.layout;
    drawTableWindow(painter, layout.central, false, style);
    // activeRelation counts from 1; at 0 the cast gives the largest size_t, so every window is
    // drawn inactive in the loop and none after it.
    const auto active = static_cast<std::size_t>(layout.activeRelation - 1);
    for (std::size_t k = 0; k < layout.related.size(); ++k) {
        if (k != active)
            drawTableWindow(painter, layout.related[k], false, style);
    }
    if (active < layout.related.size())
        drawTableWindow(painter, layout.related[active], true, style);
    painter.restore();
}

QImage layoutImage(const LaidOutDiagram &diagram, const LayoutStyle &style)
{
    // One image pixel per layout pixel, with no device pixel ratio; drawLayout fills the whole
    // image first.
    QImage image(layoutArea(diagram, style).size(), QImage::Format_RGB32);
    QPainter painter(&image);
    drawLayout(painter, diagram, style);
    painter.end();
    return image;
}

bool writeLayoutPng(QIODevice &device, const LaidOutDiagram &diagram, const LayoutStyle &style)
{
    // Two thirds of a documentation run went into compressing its pictures: a faster level
    // takes a third off each for files an eighth larger (150 relations: 34 to 23 ms, 109 to
    // 123 kB).
    constexpr int FastCompression = 80;
    return layoutImage(diagram, style).save(&device, "PNG", FastCompression);
}

bool writeLayoutSvg(QIODevice &device, const LaidOutDiagram &diagram, const LayoutStyle &style)
{
    const QRect area = layoutArea(diagram, style);
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    // Size and view box match, so one SVG unit is one layout pixel.
    svg.setSize(area.size());
    svg.setViewBox(QRect(QPoint(0, 0), area.size()));
    svg.setTitle(diagram.caption);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    drawLayout(painter, diagram, style);
    // end() reports whether the painting reached the device.
    return painter.end();
}

} // namespace diagram
