#include "wholerowslistview.h"

#include <QEvent>

namespace rt {

WholeRowsListView::WholeRowsListView(QWidget *parent)
    : QListView(parent)
{
    // The strip below the last whole row is the view's own, outside its viewport: it shows the
    // list's background, as the space below the last item of a short list does.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void WholeRowsListView::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    if (!model)
        return;
    // Rows have one height: it is known once there is a row to ask.
    connect(model, &QAbstractItemModel::rowsInserted, this, &WholeRowsListView::fitWholeRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &WholeRowsListView::fitWholeRows);
    connect(model, &QAbstractItemModel::modelReset, this, &WholeRowsListView::fitWholeRows);
    fitWholeRows();
}

void WholeRowsListView::resizeEvent(QResizeEvent *event)
{
    fitWholeRows();
    QListView::resizeEvent(event);
}

void WholeRowsListView::changeEvent(QEvent *event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitWholeRows();
}

void WholeRowsListView::fitWholeRows()
{
    const int rowHeight = model() && model()->rowCount() > 0 ? sizeHintForRow(0) : 0;
    const int room = height() - 2 * frameWidth();
    const int spare = rowHeight > 0 && room > rowHeight ? room % rowHeight : 0;
    if (viewportMargins().bottom() != spare)
        setViewportMargins(0, 0, 0, spare);
}

} // namespace rt
