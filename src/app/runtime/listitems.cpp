/*
 * Keeps list-box texts together with the selected and current rows, -1 meaning none, and moves
 * both rows with their items through insertions, removals, sorts and merges. Additions to a sorted
 * list, and unsorted ones made while others wait, are queued in m_pending until flush. The owner
 * calls flush, and flush reports whether anything was merged.
 */
#include "listitems.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace rt {
namespace {

/// Where a row goes when `count` rows are inserted before it, at `at`.
int shiftedForInsertion(int row, int at, int count)
{
    // A row at or after the insertion point moves down, so row 4 with 1 row inserted at 2 becomes
    // 5; -1 stays -1 for any point from 0.
    return row >= at ? row + count : row;
}

} // namespace

bool ListItems::lessThan(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void ListItems::setSorted(bool sorted)
{
    if (m_sorted == sorted)
        return;
    flush();
    m_sorted = sorted;
    if (!m_sorted || m_items.size() < 2)
        return;
    // Sorting a list of row numbers lets the loop below see which old row lands at each place, and
    // so where the selected and current rows go.
    std::vector<int> order(static_cast<std::size_t>(m_items.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return lessThan(m_items.at(a), m_items.at(b)); });
    QStringList sortedItems;
    sortedItems.reserve(m_items.size());
    int selected = -1;
    int current = -1;
    for (std::size_t position = 0; position < order.size(); ++position) {
        const int row = order[position];
        sortedItems.append(m_items.at(row));
        if (row == m_selected)
            selected = static_cast<int>(position);
        if (row == m_current)
            current = static_cast<int>(position);
    }
    m_items.swap(sortedItems);
    m_selected = selected;
    m_current = current;
}

void ListItems::append(const QString &text)
{
    // While anything is pending, even an unsorted addition waits, so that it is merged after the
    // earlier ones.
    if (!m_sorted && m_pending.isEmpty()) {
        m_items.append(text);
        return;
    }
    m_pending.append(text);
}

void ListItems::insertAt(int row, const QString &text)
{
    flush();
    if (m_sorted || !contains(row)) {
        append(text);
        return;
    }
    m_items.insert(row, text);
    m_selected = shiftedForInsertion(m_selected, row, 1);
    m_current = shiftedForInsertion(m_current, row, 1);
}

void ListItems::removeAt(int row)
{
    flush();
    if (!contains(row))
        return;
    m_items.removeAt(row);
    // Removing the selected row leaves nothing selected; a later selected row moves up by one.
    if (m_selected == row)
        m_selected = -1;
    else if (m_selected > row)
        --m_selected;
    // The item that takes the removed one's place becomes current, or the last one.
    if (m_current > row || m_current >= size())
        --m_current;
}

void ListItems::clear()
{
    m_items.clear();
    m_pending.clear();
    m_selected = -1;
    m_current = -1;
}

bool ListItems::flush()
{
    if (m_pending.isEmpty())
        return false;
    QStringList pending;
    pending.swap(m_pending);

    if (!m_sorted) {
        m_items.append(pending);
        return true;
    }
    if (pending.size() == 1) {
        // One item goes after its equals, moving the rest along instead of copying them all.
        const auto at =
            std::upper_bound(m_items.cbegin(), m_items.cend(), pending.front(), lessThan);
        const int row = static_cast<int>(at - m_items.cbegin());
        m_items.insert(row, pending.front());
        m_selected = shiftedForInsertion(m_selected, row, 1);
        m_current = shiftedForInsertion(m_current, row, 1);
        return true;
    }
    // Stable, so equal new items keep the order they were added in; std::merge likewise puts
    // existing items before equal new ones.
    std::stable_sort(pending.begin(), pending.end(), lessThan);
    // New items go after their equals, so only the strictly smaller ones come before a row.
    const auto followed = [&](int row) {
        if (!contains(row))
            return row;
        const auto before =
            std::lower_bound(pending.cbegin(), pending.cend(), m_items.at(row), lessThan);
        return row + static_cast<int>(before - pending.cbegin());
    };
    // Items [b, d] with d selected and new items [a, c, e] give 1 + 2 = 3, which is d's row in [a,
    // b, c, d, e]; a row that contains rejects comes back unchanged.
    const int selected = followed(m_selected);
    const int current = followed(m_current);
    QStringList merged;
    merged.reserve(m_items.size() + pending.size());
    std::merge(m_items.cbegin(), m_items.cend(), pending.cbegin(), pending.cend(),
               std::back_inserter(merged), lessThan);
    m_items.swap(merged);
    m_selected = selected;
    m_current = current;
    return true;
}

} // namespace rt
