/*
 * Holds list-box text for Qt views, with additions to a sorted list queued in m_pending and merged
 * by flush. flush runs either from a zero-delay timer that scheduleFlush starts once per batch, or
 * at the start of count, text, insertAt, removeAt and setSorted. A merge sends the cheapest model
 * signal that fits: a reset when the list was empty, one row insertion for a single item,
 * otherwise an appended block that sortInPlace then reorders, moving persistent indexes so that
 * view selections follow their items. Unsorted appends and all removals signal single rows at
 * once.
 */
#include "listboxmodel.h"

#include <QTimer>

#include <algorithm>
#include <numeric>
#include <vector>

namespace rt {

ListBoxModel::ListBoxModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

bool ListBoxModel::lessThan(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void ListBoxModel::setSorted(bool sorted)
{
    if (m_sorted == sorted)
        return;
    // Pending items are merged while the sorted flag still holds, so they land in order before
    // sorting is turned off.
    flush();
    m_sorted = sorted;
    if (m_sorted)
        sortInPlace();
}

void ListBoxModel::append(const QString &text)
{
    if (m_sorted) {
        m_pending.append(text);
        scheduleFlush();
        return;
    }
    const int row = static_cast<int>(m_items.size());
    beginInsertRows({}, row, row);
    m_items.append(text);
    endInsertRows();
}

void ListBoxModel::insertAt(int row, const QString &text)
{
    flush();
    // A sorted list, or a row outside 0 to size, goes through append, which queues the item when
    // the list is sorted; a row equal to the size inserts at the end here.
    if (m_sorted || row < 0 || row > m_items.size()) {
        append(text);
        return;
    }
    beginInsertRows({}, row, row);
    m_items.insert(row, text);
    endInsertRows();
}

void ListBoxModel::removeAt(int row)
{
    flush();
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void ListBoxModel::clear()
{
    beginResetModel();
    m_items.clear();
    m_pending.clear();
    endResetModel();
}

void ListBoxModel::flush()
{
    m_flushScheduled = false;
    if (m_pending.isEmpty())
        return;
    QStringList pending;
    pending.swap(m_pending);

    if (m_items.isEmpty()) {
        // The fill of a new list: nothing is selected yet, so the views may start over.
        std::stable_sort(pending.begin(), pending.end(), lessThan);
        beginResetModel();
        m_items.swap(pending);
        endResetModel();
        return;
    }
    if (pending.size() == 1) {
        // After its equals.
        const auto at =
            std::upper_bound(m_items.cbegin(), m_items.cend(), pending.front(), lessThan);
        // upper_bound with lessThan gives the first item that sorts after the new one: items [a,
        // B, c] and a new b give row 2, after B.
        const int row = static_cast<int>(at - m_items.cbegin());
        beginInsertRows({}, row, row);
        m_items.insert(row, pending.front());
        endInsertRows();
        return;
    }
    // Inserted at the end, then sorted into place: the selection moves with its items, which
    // a reset would clear.
    const int first = static_cast<int>(m_items.size());
    beginInsertRows({}, first, first + static_cast<int>(pending.size()) - 1);
    m_items.append(pending);
    endInsertRows();
    sortInPlace();
}

void ListBoxModel::sortInPlace()
{
    const auto size = static_cast<std::size_t>(m_items.size());
    // A stable sort: the items already in order come before the equal ones added after them.
    std::vector<int> order(size);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return lessThan(m_items.at(a), m_items.at(b)); });
    // order lists the old rows in their sorted sequence; an identity order means nothing moves, so
    // no layout signals go out.
    if (std::is_sorted(order.cbegin(), order.cend()))
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QStringList sorted;
    sorted.reserve(m_items.size());
    std::vector<int> newRow(size);
    for (std::size_t position = 0; position < size; ++position) {
        sorted.append(m_items.at(order[position]));
        // newRow maps each old row to its new one: for [c, a, b], order is [1, 2, 0] and newRow is
        // [2, 0, 1].
        newRow[static_cast<std::size_t>(order[position])] = static_cast<int>(position);
    }
    m_items.swap(sorted);
    // Persistent indexes, which views use for their selection and current item, are moved to their
    // items' new rows between the two layout signals.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(this->index(newRow[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListBoxModel::count()
{
    // count and text merge pending items first, which is why they are not const.
    flush();
    return static_cast<int>(m_items.size());
}

QString ListBoxModel::text(int row)
{
    flush();
    return row >= 0 && row < m_items.size() ? m_items.at(row) : QString();
}

int ListBoxModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant ListBoxModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != Qt::DisplayRole)
        return {};
    return m_items.at(index.row());
}

void ListBoxModel::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    // The flag keeps one queued call per batch, and the timer's context object drops the call if
    // the model is destroyed first. A flush run early clears the flag, so a later append may queue
    // another call, and the earlier call then finds nothing pending.
    QTimer::singleShot(0, this, &ListBoxModel::flush);
}

} // namespace rt
