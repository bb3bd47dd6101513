// Menu highlighting reported as WM_MENUSELECT, the way a desktop menu loop reports it.

#include "qtbridge.h"
#include "windowtable.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>

namespace win {
namespace {

constexpr const char *ItemIdProperty = "_enlazures_menu_item";
constexpr const char *MenuHandleProperty = "_enlazures_menu_handle";
constexpr const char *OwnerProperty = "_enlazures_menu_owner";

/// A stable 16-bit identifier per action, never 0, given on first use.
int itemIdOf(QAction *action)
{
    static int lastId = 0;
    const QVariant known = action->property(ItemIdProperty);
    if (known.isValid())
        return known.toInt();
    lastId = lastId >= 0xFFFF ? 1 : lastId + 1;
    action->setProperty(ItemIdProperty, lastId);
    return lastId;
}

/// A stable per-menu value for lParam; menus are not windows and share no numbers with them.
LPARAM menuHandleOf(QObject *menu)
{
    static std::int32_t lastHandle = 0x00100000;
    const QVariant known = menu->property(MenuHandleProperty);
    if (known.isValid())
        return known.toInt();
    ++lastHandle;
    menu->setProperty(MenuHandleProperty, lastHandle);
    return lastHandle;
}

void sendMenuSelect(HWND owner, int item, std::uint32_t flags, LPARAM menu)
{
    SendMessageA(owner, WM_MENUSELECT,
                 static_cast<WPARAM>(static_cast<std::uint32_t>(makeLong(item, int(flags)))), menu);
}

void connectMenu(QMenu *menu, HWND owner, QObject *container);

// Submenus may be added after the menu was attached; each showing picks up the new ones.
void connectSubmenus(QMenu *menu, HWND owner)
{
    for (QAction *action : menu->actions()) {
        if (QMenu *sub = action->menu())
            connectMenu(sub, owner, nullptr);
    }
}

/// `container` is the bar a top menu opens from (or nullptr for a menu that opens on its own is
/// passed as the menu itself); submenus pass nullptr.
void connectMenu(QMenu *menu, HWND owner, QObject *container)
{
    if (menu->property(OwnerProperty).isValid())
        return;
    menu->setProperty(OwnerProperty, owner);
    const bool top = container != nullptr;
    // The toolkit says an item is hovered at every move of the pointer over it; the desktop
    // reports a highlight only when it goes to another item.
    auto highlighted = std::make_shared<QPointer<QAction>>();
    QObject::connect(menu, &QMenu::hovered, menu, [menu, owner, highlighted](QAction *action) {
        if (action->isSeparator() || *highlighted == action)
            return;
        *highlighted = action;
        const std::uint32_t flags = MF_HILITE | (action->menu() ? MF_POPUP : 0);
        sendMenuSelect(owner, itemIdOf(action), flags, menuHandleOf(menu));
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [highlighted] { highlighted->clear(); });
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [menu, owner, top, container = QPointer<QObject>(container)] {
                         connectSubmenus(menu, owner);
                         if (top && container &&
                             container != menu) // the title of a menu-bar entry lights up
                             sendMenuSelect(owner, itemIdOf(menu->menuAction()),
                                            MF_HILITE | MF_POPUP, menuHandleOf(container));
                     });
    if (top) {
        // Closing is reported once the menu loop is over: when the user goes from one menu-bar
        // entry to the next, the first menu hides and the next shows within the same event.
        QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, owner] {
            QMetaObject::invokeMethod(
                menu,
                [owner] {
                    if (!QApplication::activePopupWidget())
                        sendMenuSelect(owner, 0, MENU_CLOSED, 0);
                },
                Qt::QueuedConnection);
        });
    }
    connectSubmenus(menu, owner);
}

/// Picks up the menus a window adds to its bar after the bar was attached.
class MenuBarWatcher : public QObject
{
public:
    MenuBarWatcher(QMenuBar *bar, HWND owner)
        : QObject(bar)
        , m_bar(bar)
        , m_owner(owner)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_bar && event->type() == QEvent::ActionAdded) {
            if (QMenu *menu = static_cast<QActionEvent *>(event)->action()->menu())
                connectMenu(menu, m_owner, m_bar);
        }
        return false;
    }

private:
    QMenuBar *m_bar;
    HWND m_owner;
};

} // namespace

void attachMenus(QMenuBar *bar, HWND owner)
{
    if (!bar || bar->property(OwnerProperty).isValid())
        return;
    bar->setProperty(OwnerProperty, owner);
    for (QAction *action : bar->actions()) {
        if (QMenu *menu = action->menu())
            connectMenu(menu, owner, bar);
    }
    new MenuBarWatcher(bar, owner); // owned by the bar
}

void attachMenu(QMenu *menu, HWND owner)
{
    if (menu)
        connectMenu(menu, owner, menu);
}

} // namespace win
