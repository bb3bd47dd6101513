#include "mdiform.h"

#include "formwindow.h"
#include "mdichildform.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace rt {
namespace {

// The program has one multiple-document main window; its children live in its workspace.
MdiForm *&programMdiParent()
{
    static MdiForm *instance = nullptr;
    return instance;
}

} // namespace

MdiForm *mdiParent()
{
    return programMdiParent();
}

MdiForm::MdiForm(std::string name)
    : TopLevelForm(std::move(name))
{
    if (!programMdiParent())
        programMdiParent() = this;
}

MdiForm::~MdiForm()
{
    if (programMdiParent() == this)
        programMdiParent() = nullptr;
}

QMdiArea *MdiForm::workspace()
{
    return static_cast<QMdiArea *>(clientWidget());
}

QWidget *MdiForm::createClient(QSize)
{
    return new QMdiArea;
}

QWidget *MdiForm::handleClient() const
{
    // The workspace's client area is its viewport, inside its border and scroll bars.
    return static_cast<QMdiArea *>(m_client.data())->viewport();
}

void MdiForm::addChildFrame(QMdiSubWindow *frame, Qt::WindowFlags flags)
{
    QMdiArea *area = workspace();
    area->addSubWindow(frame, flags);
}

QPoint MdiForm::placeNewChild(const QWidget &frame) const
{
    // Cascaded from the visible corner by one title bar for each child already open, as the
    // desktop places a document window that has no position of its own, and back to the
    // corner once the cascade would leave the visible area. A child placed inside the visible
    // area never widens the workspace's scroll range, not even for the moment before its
    // caller moves it.
    const QStyle *style = frame.style();
    const int step =
        std::max(1, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame) +
                        style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &frame));
    const QSize room =
        static_cast<const QMdiArea *>(m_client.data())->viewport()->size() - frame.size();
    const int places = 1 + std::max(0, std::min(room.width(), room.height()) / step);
    const int place = static_cast<int>(m_children.size()) % places;
    return {place * step, place * step};
}

Form *MdiForm::ActiveForm() const
{
    auto *area = static_cast<QMdiArea *>(m_client.data());
    if (!area || !area->activeSubWindow())
        return nullptr;
    return detail::formOfFrame(area->activeSubWindow());
}

void MdiForm::frameCreated()
{
    auto *area = static_cast<QMdiArea *>(m_client.data());
    QObject::connect(area, &QMdiArea::subWindowActivated, area,
                     [this](QMdiSubWindow *window) { subWindowActivated(window); });
}

void MdiForm::childLoaded(Form *child)
{
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
}

void MdiForm::childUnloaded(Form *child)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

bool MdiForm::unloadChildren()
{
    for (Form *child : loadedChildren()) {
        if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
            continue; // unloaded meanwhile by another child's handler
        const auto childGuard = child->weak_from_this().lock();
        child->Unload();
        if (child->isLoaded())
            return false; // a child refused: the main window stays
    }
    return true;
}

bool MdiForm::isHiddenWhileLoaded() const
{
    return m_frame && m_frame->isHidden();
}

void MdiForm::subWindowActivated(QMdiSubWindow *window)
{
    // A null window only means that the workspace lost the focus; the active child is kept.
    if (auto *child = dynamic_cast<MdiChildForm *>(window ? detail::formOfFrame(window) : nullptr))
        child->workspaceActivated();
}

} // namespace rt
