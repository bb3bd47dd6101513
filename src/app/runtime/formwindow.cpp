#include "formwindow.h"

#include "form.h"
#include "program.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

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

bool FormSubWindow::event(QEvent *event)
{
    // Moving a window or repainting it leaves its frame as it was; anything else (a new
    // caption, the mouse over a title-bar button, a palette or a style) may show in it.
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Move:
        break;
    default:
        m_framePicture = QImage();
    }
    return QMdiSubWindow::event(event);
}

FormSubWindow::Look FormSubWindow::currentLook() const
{
    // Activation within the workspace reaches the title bar without an event of its own.
    return {size(), windowState(), isEnabled(), isActiveWindow()};
}

void FormSubWindow::drawFramePicture()
{
    m_picturePending = false;
    if (!isVisible() || !m_framePicture.isNull())
        return;
    const qreal ratio = devicePixelRatio();
    // Drawn aside: drawing may deliver events that drop the picture held so far. The frame
    // fills its whole shape, and nothing of it is drawn outside its mask, so the picture needs
    // no transparency: copying it is then a plain copy of pixels.
    QImage picture(size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    const Look look = currentLook();
    m_drawingPicture = true;
    render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    m_drawingPicture = false;
    m_framePicture = std::move(picture);
    m_pictureLook = look;
}

void FormSubWindow::paintEvent(QPaintEvent *event)
{
    const bool pictureShowsFrame = !m_framePicture.isNull() && m_pictureLook == currentLook();
    if (m_drawingPicture || !pictureShowsFrame) {
        QMdiSubWindow::paintEvent(event);
        // A widget cannot be drawn aside while it paints: the picture is drawn once this
        // repaint is over. A large frame is mostly the inside that its form covers: its
        // picture would cost more to draw, and to keep, than the repaints of its border it
        // spares.
        constexpr int LargestPictured = 512 * 512;
        if (!m_drawingPicture && !m_picturePending && width() * height() <= LargestPictured) {
            m_framePicture = QImage();
            m_picturePending = true;
            QMetaObject::invokeMethod(this, &FormSubWindow::drawFramePicture, Qt::QueuedConnection);
        }
        return;
    }
    QPainter painter(this);
    const qreal ratio = m_framePicture.devicePixelRatio();
    // One part at a time, so that each is a copy of a rectangle, not a blend through a region.
    for (const QRect &part : event->region()) {
        painter.setClipRect(part);
        painter.drawImage(part.topLeft(), m_framePicture,
                          QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    }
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
