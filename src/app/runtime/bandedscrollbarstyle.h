#pragma once

#include <QProxyStyle>

namespace rt {

/// Draws tall scroll bars one band of lines at a time, each exactly as the base style draws
/// it. The raster painter hands every fill taller than about a hundred lines to the toolkit's
/// thread pool; for a bar a few pixels wide, waking those threads costs far more than the
/// fill, and a workspace whose scroll range changes redraws its bar often.
class BandedScrollBarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
};

} // namespace rt
