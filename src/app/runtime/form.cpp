#include "form.h"

#include "formwindow.h"
#include "mdiform.h"
#include "program.h"
#include "qtbridge.h"
#include "screen.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>

#include <algorithm>

namespace rt {
namespace {

struct FormRegistry
{
    std::vector<Form *> loaded;
    /// The top-level form whose Form_Activate ran last: the program regaining the focus, or
    /// a message box closing over the same form, does not run it again.
    Form *activatedTopLevel = nullptr;
};

FormRegistry &registry()
{
    static FormRegistry instance;
    return instance;
}

void forget(Form *form)
{
    auto &loaded = registry().loaded;
    loaded.erase(std::remove(loaded.begin(), loaded.end(), form), loaded.end());
    if (registry().activatedTopLevel == form)
        registry().activatedTopLevel = nullptr;
}

QSize toPixels(double twipsWidth, double twipsHeight)
{
    return {twipsToPixelsX(twipsWidth), twipsToPixelsY(twipsHeight)};
}

bool isFixed(BorderStyle style)
{
    return style != BorderStyle::Sizable && style != BorderStyle::SizableToolWindow;
}

Qt::WindowFlags frameFlags(Form::Kind kind, BorderStyle border, bool minMaxButtons)
{
    const bool tool =
        border == BorderStyle::FixedToolWindow || border == BorderStyle::SizableToolWindow;
    Qt::WindowFlags flags = kind == Form::Kind::MdiChild ? Qt::SubWindow
                            : tool                       ? Qt::Tool
                                                         : Qt::Window;
    if (border == BorderStyle::None)
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if (minMaxButtons && !tool)
        flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    return flags;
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

Form::Form(std::string name, Kind kind)
    : m_name(std::move(name))
    , m_kind(kind)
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
        if (QCoreApplication::instance()) {
            m_frame->hide();
            m_frame->deleteLater();
        }
    }
    forget(this);
    if (m_kind == Kind::MdiChild)
        if (MdiForm *parent = mdiParent())
            parent->childUnloaded(this);
}

std::shared_ptr<Object> Form::keepAlive()
{
    return weak_from_this().lock();
}

void Form::ensureLoaded()
{
    if (!m_loaded && !m_loading)
        Load();
}

void Form::Load()
{
    if (m_loaded || m_loading)
        return;
    auto guard = keepAlive();
    MdiForm *parent = nullptr;
    if (m_kind == Kind::MdiChild) {
        parent = mdiParent();
        if (parent)
            parent->Load();
        if (!parent || !parent->isLoaded())
            throw RuntimeError(366, "Enlazures",
                               "No hay ningún formulario MDI cargado que pueda contener " + m_name);
    }

    m_loading = true;
    buildFrame();
    m_hwnd = win::attachWindow(m_frame, m_kind == Kind::MdiParent
                                            ? static_cast<QMdiArea *>(m_client.data())->viewport()
                                            : m_client.data());
    m_selfWhileLoaded = guard;
    registry().loaded.push_back(this);
    try {
        createControls();
    } catch (...) {
        m_loading = false;
        m_loaded = true;
        destroyWindow();
        throw;
    }
    applyTabOrder();
    fitFrameToClient();
    // Highlighting a menu item is a message to the window, like its moves.
    if (auto *window = qobject_cast<QMainWindow *>(m_frame.data()))
        if (auto *bar = qobject_cast<QMenuBar *>(window->menuWidget()))
            win::attachMenus(bar, m_hwnd);
    m_loading = false;
    m_loaded = true;
    if (parent)
        parent->childLoaded(this);

    m_inLoadHandler = true;
    runHandler([this] { Form_Load(); });
    m_inLoadHandler = false;
}

void Form::buildFrame()
{
    const QSize design = m_designClientSize.value_or(toPixels(4800, 3600));
    const Qt::WindowFlags flags = frameFlags(m_kind, m_border, m_minMaxButtons);
    m_tag.clear();

    switch (m_kind) {
    case Kind::TopLevel: {
        auto *window = new detail::FormMainWindow(this);
        auto *client = new detail::ClientArea(design);
        window->setCentralWidget(client);
        window->setWindowFlags(flags);
        m_frame = window;
        m_client = client;
        break;
    }
    case Kind::MdiParent: {
        auto *window = new detail::FormMainWindow(this);
        auto *area = new QMdiArea;
        window->setCentralWidget(area);
        window->setWindowFlags(flags);
        m_frame = window;
        m_client = area;
        break;
    }
    case Kind::MdiChild: {
        auto *window = new detail::FormSubWindow(this);
        auto *client = new detail::ClientArea(design);
        window->setWidget(client);
        mdiParent()->addChildFrame(window, flags);
        window->hide();
        m_frame = window;
        m_client = client;
        break;
    }
    }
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
    frame->resize(frame->sizeHint());
    activateLayout(frame);
    if (m_designClientSize || m_kind != Kind::MdiParent) {
        const QSize design = m_designClientSize.value_or(toPixels(4800, 3600));
        frame->resize(frame->size() + (design - m_client->size()));
        activateLayout(frame);
    }
    if (isFixed(m_border))
        frame->setFixedSize(frame->size());

    if (m_designPosition) {
        frame->move(*m_designPosition);
    } else if (m_kind == Kind::MdiChild) {
        frame->move(mdiParent()->placeNewChild(*frame));
    } else {
        // Top-level windows open centred on the screen.
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            frame->move(available.center() - QPoint(frame->width() / 2, frame->height() / 2));
        }
    }
}

