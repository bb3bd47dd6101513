/*
 * Caches a pre-rendered image of each list item so that repeated partial repaints blit a stored
 * picture instead of laying out the text again. paint() decides whether an item qualifies, builds
 * a Look key from every option that affects its pixels, and either reuses the cached QImage or
 * renders one with drawPicture(). The cache is a mutable hash shared by all paints through this
 * delegate and is emptied whole when it reaches MaxPictures.
 */
#include "itempicturedelegate.h"

#include <QAbstractItemView>
#include <QPainter>

namespace rt {

size_t qHash(const ItemPictureDelegate::Look &look, size_t seed)
{
    // Only some fields are hashed; that is enough because Looks that compare equal under the
    // defaulted operator== always share these fields, and therefore their hash.
    return qHashMulti(seed, look.text, look.size.width(), look.size.height(), look.state,
                      look.palette, look.colourGroup);
}

void ItemPictureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // initStyleOption fills the copy with the item's text, font, icon and check features, which
    // the plainness test and the key both read.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The picture is drawn on the list's own background, so that the text is smoothed exactly
    // as it is on screen; that needs a plain background and nothing but text in the item.
    const auto *view = qobject_cast<const QAbstractItemView *>(item.widget);
    const QWidget *viewport = view ? view->viewport() : nullptr;
    const QBrush background =
        viewport ? viewport->palette().brush(viewport->backgroundRole()) : QBrush();
    // The picture is an opaque RGB32 image filled with one colour, so it can stand in for the item
    // only on a solid, opaque, auto-filled viewport with no icon, item brush or check box, and
    // only when painting is untransformed.
    const bool plain = viewport && viewport->autoFillBackground() &&
                       background.style() == Qt::SolidPattern && background.isOpaque() &&
                       item.icon.isNull() && item.backgroundBrush.style() == Qt::NoBrush &&
                       !(item.features & QStyleOptionViewItem::HasCheckIndicator) &&
                       painter->transform().isIdentity();
    if (!plain) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Reading the ratio from the device lets a cached picture match high-DPI screens; it is part
    // of the key, so one item on screens with different ratios gets separate pictures.
    const qreal pixelRatio = painter->device()->devicePixelRatio();
    const Look look{item.text,
                    item.rect.size(),
                    pixelRatio,
                    static_cast<int>(item.state),
                    static_cast<int>(item.features),
                    static_cast<int>(item.displayAlignment),
                    static_cast<int>(item.textElideMode),
                    static_cast<int>(item.direction),
                    static_cast<int>(item.viewItemPosition),
                    item.showDecorationSelected,
                    view->style(),
                    item.palette.cacheKey(),
                    static_cast<int>(item.palette.currentColorGroup()),
                    background.color().rgba(),
                    item.font.key()};
    auto picture = m_pictures.constFind(look);
    if (picture == m_pictures.cend()) {
        // When the cache is full it is emptied outright rather than trimmed; the items now on
        // screen are redrawn into it one by one.
        if (m_pictures.size() >= MaxPictures)
            m_pictures.clear();
        picture =
            m_pictures.insert(look, drawPicture(option, index, background.color(), pixelRatio));
    }
    painter->drawImage(item.rect.topLeft(), *picture);
}

QImage ItemPictureDelegate::drawPicture(const QStyleOptionViewItem &option,
                                        const QModelIndex &index, QColor background,
                                        qreal pixelRatio) const
{
    // The image is sized in device pixels, so a 100×20 rect at ratio 2 gives a 200×40 image;
    // setting the ratio makes it draw back at 100×20 logical pixels.
    QImage picture(option.rect.size() * pixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(background);
    QPainter painter(&picture);
    // Translating by the rect's top-left makes the item, painted at its list position, land at the
    // image's origin.
    painter.translate(-option.rect.topLeft());
    // The original option is passed rather than the filled copy, because
    // QStyledItemDelegate::paint runs initStyleOption itself.
    QStyledItemDelegate::paint(&painter, option, index);
    return picture;
}

} // namespace rt
