#pragma once

#include "object.h"

#include <QPointer>

#include <functional>
#include <string>

#include <QAction>
#include <QMenu>

class QMenuBar;
class QWidget;

namespace rt {

class Form;

/// A menu of a form: a top-level menu of the form's menu bar, an item, a submenu or a
/// separator (caption "-"). An "&" in the caption marks the access letter. Menus have no
/// window of their own, so they have no hWnd.
class Menu : public Object
{
public:
    std::string typeName() const override { return "Menu"; }
    std::string Name() const { return m_name; }
    int Index() const { return m_index; }
    bool isArrayMember() const { return m_index >= 0; }

    std::string Caption() const;
    void setCaption(const std::string &caption);
    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);
    bool Checked() const;
    void setChecked(bool checked);
    std::string Tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    /// Runs when the item is chosen, or when a menu that holds items opens. It runs under the
    /// untrapped-error default.
    std::function<void()> onClick;

    /// The toolkit objects, for whoever follows the highlighting and closing of menus.
    QAction *action() const { return m_action.data(); }
    /// The popup of a menu that holds items; nullptr for a plain item.
    QMenu *menu() const { return m_menu.data(); }
    Form *parentForm() const { return m_form; }
    bool isAttached() const { return m_form != nullptr && !m_action.isNull(); }

    Value getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const Value &value) override;

private:
    friend class Form;
    QAction *checkedAction() const;
    void runClick();
    /// Runs the click for as long as the menu lives.
    std::function<void()> clickRunner();
    // Building, as the form adds the menu. `owner` is the form's frame; it owns any popup.
    /// A top-level menu of `bar`, or a popup of its own when the form has no menu bar.
    void buildTopLevel(QMenuBar *bar, const std::string &caption, QWidget *owner);
    /// An item of `parent`, which becomes a submenu if it is a plain item.
    void buildItem(Menu &parent, const std::string &caption, QWidget *owner);

    QPointer<QAction> m_action;
    QPointer<QMenu> m_menu;
    Form *m_form = nullptr;
    std::string m_name;
    std::string m_tag;
    int m_index = -1;
};

} // namespace rt
