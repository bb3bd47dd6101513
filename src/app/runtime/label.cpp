/*
 * Backs the Label control with a QLabel showing plain, top-left aligned, word-wrapped text whose
 * Caption maps to the label's text; other properties go to Control.
 */
#include "label.h"

#include <QLabel>

namespace rt {

QWidget *Label::createWidget(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // PlainText makes a caption containing markup-like text show literally instead of being parsed
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    // Mouse activity over a label belongs to the form underneath, as labels have no window.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel *Label::label() const
{
    // Yields nullptr when there is no widget or it is not a QLabel.
    return qobject_cast<QLabel *>(widget());
}

std::string Label::Caption() const
{
    return checked<QLabel>()->text().toStdString();
}

void Label::setCaption(const std::string &caption)
{
    checked<QLabel>()->setText(QString::fromStdString(caption));
}

Value Label::getProperty(std::string_view name)
{
    if (name == "Caption")
        return Caption();
    return Control::getProperty(name);
}

void Label::setProperty(std::string_view name, const Value &value)
{
    // Only Caption is handled here; any other name is forwarded to Control::setProperty.
    if (name == "Caption")
        setCaption(toText(value));
    else
        Control::setProperty(name, value);
}

} // namespace rt
