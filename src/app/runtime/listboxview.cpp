/*
 * Draws and drives a single-column list box as a QFrame without the item-view framework. ListItems
 * holds the texts along with the selected and current rows. This widget paints the rows in view,
 * maps points and keys to rows, and scrolls by whole rows with a scroll bar made the first time
 * the items overflow. Additions that ListItems leaves pending are merged by flushPending, either
 * from a zero-delay timer or before reads such as count, text, selectedRow and a mouse press.
 * Changes of items end in itemsChanged, and changes of selection or current row go through
 * setSelection.
 */
#include "listboxview.h"

#include "listboxaccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace rt {

ListBoxView::ListBoxView(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // WheelFocus lets Tab, a click and the mouse wheel all give the list focus.
    setFocusPolicy(Qt::WheelFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    installListBoxAccessibility();
}

QSize ListBoxView::sizeHint() const
{
    // What the toolkit's scroll areas ask for.
    return {256, 192};
}

QSize ListBoxView::minimumSizeHint() const
{
    // Room for five scroll-bar widths each way inside the frame: a frame 1 pixel wide and a
    // 16-pixel scroll bar give 82 by 82.
    const int frame = 2 * frameWidth();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {frame + extent * 5, frame + extent * 5};
}

void ListBoxView::setSorted(bool sorted)
{
    if (sorted == m_items.isSorted())
        return;
    m_items.setSorted(sorted);
    itemsChanged();
}

void ListBoxView::append(const QString &text)
{
    m_items.append(text);
    itemsAdded();
}

void ListBoxView::insertAt(int row, const QString &text)
{
    m_items.insertAt(row, text);
    itemsAdded();
}

void ListBoxView::itemsAdded()
{
    // Additions to a sorted list show once they are merged, all at once.
    if (m_items.hasPending())
        scheduleFlush();
    else
        itemsChanged();
}

void ListBoxView::removeAt(int row)
{
    // A removed item takes its selection along, as nobody chose anything.
    m_items.removeAt(row);
    itemsChanged();
}

void ListBoxView::clear()
{
    m_items.clear();
    itemsChanged();
}

int ListBoxView::count()
{
    flushPending();
    return m_items.size();
}

QString ListBoxView::text(int row)
{
    flushPending();
    return m_items.contains(row) ? m_items.at(row) : QString();
}

int ListBoxView::selectedRow()
{
    flushPending();
    return m_items.selected();
}

int ListBoxView::currentRow()
{
    flushPending();
    return m_items.current();
}

void ListBoxView::selectRow(int row)
{
    flushPending();
    // A negative row clears the selection but leaves the current row where it was, and does not
    // scroll.
    if (row < 0) {
        setSelection(-1, m_items.current());
        return;
    }
    setSelection(row, row);
    scrollToRow(row);
}

QRect ListBoxView::itemArea() const
{
    QRect area = contentsRect();
    // The scroll bar's strip is taken off the side it sits on, the left in right-to-left layouts,
    // so rows never draw under it.
    if (m_scrollBar && m_scrollBar->isVisibleTo(this)) {
        if (isRightToLeft())
            area.setLeft(m_scrollBar->geometry().right() + 1);
        else
            area.setRight(m_scrollBar->geometry().left() - 1);
    }
    return area;
}

int ListBoxView::firstVisibleRow() const
{
    // The scroll bar's value counts rows, not pixels.
    return m_scrollBar ? m_scrollBar->value() : 0;
}

QRect ListBoxView::itemRect(int row) const
{
    if (!m_items.contains(row))
        return {};
    const QRect area = itemArea();
    const int height = itemHeight();
    // Rows above the first visible one get rectangles above the area: with rows 20 pixels high and
    // row 5 first, row 3 starts 40 pixels above its top.
    return {area.left(), area.top() + (row - firstVisibleRow()) * height, area.width(), height};
}

int ListBoxView::rowAt(QPoint point) const
{
    const QRect area = itemArea();
    if (!area.contains(point))
        return -1;
    // Whole rows only: with the area's top at 2, rows 20 high and row 5 first, a point at y 45
    // falls in row 5 + 43 / 20 = 7; a point below the last item gives -1.
    const int row = firstVisibleRow() + (point.y() - area.top()) / itemHeight();
    return m_items.contains(row) ? row : -1;
}

QStyleOptionViewItem ListBoxView::itemOption() const
{
    // What the toolkit's list views hand their item delegates.
    QStyleOptionViewItem option;
    option.initFrom(this);
    // Hover is never drawn, and focus is set per row in paintEvent; without focus the items also
    // draw as in an inactive window.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (!hasFocus())
        option.state &= ~QStyle::State_Active;
    option.font = font();
    const int icon = style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, this);
    option.decorationSize = QSize(icon, icon);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideRight;
    option.showDecorationSelected =
        style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
    option.locale = locale();
    option.locale.setNumberOptions(QLocale::OmitGroupSeparator);
    option.widget = this;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.styleObject = nullptr;
    return option;
}

