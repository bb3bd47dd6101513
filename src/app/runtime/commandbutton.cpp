/*
 * Wraps a QPushButton as a form control. createWidget builds the button and routes its clicks to
 * onClick. Caption, Click and the generic property and method calls, which reach them by name, all
 * act on that same widget.
 */
#include "commandbutton.h"

#include "program.h"

#include <QPushButton>

namespace rt {

QWidget *CommandButton::createWidget(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    // Enter presses the focused button; no button is the form's default.
    button->setAutoDefault(true);
    // The lambda holds only a weak reference, so a click arriving after the control is gone does
    // nothing.
    QObject::connect(button, &QPushButton::clicked, button, [self = weak_from_this()] {
        // The handler may unload the form and release the last reference to this button.
        if (auto object = self.lock()) {
            // onClick is copied before it runs, so the handler stays alive even if running it
            // releases this control.
            auto handler = static_cast<CommandButton &>(*object).onClick;
            if (handler)
                runHandler(handler);
        }
    });
    return button;
}

QPushButton *CommandButton::button() const
{
    return qobject_cast<QPushButton *>(widget());
}

std::string CommandButton::Caption() const
{
    return checked<QPushButton>()->text().toStdString();
}

void CommandButton::setCaption(const std::string &caption)
{
    checked<QPushButton>()->setText(QString::fromStdString(caption));
}

void CommandButton::Click()
{
    checked<QPushButton>()->click();
}

Value CommandButton::getProperty(std::string_view name)
{
    if (name == "Caption")
        return Caption();
    return Control::getProperty(name);
}

void CommandButton::setProperty(std::string_view name, const Value &value)
{
    if (name == "Caption")
        setCaption(toText(value));
    else
        Control::setProperty(name, value);
}

Value CommandButton::callMethod(std::string_view name, const std::vector<Value> &args)
{
    // Only Click with no arguments is handled here; any other name or argument count goes to
    // Control.
    if (name == "Click" && args.empty()) {
        Click();
        return {};
    }
    return Control::callMethod(name, args);
}

} // namespace rt
