#pragma once

#include <QObject>
#include <QString>

class QWidget;

#include <functional>

namespace diagram {

/// Watches the parts of a table window (its frame, its client area, its list): a tooltip asked
/// for anywhere on them shows the window's description, worked out when asked for; a double
/// click anywhere on them runs `onDoubleClick`, when there is one.
class TableWindowEvents : public QObject
{
public:
    TableWindowEvents(std::function<QString()> toolTip, std::function<void()> onDoubleClick,
                      QObject *parent);

    /// Watches `widget` too.
    void watch(QObject *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<QString()> m_toolTip;
    std::function<void()> m_onDoubleClick;
};

/// Leaves Ctrl+F4 to the main window's "Cerrar tabla", which closes a table window the same
/// way on every desktop: the window's own menu offers the key too, and a key with two owners
/// goes to neither.
void leaveCloseKeyToTheMainWindow(QWidget *frame);

/// The description of a table from the catalog, for a tooltip: its whole code, its base and its
/// description, and, for a related table, the relation's join text as stored. Plain text:
/// nothing in a code or a join text is taken for markup.
QString tableToolTip(const std::string &code, const std::string *joinText = nullptr);

} // namespace diagram
