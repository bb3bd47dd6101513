/*
 * A transparent overlay that paints a fixed-size vector of LineShape records kept in twips,
 * converting them to pixels only when drawing or hit-testing. Every setter goes through change,
 * which repaints just the old and new boxes of a line that really changed. Since the overlay lets
 * the mouse through, tooltips come from filtering its parent's ToolTip events and hit-testing the
 * visible segments with lineAt.
 */
#include "linepool.h"

#include "runtimeerror.h"
#include "screen.h"

#include <QHelpEvent>
#include <QLineF>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace diagram {

// Every line starts hidden with width 1, from the LineShape defaults; the overlay takes its
// parent's size here.
LinePool::LinePool(int count, QWidget *parent)
    : QWidget(parent)
    , m_lines(count)
{
    // Mouse events go to the windows underneath, and no background is drawn, so those windows show
    // through between the lines.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent)
        resize(parent->size());
}

const LineShape &LinePool::line(int index) const
{
    // LineRef's constructor calls line too, so a bad index fails when the reference is made, not
    // at its first use.
    if (index < 0 || index >= count())
        throw RuntimeError(errnum::SubscriptOutOfRange, "Line1", "Subíndice fuera del intervalo");
    return m_lines[static_cast<std::size_t>(index)];
}

LineShape &LinePool::at(int index)
{
    return const_cast<LineShape &>(line(index));
}

namespace {

QLineF inPixels(const LineShape &shape)
{
    // At 15 twips per pixel, for example, a line end at X 1500 twips lands on pixel 100.
    const double x = rt::TwipsPerPixelX();
    const double y = rt::TwipsPerPixelY();
    return {shape.X1 / x, shape.Y1 / y, shape.X2 / x, shape.Y2 / y};
}

/// The box around a line, with room for its width.
QRect bounds(const QLineF &line, int width)
{
    // The pen width plus 2 pixels on every side, so a thick line's edges and antialiasing fall
    // inside the box.
    const int margin = width + 2;
    return QRectF(line.p1(), line.p2())
        .normalized()
        .toAlignedRect()
        .adjusted(-margin, -margin, margin, margin);
}

} // namespace

template<typename Change>
void LinePool::change(int index, Change &&apply)
{
    LineShape &shape = at(index);
    // The copy taken before the change lets the area the line left be repainted too.
    const LineShape before = shape;
    apply(shape);
    // Activations set every line's width again: only a real change is repainted.
    if (shape == before)
        return;
    // The old box is repainted to erase the line where it was, the new box to draw it where it is;
    // a hidden state needs neither.
    if (before.Visible)
        update(bounds(inPixels(before), before.BorderWidth));
    if (shape.Visible)
        update(bounds(inPixels(shape), shape.BorderWidth));
}

void LinePool::setX1(int index, float twips)
{
    change(index, [=](LineShape &s) { s.X1 = twips; });
}
void LinePool::setY1(int index, float twips)
{
    change(index, [=](LineShape &s) { s.Y1 = twips; });
}
void LinePool::setX2(int index, float twips)
{
    change(index, [=](LineShape &s) { s.X2 = twips; });
}
void LinePool::setY2(int index, float twips)
{
    change(index, [=](LineShape &s) { s.Y2 = twips; });
}
void LinePool::setBorderWidth(int index, int pixels)
{
    // Widths below 1 are stored as 1.
    change(index, [=](LineShape &s) { s.BorderWidth = std::max(1, pixels); });
}
void LinePool::setVisible(int index, bool visible)
{
    change(index, [=](LineShape &s) { s.Visible = visible; });
}

std::optional<int> LinePool::lineAt(QPointF point) const
{
    std::optional<int> nearest;
    double nearestDistance = 0;
    for (int i = 0; i < count(); ++i) {
        const LineShape &shape = m_lines[static_cast<std::size_t>(i)];
        if (!shape.Visible)
            continue;
        const QLineF line = inPixels(shape);
        // The distance from the point to the segment, not to the infinite line.
        const QPointF along = line.p2() - line.p1();
        const double lengthSquared = QPointF::dotProduct(along, along);
        const double t =
            lengthSquared > 0
                ? std::clamp(QPointF::dotProduct(point - line.p1(), along) / lengthSquared, 0.0,
                             1.0)
                : 0.0;
        const double distance = QLineF(point, line.p1() + t * along).length();
        // A line answers within 2 pixels plus its width, so 3 pixels for width 1. Of several in
        // reach the nearest wins, and on a tie the lower index stays, since only a strictly
        // smaller distance replaces it.
        const double reach = 2.0 + shape.BorderWidth;
        if (distance <= reach && (!nearest || distance < nearestDistance)) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void LinePool::setToolTipSource(std::function<QString(int)> source)
{
    m_toolTipSource = std::move(source);
    // The filter goes on the parent present at this call; a pool without a parent shows no line
    // tooltips.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

bool LinePool::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets every other event, and every event of another object, pass on
    // untouched.
    if (watched != parentWidget() || event->type() != QEvent::ToolTip || !m_toolTipSource)
        return false;
    auto *help = static_cast<QHelpEvent *>(event);
    // The help position is in the parent's coordinates, so it is mapped into the pool's before
    // hit-testing.
    const std::optional<int> line = lineAt(mapFrom(parentWidget(), help->pos()));
    const QString text = line ? m_toolTipSource(*line) : QString();
    // With no line under the pointer, or an empty text, any shown tooltip is hidden; returning
    // true either way keeps the parent from showing its own.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, parentWidget());
    }
    return true;
}

void LinePool::paintEvent(QPaintEvent *event)
{
    // The container disables itself once it has built the diagram; its lines stay in the
    // ordinary text colour all the same.
    const QColor colour = palette().color(QPalette::Active, QPalette::WindowText);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // Lines whose box misses the dirty rectangle are skipped; the clip region keeps the rest
    // inside the exact repainted area.
    const QRect dirty = event->rect();
    for (const LineShape &shape : m_lines) {
        if (!shape.Visible)
            continue;
        const QLineF line = inPixels(shape);
        if (!bounds(line, shape.BorderWidth).intersects(dirty))
            continue;
        // Flat caps keep each line from running past its ends by half its width.
        painter.setPen(QPen(colour, shape.BorderWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line);
    }
}

} // namespace diagram
