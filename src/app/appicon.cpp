/*
 * Paints the icon at run time into a transparent 32 x 32 pixmap: a navy and a teal rectangle at
 * opposite corners, joined by a two-pixel dark red line.
 */
#include "appicon.h"

#include <QPainter>
#include <QPixmap>

QIcon enlazuresIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0, 0, 128));
    painter.drawRect(1, 2, 12, 10);
    painter.setBrush(QColor(0, 128, 128));
    painter.drawRect(18, 19, 12, 10);
    painter.setPen(QPen(QColor(128, 0, 0), 2));
    painter.drawLine(13, 7, 18, 24);
    painter.end();
    return QIcon(pixmap);
}
