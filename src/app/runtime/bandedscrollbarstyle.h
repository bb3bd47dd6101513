#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>

class QStyleOptionSlider;

namespace rt {

/// Draws tall scroll bars one band of lines at a time, each as the base style draws it. The
/// raster painter hands every fill taller than about a hundred lines to the toolkit's thread
/// pool; for a bar a few pixels wide, waking those threads costs far more than the fill, and a
/// workspace whose scroll range changes redraws its bar often. Each bar's last drawing is kept,
/// for the repaints that find it unchanged.
class BandedScrollBarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

private:
    /// What a bar's drawing depends on.
    struct Look
    {
        QSize size;
        qreal ratio = 1;
        int orientation = 0;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int value = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        int state = 0;
        int subControls = 0;
        int activeSubControls = 0;
        int direction = 0;
        qint64 palette = 0;

        bool operator==(const Look &) const = default;
    };
    struct Drawing
    {
        Look look;
        QImage picture;
    };

    static Look lookOf(const QStyleOptionSlider &bar, qreal ratio);
    QImage drawInBands(const QStyleOptionSlider &bar, qreal ratio, const QWidget *widget) const;

    mutable QHash<const QWidget *, Drawing> m_drawings;
};

} // namespace rt
