#include "statusbar.h"

#include <QLabel>
#include <QStatusBar>

namespace rt {

QWidget *StatusBar::createWidget(QWidget *parent)
{
    auto *bar = new QStatusBar(parent);
    bar->setSizeGripEnabled(false);
    auto *text = new QLabel(bar);
    text->setObjectName(QStringLiteral("simpleText"));
    text->setTextFormat(Qt::PlainText);
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    // The sunken panel of a bar in simple-text mode: without it an empty bar cannot be told from
    // the window's background.
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    text->setLineWidth(1);
    // A permanent widget, so that the status tips of menus never replace the text.
    bar->addPermanentWidget(text, 1);
    return bar;
}

QStatusBar *StatusBar::statusBar() const
{
    return qobject_cast<QStatusBar *>(widget());
}

QLabel *StatusBar::textLabel() const
{
    QStatusBar *bar = statusBar();
    return bar ? bar->findChild<QLabel *>(QStringLiteral("simpleText")) : nullptr;
}

std::string StatusBar::SimpleText() const
{
    checkedWidget();
    return textLabel()->text().toStdString();
}

void StatusBar::setSimpleText(const std::string &text)
{
    checkedWidget();
    textLabel()->setText(QString::fromStdString(text));
}

Value StatusBar::getProperty(std::string_view name)
{
    if (name == "SimpleText")
        return SimpleText();
    return Control::getProperty(name);
}

void StatusBar::setProperty(std::string_view name, const Value &value)
{
    if (name == "SimpleText")
        setSimpleText(toText(value));
    else
        Control::setProperty(name, value);
}

} // namespace rt
