/*
 * Holds list-box text as a Qt model for a standard view, queuing additions and merging them in one
 * step. The merge happens when the list is read, edited or re-sorted, or when a zero-delay timer
 * runs. An unsorted list queues only while earlier additions are still pending, so items keep
 * their order. A sorted merge of one item inserts one row, while a larger merge rebuilds the list
 * under a model reset and then reselects the selected item's new row through the
 * QItemSelectionModel given by setSelectionModel.
 */
#include "listitemmodel.h"

#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>

namespace rt {

ListItemModel::ListItemModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

bool ListItemModel::lessThan(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void ListItemModel::setSorted(bool sorted)
{
    if (m_sorted == sorted)
        return;
    flush();
    m_sorted = sorted;
    // Turning sorting off, or sorting fewer than two items, moves nothing.
    if (!m_sorted || m_items.size() < 2)
        return;
    // A model reset clears the selection model, so the selected text is kept and selected again
    // afterwards; indexOf finds the first item exactly equal to it.
    const QString selected = selectedRow() >= 0 ? m_items.at(selectedRow()) : QString();
    const bool hadSelection = selectedRow() >= 0;
    beginResetModel();
    std::stable_sort(m_items.begin(), m_items.end(), lessThan);
    endResetModel();
    if (hadSelection)
        selectRow(static_cast<int>(m_items.indexOf(selected)));
}

void ListItemModel::append(const QString &text)
{
    if (!m_sorted && m_pending.isEmpty()) {
        // An unsorted list shows the item at once; nothing is gained by collecting.
        const int row = static_cast<int>(m_items.size());
        beginInsertRows({}, row, row);
        m_items.append(text);
        endInsertRows();
        return;
    }
    m_pending.append(text);
    scheduleFlush();
}

void ListItemModel::insertAt(int row, const QString &text)
{
    flush();
    // A sorted list, a negative row, or a row at or past the end goes through append; flush has
    // just emptied the queue, so an unsorted append goes straight in.
    if (m_sorted || row < 0 || row >= m_items.size()) {
        append(text);
        return;
    }
    beginInsertRows({}, row, row);
    m_items.insert(row, text);
    endInsertRows();
}

void ListItemModel::removeAt(int row)
{
    flush();
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void ListItemModel::clear()
{
    beginResetModel();
    m_items.clear();
    m_pending.clear();
    endResetModel();
}

int ListItemModel::count()
{
    flush();
    return static_cast<int>(m_items.size());
}

QString ListItemModel::text(int row)
{
    flush();
    return row >= 0 && row < m_items.size() ? m_items.at(row) : QString();
}

void ListItemModel::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    // One queued call per batch, and the model as context object drops it if the model is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { flush(); });
}

int ListItemModel::selectedRow() const
{
    if (!m_selection)
        return -1;
    const QModelIndexList rows = m_selection->selectedRows();
    // The first of the fully selected rows; -1 without a selection model or a selection.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ListItemModel::selectRow(int row)
{
    // -1 leaves the selection as it is, which after a reset means empty.
    if (!m_selection || row < 0)
        return;
    m_selection->setCurrentIndex(index(row), QItemSelectionModel::ClearAndSelect);
}

void ListItemModel::flush()
{
    m_flushScheduled = false;
    if (m_pending.isEmpty())
        return;
    QStringList pending;
    pending.swap(m_pending);

    // Unsorted additions keep their order, added as one block of rows after the existing items.
    if (!m_sorted) {
        const int first = static_cast<int>(m_items.size());
        beginInsertRows({}, first, first + static_cast<int>(pending.size()) - 1);
        m_items.append(pending);
        endInsertRows();
        return;
    }

    if (pending.size() == 1) {
        // One item: insert it after its equals, and let the view and selection follow.
        const auto at =
            std::upper_bound(m_items.cbegin(), m_items.cend(), pending.front(), lessThan);
        const int row = static_cast<int>(at - m_items.cbegin());
        beginInsertRows({}, row, row);
        m_items.insert(row, pending.front());
        endInsertRows();
        return;
    }

    // The stable sort keeps equal new items in the order they were added.
    std::stable_sort(pending.begin(), pending.end(), lessThan);
    const int oldSelected = selectedRow();
    int newSelected = -1;
    if (oldSelected >= 0) {
        // New items go after their equals, so only the strictly smaller ones come before.
        const auto before =
            std::lower_bound(pending.cbegin(), pending.cend(), m_items.at(oldSelected), lessThan);
        // Items [b, d] with d selected at row 1 and new items [a, c, e]: a and c sort before d, so
        // d ends at row 3 of [a, b, c, d, e].
        newSelected = oldSelected + static_cast<int>(before - pending.cbegin());
    }
    QStringList merged;
    merged.reserve(m_items.size() + pending.size());
    // std::merge takes the existing item first among equals, so new items follow their equals, as
    // the lower_bound count above assumes.
    std::merge(m_items.cbegin(), m_items.cend(), pending.cbegin(), pending.cend(),
               std::back_inserter(merged), lessThan);
    beginResetModel();
    m_items.swap(merged);
    endResetModel();
    // The reset emptied the selection, so it is set again on the moved row.
    selectRow(newSelected);
}

int ListItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant ListItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    // The edit role gets the text too.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_items.at(index.row());
    return {};
}

Qt::ItemFlags ListItemModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace rt
