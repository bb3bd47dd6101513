#include "linepool.h"

#include "runtimeerror.h"
#include "screen.h"

#include <QLineF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace diagram {

LinePool::LinePool(int count, QWidget *parent)
    : QWidget(parent)
    , m_lines(count)
    , m_onScreen(count)
    , m_isChanged(count, false)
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

namespace {

/// Twips per pixel across and down: read once for a whole repaint, not once per line.
struct TwipsPerPixel
{
    double x = rt::TwipsPerPixelX();
    double y = rt::TwipsPerPixelY();
};

QLineF inPixels(const LineShape &shape, TwipsPerPixel scale)
{
    return {shape.X1 / scale.x, shape.Y1 / scale.y, shape.X2 / scale.x, shape.Y2 / scale.y};
}

/// The box around the segment from `a` to `b`, with room for a line `width` pixels wide.
QRect boxAround(QPointF a, QPointF b, int width)
{
    const int margin = width + 2;
    return QRectF(a, b).normalized().toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

QRect bounds(const LineShape &shape, TwipsPerPixel scale)
{
    const QLineF line = inPixels(shape, scale);
    return boxAround(line.p1(), line.p2(), shape.BorderWidth);
}

QRegion cover(const LineShape &shape, TwipsPerPixel scale)
{
    // A slanting line fills little of its box: boxes around a few stretches of it cover it in a
    // fraction of the pixels, and stay few enough to keep the repaint simple.
    constexpr double Stretch = 64;
    constexpr int MostStretches = 8;
    const QLineF line = inPixels(shape, scale);
    const double length = std::max(std::abs(line.dx()), std::abs(line.dy()));
    const int stretches = std::clamp(static_cast<int>(length / Stretch), 1, MostStretches);
    QRegion region;
    for (int i = 0; i < stretches; ++i)
        region +=
            boxAround(line.pointAt(static_cast<double>(i) / stretches),
                      line.pointAt(static_cast<double>(i + 1) / stretches), shape.BorderWidth);
    return region;
}

} // namespace

template<typename Change>
void LinePool::change(int index, Change &&apply)
{
    LineShape &shape = at(index);
    const LineShape before = shape;
    apply(shape);
    // Activations set every line's width again: only a real change is repainted.
    if (shape == before || (!before.Visible && !shape.Visible))
        return;
    const auto line = static_cast<std::size_t>(index);
    if (!m_isChanged[line]) {
        m_isChanged[line] = true;
        m_changed.push_back(index);
    }
    // A drag moves every line end at once: ask for one repaint of all they cover, not one each.
    if (!m_repaintPending) {
        m_repaintPending = true;
        QMetaObject::invokeMethod(this, &LinePool::repaintDirty, Qt::QueuedConnection);
    }
}

void LinePool::repaintDirty()
{
    // Each changed line is repainted where it is now and wherever a paint may have left it;
    // the shapes it only passed through while its ends were set one by one were never drawn.
    // A few lines repaint what covers each of those shapes; many at once, as in a drag, the box
    // around them all, which costs less to work out.
    constexpr std::size_t MostLinesBoxedApart = 8;
    const bool apart = m_changed.size() <= MostLinesBoxedApart;
    const TwipsPerPixel scale;
    QRegion dirtyBoxes;
    QRect dirtyBox;
    const auto add = [&](const LineShape &shape) {
        if (apart)
            dirtyBoxes += cover(shape, scale);
        else
            dirtyBox |= bounds(shape, scale);
    };
    for (const int index : m_changed) {
        const auto line = static_cast<std::size_t>(index);
        for (const LineShape &drawn : m_onScreen[line])
            add(drawn);
        m_onScreen[line].clear();
        if (m_lines[line].Visible)
            add(m_lines[line]);
        m_isChanged[line] = false;
    }
    m_changed.clear();
    m_repaintPending = false;
    if (apart)
        update(dirtyBoxes);
    else
        update(dirtyBox);
}

void LinePool::rememberDrawn(int index)
{
    const auto line = static_cast<std::size_t>(index);
    std::vector<LineShape> &drawn = m_onScreen[line];
    if (std::find(drawn.begin(), drawn.end(), m_lines[line]) == drawn.end())
        drawn.push_back(m_lines[line]);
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

void LinePool::changeEvent(QEvent *event)
{
    // The lines keep their colour when the container is disabled: nothing to repaint.
    if (event->type() == QEvent::EnabledChange)
        return;
    QWidget::changeEvent(event);
}

void LinePool::paintEvent(QPaintEvent *event)
{
    const TwipsPerPixel scale;
    m_strokes.clear();
    for (std::size_t line = 0; line < m_lines.size(); ++line) {
        const LineShape &shape = m_lines[line];
        if (!shape.Visible)
            continue;
        const QLineF pixels = inPixels(shape, scale);
        m_strokes.push_back({pixels.p1(), pixels.p2(),
                             boxAround(pixels.p1(), pixels.p2(), shape.BorderWidth),
                             shape.BorderWidth, static_cast<int>(line), false});
    }
    // The container disables itself once it has built the diagram; its lines stay in the
    // ordinary text colour all the same.
    const QColor colour = palette().color(QPalette::Active, QPalette::WindowText);
    QPainter painter(this);
    painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap));
    // The windows over the container leave it a few narrow gaps to repaint. Clipped to one
    // gap at a time, each line costs only the pixels it has there; clipped to the whole
    // region at once, the painter would test every pixel of every line against it.
    bool thickLines = false;
    for (const QRect &gap : event->region()) {
        painter.setClipRect(gap);
        for (Stroke &stroke : m_strokes) {
            if (!stroke.bounds.intersects(gap))
                continue;
            const int margin = stroke.width + 1;
            if (!crosses(stroke.from, stroke.to,
                         QRectF(gap).adjusted(-margin, -margin, margin, margin)))
                continue;
            stroke.drawn = true;
            if (stroke.width > 1)
                thickLines = true;
            else
                painter.drawLine(stroke.from, stroke.to);
        }
    }
    // A thick line is drawn as an outline, which a clip rectangle cuts into a slightly
    // different shape from the line drawn whole: the highlighted line is drawn once, clipped to
    // the whole region, so that it looks the same however it was repainted.
    if (thickLines) {
        painter.setClipRegion(event->region());
        for (const Stroke &stroke : m_strokes) {
            if (stroke.drawn && stroke.width > 1) {
                painter.setPen(QPen(colour, stroke.width, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(stroke.from, stroke.to);
            }
        }
    }
    for (const Stroke &stroke : m_strokes) {
        if (stroke.drawn)
            rememberDrawn(stroke.line);
    }
}

} // namespace diagram