int ListBoxView::itemHeight() const
{
    // The height of one line of text in the style's item cell, measured once and kept until a font
    // or style change zeroes it. It is at least 1, as rowAt, paintEvent and fullyVisibleRows
    // divide by it.
    if (m_itemHeight <= 0) {
        QStyleOptionViewItem option = itemOption();
        option.text = QStringLiteral("X");
        m_itemHeight = std::max(
            1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    }
    return m_itemHeight;
}

int ListBoxView::fullyVisibleRows() const
{
    // Rows that fit whole in the frame, at least 1: 100 pixels of 20-pixel rows give 5.
    return std::max(1, contentsRect().height() / itemHeight());
}

void ListBoxView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = itemArea();
    const QRect exposed = event->rect() & area;
    if (exposed.isEmpty())
        return;
    const QBrush background = palette().brush(QPalette::Base);
    painter.fillRect(exposed, background);

    const int first = firstVisibleRow();
    const int height = itemHeight();
    // The exposed rows, cut off at the last item; an empty list gives to = -1, so only the
    // background is drawn.
    const int from = first + (exposed.top() - area.top()) / height;
    const int to = std::min(m_items.size() - 1, first + (exposed.bottom() - area.top()) / height);
    if (from > to)
        return;
    painter.setClipRect(area);
    QStyleOptionViewItem option = itemOption();
    const QStyle::State state = option.state;
    const bool enabled = state & QStyle::State_Enabled;
    // The focus rectangle shows only while the widget has focus and some row is current.
    const bool focus = hasFocus() && m_items.current() >= 0;
    // A solid opaque base lets m_pictures draw items against a known colour; any other brush goes
    // through the style.
    const bool plain = background.style() == Qt::SolidPattern && background.isOpaque();
    // Enabled items use the Normal colour group even when the window is inactive.
    if (enabled)
        option.palette.setCurrentColorGroup(QPalette::Normal);
    for (int row = from; row <= to; ++row) {
        option.rect = itemRect(row);
        option.text = m_items.at(row);
        option.state = state;
        option.state.setFlag(QStyle::State_Selected, row == m_items.selected());
        option.state.setFlag(QStyle::State_HasFocus, focus && row == m_items.current());
        if (plain)
            m_pictures.draw(painter, option, background.color());
        else
            style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, this);
    }
}

void ListBoxView::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The number of rows in sight depends on the height, so the scroll range and the scroll bar's
    // place follow every resize.
    updateScrollRange();
}

void ListBoxView::wheelEvent(QWheelEvent *event)
{
    // A list with nothing to scroll leaves the wheel to the window around it.
    if (m_scrollBar && m_scrollBar->isVisibleTo(this))
        QCoreApplication::sendEvent(m_scrollBar, event);
    else
        event->ignore();
}

