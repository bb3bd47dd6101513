#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>

#include <vector>

class QItemSelectionModel;

namespace rt {

/// The items of a list box. A sorted list keeps its items in ascending order, comparing
/// text without regard to letter case (a plain comparison of the case-folded UTF-16 text,
/// the same under every locale); items that compare equal stay in the order they were added.
///
/// Additions are collected and merged into the list in one step, when the list is next read
/// or when control returns to the event loop, so that filling a sorted list with n items
/// costs one sort, O(n log n), instead of n insertions into the middle of an array.
class ListItemModel : public QAbstractListModel
{
public:
    explicit ListItemModel(QObject *parent = nullptr);

    /// The selection to keep on the same item while pending additions are merged.
    void setSelectionModel(QItemSelectionModel *selection) { m_selection = selection; }

    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted);

    void append(const QString &text);
    /// Inserts at a position, only in a list that is not sorted; -1 appends.
    void insertAt(int row, const QString &text);
    void removeAt(int row);
    void clear();

    /// The merged items; reading them merges what is pending first.
    int count();
    QString text(int row);

    /// Merges the pending additions into the list.
    void flush();
    bool hasPending() const { return !m_pending.isEmpty(); }

    /// Whether `a` sorts before `b` in a sorted list.
    static bool lessThan(const QString &a, const QString &b);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void scheduleFlush();
    int selectedRow() const;
    void selectRow(int row);

    QStringList m_items;
    QStringList m_pending;
    QPointer<QItemSelectionModel> m_selection;
    bool m_sorted = false;
    bool m_flushScheduled = false;
};

} // namespace rt