QSize Form::decorationSize() const
{
    return m_frame->frameGeometry().size() - m_frame->size();
}

void Form::resizeFrame(QSize outer)
{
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
    if (!m_loaded)
        return;
    if (m_kind == Kind::MdiChild) {
        MdiForm *parent = mdiParent();
        if (parent && parent->m_frame && parent->m_frame->isHidden())
            parent->Show();
        if (!m_loaded)
            return;
    }

    const bool asModal = modal != vbModeless && m_kind != Kind::MdiChild;
    if (asModal) {
        // The modality of a window only changes while it is hidden.
        if (!m_frame->isHidden())
            m_frame->hide();
        m_frame->setWindowModality(Qt::ApplicationModal);
    }

    if (m_kind == Kind::MdiChild) {
        auto *window = static_cast<QMdiSubWindow *>(m_frame.data());
        QMdiArea *area = window->mdiArea();
        {
            // The workspace activates a child more than once while showing it; were the
            // activation handler run from there, the children it shows and activates would
            // lose the activation again when this child's show ends. It runs once the show
            // is over.
            const QSignalBlocker quiet(area);
            window->show();
        }
        window->raise();
        if (area && m_loaded) {
            if (area->activeSubWindow() == window)
                mdiParent()->subWindowActivated(window);
            else
                area->setActiveSubWindow(window);
        }
    } else {
        m_frame->show();
        m_frame->raise();
        m_frame->activateWindow();
    }
    if (!m_loaded)
        return;
    focusFirstControl();

    if (modal == vbModeless)
        return;
    if (m_loaded && !m_frame->isHidden()) {
        QEventLoop loop;
        m_modalLoops.push_back(&loop);
        loop.exec(QEventLoop::DialogExec);
        m_modalLoops.erase(std::remove(m_modalLoops.begin(), m_modalLoops.end(), &loop),
                           m_modalLoops.end());
    }
    if (asModal && m_frame && m_frame->isHidden())
        m_frame->setWindowModality(Qt::NonModal);
}

void Form::Hide()
{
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

    if (m_kind == Kind::MdiParent) {
        auto *self = static_cast<MdiForm *>(this);
        for (Form *child : self->loadedChildren()) {
            if (std::find(self->m_children.begin(), self->m_children.end(), child) ==
                self->m_children.end())
                continue; // unloaded meanwhile by another child's handler
            auto childGuard = child->keepAlive();
            child->Unload();
            if (child->isLoaded()) { // a child refused: the main window stays
                m_unloading = false;
                return;
            }
        }
    }

    std::int16_t cancel = 0;
    runHandler([this, &cancel] { Form_Unload(cancel); });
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
    m_controls.clear();
    m_tabOrder.clear();

    QPointer<QWidget> frame = m_frame;
    m_frame = nullptr;
    m_client = nullptr;
    m_hwnd = 0;
    m_loaded = false;
    m_unloading = false;
    forget(this);
    if (m_kind == Kind::MdiChild)
        if (MdiForm *parent = mdiParent())
            parent->childUnloaded(this);
    quitModalLoops();

    if (frame) {
        if (auto *events = dynamic_cast<detail::FrameEvents *>(frame.data()))
            events->detach();
        // Deleted later: the unload may run inside an event of this very window.
        frame->hide();
        frame->deleteLater();
    }
    m_selfWhileLoaded.reset();
}

