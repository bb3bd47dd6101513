#include "listbox.h"

#include "listboxview.h"
#include "program.h"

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
    auto *view = new ListBoxView(parent);
    view->setSorted(m_sorted);
    view->onSelectionChanged = [self = weak_from_this()] {
        runListHandler(self, &ListBox::onClick);
    };
    view->onDoubleClicked = [self = weak_from_this()] {
        runListHandler(self, &ListBox::onDblClick);
    };
    return view;
}

ListBoxView *ListBox::view() const
{
    return qobject_cast<ListBoxView *>(widget());
}

void ListBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (ListBoxView *list = view())
        list->setSorted(sorted);
}

void ListBox::AddItem(const std::string &text)
{
    checkedWidget();
    view()->append(QString::fromStdString(text));
}

void ListBox::AddItem(const std::string &text, int index)
{
    checkedWidget();
    if (index < 0 || index > view()->count())
        throw RuntimeError(5, "Enlazures", "Llamada a procedimiento o argumento no válidos");
    view()->insertAt(index, QString::fromStdString(text));
}

void ListBox::RemoveItem(int index)
{
    checkedWidget();
    if (index < 0 || index >= view()->count())
        throw RuntimeError(5, "Enlazures", "Llamada a procedimiento o argumento no válidos");
    view()->removeAt(index);
}

void ListBox::Clear()
{
    checkedWidget();
    view()->clear();
}

int ListBox::ListCount() const
{
    checkedWidget();
    return view()->count();
}

int ListBox::ListIndex() const
{
    checkedWidget();
    return view()->selectedRow();
}

void ListBox::setListIndex(int index)
{
    checkedWidget();
    if (index < -1 || index >= view()->count())
        throw RuntimeError(380, "Enlazures", "Valor de propiedad no válido");
    view()->selectRow(index);
}

std::string ListBox::Text() const
{
    const int selected = ListIndex();
    return selected < 0 ? std::string() : view()->text(selected).toStdString();
}

std::string ListBox::List(int index) const
{
    checkedWidget();
    return view()->text(index).toStdString();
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
