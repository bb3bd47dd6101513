/*
 * Backs the ListBox control with a single-selection list view over a ListBoxModel, exposing item
 * editing, selection and dispatch by name. createWidget() wires the view's selection and
 * double-click signals to the onClick and onDblClick handlers through weak references, so a signal
 * arriving after the control is gone does nothing. Item operations check positions and raise
 * runtime errors for bad ones. RemoveItem sets m_removing while it runs so that the view moving
 * the selection off the removed row does not count as a click.
 */
#include "listbox.h"

#include "listboxmodel.h"
#include "program.h"
#include "wholerowslistview.h"

#include <QListView>
#include <QScopedValueRollback>

namespace rt {

QWidget *ListBox::createWidget(QWidget *parent)
{
    auto *view = new WholeRowsListView(parent);
    // The model is parented to the view, so it is destroyed with the view; the sorted flag is
    // applied before the model is attached so items added later are placed in order.
    auto *model = new ListBoxModel(view);
    model->setSorted(m_sorted);
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setUniformItemSizes(true);
    // Items are never scrolled sideways; a text wider than the list is cut off at the edge.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The handlers may unload the form and release the last reference to the list.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [self = weak_from_this()](const QItemSelection &selected,
                                               const QItemSelection &deselected) {
                         // Rows inserted above the selection are reported too, with nothing
                         // (de)selected.
                         if (selected.isEmpty() && deselected.isEmpty())
                             return;
                         // The lock fails once the control has been destroyed; the cast is needed
                         // because weak_from_this yields the base type.
                         if (auto object = self.lock())
                             static_cast<ListBox &>(*object).selectionChanged();
                     });
    // Using the view as the connection's context drops the connection when the view is destroyed.
    QObject::connect(view, &QAbstractItemView::doubleClicked, view, [self = weak_from_this()] {
        if (auto object = self.lock()) {
            // Copying the handler into a local keeps it alive while it runs, even if the handler
            // reassigns onDblClick or unloads the form.
            if (auto handler = static_cast<ListBox &>(*object).onDblClick)
                runHandler(handler);
        }
    });
    return view;
}

void ListBox::selectionChanged()
{
    // Set by RemoveItem for the length of the removal, so the selection shift it causes runs no
    // handler.
    if (m_removing)
        return;
    if (auto handler = onClick)
        runHandler(handler);
}

QListView *ListBox::view() const
{
    return qobject_cast<QListView *>(widget());
}

ListBoxModel *ListBox::items() const
{
    return static_cast<ListBoxModel *>(checked<QListView>()->model());
}

// The flag is stored first so that a widget created later picks it up; with no view yet only the
// flag changes.
void ListBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (QListView *list = view())
        static_cast<ListBoxModel *>(list->model())->setSorted(sorted);
}

void ListBox::AddItem(const std::string &text)
{
    items()->append(QString::fromStdString(text));
}

void ListBox::AddItem(const std::string &text, int index)
{
    ListBoxModel *model = items();
    // Valid positions run from 0 to count inclusive; with 3 items, index 3 appends at the end and
    // index 4 raises the error.
    if (index < 0 || index > model->count())
        throw RuntimeError(5, "Enlazures", "Llamada a procedimiento o argumento no válidos");
    model->insertAt(index, QString::fromStdString(text));
}

void ListBox::RemoveItem(int index)
{
    ListBoxModel *model = items();
    if (index < 0 || index >= model->count())
        throw RuntimeError(5, "Enlazures", "Llamada a procedimiento o argumento no válidos");
    // The rollback restores the previous value when the scope ends, including when removeAt
    // throws.
    const QScopedValueRollback removing(m_removing, true);
    model->removeAt(index);
}

void ListBox::Clear()
{
    items()->clear();
}

int ListBox::ListCount() const
{
    return items()->count();
}

int ListBox::ListIndex() const
{
    items()->flush();
    const QModelIndexList selected = view()->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void ListBox::setListIndex(int index)
{
    ListBoxModel *model = items();
    // The accepted range is -1 to count - 1; with 4 items, setting 4 or -2 raises the error.
    if (index < -1 || index >= model->count())
        throw RuntimeError(380, "Enlazures", "Valor de propiedad no válido");
    QItemSelectionModel *selection = view()->selectionModel();
    if (index == -1) {
        // The keyboard stays where it was.
        selection->clearSelection();
        return;
    }
    const QModelIndex item = model->index(index);
    // ClearAndSelect also moves the current (keyboard) item; the resulting selectionChanged signal
    // runs onClick.
    selection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    // Scrolling makes a newly selected item visible even when it was outside the shown rows.
    view()->scrollTo(item);
}

std::string ListBox::Text() const
{
    // ListIndex gives -1 when nothing is selected, which maps to an empty string here.
    const int selected = ListIndex();
    return selected < 0 ? std::string() : items()->text(selected).toStdString();
}

std::string ListBox::List(int index) const
{
    return items()->text(index).toStdString();
}

Value ListBox::getProperty(std::string_view name)
{
    // The casts fix the Value to a 32-bit integer whichever width int has.
    if (name == "ListCount")
        return static_cast<std::int32_t>(ListCount());
    if (name == "ListIndex")
        return static_cast<std::int32_t>(ListIndex());
    if (name == "Text")
        return Text();
    if (name == "Sorted")
        return Sorted();
    return Control::getProperty(name);
}

void ListBox::setProperty(std::string_view name, const Value &value)
{
    // ListIndex is the only name set here; Sorted is read-only by name, and every other name goes
    // to Control.
    if (name == "ListIndex")
        setListIndex(toLong(value));
    else
        Control::setProperty(name, value);
}

Value ListBox::callMethod(std::string_view name, const std::vector<Value> &args)
{
    // Methods are matched on both name and argument count, so AddItem with three arguments, say,
    // falls through to Control::callMethod.
    if (name == "AddItem" && args.size() == 1) {
        AddItem(toText(args[0]));
        return {};
    }
    if (name == "AddItem" && args.size() == 2) {
        AddItem(toText(args[0]), toLong(args[1]));
        return {};
    }
    if (name == "RemoveItem" && args.size() == 1) {
        RemoveItem(toLong(args[0]));
        return {};
    }
    if (name == "Clear" && args.empty()) {
        Clear();
        return {};
    }
    if (name == "List" && args.size() == 1)
        return List(toLong(args[0]));
    return Control::callMethod(name, args);
}

} // namespace rt
