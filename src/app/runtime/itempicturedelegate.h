#pragma once

#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

namespace rt {

/// Draws list items as the style does, keeping a picture of each. A diagram overlaps its table
/// windows so that dragging one exposes a sliver of many lists, and laying the text of an item
/// out again for each sliver cost more than all the rest of the repaint.
class ItemPictureDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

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
        int position = 0;
        bool decorationSelected = false;
        const QStyle *style = nullptr;
        qint64 palette = 0;
        int colourGroup = 0;
        QRgb background = 0;
        QString font;
        bool operator==(const Look &) const = default;
    };

private:
    QImage drawPicture(const QStyleOptionViewItem &option, const QModelIndex &index,
                       QColor background, qreal pixelRatio) const;

    // A list shows a screenful of items at a time; when scrolling has gathered this many
    // pictures, they are all dropped and the screenful on show is drawn again.
    static constexpr qsizetype MaxPictures = 256;
    mutable QHash<Look, QImage> m_pictures;
};

size_t qHash(const ItemPictureDelegate::Look &look, size_t seed = 0);

} // namespace rt
