/*
 * Draws view items through the widget's style, keeping a cached picture of each distinct
 * appearance so that repeated repaints copy an image instead of laying out the text again. draw()
 * builds a Look key from the style option, the device pixel ratio, the caller's background colour
 * and a cached font key, then blits the stored QImage or renders a new one. The cache is emptied
 * whole when it reaches MaxPictures.
 */
#include "itempictures.h"

#include <QPainter>
#include <QWidget>

namespace rt {

size_t qHash(const ItemPictures::Look &look, size_t seed)
{
    // Only part of the Look is hashed; equal Looks still hash equally because every hashed field
    // is also compared by operator==.
    return qHashMulti(seed, look.text, look.size.width(), look.size.height(), look.state,
                      look.palette, look.colourGroup);
}

void ItemPictures::draw(QPainter &painter, const QStyleOptionViewItem &item, QColor background)
{
    const QStyle *style = item.widget ? item.widget->style() : nullptr;
    // With no style nothing is drawn at all; under a transform the style draws directly, as an
    // untransformed bitmap would not match the result.
    if (!style || !painter.transform().isIdentity()) {
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &item, &painter, item.widget);
        return;
    }
    // The emptiness test covers the first call: a default-constructed m_font can already equal the
    // item's font, and the key would otherwise stay empty.
    if (item.font != m_font || m_fontKey.isEmpty()) {
        m_font = item.font;
        m_fontKey = item.font.key();
    }
    const qreal pixelRatio = painter.device()->devicePixelRatio();
    const Look look{item.text,
                    item.rect.size(),
                    pixelRatio,
                    static_cast<int>(item.state),
                    static_cast<int>(item.features),
                    static_cast<int>(item.displayAlignment),
                    static_cast<int>(item.textElideMode),
                    static_cast<int>(item.direction),
                    item.showDecorationSelected,
                    style,
                    item.palette.cacheKey(),
                    static_cast<int>(item.palette.currentColorGroup()),
                    background.rgba(),
                    m_fontKey};
    auto picture = m_pictures.constFind(look);
    if (picture == m_pictures.cend()) {
        // A full cache is cleared entirely; the visible items then repopulate it as they are
        // drawn.
        if (m_pictures.size() >= MaxPictures)
            m_pictures.clear();
        picture = m_pictures.insert(look, drawPicture(item, background, pixelRatio));
    }
    painter.drawImage(item.rect.topLeft(), *picture);
}

QImage ItemPictures::drawPicture(const QStyleOptionViewItem &item, QColor background,
                                 qreal pixelRatio)
{
    // Sized in device pixels, so a 120×18 rect at ratio 1.5 gives a 180×27 image that draws back
    // at the logical size.
    QImage picture(item.rect.size() * pixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(background);
    QPainter painter(&picture);
    // Shifting by the rect's origin puts the item, drawn at its view position, at the image's
    // top-left corner.
    painter.translate(-item.rect.topLeft());
    item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, &painter, item.widget);
    return picture;
}

} // namespace rt