void ListBoxView::keyPressEvent(QKeyEvent *event)
{
    // Copy puts the current item's text on the clipboard, after currentRow has merged pending
    // items; the key is taken even when no row is current.
    if (event->matches(QKeySequence::Copy)) {
        if (m_items.contains(currentRow()))
            QGuiApplication::clipboard()->setText(m_items.at(m_items.current()));
        event->accept();
        return;
    }
    // count merges pending items, so current and every target refer to the merged list.
    const int count = this->count();
    const int current = m_items.current();
    // A page keeps one item of the last page in sight.
    const int page = std::max(1, fullyVisibleRows() - 1);
    // -2 marks a key that is not a move, because -1 and other out-of-range targets are valid
    // before clamping. With current 3 and 5 rows in view the page is 4, so Page Down aims at 7,
    // and a 5-item list clamps that to 4.
    int target = -2;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current < 0 ? 0 : current - 1;
        break;
    case Qt::Key_Down:
        target = current < 0 ? 0 : current + 1;
        break;
    case Qt::Key_PageUp:
        target = current < 0 ? 0 : current - page;
        break;
    case Qt::Key_PageDown:
        target = current < 0 ? 0 : current + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Select:
        // Space and Select select the current row; with none current, -1 clamps to the first row.
        target = current;
        break;
    default:
        break;
    }
    if (target != -2) {
        // An empty list takes the move keys but changes nothing.
        if (count > 0)
            moveTo(std::clamp(target, 0, count - 1));
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Printable text without Ctrl, Alt or Meta starts or extends a type-ahead search; Shift still
    // counts, for capitals.
    if (!typed.isEmpty() && typed.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        keyboardSearch(typed);
        event->accept();
        return;
    }
    // Enter and Escape belong to the form's default and cancel buttons.
    event->ignore();
}

void ListBoxView::keyboardSearch(const QString &typed)
{
    const int count = this->count();
    if (count == 0)
        return;
    bool skipCurrent = false;
    // Text typed after a pause longer than the platform's keyboard input interval starts a new
    // search. A new search begins past the current row, so typing the first letter of the current
    // item moves on.
    if (m_typed.isEmpty() || !m_typedTimer.isValid() ||
        m_typedTimer.elapsed() > QApplication::keyboardInputInterval()) {
        m_typed = typed;
        skipCurrent = m_items.current() >= 0;
    } else {
        m_typed += typed;
    }
    m_typedTimer.start();
    // The same letter typed again and again goes through the items that start with it.
    const bool sameKey = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size();
    const QString wanted = sameKey ? m_typed.left(1) : m_typed;
    // With Apple, Avocado and Banana and Apple current, a new "a" starts at row 1 and finds
    // Avocado. A second "a" makes "aa", searched as "a" from row 2, which passes Banana and wraps
    // to Apple. Typing "av" instead starts at Avocado itself and keeps it.
    int start = std::max(0, m_items.current());
    if (skipCurrent || sameKey)
        start = (start + 1) % count;
    // The search wraps round once and leaves the current row alone when nothing matches.
    for (int step = 0; step < count; ++step) {
        const int row = (start + step) % count;
        if (m_items.at(row).startsWith(wanted, Qt::CaseInsensitive)) {
            moveTo(row);
            return;
        }
    }
}

void ListBoxView::mousePressEvent(QMouseEvent *event)
{
    flushPending();
    const int row = rowAt(event->position().toPoint());
    // A click below the last item or beside the rows clears the selection and keeps the current
    // row.
    if (row < 0) {
        setSelection(-1, m_items.current());
        return;
    }
    // Ctrl-click on the selected row deselects it but keeps it current; any other click on an item
    // selects it and makes it current.
    if ((event->modifiers() & Qt::ControlModifier) && row == m_items.selected())
        setSelection(-1, row);
    else
        moveTo(row);
}

void ListBoxView::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging with the button held moves the selection along.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int row = rowAt(event->position().toPoint());
    // Only a move onto a different row selects, so holding still over the selected row sends
    // nothing.
    if (row >= 0 && row != m_items.selected())
        moveTo(row);
}

void ListBoxView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press handling runs again, so a double click also selects its row; the callback runs
    // only over an item.
    mousePressEvent(event);
    if (rowAt(event->position().toPoint()) >= 0 && onDoubleClicked)
        onDoubleClicked();
}

void ListBoxView::focusInEvent(QFocusEvent *event)
{
    // The keyboard starts at the first item when no item is current yet.
    if (m_items.current() < 0 && count() > 0 && event->reason() != Qt::PopupFocusReason)
        m_items.setCurrent(0);
    QFrame::focusInEvent(event);
}

