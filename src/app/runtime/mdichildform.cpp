#include "mdichildform.h"

#include "formwindow.h"
#include "mdiform.h"
#include "program.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>

namespace rt {

MdiChildForm::MdiChildForm(std::string name)
    : Form(std::move(name))
{
}

MdiChildForm::~MdiChildForm()
{
    if (MdiForm *parent = mdiParent())
        parent->childUnloaded(this);
}

void MdiChildForm::loadContainer()
{
    MdiForm *parent = mdiParent();
    if (parent)
        parent->Load();
    if (!parent || !parent->isLoaded())
        throw RuntimeError(366, "Enlazures",
                           "No hay ningún formulario MDI cargado que pueda contener " + Name());
}

Form::FrameWidgets MdiChildForm::createFrame(QSize designClientSize)
{
    auto *window = new detail::FormSubWindow(this);
    auto *client = new detail::ClientArea(designClientSize);
    window->setWidget(client);
    mdiParent()->addChildFrame(window, frameFlags(Qt::SubWindow));
    window->hide();
    return {window, client};
}

void MdiChildForm::placeNewFrame()
{
    m_frame->move(mdiParent()->placeNewChild(*m_frame));
}

void MdiChildForm::windowLoaded()
{
    if (MdiForm *parent = mdiParent())
        parent->childLoaded(this);
}

void MdiChildForm::windowDestroyed()
{
    if (MdiForm *parent = mdiParent())
        parent->childUnloaded(this);
}

void MdiChildForm::showContainer()
{
    if (MdiForm *parent = mdiParent(); parent && parent->isHiddenWhileLoaded())
        parent->Show();
}

void MdiChildForm::showFrame()
{
    auto *window = static_cast<QMdiSubWindow *>(m_frame.data());
    QMdiArea *area = window->mdiArea();
    {
        // The workspace activates a child more than once while showing it; were the activation
        // handler run from there, the children it shows and activates would lose the
        // activation again when this child's show ends. It runs once the show is over.
        const QSignalBlocker quiet(area);
        window->show();
    }
    window->raise();
    if (area && isLoaded()) {
        if (area->activeSubWindow() == window)
            workspaceActivated();
        else
            area->setActiveSubWindow(window);
    }
}

void MdiChildForm::activateFrame()
{
    auto *window = static_cast<QMdiSubWindow *>(m_frame.data());
    if (QMdiArea *area = window->mdiArea())
        area->setActiveSubWindow(window);
}

bool MdiChildForm::mayFocusControls() const
{
    // Focusing a control of an inactive child would activate that child.
    auto *window = static_cast<QMdiSubWindow *>(m_frame.data());
    return window->mdiArea() && window->mdiArea()->activeSubWindow() == window;
}

bool MdiChildForm::isFrameShown() const
{
    return !m_frame->isHidden();
}

const Form *MdiChildForm::activationScope() const
{
    return mdiParent();
}

void MdiChildForm::workspaceActivated()
{
    // A child still hidden (the workspace activates one as it appears with its parent) is
    // activated when it is shown.
    if (!isLoaded() || m_frame->isHidden())
        return;
    // A child that its load handler makes visible is not yet shown: its activation comes with
    // the show that its caller makes afterwards.
    if (isRunningLoadHandler())
        return;
    activated();
}

} // namespace rt
