/*
 * Runs a form's life cycle. Load builds the frame through per-kind hooks, registers the form,
 * creates the controls, sets keyboard order and size, then runs Form_Load. Show can spin a nested
 * event loop for a modal call. Unload runs Form_Unload and destroyWindow detaches every control
 * and menu. A module-wide registry tracks loaded forms and the last form activated per scope.
 * m_selfWhileLoaded and local keepAlive guards keep the object alive while its window exists and
 * while its handlers run.
 */
#include "form.h"

#include "formwindow.h"
#include "program.h"
#include "qtbridge.h"
#include "screen.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>

#include <algorithm>
#include <map>

namespace rt {
namespace {

struct FormRegistry
{
    std::vector<Form *> loaded;
    /// For each activation scope, the form whose Form_Activate ran last: the program regaining
    /// the focus, a message box closing over the same window, or the workspace re-activating the
    /// same child, does not run it again.
    std::map<const Form *, Form *> lastActivated;
};

FormRegistry &registry()
{
    static FormRegistry instance;
    return instance;
}

// Removes the form wherever it appears as a scope or as the last activated entry, so no dangling
// pointer remains and a reloaded form runs Form_Activate again.
void forget(Form *form)
{
    auto &loaded = registry().loaded;
    loaded.erase(std::remove(loaded.begin(), loaded.end(), form), loaded.end());
    std::erase_if(registry().lastActivated, [form](const auto &entry) {
        return entry.first == form || entry.second == form;
    });
}

QSize toPixels(double twipsWidth, double twipsHeight)
{
    return {twipsToPixelsX(twipsWidth), twipsToPixelsY(twipsHeight)};
}

/// The client area of a window designed without a size of its own.
QSize standardClientSize()
{
    return toPixels(4800, 3600);
}

// Every style except the two sizable ones, None included, gets a fixed frame size.
bool isFixed(BorderStyle style)
{
    return style != BorderStyle::Sizable && style != BorderStyle::SizableToolWindow;
}

// A hidden window lays out its contents only when it is shown; the client size is wanted now.
void activateLayout(QWidget *widget)
{
    if (QLayout *layout = widget->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

} // namespace

std::vector<Form *> loadedForms()
{
    return registry().loaded;
}

Form::Form(std::string name)
    : m_name(std::move(name))
{
}

Form::~Form()
{
    // Only a form that nobody shares can end while loaded; its window goes without handlers.
    for (const ObjectRef &object : m_controls)
        detachObject(object);
    if (m_frame) {
        if (auto *events = dynamic_cast<detail::FrameEvents *>(m_frame.data()))
            events->detach();
        // deleteLater needs the application object, so the window is left alone when none exists.
        if (QCoreApplication::instance()) {
            m_frame->hide();
            m_frame->deleteLater();
        }
    }
    forget(this);
}

std::shared_ptr<Object> Form::keepAlive()
{
    // Empty when the form is not owned by a shared_ptr; callers hold the result so a handler that
    // drops the last reference cannot destroy the form mid-method.
    return weak_from_this().lock();
}

void Form::ensureLoaded()
{
    // m_loading matters because attachControl calls ensureLoaded while createControls runs;
    // without it the load would start again recursively.
    if (!m_loaded && !m_loading)
        Load();
}

void Form::Load()
{
    if (m_loaded || m_loading)
        return;
    auto guard = keepAlive();
    // Runs before any state changes, so a throw here leaves the form unloaded and unregistered.
    loadContainer();

    m_loading = true;
    buildFrame();
    m_hwnd = win::attachWindow(m_frame, handleClient());
    // From here the form owns a reference to itself until destroyWindow releases it.
    m_selfWhileLoaded = guard;
    registry().loaded.push_back(this);
    try {
        createControls();
    } catch (...) {
        // destroyWindow undoes the registration, detaches the controls already created and
        // releases the self-reference; the error is then rethrown.
        m_loading = false;
        m_loaded = true;
        destroyWindow();
        throw;
    }
    // attachControl skips tab ordering while loading, so the order is applied once here, after
    // every control exists.
    applyTabOrder();
    fitFrameToClient();
    m_loading = false;
    m_loaded = true;
    windowLoaded();

    m_inLoadHandler = true;
    runHandler([this] { Form_Load(); });
    m_inLoadHandler = false;
}

void Form::buildFrame()
{
    // Each load starts with an empty Tag.
    m_tag.clear();
    const FrameWidgets widgets = createFrame(m_designClientSize.value_or(standardClientSize()));
    m_frame = widgets.frame;
    m_client = widgets.client;
    m_frame->setWindowTitle(QString::fromStdString(m_designCaption.value_or(m_name)));
    if (!m_icon.isNull()) {
        m_frame->setWindowIcon(m_icon);
    } else if (m_border == BorderStyle::FixedToolWindow) {
        // A tool window carries no icon, not even the application's.
        QPixmap none(16, 16);
        none.fill(Qt::transparent);
        m_frame->setWindowIcon(QIcon(none));
    }
    frameCreated();
}

void Form::fitFrameToClient()
{
    QWidget *frame = m_frame;
    // The frame first takes its size hint and is laid out, then grows by the gap between the
    // wanted and actual client size. Example: a design client of 400x300 and a laid-out client of
    // 380x260 (with a menu bar and status bar) make the frame 20x40 pixels larger.
    frame->resize(frame->sizeHint());
    activateLayout(frame);
    if (m_designClientSize || fitsStandardClientSize()) {
        const QSize design = m_designClientSize.value_or(standardClientSize());
        frame->resize(frame->size() + (design - m_client->size()));
        activateLayout(frame);
    }
    if (isFixed(m_border))
        frame->setFixedSize(frame->size());

    if (m_designPosition)
        frame->move(*m_designPosition);
    else
        placeNewFrame();
}

Qt::WindowFlags Form::frameFlags(Qt::WindowFlags type) const
{
    // Borderless forms get no title or buttons; every other style keeps the title, system menu and
    // close button, and tool windows never get minimize or maximize.
    if (m_border == BorderStyle::None)
        return type | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_minMaxButtons && !isToolWindow())
        flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    return flags;
}

bool Form::isToolWindow() const
{
    return m_border == BorderStyle::FixedToolWindow || m_border == BorderStyle::SizableToolWindow;
}

QSize Form::decorationSize() const
{
    // frameGeometry includes the window manager's border and title, so the difference is the
    // decoration only.
    return m_frame->frameGeometry().size() - m_frame->size();
}

void Form::resizeFrame(QSize outer)
{
    // The outer size is turned into a widget size, clamped at zero. Example: outer 500x400 with
    // 16x39 decoration gives 484x361.
    const QSize inner = (outer - decorationSize()).expandedTo(QSize(0, 0));
    if (isFixed(m_border))
        m_frame->setFixedSize(inner);
    else
        m_frame->resize(inner);
    // A window on screen lays out its client as it is resized. Laying it out again from
    // scratch would also have it work out its size limits once more when events are next
    // processed: a diagram's central window grows with every relation.
    if (!m_frame->isVisible())
        activateLayout(m_frame);
}

void Form::Show(int modal)
{
    auto guard = keepAlive();
    Load();
    // Form_Load, the container or showFrame can run handlers that unload the form, so m_loaded is
    // checked after each such step.
    if (!m_loaded)
        return;
    showContainer();
    if (!m_loaded)
        return;

    // A modal request on a kind that cannot be modal still blocks in the loop below, but without
    // application modality.
    const bool asModal = modal != vbModeless && canBeModal();
    if (asModal) {
        // The modality of a window only changes while it is hidden.
        if (!m_frame->isHidden())
            m_frame->hide();
        m_frame->setWindowModality(Qt::ApplicationModal);
    }

    showFrame();
    if (!m_loaded)
        return;
    focusFirstControl();

    if (modal == vbModeless)
        return;
    if (m_loaded && !m_frame->isHidden()) {
        QEventLoop loop;
        // Registered so that Hide, a hidden frame or destroyWindow can quit it; a nested modal
        // Show pushes its own loop.
        m_modalLoops.push_back(&loop);
        loop.exec(QEventLoop::DialogExec);
        m_modalLoops.erase(std::remove(m_modalLoops.begin(), m_modalLoops.end(), &loop),
                           m_modalLoops.end());
    }
    // Modality is reset only while hidden, for the same reason it was set only while hidden.
    if (asModal && m_frame && m_frame->isHidden())
        m_frame->setWindowModality(Qt::NonModal);
}

void Form::Hide()
{
    // Hiding a form that is not loaded loads it first, running Form_Load.
    ensureLoaded();
    if (m_frame)
        m_frame->hide();
    quitModalLoops();
}

void Form::quitModalLoops()
{
    for (QEventLoop *loop : m_modalLoops)
        loop->quit();
}

void Form::Unload()
{
    if (!m_loaded || m_unloading)
        return;
    auto guard = keepAlive();
    m_unloading = true;
    // An MDI parent stops here when a child refuses to unload; the form remains loaded.
    if (!unloadChildren()) {
        m_unloading = false;
        return;
    }

    std::int16_t cancel = 0;
    runHandler([this, &cancel] { Form_Unload(cancel); });
    // Either the handler cancelled, or it unloaded the form itself and the window is already gone.
    if (cancel != 0 || !m_loaded) {
        m_unloading = false;
        return;
    }
    destroyWindow();
}

void Form::detachObject(const ObjectRef &object)
{
    if (auto *control = dynamic_cast<Control *>(object.get())) {
        control->m_form = nullptr;
        control->m_widget = nullptr;
        control->m_hwnd = 0;
    } else if (auto *menu = dynamic_cast<Menu *>(object.get())) {
        menu->m_form = nullptr;
        menu->m_action = nullptr;
        menu->m_menu = nullptr;
    }
}

void Form::destroyWindow()
{
    for (const ObjectRef &object : m_controls)
        detachObject(object);
    // The form drops its references; control objects survive only if the program still holds them.
    m_controls.clear();
    m_tabOrder.clear();

    // A local copy is kept because the members are nulled before the window is hidden and deleted.
    QPointer<QWidget> frame = m_frame;
    m_frame = nullptr;
    m_client = nullptr;
    m_hwnd = 0;
    m_loaded = false;
    m_unloading = false;
    forget(this);
    windowDestroyed();
    quitModalLoops();

    if (frame) {
        if (auto *events = dynamic_cast<detail::FrameEvents *>(frame.data()))
            events->detach();
        // Deleted later: the unload may run inside an event of this very window.
        frame->hide();
        frame->deleteLater();
    }
    // Releasing the self-reference may drop the last owner; Load and Unload hold a keepAlive guard
    // across this call.
    m_selfWhileLoaded.reset();
}

void Form::SetFocus()
{
    ensureLoaded();
    // A hidden or disabled form is not activated and nothing is focused.
    if (!m_frame || m_frame->isHidden() || !m_frame->isEnabled())
        return;
    activateFrame();
    // activateFrame can run Form_Activate, which may unload the form.
    if (m_loaded)
        focusFirstControl();
}

void Form::frameActivated()
{
    // An activation that arrives after the window was hidden is stale.
    if (!m_loaded || !m_frame || !m_frame->isVisible())
        return;
    activated();
}

void Form::activated()
{
    // A new scope gets a null entry, so the first activation in it always runs Form_Activate.
    Form *&last = registry().lastActivated[activationScope()];
    if (last == this)
        return;
    last = this;
    runActivate();
}

void Form::frameHidden()
{
    quitModalLoops();
}

void Form::runActivate()
{
    auto guard = keepAlive();
    runHandler([this] { Form_Activate(); });
}

void Form::attachControl(const std::shared_ptr<Control> &control, std::string name, int index,
                         QWidget *container, double left, double top, double width, double height)
{
    ensureLoaded();
    QWidget *widget = control->createWidget(container ? container : m_client.data());
    control->m_widget = widget;
    control->m_form = this;
    control->m_name = std::move(name);
    control->m_index = index;
    // The new control takes the next position, so creation order is the keyboard order.
    control->m_tabIndex = static_cast<int>(m_tabOrder.size());
    // A status bar is placed by the form kind and keeps only its height; its position and width
    // are ignored.
    if (auto *bar = qobject_cast<QStatusBar *>(widget)) {
        placeStatusBar(bar);
        bar->setFixedHeight(twipsToPixelsY(height));
    } else {
        widget->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top),
                            std::max(0, twipsToPixelsX(width)),
                            std::max(0, twipsToPixelsY(height)));
    }
    widget->show();
    if (control->hasOwnWindow())
        control->m_hwnd = win::attachControl(widget, m_hwnd);
    m_tabOrder.push_back(control.get());
    m_controls.push_back(control);
    // During the load the order is applied once at the end instead.
    if (m_loaded)
        applyTabOrder();
}

