#include "linepool.h"

#include "runtimeerror.h"
#include "screen.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    if (!before.Visible && !shape.Visible)
        return;
    if (before.Visible)
        m_dirty |= bounds(before);
    if (shape.Visible)
        m_dirty |= bounds(shape);
    // A drag moves every line end at once: ask for one repaint of all they cover, not one each.
    if (!m_repaintPending) {
        m_repaintPending = true;
        QMetaObject::invokeMethod(this, &LinePool::repaintDirty, Qt::QueuedConnection);
    }
}

void LinePool::repaintDirty()
{
    m_repaintPending = false;
    update(m_dirty);
    m_dirty = QRect();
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

void LinePool::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const double tx = rt::TwipsPerPixelX();
    const double ty = rt::TwipsPerPixelY();
    // The container disables itself once it has built the diagram; its lines stay in the
    // ordinary text colour all the same.
    const QColor colour = palette().color(QPalette::Active, QPalette::WindowText);
    const QRect dirty = event->rect();
    for (const LineShape &shape : m_lines) {
        if (!shape.Visible || !bounds(shape).intersects(dirty))
            continue;
        painter.setPen(QPen(colour, shape.BorderWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(shape.X1 / tx, shape.Y1 / ty),
                         QPointF(shape.X2 / tx, shape.Y2 / ty));
    }
}

} // namespace diagram
