#include "linepool.h"

#include "runtimeerror.h"
#include "screen.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace diagram {

LinePool::LinePool(int count, QWidget *parent)
    : QWidget(parent)
    , m_lines(count)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent)
        resize(parent->size());
}

const LineShape &LinePool::line(int index) const
{
    if (index < 0 || index >= count())
        throw RuntimeError(errnum::SubscriptOutOfRange, "Line1", "Subíndice fuera del intervalo");
    return m_lines[static_cast<std::size_t>(index)];
}

LineShape &LinePool::at(int index)
{
    return const_cast<LineShape &>(line(index));
}

QRect LinePool::bounds(const LineShape &shape) const
{
    const double tx = rt::TwipsPerPixelX();
    const double ty = rt::TwipsPerPixelY();
    const QPointF a(shape.X1 / tx, shape.Y1 / ty);
    const QPointF b(shape.X2 / tx, shape.Y2 / ty);
    const int margin = shape.BorderWidth + 2;
    return QRectF(a, b).normalized().toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

template<typename Change>
void LinePool::change(int index, Change &&apply)
{
    LineShape &shape = at(index);
    const LineShape before = shape;
    apply(shape);
    // Activations set every line's width again: only a real change is repainted.
    if (shape == before || (!before.Visible && !shape.Visible))
        return;
    if (before.Visible)
        m_dirtyBounds |= bounds(before);
    if (shape.Visible)
        m_dirtyBounds |= bounds(shape);
    if (std::none_of(m_changed.begin(), m_changed.end(),
                     [index](const Changed &c) { return c.index == index; }))
        m_changed.push_back({index, before});
    // A drag moves every line end at once: ask for one repaint of all they cover, not one each.
    if (!m_repaintPending) {
        m_repaintPending = true;
        m_paintedSinceChange = false;
        QMetaObject::invokeMethod(this, &LinePool::repaintDirty, Qt::QueuedConnection);
    }
}

void LinePool::repaintDirty()
{
    // A few changed lines repaint only the boxes around themselves, as they were and as they
    // are, not the box around them all. The shapes a line passed through on the way were never
    // drawn, unless a paint came in between; then, as for many lines at once, the box around
    // every shape is repainted.
    constexpr std::size_t MostLinesInStrips = 8;
    m_repaintPending = false;
    if (m_paintedSinceChange || m_changed.size() > MostLinesInStrips) {
        update(m_dirtyBounds);
    } else {
        QRegion dirty;
        for (const Changed &changed : m_changed) {
            if (changed.before.Visible)
                dirty += bounds(changed.before);
            const LineShape &now = m_lines[static_cast<std::size_t>(changed.index)];
            if (now.Visible)
                dirty += bounds(now);
        }
        update(dirty);
    }
    m_dirtyBounds = QRect();
    m_changed.clear();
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
    change(index, [=](LineShape &s) { s.BorderWidth = std::max(1, pixels); });
}
void LinePool::setVisible(int index, bool visible)
{
    change(index, [=](LineShape &s) { s.Visible = visible; });
}

namespace {

/// Whether the segment from `a` to `b` passes through `box`, already known to meet the
/// segment's bounding box: it does unless every corner lies on the same side of its line.
bool crosses(QPointF a, QPointF b, const QRectF &box)
{
    const QPointF direction = b - a;
    const auto side = [&](QPointF corner) {
        const QPointF offset = corner - a;
        return direction.x() * offset.y() - direction.y() * offset.x();
    };
    const double sides[] = {side(box.topLeft()), side(box.topRight()), side(box.bottomLeft()),
                            side(box.bottomRight())};
    const bool anyAbove =
        std::any_of(std::begin(sides), std::end(sides), [](double s) { return s >= 0; });
    const bool anyBelow =
        std::any_of(std::begin(sides), std::end(sides), [](double s) { return s <= 0; });
    return anyAbove && anyBelow;
}

} // namespace

void LinePool::paintEvent(QPaintEvent *event)
{
    m_paintedSinceChange = true;
    const double tx = rt::TwipsPerPixelX();
    const double ty = rt::TwipsPerPixelY();
    m_strokes.clear();
    for (const LineShape &shape : m_lines) {
        if (shape.Visible)
            m_strokes.push_back({QPointF(shape.X1 / tx, shape.Y1 / ty),
                                 QPointF(shape.X2 / tx, shape.Y2 / ty), bounds(shape),
                                 shape.BorderWidth});
    }
    // The container disables itself once it has built the diagram; its lines stay in the
    // ordinary text colour all the same.
    const QColor colour = palette().color(QPalette::Active, QPalette::WindowText);
    QPainter painter(this);
    int penWidth = 0;
    // The windows over the container leave it a few narrow gaps to repaint. Clipped to one
    // gap at a time, each line costs only the pixels it has there; clipped to the whole
    // region at once, the painter would test every pixel of every line against it.
    for (const QRect &gap : event->region()) {
        painter.setClipRect(gap);
        for (const Stroke &stroke : m_strokes) {
            if (!stroke.bounds.intersects(gap))
                continue;
            const int margin = stroke.width + 1;
            if (!crosses(stroke.from, stroke.to,
                         QRectF(gap).adjusted(-margin, -margin, margin, margin)))
                continue;
            if (stroke.width != penWidth) {
                penWidth = stroke.width;
                painter.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::FlatCap));
            }
            painter.drawLine(stroke.from, stroke.to);
        }
    }
}

} // namespace diagram
