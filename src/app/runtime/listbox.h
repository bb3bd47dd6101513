#pragma once

#include "control.h"

#include <functional>

class QListView;

namespace rt {

class ListBoxModel;

/// A list box with single selection and a window of its own. Sorted or not (a design value,
/// set before items are added); see ListBoxModel for the order of a sorted list. Typing
/// letters selects the next item that starts with them.
class ListBox : public Control
{
public:
    std::string typeName() const override { return "ListBox"; }
    bool hasOwnWindow() const override { return true; }

    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);

    void AddItem(const std::string &text);
    /// Inserts at a position of a list that is not sorted (a sorted list places it itself).
    void AddItem(const std::string &text, int index);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    /// The selected item's position, -1 when none is selected.
    int ListIndex() const;
    /// Selects an item; -1 clears the selection. Other positions raise error 380.
    void setListIndex(int index);
    /// The selected item's text; empty when none is selected.
    std::string Text() const;
    /// The text of the item at a position; empty outside the list.
    std::string List(int index) const;

    /// Runs when the selection changes, by the user or by setting ListIndex; not when items
    /// are added, removed or cleared.
    std::function<void()> onClick;
    std::function<void()> onDblClick;

    /// Nullptr once the form has been unloaded.
    QListView *view() const;

    // Members by name: ListCount, ListIndex, Text, Sorted; methods AddItem, RemoveItem, Clear
    // and List(i).
    Value getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const Value &value) override;
    Value callMethod(std::string_view name, const std::vector<Value> &args) override;

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    ListBoxModel *items() const;
    void selectionChanged();

    bool m_sorted = false;
    // While the program removes an item, the view's moving the selection off it is no click.
    bool m_removing = false;
};

} // namespace rt
