#include "listbox.h"

#include "itempicturedelegate.h"
#include "listitemmodel.h"
#include "program.h"

#include <QListView>

namespace rt {
namespace {

void runListHandler(const std::weak_ptr<Object> &self, std::function<void()> ListBox::*member)
{
    // The handler may unload the form and release the last reference to the list.
    if (auto object = self.lock()) {
        auto handler = static_cast<ListBox &>(*object).*member;
        if (handler)
            runHandler(handler);
    }
}

} // namespace

QWidget *ListBox::createWidget(QWidget *parent)
{
    auto *view = new QListView(parent);
    auto *items = new ListItemModel(view);
    items->setSorted(m_sorted);
    view->setModel(items);
    // For the one column, beside the view's own delegate rather than in its place: replacing
    // that one is a good part of the cost of a new list.
    view->setItemDelegateForColumn(0, new ItemPictureDelegate(view));
    items->setSelectionModel(view->selectionModel());
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setUniformItemSizes(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [self = weak_from_this()] { runListHandler(self, &ListBox::onClick); });
    QObject::connect(view, &QListView::doubleClicked, view,
                     [self = weak_from_this()] { runListHandler(self, &ListBox::onDblClick); });
    return view;
}

QListView *ListBox::view() const
{
    return qobject_cast<QListView *>(widget());
}

ListItemModel *ListBox::model() const
{
    QListView *list = view();
    return list ? static_cast<ListItemModel *>(list->model()) : nullptr;
}

void ListBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (ListItemModel *items = model())
        items->setSorted(sorted);
}

void ListBox::AddItem(const std::string &text)
{
    checkedWidget();
    model()->append(QString::fromStdString(text));
}

void ListBox::AddItem(const std::string &text, int index)
{
    checkedWidget();
    if (index < 0 || index > model()->count())
        throw RuntimeError(5, "Enlazures", "Llamada a procedimiento o argumento no válidos");
    model()->insertAt(index, QString::fromStdString(text));
}

void ListBox::RemoveItem(int index)
{
    checkedWidget();
    if (index < 0 || index >= model()->count())
        throw RuntimeError(5, "Enlazures", "Llamada a procedimiento o argumento no válidos");
    model()->removeAt(index);
}

void ListBox::Clear()
{
    checkedWidget();
    model()->clear();
}

int ListBox::ListCount() const
{
    checkedWidget();
    return model()->count();
}

int ListBox::ListIndex() const
{
    checkedWidget();
    model()->flush();
    const QModelIndexList rows = view()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ListBox::setListIndex(int index)
{
    checkedWidget();
    ListItemModel *items = model();
    if (index < -1 || index >= items->count())
        throw RuntimeError(380, "Enlazures", "Valor de propiedad no válido");
    QItemSelectionModel *selection = view()->selectionModel();
    if (index == -1) {
        selection->clear();
        return;
    }
    const QModelIndex item = items->index(index);
    selection->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    view()->scrollTo(item);
}

std::string ListBox::Text() const
{
    const int selected = ListIndex();
    return selected < 0 ? std::string() : model()->text(selected).toStdString();
}

std::string ListBox::List(int index) const
{
    checkedWidget();
    return model()->text(index).toStdString();
}

Value ListBox::getProperty(std::string_view name)
{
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
    if (name == "ListIndex")
        setListIndex(toLong(value));
    else
        Control::setProperty(name, value);
}

Value ListBox::callMethod(std::string_view name, const std::vector<Value> &args)
{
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
