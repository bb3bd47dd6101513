#include "bandedscrollbarstyle.h"

#include <QPainter>
#include <QStyleOptionComplex>

namespace rt {

void BandedScrollBarStyle::drawComplexControl(ComplexControl control,
                                              const QStyleOptionComplex *option, QPainter *painter,
                                              const QWidget *widget) const
{
    // A fill of fewer lines, or a line of fewer pixels, stays on the painting thread.
    constexpr int Band = 80;
    const QRect bar = option->rect;
    const bool vertical = bar.height() > bar.width();
    const int length = vertical ? bar.height() : bar.width();
    if (control != CC_ScrollBar || length <= Band) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    for (int start = 0; start < length; start += Band) {
        const QRect band = vertical ? QRect(bar.left(), bar.top() + start, bar.width(), Band)
                                    : QRect(bar.left() + start, bar.top(), Band, bar.height());
        painter->save();
        painter->setClipRect(band, Qt::IntersectClip);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        painter->restore();
    }
}

} // namespace rt