void Form::SetFocus()
{
    ensureLoaded();
    if (!m_frame || m_frame->isHidden() || !m_frame->isEnabled())
        return;
    if (m_kind == Kind::MdiChild) {
        auto *window = static_cast<QMdiSubWindow *>(m_frame.data());
        if (QMdiArea *area = window->mdiArea())
            area->setActiveSubWindow(window);
    } else {
        m_frame->raise();
        m_frame->activateWindow();
    }
    if (m_loaded)
        focusFirstControl();
}

void Form::frameActivated()
{
    // An activation that arrives after the window was hidden is stale.
    if (!m_loaded || !m_frame || !m_frame->isVisible() || registry().activatedTopLevel == this)
        return;
    registry().activatedTopLevel = this;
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
    control->m_tabIndex = static_cast<int>(m_tabOrder.size());
    if (auto *bar = qobject_cast<QStatusBar *>(widget)) {
        if (auto *window = qobject_cast<QMainWindow *>(m_frame.data()))
            window->setStatusBar(bar);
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
    if (m_loaded)
        applyTabOrder();
}

std::shared_ptr<Menu> Form::addMenu(std::string name, const std::string &caption, Menu *parent,
                                    int index)
{
    ensureLoaded();
    auto menu = std::make_shared<Menu>();
    const QString text = QString::fromStdString(caption);
    const std::weak_ptr<Object> self = menu;
    auto runClick = [self] {
        if (auto object = self.lock())
            static_cast<Menu &>(*object).runClick();
    };

    if (!parent) {
        QMenuBar *bar = menuBar();
        QMenu *popup = bar ? bar->addMenu(text) : new QMenu(text, m_frame);
        menu->m_menu = popup;
        menu->m_action = popup->menuAction();
        QObject::connect(popup, &QMenu::aboutToShow, popup, runClick);
    } else {
        if (!parent->m_menu) {
            // An item that gets items of its own becomes a submenu.
            auto *popup = new QMenu(parent->m_action->text(), m_frame);
            parent->m_action->setMenu(popup);
            parent->m_menu = popup;
            const std::weak_ptr<Object> parentSelf = parent->weak_from_this();
            QObject::connect(popup, &QMenu::aboutToShow, popup, [parentSelf] {
                if (auto object = parentSelf.lock())
                    static_cast<Menu &>(*object).runClick();
            });
        }
        QAction *action =
            caption == "-" ? parent->m_menu->addSeparator() : parent->m_menu->addAction(text);
        menu->m_action = action;
        QObject::connect(action, &QAction::triggered, action, runClick);
    }
    menu->m_form = this;
    menu->m_name = std::move(name);
    menu->m_index = index;
    m_controls.push_back(menu);
    return menu;
}

void Form::moveInTabOrder(Control &control, int index)
{
    auto it = std::find(m_tabOrder.begin(), m_tabOrder.end(), &control);
    if (it == m_tabOrder.end())
        return;
    m_tabOrder.erase(it);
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
        if (!widget || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void Form::focusFirstControl()
{
    if (!m_frame)
        return;
    if (m_kind == Kind::MdiChild) {
        // Focusing a control of an inactive child would activate that child.
        auto *window = static_cast<QMdiSubWindow *>(m_frame.data());
        if (!window->mdiArea() || window->mdiArea()->activeSubWindow() != window)
            return;
    }
    QWidget *current = m_frame->focusWidget();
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
    m_designClientSize = toPixels(twipsWidth, twipsHeight);
}

void Form::setDesignPosition(double twipsLeft, double twipsTop)
{
    m_designPosition = QPoint(twipsToPixelsX(twipsLeft), twipsToPixelsY(twipsTop));
}

} // namespace rt
