#pragma once

#include "mdiform.h"
#include "statusbarhost.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace rt {
class Menu;
class StatusBar;
} // namespace rt

/// The program's main window: the multiple-document parent of the diagram windows, and the
/// program's start-up and shutdown.
class enlazuresMDI : public rt::MdiForm, public diagram::StatusBarHost
{
public:
    enlazuresMDI();

    rt::StatusBar &Stat() override;
    rt::Menu &mnuNueva();
    rt::Menu &mnuExportar();
    rt::Menu &mnuSalir();

    void mnuNueva_Click();
    /// Asks where to save the diagram on screen, then saves it there.
    void mnuExportar_Click();
    void mnuSalir_Click();
    rt::Menu &mnuAtras();
    rt::Menu &mnuAdelante();
    rt::Menu &mnuEntrantes();
    /// Saves the diagram on screen at `path` in the format its suffix names (PNG when it names
    /// none); a failure is told in a message box. True when the file was saved.
    bool exportDiagramTo(const QString &path);

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Unload(std::int16_t &Cancel) override;

private:
    /// Export is offered while a diagram is shown.
    void updateExportMenu();

    std::shared_ptr<rt::StatusBar> m_stat;
    std::shared_ptr<rt::Menu> m_mnuArchivo;
    std::shared_ptr<rt::Menu> m_mnuNueva;
    std::shared_ptr<rt::Menu> m_mnuExportar;
    std::shared_ptr<rt::Menu> m_mnuSalir;
    std::shared_ptr<rt::Menu> m_mnuVer;
    std::shared_ptr<rt::Menu> m_mnuAtras;
    std::shared_ptr<rt::Menu> m_mnuAdelante;
    std::shared_ptr<rt::Menu> m_mnuEntrantes;
    /// The items of "&Ver" that follow the diagram's history and direction.
    void showNavigation();
    void createViewMenu();
    /// The container frame whose hiding updates the export item.
    QPointer<QWidget> m_watchedContainer;
};
