/*
 * Event handling and helpers shared by the diagram's table windows. TableWindowEvents, installed
 * on each watched widget, answers ToolTip events with the text its callback builds at that moment
 * and hands double clicks to a queued call. tableToolTip composes that text from the catalog facts
 * of a code, and leaveCloseKeyToTheMainWindow strips Ctrl+F4 from a subwindow's system menu.
 */
#include "tablewindowevents.h"

#include "catalogfacts.h"
#include "msubclass_data.h"

#include <QAction>
#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace diagram {

TableWindowEvents::TableWindowEvents(std::function<QString()> toolTip,
                                     std::function<void()> onDoubleClick, QObject *parent)
    : QObject(parent)
    , m_toolTip(std::move(toolTip))
    , m_onDoubleClick(std::move(onDoubleClick))
{
}

void TableWindowEvents::watch(QObject *widget)
{
    if (widget)
        widget->installEventFilter(this);
}

bool TableWindowEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        // Consumed, so the widget shows no tooltip of its own; the text is rebuilt on each request
        // and reflects the catalog at that moment.
        QToolTip::showText(help->globalPos(), m_toolTip(), qobject_cast<QWidget *>(watched));
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // Without a handler the double click reaches the widget as usual, as in the central
        // window.
        if (!m_onDoubleClick)
            return false;
        // The handler closes the window this event belongs to: it runs once the event is over.
        QMetaObject::invokeMethod(this, m_onDoubleClick, Qt::QueuedConnection);
        return true;
    default:
        return false;
    }
}

void leaveCloseKeyToTheMainWindow(QWidget *frame)
{
    // Frames that are not multiple-document subwindows, or that have no system menu, are left as
    // they are.
    auto *window = qobject_cast<QMdiSubWindow *>(frame);
    if (!window || !window->systemMenu())
        return;
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
    for (QAction *action : window->systemMenu()->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        // Only actions that carried the key are rewritten, and they keep their other shortcuts.
        if (keys.removeAll(closeKey) > 0)
            action->setShortcuts(keys);
    }
}

QString tableToolTip(const std::string &code, const std::string *joinText)
{
    // A tooltip may be asked for while a reconnection has the catalog closed.
    const bool catalogOpen = MSubclass::tableCatalog && MSubclass::tableCatalog->State() == 1;
    const CatalogFacts facts = catalogOpen ? catalogFactsOf(code) : CatalogFacts{};
    QString text = QString::fromStdString(code) + QStringLiteral("\nBase: ") +
                   QString::fromStdString(facts.base) + QLatin1Char('\n') +
                   QString::fromStdString(facts.description);
    if (joinText)
        text += QStringLiteral("\n\n") + QString::fromStdString(*joinText);
    // Stored carriage-return pairs become single breaks, so each counts as one line in the
    // preformatted text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // As plain text, with its line breaks and runs of blanks kept.
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

} // namespace diagram
