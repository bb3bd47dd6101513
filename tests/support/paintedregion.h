#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace testsupport {

/// Where a widget has been painted since this started watching it.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    QRegion region;

    /// How many pixels the region covers.
    qint64 pixels() const
    {
        qint64 total = 0;
        for (const QRect &part : region)
            total += qint64(part.width()) * part.height();
        return total;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace testsupport
