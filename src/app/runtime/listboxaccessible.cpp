/*
 * Gives list box views an accessibility tree: a QAccessible factory creates a ListBoxAccessible
 * for each ListBoxView, which hands out one ListBoxItemAccessible per row on demand and caches its
 * registered id. The item interfaces read everything live from the view through a QPointer, so
 * they report nothing once the view is gone. The free functions forward item, selection and
 * current-row changes to assistive tools, and they do work only while accessibility is active.
 */
#include "listboxaccessible.h"

#include "listboxview.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace rt {
namespace {

/// One item of a list box; it lives as long as the list keeps the same items.
class ListBoxItemAccessible : public QAccessibleInterface
{
public:
    ListBoxItemAccessible(ListBoxView *view, int row)
        : m_view(view)
        , m_row(row)
    {
    }

    // Rows are created only within range, so validity is lost when the view is destroyed or the
    // list shrinks below the row.
    bool isValid() const override { return m_view && m_row < m_view->count(); }
    QObject *object() const override { return nullptr; }
    // The window handle belongs to the view's top-level window, as the list itself need not have
    // one.
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text kind) const override
    {
        // Only the Name text is supplied; every other kind, and every kind once the view is gone,
        // is an empty string.
        return m_view && kind == QAccessible::Name ? m_view->text(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_view)
            return {};
        const QRect item = m_view->itemRect(m_row);
        // The item rect is in view coordinates, so its corner is mapped to screen coordinates,
        // which accessibility clients expect.
        return {m_view->mapToGlobal(item.topLeft()), item.size()};
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!m_view)
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = m_view->selectedRow() == m_row;
        // An item counts as focused only while the view itself has focus, not merely because it is
        // the current row.
        state.focused = m_view->hasFocus() && m_view->currentRow() == m_row;
        state.disabled = !m_view->isEnabled();
        const QRect item = m_view->itemRect(m_row);
        // An item scrolled out of the visible item area counts as invisible and offscreen even
        // while the list is shown.
        state.invisible = !m_view->isVisible() || !m_view->itemArea().intersects(item);
        state.offscreen = state.invisible;
        return state;
    }

private:
    QPointer<ListBoxView> m_view;
    int m_row;
};

/// The list box itself; it hands out one interface per item and drops them all when the items
/// change, as rows then no longer stand for the same items.
class ListBoxAccessible : public QAccessibleWidget
{
public:
    explicit ListBoxAccessible(ListBoxView *view)
        : QAccessibleWidget(view, QAccessible::List)
    {
    }
    // The registered item interfaces are deleted here so they do not outlive the list's interface.
    ~ListBoxAccessible() override { dropItems(); }

    int childCount() const override { return view()->count(); }
    // Interfaces are created lazily and kept by row, so asking twice for one row returns the same
    // interface until dropItems runs.
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= view()->count())
            return nullptr;
        auto known = m_items.constFind(index);
        if (known == m_items.cend()) {
            auto *item = new ListBoxItemAccessible(view(), index);
            // Registering hands ownership to QAccessible, which tracks the interface by the
            // returned id.
            known = m_items.insert(index, QAccessible::registerAccessibleInterface(item));
        }
        return QAccessible::accessibleInterface(*known);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The search is linear over only the rows handed out so far; an interface never handed out
        // gives -1.
        for (auto item = m_items.cbegin(); item != m_items.cend(); ++item) {
            if (QAccessible::accessibleInterface(item.value()) == child)
                return item.key();
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The coordinates arrive in screen space and are mapped into the view before looking up
        // the row.
        const QPoint point = view()->mapFromGlobal(QPoint(x, y));
        const int row = view()->rowAt(point);
        return row >= 0 ? child(row) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // When the current row is -1, child's range check returns nullptr.
        return view()->hasFocus() ? child(view()->currentRow()) : nullptr;
    }

    void dropItems()
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
        m_items.clear();
    }

private:
    ListBoxView *view() const { return static_cast<ListBoxView *>(widget()); }

    // Mutable because child() is const yet has to cache the interfaces it creates.
    mutable QHash<int, QAccessible::Id> m_items;
};

QAccessibleInterface *listBoxFactory(const QString &className, QObject *object)
{
    // The name is compared with the class name from ListBoxView's meta-object; every other class
    // gets nullptr so other factories or the defaults handle it.
    if (className == QLatin1String("rt::ListBoxView") && object && object->isWidgetType())
        return new ListBoxAccessible(static_cast<ListBoxView *>(object));
    return nullptr;
}

void notify(ListBoxView *view, QAccessible::Event kind, int row)
{
    QAccessibleEvent event(view, kind);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void installListBoxAccessibility()
{
    // The static local runs the lambda only on the first call, so the factory is installed once
    // however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(listBoxFactory);
        return true;
    }();
    (void)installed;
}

void listBoxItemsChanged(ListBoxView *view)
{
    // Returning early also avoids querying the interface, which would create one when
    // accessibility is off.
    if (!QAccessible::isActive())
        return;
    // The old item interfaces are dropped because rows no longer stand for the same items; clients
    // are then told to re-read the children.
    if (auto *list = dynamic_cast<ListBoxAccessible *>(QAccessible::queryAccessibleInterface(view)))
        list->dropItems();
    QAccessibleEvent event(view, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void listBoxSelectionChanged(ListBoxView *view, int row)
{
    // A negative row means there is no item, so no event is sent.
    if (QAccessible::isActive() && row >= 0)
        notify(view, QAccessible::Selection, row);
}

void listBoxCurrentChanged(ListBoxView *view, int row)
{
    // Same rule as for selection: no event for a row below zero, nor while accessibility is
    // inactive.
    if (QAccessible::isActive() && row >= 0)
        notify(view, QAccessible::Focus, row);
}

} // namespace rt
