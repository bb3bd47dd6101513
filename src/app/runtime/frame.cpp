/*
 * Backs the Frame control with a QGroupBox and maps its Caption to the box's title; any other
 * property name is passed on to Control's own handling.
 */
#include "frame.h"

#include <QGroupBox>

namespace rt {

QWidget *Frame::createWidget(QWidget *parent)
{
    // The box is created with `parent` as its Qt parent, so it is deleted along with the container
    // it sits in.
    auto *box = new QGroupBox(parent);
    // NoFocus keeps the box itself out of keyboard focus, so Tab moves between the controls inside
    // it and never stops on the frame.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QGroupBox *Frame::groupBox() const
{
    // qobject_cast yields nullptr when there is no widget yet or it is not a QGroupBox, so callers
    // must check the result.
    return qobject_cast<QGroupBox *>(widget());
}

std::string Frame::Caption() const
{
    return checked<QGroupBox>()->title().toStdString();
}

void Frame::setCaption(const std::string &caption)
{
    checked<QGroupBox>()->setTitle(QString::fromStdString(caption));
}

Value Frame::getProperty(std::string_view name)
{
    if (name == "Caption")
        return Caption();
    return Control::getProperty(name);
}

void Frame::setProperty(std::string_view name, const Value &value)
{
    // Caption is the only name handled here; every other name, including unknown ones, goes to
    // Control::setProperty.
    if (name == "Caption")
        setCaption(toText(value));
    else
        Control::setProperty(name, value);
}

} // namespace rt
