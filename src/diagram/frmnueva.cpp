#include "frmnueva.h"

#include "diagramstate.h"
#include "frmcont.h"
#include "msubclass_data.h"

namespace diagram {

frmNueva::frmNueva()
    : rt::TopLevelForm("frmNueva")
{
    setDesignCaption("Nueva Tabla");
    setBorder(rt::BorderStyle::FixedSingle);
    setMinMaxButtons(false);
    setDesignClientSize(3045, 4605);
}

void frmNueva::createControls()
{
    // Created in keyboard order: the buttons first, so that Aceptar has the focus on opening.
    m_frame1 = addControl<rt::Frame>("Frame1", 0, 0, 3015, 3735);
    m_frame1->setCaption(" Seleccione una Tabla ");
    m_frame2 = addControl<rt::Frame>("Frame2", 0, 3840, 3015, 735);
    m_aceptar =
        addControl<rt::CommandButton>("Aceptar", 120, 240, 1215, 375, -1, m_frame2->widget());
    m_aceptar->setCaption("&Aceptar");
    m_aceptar->onClick = [this] { Aceptar_Click(); };
    m_cancelar =
        addControl<rt::CommandButton>("Cancelar", 1680, 240, 1215, 375, -1, m_frame2->widget());
    m_cancelar->setCaption("&Cancelar");
    m_cancelar->onClick = [this] { Cancelar_Click(); };
    m_list1 = addControl<rt::ListBox>("List1", 120, 240, 2775, 3375, -1, m_frame1->widget());
    m_list1->setSorted(true);
}

rt::ListBox &frmNueva::List1()
{
    ensureLoaded();
    return *m_list1;
}

rt::CommandButton &frmNueva::Aceptar()
{
    ensureLoaded();
    return *m_aceptar;
}

rt::CommandButton &frmNueva::Cancelar()
{
    ensureLoaded();
    return *m_cancelar;
}

void frmNueva::Form_Load()
{
    auto container = rt::defaultInstance<frmCont>();
    container->setEnabled(true);
    container->Unload();

    MSubclass::openTableCatalog();
    if (MSubclass::tableCatalog->Eof())
        MSubclass::openTableCatalog();

    auto &catalog = *MSubclass::tableCatalog;
    rt::ListBox &list = List1();
    for (; !catalog.Eof(); catalog.MoveNext()) {
        // A row without a code has nothing to offer the user.
        if (const auto code = catalog.Fields("cod_fil"))
            list.AddItem(*code);
    }
}

void frmNueva::Aceptar_Click()
{
    selectedTable = List1().Text();
    Unload();
    auto container = rt::defaultInstance<frmCont>();
    // Enabled before the show: the container's activation disables it again once it has built
    // the diagram, and must find it disabled afterwards.
    container->setEnabled(true);
    container->Show();
}

void frmNueva::Cancelar_Click()
{
    Unload();
}

} // namespace diagram
