/*
 * Builds the toolkit menus and actions behind each Menu that Form::addMenu creates. A top-level
 * menu gets a popup in the form's menu bar, or a free popup owned by the frame. An item is added
 * to its parent's popup, which is created the first time the parent receives an item. Clicks reach
 * runClick through clickRunner, which holds only a weak reference, so a signal that fires after
 * the Menu is gone does nothing.
 */
#include "form.h"
#include "menu.h"

#include <QMenu>
#include <QMenuBar>

// Building a form's menus: the toolkit's menus and actions behind each menu object.
namespace rt {

std::shared_ptr<Menu> Form::addMenu(std::string name, const std::string &caption, Menu *parent,
                                    int index)
{
    // The form must be loaded here because its frame and menu bar are needed below.
    ensureLoaded();
    auto menu = std::make_shared<Menu>();
    if (parent)
        menu->buildItem(*parent, caption, m_frame);
    else
        menu->buildTopLevel(menuBar(), caption, m_frame);
    menu->m_form = this;
    menu->m_name = std::move(name);
    menu->m_index = index;
    // The form's control list holds the shared pointer, which keeps the menu alive for the weak
    // references that clickRunner captures.
    m_controls.push_back(menu);
    return menu;
}

std::function<void()> Menu::clickRunner()
{
    return [self = weak_from_this()] {
        if (auto object = self.lock())
            static_cast<Menu &>(*object).runClick();
    };
}

void Menu::buildTopLevel(QMenuBar *bar, const std::string &caption, QWidget *owner)
{
    const QString text = QString::fromStdString(caption);
    // When there is no menu bar, the popup is owned by the frame and is not shown anywhere by
    // itself.
    QMenu *popup = bar ? bar->addMenu(text) : new QMenu(text, owner);
    m_menu = popup;
    m_action = popup->menuAction();
    QObject::connect(popup, &QMenu::aboutToShow, popup, clickRunner());
}

void Menu::buildItem(Menu &parent, const std::string &caption, QWidget *owner)
{
    if (!parent.m_menu) {
        // A plain item becomes a submenu. Its popup takes the item's text, and opening the popup
        // runs the parent's click.
        auto *popup = new QMenu(parent.m_action->text(), owner);
        parent.m_action->setMenu(popup);
        parent.m_menu = popup;
        QObject::connect(popup, &QMenu::aboutToShow, popup, parent.clickRunner());
    }
    QAction *action = caption == "-" ? parent.m_menu->addSeparator()
                                     : parent.m_menu->addAction(QString::fromStdString(caption));
    m_action = action;
    QObject::connect(action, &QAction::triggered, action, clickRunner());
}

} // namespace rt
