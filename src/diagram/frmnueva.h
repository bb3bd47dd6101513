#pragma once

#include "controls.h"
#include "toplevelform.h"

#include <memory>

namespace diagram {

/// The table picker: lists every table code of the catalog and opens the diagram of the one the
/// user accepts.
class frmNueva : public rt::TopLevelForm
{
public:
    frmNueva();

    rt::ListBox &List1();
    rt::CommandButton &Aceptar();
    rt::CommandButton &Cancelar();

    void Aceptar_Click();
    void Cancelar_Click();

protected:
    void createControls() override;
    void Form_Load() override;

private:
    std::shared_ptr<rt::Frame> m_frame1;
    std::shared_ptr<rt::ListBox> m_list1;
    std::shared_ptr<rt::Frame> m_frame2;
    std::shared_ptr<rt::CommandButton> m_aceptar;
    std::shared_ptr<rt::CommandButton> m_cancelar;
};

} // namespace diagram
