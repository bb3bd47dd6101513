#include "enlazuresmdi.h"

#include "controls.h"
#include "mdiform.h"

#include "diagramstate.h"
#include "frmcont.h"
#include "frmnueva.h"
#include "msubclass_data.h"
#include "program.h"
#include <QKeySequence>
#include <QMdiArea>
#include <QScreen>

#include "appicon.h"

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
    m_mnuSalir = addMenu("mnuSalir", "&Salir", m_mnuArchivo.get());
    m_mnuSalir->onClick = [this] { mnuSalir_Click(); };
    createViewMenu();
}

void enlazuresMDI::createViewMenu()
{
    auto container = rt::defaultInstance<diagram::frmCont>();
    const auto item = [this](const char *name, const char *caption, QKeySequence keys,
                             std::function<void()> click) {
        auto menu = addMenu(name, caption, m_mnuVer.get());
        menu->action()->setShortcut(keys);
        menu->onClick = std::move(click);
        return menu;
    };
    m_mnuVer = addMenu("mnuVer", "&Ver");
    m_mnuAtras = item("mnuAtras", "&Atrás", QKeySequence(Qt::ALT | Qt::Key_Left),
                      [container] { container->goBack(); });
    m_mnuAdelante = item("mnuAdelante", "A&delante", QKeySequence(Qt::ALT | Qt::Key_Right),
                         [container] { container->goForward(); });
    addMenu("mnuVerSep1", "-", m_mnuVer.get());
    m_mnuEntrantes =
        item("mnuEntrantes", "Relaciones &entrantes", QKeySequence(Qt::CTRL | Qt::Key_E),
             [this, container] {
                 container->setDirection(m_mnuEntrantes->Checked() ? diagram::Direction::Incoming
                                                                   : diagram::Direction::Outgoing);
             });
    m_mnuEntrantes->action()->setCheckable(true);
    addMenu("mnuVerSep2", "-", m_mnuVer.get());
    item("mnuSiguiente", "Tabla &siguiente", QKeySequence(Qt::CTRL | Qt::Key_Tab),
         [container] { container->activateTableWindow(1); });
    item("mnuAnterior", "Tabla a&nterior", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
         [container] { container->activateTableWindow(-1); });
    item("mnuCerrarTabla", "&Cerrar tabla", QKeySequence(Qt::CTRL | Qt::Key_F4),
         [container] { container->closeActiveTableWindow(); });
    container->onNavigationChanged = [this] { showNavigation(); };
    showNavigation();
}

void enlazuresMDI::showNavigation()
{
    if (!isLoaded())
        return;
    auto container = rt::defaultInstance<diagram::frmCont>();
    m_mnuAtras->setEnabled(container->history().canGoBack());
    m_mnuAdelante->setEnabled(container->history().canGoForward());
    m_mnuEntrantes->setChecked(container->direction() == diagram::Direction::Incoming);
}

rt::Menu &enlazuresMDI::mnuAtras()
{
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

rt::Menu &enlazuresMDI::mnuSalir()
{
    ensureLoaded();
    return *m_mnuSalir;
}

void enlazuresMDI::Form_Load()
{
    if (rt::PrevInstance()) {
        rt::MsgBox("La aplicación ya está en uso", rt::vbInformation, "Aplicación Abierta");
        rt::End();
        return;
    }
    MSubclass::connectDatabase();
    if (const std::string command = rt::Command(); !command.empty())
        diagram::selectedTable = command;
    setCaption("Enlazures v. 1.2       " + rt::DateText());
    // A diagram needs room: the container alone is wider than the designed workspace.
    QWidget *frame = frameWidget();
    if (const QScreen *screen = frame->screen())
        frame->setGeometry(screen->availableGeometry()); // also without a window manager
    frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
}

void enlazuresMDI::mnuNueva_Click()
{
    Stat().setSimpleText("");
    rt::defaultInstance<diagram::frmCont>()->Unload();
    rt::defaultInstance<diagram::frmNueva>()->Show();
}

void enlazuresMDI::mnuSalir_Click()
{
    Unload();
}

void enlazuresMDI::Form_Unload(std::int16_t & /*Cancel*/)
{
    if (MSubclass::relationRows && MSubclass::relationRows->State() == 1)
        MSubclass::relationRows->Close();
    if (MSubclass::tableCatalog && MSubclass::tableCatalog->State() == 1)
        MSubclass::tableCatalog->Close();
    if (MSubclass::dbConnection)
        MSubclass::dbConnection->Close();
    rt::End();
}
