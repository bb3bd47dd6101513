#pragma once

#include <QListView>

namespace rt {

/// A list view that shows whole rows only: the height left over below the last whole row that
/// fits is kept out of the viewport, as blank list background, so that no row is ever cut in
/// half at the bottom. The view itself keeps the size it is given.
class WholeRowsListView : public QListView
{
public:
    explicit WholeRowsListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitWholeRows();
};

} // namespace rt
