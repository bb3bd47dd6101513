/*
 * Implements the script-visible properties of a Menu on top of its QAction. Every accessor goes
 * through checkedAction, which raises the object-variable-not-set error once the menu has lost its
 * form or its action. getProperty and setProperty pick the typed accessor by name and otherwise
 * fall back to Object, which raises the unsupported-member error; so Name and Index can be read
 * but not set.
 */
#include "menu.h"

#include "program.h"

#include <QAction>
#include <QMenu>

namespace rt {

QAction *Menu::checkedAction() const
{
    if (!isAttached())
        throw RuntimeError(errnum::ObjectVariableNotSet, "Enlazures",
                           "Variable de objeto o de bloque With no establecida: el menú " + m_name +
                               " ya no existe");
    return m_action.data();
}

void Menu::runClick()
{
    // The handler is copied first, so the call still has its function if the running handler
    // replaces or clears onClick.
    auto handler = onClick;
    if (handler)
        runHandler(handler);
}

std::string Menu::Caption() const
{
    QAction *action = checkedAction();
    // A separator has no caption of its own and reads back as "-".
    return action->isSeparator() ? std::string("-") : action->text().toStdString();
}

void Menu::setCaption(const std::string &caption)
{
    QAction *action = checkedAction();
    action->setText(QString::fromStdString(caption));
    // The caption "-" turns the item into a separator, and any other caption turns it back.
    action->setSeparator(caption == "-");
    if (m_menu)
        m_menu->setTitle(QString::fromStdString(caption));
}

bool Menu::Enabled() const
{
    return checkedAction()->isEnabled();
}

void Menu::setEnabled(bool enabled)
{
    checkedAction()->setEnabled(enabled);
}

bool Menu::Visible() const
{
    return checkedAction()->isVisible();
}

void Menu::setVisible(bool visible)
{
    checkedAction()->setVisible(visible);
}

bool Menu::Checked() const
{
    return checkedAction()->isChecked();
}

void Menu::setChecked(bool checked)
{
    QAction *action = checkedAction();
    // Once an item is checkable it stays checkable, so unchecking a checked item leaves it
    // checkable. Unchecking an item that was never checked leaves it plain.
    action->setCheckable(checked || action->isCheckable());
    action->setChecked(checked);
}

Value Menu::getProperty(std::string_view name)
{
    if (name == "Name")
        return m_name;
    // Index exists only for a member of a menu array; otherwise the name falls through to the
    // unsupported-member error.
    if (name == "Index" && isArrayMember())
        return static_cast<std::int32_t>(m_index);
    if (name == "Tag")
        return m_tag;
    if (name == "Caption")
        return Caption();
    if (name == "Enabled")
        return Enabled();
    if (name == "Visible")
        return Visible();
    if (name == "Checked")
        return Checked();
    return Object::getProperty(name);
}

void Menu::setProperty(std::string_view name, const Value &value)
{
    if (name == "Tag")
        setTag(toText(value));
    else if (name == "Caption")
        setCaption(toText(value));
    else if (name == "Enabled")
        setEnabled(toBool(value));
    else if (name == "Visible")
        setVisible(toBool(value));
    else if (name == "Checked")
        setChecked(toBool(value));
    else
        Object::setProperty(name, value);
}

} // namespace rt
