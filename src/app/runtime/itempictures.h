#pragma once

#include <QHash>
#include <QImage>
#include <QStyleOptionViewItem>

class QPainter;

namespace rt {

/// Draws list items as the style draws them, keeping a picture of each. A diagram overlaps
/// its table windows so that dragging one exposes a sliver of many lists, and laying the text
/// of an item out again for each sliver cost more than all the rest of the repaint.
class ItemPictures
{
public:
    /// Draws `item` at its rect. `background` is the plain colour the list is filled with: the
    /// picture is drawn on it, so that the text is smoothed exactly as it is on screen.
    void draw(QPainter &painter, const QStyleOptionViewItem &item, QColor background);

    /// Everything that shows in an item's picture.
    struct Look
    {
        QString text;
        QSize size;
        qreal pixelRatio = 1;
        int state = 0;
        int features = 0;
        int alignment = 0;
        int elideMode = 0;
        int direction = 0;
        bool decorationSelected = false;
        const QStyle *style = nullptr;
        qint64 palette = 0;
        int colourGroup = 0;
        QRgb background = 0;
        QString font;
        bool operator==(const Look &) const = default;
    };

private:
    static QImage drawPicture(const QStyleOptionViewItem &item, QColor background,
                              qreal pixelRatio);

    // A list shows a screenful of items at a time; when scrolling has gathered this many
    // pictures, they are all dropped and the screenful on show is drawn again.
    static constexpr qsizetype MaxPictures = 256;
    QHash<Look, QImage> m_pictures;
    // The font's key is long to work out, and a list's font seldom changes.
    QFont m_font;
    QString m_fontKey;
};

size_t qHash(const ItemPictures::Look &look, size_t seed = 0);

} // namespace rt
