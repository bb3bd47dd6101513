#pragma once

#include "itempictures.h"
#include "listitems.h"

#include <QElapsedTimer>
#include <QFrame>

#include <functional>

class QScrollBar;

namespace rt {

/// The window of a list box: one column of text items, one of them selected at most, drawn
/// and worked with the keyboard and the mouse as the toolkit's own list views are. It keeps
/// none of their machinery of models, delegates, selection objects and scroll-area parts,
/// which made a new list cost as much as the rest of a table window: its scroll bar is made
/// when the items first overflow.
class ListBoxView : public QFrame
{
    Q_OBJECT

public:
    explicit ListBoxView(QWidget *parent = nullptr);

    bool isSorted() const { return m_items.isSorted(); }
    void setSorted(bool sorted);

    void append(const QString &text);
    void insertAt(int row, const QString &text);
    void removeAt(int row);
    void clear();

    /// The items merged so far, with what was pending.
    int count();
    /// The text of a row; empty outside the list.
    QString text(int row);
    /// -1 when no row is selected.
    int selectedRow();
    /// Selects a row, makes it current and scrolls it into view; -1 clears the selection.
    void selectRow(int row);
    /// The current row, where the keyboard works; -1 when there is none.
    int currentRow();

    /// Where a row shows in the list; empty outside the list.
    QRect itemRect(int row) const;
    /// The row at a point of the list; -1 where no item shows.
    int rowAt(QPoint point) const;
    /// Where the items show: inside the frame, beside the scroll bar.
    QRect itemArea() const;
    /// The first row in sight.
    int firstVisibleRow() const;
    /// Null until the items first overflow.
    QScrollBar *scrollBar() const { return m_scrollBar; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Runs when the selection changes, whoever changes it.
    std::function<void()> onSelectionChanged;
    std::function<void()> onDoubleClicked;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStyleOptionViewItem itemOption() const;
    int itemHeight() const;
    int fullyVisibleRows() const;
    void scheduleFlush();
    void flushPending();
    void itemsAdded();
    /// Sets the scroll range, repaints and tells accessibility tools after items change.
    void itemsChanged();
    void updateScrollRange();
    void placeScrollBar();
    void scrollToRow(int row);
    void repaintRow(int row);
    /// Makes a row current and selected, as the user's keys and clicks do.
    void moveTo(int row);
    void setSelection(int selected, int current);
    void keyboardSearch(const QString &typed);

    ListItems m_items;
    ItemPictures m_pictures;
    QScrollBar *m_scrollBar = nullptr; // a child of the list
    mutable int m_itemHeight = 0;
    bool m_flushScheduled = false;
    QString m_typed;
    QElapsedTimer m_typedTimer;
};

} // namespace rt