void Form::moveInTabOrder(Control &control, int index)
{
    auto it = std::find(m_tabOrder.begin(), m_tabOrder.end(), &control);
    // A control not in the order (for instance one from an earlier load) is ignored.
    if (it == m_tabOrder.end())
        return;
    m_tabOrder.erase(it);
    // Clamped after the erase. Example: five controls and index 99 give a range of 0–4, so the
    // control moves to the end.
    index = std::clamp(index, 0, static_cast<int>(m_tabOrder.size()));
    m_tabOrder.insert(m_tabOrder.begin() + index, &control);
    for (std::size_t i = 0; i < m_tabOrder.size(); ++i)
        m_tabOrder[i]->m_tabIndex = static_cast<int>(i);
    applyTabOrder();
}

void Form::applyTabOrder()
{
    QWidget *previous = nullptr;
    for (Control *control : m_tabOrder) {
        QWidget *widget = control->widget();
        // Controls without a widget or without tab focus are skipped; the rest are chained
        // pairwise into Qt's tab order.
        if (!widget || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void Form::focusFirstControl()
{
    if (!m_frame || !mayFocusControls())
        return;
    QWidget *current = m_frame->focusWidget();
    // Focus already inside the client area is kept; only a window with no focused control gets the
    // first one.
    if (current && current != m_frame && m_client && m_client->isAncestorOf(current))
        return;
    for (Control *control : m_tabOrder) {
        QWidget *widget = control->widget();
        if (widget && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            widget->isVisibleTo(m_frame)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Form::setDesignClientSize(double twipsWidth, double twipsHeight)
{
    // Stored in pixels, converted when set; each later load reuses the same pixel size.
    m_designClientSize = toPixels(twipsWidth, twipsHeight);
}

void Form::setDesignPosition(double twipsLeft, double twipsTop)
{
    m_designPosition = QPoint(twipsToPixelsX(twipsLeft), twipsToPixelsY(twipsTop));
}

} // namespace rt
