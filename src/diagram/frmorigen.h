#pragma once

#include "controls.h"
#include "cwndsubclass.h"
#include "mdichildform.h"

#include <cstdint>
#include <memory>

namespace diagram {

/// The central table window: stands for the chosen table and carries the central ends of every
/// connector line when it is dragged.
class frmOrigen : public rt::MdiChildForm, public cWndSubclassEvents
{
public:
    frmOrigen();

    rt::ListBox &List();

protected:
    void createControls() override;
    void Form_Activate() override;
    void Form_Unload(std::int16_t &Cancel) override;
    void Move(std::int32_t wLeft, std::int32_t wTop) override { mSubclassfrm_Move(wLeft, wTop); }

private:
    void mSubclassfrm_Move(std::int32_t wLeft, std::int32_t wTop);

    std::shared_ptr<cWndSubclass> mSubclassfrm;
    std::shared_ptr<rt::ListBox> m_list;
    std::int16_t wasActivated = 0;
    std::int16_t m_moveIndex = 0;
    std::int16_t m_moveOffset = 0;
};

} // namespace diagram
