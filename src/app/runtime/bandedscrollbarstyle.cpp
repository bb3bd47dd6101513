#include "bandedscrollbarstyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionComplex>

namespace rt {

void BandedScrollBarStyle::drawComplexControl(ComplexControl control,
                                              const QStyleOptionComplex *option, QPainter *painter,
                                              const QWidget *widget) const
{
    // A fill of fewer lines, or a line of fewer pixels, stays on the painting thread.
    constexpr int Band = 90;
    const QRect bar = option->rect;
    const bool vertical = bar.height() > bar.width();
    const int length = vertical ? bar.height() : bar.width();
    if (control != CC_ScrollBar || length <= Band) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Each band is drawn on a picture of its own size, clipped to it: the clip keeps the
    // painter's fills within the band, and the picture keeps the style's drawing there even
    // where it sets clips of its own. The picture is then laid over the bar.
    const qreal ratio = painter->device()->devicePixelRatio();
    for (int start = 0; start < length; start += Band) {
        const QRect band = (vertical ? QRect(bar.left(), bar.top() + start, bar.width(), Band)
                                     : QRect(bar.left() + start, bar.top(), Band, bar.height()))
                               .intersected(bar);
        QImage picture(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QPainter bandPainter(&picture);
            bandPainter.setRenderHints(painter->renderHints());
            bandPainter.translate(-band.topLeft());
            bandPainter.setClipRect(band);
            QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
        }
        painter->drawImage(band.topLeft(), picture);
    }
}

} // namespace rt
