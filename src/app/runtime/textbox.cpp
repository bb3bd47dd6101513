/*
 * Backs the text box with a QLineEdit and exposes its text both directly and by name. Names it
 * does not know go on to Control.
 */
#include "textbox.h"

#include <QLineEdit>

namespace rt {

QWidget *TextBox::createWidget(QWidget *parent)
{
    return new QLineEdit(parent);
}

QLineEdit *TextBox::lineEdit() const
{
    return qobject_cast<QLineEdit *>(widget());
}

std::string TextBox::Text() const
{
    return checked<QLineEdit>()->text().toStdString();
}

void TextBox::setText(const std::string &text)
{
    checked<QLineEdit>()->setText(QString::fromStdString(text));
}

Value TextBox::getProperty(std::string_view name)
{
    if (name == "Text")
        return Text();
    return Control::getProperty(name);
}

void TextBox::setProperty(std::string_view name, const Value &value)
{
    if (name == "Text")
        setText(toText(value));
    else
        Control::setProperty(name, value);
}

} // namespace rt
