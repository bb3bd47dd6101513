#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace rt {

/// The items of a list box. A sorted list keeps its items in ascending order, comparing text
/// without regard to letter case (a plain comparison of the case-folded UTF-16 text, the same
/// under every locale); items that compare equal stay in the order they were added.
///
/// Additions to a sorted list are collected and merged in one step, when the list is next read
/// or once control returns to the event loop, so that filling it with n items costs one sort
/// and one model reset instead of n insertions into the middle of the list. Views keep their
/// selected and current items through every merge.
class ListBoxModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ListBoxModel(QObject *parent = nullptr);

    static bool lessThan(const QString &a, const QString &b);

    bool isSorted() const { return m_sorted; }
    /// Sorting a list that has items reorders them where they stand.
    void setSorted(bool sorted);

    void append(const QString &text);
    /// Inserts at a position of a list that is not sorted; a sorted list places it itself.
    void insertAt(int row, const QString &text);
    void removeAt(int row);
    void clear();

    /// Merges the pending additions into the list.
    void flush();

    /// The items, the pending ones merged first.
    int count();
    /// The text of a row, the pending items merged first; empty outside the list.
    QString text(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void scheduleFlush();
    /// Sorts the items where they stand, keeping every index on its item.
    void sortInPlace();

    QStringList m_items;
    QStringList m_pending;
    bool m_sorted = false;
    bool m_flushScheduled = false;
};

} // namespace rt
