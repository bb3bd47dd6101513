/*
 * Builds the main window and runs the program's start-up and shutdown. createControls makes the
 * status bar and the File and View menus, Form_Load connects to the database and fills the screen,
 * and Form_Unload closes the record sets and the connection before ending. The diagram lives in
 * the shared frmCont instance: the menus only call into it. Three callbacks keep Export and the
 * View items in step with it: window activation, the container's onNavigationChanged, and a
 * HideWatcher on the container's frame.
 */
#include "enlazuresmdi.h"

#include "controls.h"
#include "mdiform.h"

#include "diagramexport.h"
#include "diagrammodel.h"
#include "diagramstate.h"
#include "frmcont.h"
#include "frmnueva.h"
#include "msubclass_data.h"
#include "program.h"
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "appicon.h"

#include <functional>

namespace {

/// Calls back, once the events of the moment are handled, when a window is hidden: unloading a
/// diagram hides its container, and nothing else tells the main window.
class HideWatcher : public QObject
{
public:
    // Parented to the watched window, so the watcher is deleted with that window.
    HideWatcher(QWidget *window, std::function<void()> hidden)
        : QObject(window)
        , m_hidden(std::move(hidden))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Queued, so the callback runs after the hide has finished. The event is never consumed,
        // since the base filter returns false.
        if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(this, m_hidden, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_hidden;
};

} // namespace

enlazuresMDI::enlazuresMDI()
    : rt::MdiForm("enlazuresMDI")
{
    setDesignClientSize(10575, 10155);
    setIcon(enlazuresIcon());
}

void enlazuresMDI::createControls()
{
    // The workspace shows the colour of button faces, like the rest of the desktop's dialogs.
    workspace()->setBackground(workspace()->palette().button());
    // A diagram of many relations runs past the window's edges: let the user scroll to it.
    workspace()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    workspace()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_stat = addControl<rt::StatusBar>("Stat", 0, 0, 0, 390);
    m_mnuArchivo = addMenu("mnuArchivo", "&Archivo");
    m_mnuNueva = addMenu("mnuNueva", "&Nueva Realación", m_mnuArchivo.get());
    m_mnuNueva->onClick = [this] { mnuNueva_Click(); };
    m_mnuExportar = addMenu("mnuExportar", "&Exportar diagrama...", m_mnuArchivo.get());
    m_mnuExportar->action()->setShortcut(QKeySequence::Save);
    m_mnuExportar->onClick = [this] { mnuExportar_Click(); };
    // Opening File refreshes Export's state just before its items show.
    m_mnuArchivo->onClick = [this] { updateExportMenu(); };
    // Every diagram ends its build by activating a window, and closing one activates another.
    // Queued: while a diagram closes, its windows go one by one after the activations they cause.
    QObject::connect(
        workspace(), &QMdiArea::subWindowActivated, frameWidget(), [this] { updateExportMenu(); },
        Qt::QueuedConnection);
    // Gives Export its state before any window activation has happened.
    updateExportMenu();
    m_mnuSalir = addMenu("mnuSalir", "&Salir", m_mnuArchivo.get());
    m_mnuSalir->onClick = [this] { mnuSalir_Click(); };
    createViewMenu();
}

void enlazuresMDI::createViewMenu()
{
    // The one shared container instance, captured by value in each View handler below.
    auto container = rt::defaultInstance<diagram::frmCont>();
    const auto item = [this](const char *name, const char *caption, QKeySequence keys,
                             std::function<void()> click) {
        auto menu = addMenu(name, caption, m_mnuVer.get());
        menu->action()->setShortcut(keys);
        menu->onClick = std::move(click);
        return menu;
    };
    // item refers to m_mnuVer only when it is called, so m_mnuVer must be created here, before the
    // first item call.
    m_mnuVer = addMenu("mnuVer", "&Ver");
    m_mnuAtras = item("mnuAtras", "&Atrás", QKeySequence(Qt::ALT | Qt::Key_Left),
                      [container] { container->goBack(); });
    m_mnuAdelante = item("mnuAdelante", "A&delante", QKeySequence(Qt::ALT | Qt::Key_Right),
                         [container] { container->goForward(); });
    addMenu("mnuVerSep1", "-", m_mnuVer.get());
    m_mnuEntrantes =
        item("mnuEntrantes", "Relaciones &entrantes", QKeySequence(Qt::CTRL | Qt::Key_E),
             [this, container] {
                 // A checked item means Incoming and an unchecked one Outgoing, read when the
                 // click handler runs.
                 container->setDirection(m_mnuEntrantes->Checked() ? diagram::Direction::Incoming
                                                                   : diagram::Direction::Outgoing);
             });
    m_mnuEntrantes->action()->setCheckable(true);
    addMenu("mnuVerSep2", "-", m_mnuVer.get());
    // An offset of 1 steps to the next table window and -1 to the previous one.
    item("mnuSiguiente", "Tabla &siguiente", QKeySequence(Qt::CTRL | Qt::Key_Tab),
         [container] { container->activateTableWindow(1); });
    item("mnuAnterior", "Tabla a&nterior", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
         [container] { container->activateTableWindow(-1); });
    item("mnuCerrarTabla", "&Cerrar tabla", QKeySequence(Qt::CTRL | Qt::Key_F4),
         [container] { container->closeActiveTableWindow(); });
    // From now on, each history or direction change in the container reruns showNavigation. The
    // direct call gives the items their first state.
    container->onNavigationChanged = [this] { showNavigation(); };
    showNavigation();
}

void enlazuresMDI::showNavigation()
{
    // The menu pointers used below are set only in createControls, so nothing is done before the
    // form is loaded.
    if (!isLoaded())
        return;
    auto container = rt::defaultInstance<diagram::frmCont>();
    m_mnuAtras->setEnabled(container->history().canGoBack());
    m_mnuAdelante->setEnabled(container->history().canGoForward());
    // Keeps the check mark matching the container even when the direction changed without this
    // item.
    m_mnuEntrantes->setChecked(container->direction() == diagram::Direction::Incoming);
}

rt::Menu &enlazuresMDI::mnuAtras()
{
    // Loading the form first makes sure the pointer exists before it is dereferenced; the same
    // holds for the accessors below.
    ensureLoaded();
    return *m_mnuAtras;
}

rt::Menu &enlazuresMDI::mnuAdelante()
{
    ensureLoaded();
    return *m_mnuAdelante;
}

rt::Menu &enlazuresMDI::mnuEntrantes()
{
    ensureLoaded();
    return *m_mnuEntrantes;
}

rt::StatusBar &enlazuresMDI::Stat()
{
    ensureLoaded();
    return *m_stat;
}

rt::Menu &enlazuresMDI::mnuNueva()
{
    ensureLoaded();
    return *m_mnuNueva;
}

rt::Menu &enlazuresMDI::mnuExportar()
{
    ensureLoaded();
    return *m_mnuExportar;
}

rt::Menu &enlazuresMDI::mnuSalir()
{
    ensureLoaded();
    return *m_mnuSalir;
}

void enlazuresMDI::Form_Load()
{
    // A second running copy shows a notice and ends before it connects to the database.
    if (rt::PrevInstance()) {
        rt::MsgBox("La aplicación ya está en uso", rt::vbInformation, "Aplicación Abierta");
        rt::End();
        return;
    }
    MSubclass::connectDatabase();
    // A non-empty command line becomes diagram::selectedTable, which the export dialog also
    // proposes as the file name.
    if (const std::string command = rt::Command(); !command.empty())
        diagram::selectedTable = command;
    setCaption("Enlazures v. 1.2       " + rt::DateText());
    // A diagram needs room: the container alone is wider than the designed workspace.
    QWidget *frame = frameWidget();
    // The frame may not be on a screen yet, and then only the maximized flag below is set.
    if (const QScreen *screen = frame->screen())
        frame->setGeometry(screen->availableGeometry()); // also without a window manager
    // OR-ing the flag keeps the window's other state flags.
    frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
}

void enlazuresMDI::mnuNueva_Click()
{
    // Clears the status text and unloads any diagram before the new-relation form is shown.
    Stat().setSimpleText("");
    rt::defaultInstance<diagram::frmCont>()->Unload();
    rt::defaultInstance<diagram::frmNueva>()->Show();
}

void enlazuresMDI::updateExportMenu()
{
    // Reached from signals and queued calls, so it returns when the item does not exist yet or is
    // no longer attached.
    if (!m_mnuExportar || !m_mnuExportar->isAttached())
        return;
    auto container = rt::defaultInstance<diagram::frmCont>();
    const bool shown = diagram::hasDiagram(*container);
    m_mnuExportar->setEnabled(shown);
    // m_watchedContainer is a QPointer: once a frame is destroyed it reads null, so each new frame
    // gets a watcher of its own and a frame already watched gets no second one.
    if (shown && container->frameWidget() != m_watchedContainer) {
        m_watchedContainer = container->frameWidget();
        new HideWatcher(m_watchedContainer, [this] { updateExportMenu(); });
    }
}

void enlazuresMDI::mnuExportar_Click()
{
    // Refreshes first, since the item's state may lag behind the container.
    updateExportMenu();
    if (!m_mnuExportar->Enabled())
        return;
    const QString png = QStringLiteral("Imagen PNG (*.png)");
    const QString svg = QStringLiteral("Dibujo SVG (*.svg)");
    const QString dot = QStringLiteral("Grafo de Graphviz (*.dot)");
    QString filter = png;
    QString path = QFileDialog::getSaveFileName(
        frameWidget(), QStringLiteral("Exportar diagrama"),
        QString::fromStdString(diagram::selectedTable) + QStringLiteral(".png"),
        png + QStringLiteral(";;") + svg + QStringLiteral(";;") + dot, &filter);
    if (path.isEmpty())
        return;
    // A name without a known suffix gets the suffix of the chosen filter: "diagram" with the SVG
    // filter becomes "diagram.svg", and any filter other than SVG or DOT adds ".png".
    if (!diagram::formatForPath(path))
        path += filter == svg   ? QStringLiteral(".svg")
                : filter == dot ? QStringLiteral(".dot")
                                : QStringLiteral(".png");
    exportDiagramTo(path);
}

bool enlazuresMDI::exportDiagramTo(const QString &path)
{
    try {
        // value_or supplies PNG when the suffix names no format.
        diagram::exportDiagram(*rt::defaultInstance<diagram::frmCont>(), path,
                               diagram::formatForPath(path).value_or(diagram::ExportFormat::Png));
        return true;
    } catch (const diagram::ExportError &error) {
        rt::MsgBox(error.what(), rt::vbExclamation, "Exportar diagrama");
    } catch (const RuntimeError &error) {
        // Reading the join texts again may fail like any query; the diagram stays as it is.
        rt::MsgBox(rt::untrappedErrorText(error), rt::vbExclamation, "Exportar diagrama");
    }
    // Reached only after one of the errors above was shown.
    return false;
}

void enlazuresMDI::mnuSalir_Click()
{
    Unload();
}

void enlazuresMDI::Form_Unload(std::int16_t & /*Cancel*/)
{
    // Each record set is closed only if it exists and reports State 1: relation rows first, then
    // the table catalog, then the connection.
    if (MSubclass::relationRows && MSubclass::relationRows->State() == 1)
        MSubclass::relationRows->Close();
    if (MSubclass::tableCatalog && MSubclass::tableCatalog->State() == 1)
        MSubclass::tableCatalog->Close();
    if (MSubclass::dbConnection)
        MSubclass::dbConnection->Close();
    // Ends the program only after everything above has been closed.
    rt::End();
}
