#include "bandedscrollbarstyle.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace rt {
namespace {

// A fill of fewer lines, or a line of fewer pixels, stays on the painting thread.
constexpr int Band = 90;

/// The bands of `bar`, across its length.
QList<QRect> bandsOf(const QRect &bar)
{
    const bool vertical = bar.height() > bar.width();
    const int length = vertical ? bar.height() : bar.width();
    QList<QRect> bands;
    for (int start = 0; start < length; start += Band)
        bands.append((vertical ? QRect(bar.left(), bar.top() + start, bar.width(), Band)
                               : QRect(bar.left() + start, bar.top(), Band, bar.height()))
                         .intersected(bar));
    return bands;
}

} // namespace

BandedScrollBarStyle::Look BandedScrollBarStyle::lookOf(const QStyleOptionSlider &bar, qreal ratio)
{
    return {bar.rect.size(),
            ratio,
            bar.orientation,
            bar.minimum,
            bar.maximum,
            bar.sliderPosition,
            bar.sliderValue,
            bar.singleStep,
            bar.pageStep,
            bar.upsideDown,
            static_cast<int>(bar.state),
            static_cast<int>(bar.subControls),
            static_cast<int>(bar.activeSubControls),
            bar.direction,
            bar.palette.cacheKey()};
}

QImage BandedScrollBarStyle::drawInBands(const QStyleOptionSlider &bar, qreal ratio,
                                         const QWidget *widget) const
{
    QStyleOptionSlider atOrigin(bar);
    atOrigin.rect.moveTo(0, 0);
    QImage whole(atOrigin.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(ratio);
    whole.fill(Qt::transparent);
    QPainter wholePainter(&whole);
    wholePainter.setCompositionMode(QPainter::CompositionMode_Source);
    // Each band is drawn on a picture of its own, clipped to it: the clip keeps the painter's
    // fills within the band, and the picture keeps the style's drawing there even where it sets
    // clips of its own.
    for (const QRect &band : bandsOf(atOrigin.rect)) {
        QImage picture(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QPainter bandPainter(&picture);
            bandPainter.translate(-band.topLeft());
            bandPainter.setClipRect(band);
            QProxyStyle::drawComplexControl(CC_ScrollBar, &atOrigin, &bandPainter, widget);
        }
        wholePainter.drawImage(band.topLeft(), picture);
    }
    return whole;
}

void BandedScrollBarStyle::drawComplexControl(ComplexControl control,
                                              const QStyleOptionComplex *option, QPainter *painter,
                                              const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    const QRect area = option->rect;
    if (control != CC_ScrollBar || !bar || std::max(area.width(), area.height()) <= Band) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    const Look look = lookOf(*bar, ratio);
    Drawing &drawing = m_drawings[widget];
    if (drawing.picture.isNull() || !(drawing.look == look)) {
        drawing.look = look;
        drawing.picture = drawInBands(*bar, ratio, widget);
    }
    // Laid over the bar in bands too, for the same reason.
    for (const QRect &band : bandsOf(area)) {
        const QRect source = band.translated(-area.topLeft());
        painter->drawImage(
            QRectF(band), drawing.picture,
            QRectF(QPointF(source.topLeft()) * ratio, QSizeF(source.size()) * ratio));
    }
}

} // namespace rt
