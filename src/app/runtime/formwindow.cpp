#include "formwindow.h"

#include "form.h"
#include "program.h"

#include <QAccessible>
#include <QCloseEvent>

namespace rt::detail {

ClientArea::ClientArea(QSize designSize, QWidget *parent)
    : QWidget(parent)
    , m_designSize(designSize)
{
    setAutoFillBackground(true);
}

void ClientArea::changeEvent(QEvent *event)
{
    // All the area draws is its background: when that looks the same enabled and disabled,
    // disabling a form has nothing to repaint here (its controls repaint themselves). A whole
    // diagram's container is disabled once it is built.
    if (event->type() == QEvent::EnabledChange) {
        const QPalette &colours = palette();
        const QPalette::ColorRole role = backgroundRole();
        const QBrush &disabled = colours.brush(QPalette::Disabled, role);
        if (disabled == colours.brush(QPalette::Active, role) &&
            disabled == colours.brush(QPalette::Inactive, role)) {
            QAccessible::State state;
            state.disabled = true;
            QAccessibleStateChangeEvent change(this, state);
            QAccessible::updateAccessibility(&change);
            return;
        }
    }
    QWidget::changeEvent(event);
}

void FrameEvents::closeRequested()
{
    if (Form *form = m_form)
        runHandler([form] { form->Unload(); });
}

void FrameEvents::activated()
{
    if (Form *form = m_form)
        form->frameActivated();
}

void FrameEvents::hidden()
{
    if (Form *form = m_form)
        form->frameHidden();
}

FormMainWindow::FormMainWindow(Form *form)
    : FrameEvents(form)
{
}

bool FormMainWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        activated();
    return handled;
}

void FormMainWindow::closeEvent(QCloseEvent *event)
{
    // The close box unloads the form: its unload handler decides, and the unload destroys
    // the window.
    event->ignore();
    closeRequested();
}

void FormMainWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (isHidden())
        hidden();
}

FormSubWindow::FormSubWindow(Form *form)
    : FrameEvents(form)
{
}

void FormSubWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    closeRequested();
}

void FormSubWindow::hideEvent(QHideEvent *event)
{
    QMdiSubWindow::hideEvent(event);
    if (isHidden())
        hidden();
}

Form *formOfFrame(QWidget *widget)
{
    if (auto *window = dynamic_cast<FormMainWindow *>(widget))
        return window->form();
    if (auto *window = dynamic_cast<FormSubWindow *>(widget))
        return window->form();
    return nullptr;
}

} // namespace rt::detail