void ListBoxView::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Zeroing the height makes itemHeight measure again with the new font or style, which
        // changes the rows in view and so the scroll range.
        m_itemHeight = 0;
        updateScrollRange();
        update();
        break;
    case QEvent::LayoutDirectionChange:
        // The scroll bar moves to the other side, and itemArea follows from its geometry.
        placeScrollBar();
        update();
        break;
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
    QFrame::changeEvent(event);
}

void ListBoxView::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    // The timer's context object drops the call if the list is destroyed first; one queued call
    // serves all additions until it runs.
    QTimer::singleShot(0, this, [this] { flushPending(); });
}

void ListBoxView::flushPending()
{
    m_flushScheduled = false;
    // Only an actual merge changes the items, so reads with nothing pending cost no repaint or
    // accessibility event.
    if (m_items.flush())
        itemsChanged();
}

void ListBoxView::itemsChanged()
{
    updateScrollRange();
    update();
    listBoxItemsChanged(this);
}

void ListBoxView::updateScrollRange()
{
    const int page = fullyVisibleRows();
    // The last first row leaves one page of rows in view: 12 items and 5 rows in view give a range
    // of 0 to 7.
    const int last = std::max(0, m_items.size() - page);
    if (!m_scrollBar) {
        // No scroll bar is made until the items first overflow; once made, it stays and is hidden
        // when nothing scrolls.
        if (last == 0)
            return;
        m_scrollBar = new QScrollBar(Qt::Vertical, this);
        m_scrollBar->setSingleStep(1);
        // Its value is the first row in sight, so any change of it repaints the whole list.
        connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] { update(); });
    }
    m_scrollBar->setPageStep(page);
    // setRange keeps the value within the new range, so a list that shrinks scrolls back up by
    // itself.
    m_scrollBar->setRange(0, last);
    // Showing or hiding the bar changes the width of itemArea, so the list repaints.
    if (m_scrollBar->isVisibleTo(this) != (last > 0)) {
        m_scrollBar->setVisible(last > 0);
        update();
    }
    placeScrollBar();
}

void ListBoxView::placeScrollBar()
{
    if (!m_scrollBar)
        return;
    // Inside the frame, along its side, as the toolkit's scroll areas place theirs.
    const QRect inside = contentsRect();
    const int extent = m_scrollBar->sizeHint().width();
    // The width comes from the bar's own size hint, and the bar sits flush with the right edge, or
    // the left edge in right-to-left layouts.
    const int left = isRightToLeft() ? inside.left() : inside.right() - extent + 1;
    m_scrollBar->setGeometry(left, inside.top(), extent, inside.height());
}

void ListBoxView::scrollToRow(int row)
{
    if (!m_scrollBar)
        return;
    const int page = fullyVisibleRows();
    // Scrolls as little as it can: with row 3 first and 5 rows in view, row 9 makes row 5 first,
    // leaving row 9 the last whole row.
    if (row < m_scrollBar->value())
        m_scrollBar->setValue(row);
    else if (row >= m_scrollBar->value() + page)
        m_scrollBar->setValue(row - page + 1);
}

void ListBoxView::repaintRow(int row)
{
    if (m_items.contains(row))
        update(itemRect(row));
}

void ListBoxView::moveTo(int row)
{
    setSelection(row, row);
    scrollToRow(row);
}

void ListBoxView::setSelection(int selected, int current)
{
    const int oldSelected = m_items.selected();
    const int oldCurrent = m_items.current();
    m_items.setSelected(selected);
    m_items.setCurrent(current);
    // The current row is read back from m_items after setting it, and only a change repaints the
    // old and new rows; accessibility tools hear of it only while the list has focus.
    if (m_items.current() != oldCurrent) {
        repaintRow(oldCurrent);
        repaintRow(m_items.current());
        if (hasFocus())
            listBoxCurrentChanged(this, m_items.current());
    }
    // The repaint, the accessibility event and onSelectionChanged go out only when the selected
    // row actually changes.
    if (m_items.selected() == oldSelected)
        return;
    repaintRow(oldSelected);
    repaintRow(m_items.selected());
    listBoxSelectionChanged(this, m_items.selected());
    if (onSelectionChanged)
        onSelectionChanged();
}

} // namespace rt
