#pragma once

#include <QStringList>

namespace rt {

/// The items of a list box, with its selected and current rows. A sorted list keeps its items
/// in ascending order, comparing text without regard to letter case (a plain comparison of the
/// case-folded UTF-16 text, the same under every locale); items that compare equal stay in the
/// order they were added.
///
/// Additions to a sorted list are collected and merged in one step, when the list is next read
/// or when its view asks, so that filling it with n items costs one sort, O(n log n), instead
/// of n insertions into the middle of an array. The selected and current rows stay on their
/// items through every change; a removed item takes the selection with it.
class ListItems
{
public:
    static bool lessThan(const QString &a, const QString &b);

    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted);

    void append(const QString &text);
    /// Inserts at a position of a list that is not sorted; elsewhere it appends.
    void insertAt(int row, const QString &text);
    void removeAt(int row);
    void clear();

    /// Merges the pending additions; true when there were any.
    bool flush();
    bool hasPending() const { return !m_pending.isEmpty(); }

    /// The merged items, without merging what is pending.
    int size() const { return static_cast<int>(m_items.size()); }
    const QString &at(int row) const { return m_items.at(row); }
    bool contains(int row) const { return row >= 0 && row < size(); }

    /// -1 when no row is selected, or none is current.
    int selected() const { return m_selected; }
    int current() const { return m_current; }
    void setSelected(int row) { m_selected = contains(row) ? row : -1; }
    void setCurrent(int row) { m_current = contains(row) ? row : -1; }

private:
    QStringList m_items;
    QStringList m_pending;
    int m_selected = -1;
    int m_current = -1;
    bool m_sorted = false;
};

} // namespace rt
