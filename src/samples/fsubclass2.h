#pragma once

#include "controls.h"
#include "cwndsubclass.h"
#include "toplevelform.h"

#include <array>
#include <cstdint>
#include <memory>

/// A top-level window that hooks itself with an event source and shows the events as they
/// arrive: mouse entry and exit of the window and of its controls, its position, its position
/// and size, menu selections, wheel turns and application activation.
class fsubclass2 : public rt::TopLevelForm, public cWndSubclassEvents
{
public:
    fsubclass2();

    rt::Label &Label1();
    rt::TextBox &Text1();
    rt::CommandButton &Command1();
    /// The report labels: 0 for moves, 1 for position and size, 2 for activation, wheel and
    /// menu commands.
    rt::Label &Label2(int index);
    rt::ListBox &List1();
    rt::Menu &mnuFicheros();
    rt::Menu &mnuAbrir();
    rt::Menu &mnuGuardar();
    rt::Menu &mnuSep();
    rt::Menu &mnuSalir();

    /// The event source of the window while it is loaded; nullptr otherwise.
    const std::shared_ptr<cWndSubclass> &eventSource() const { return mSubclassForm; }

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Unload(std::int16_t &Cancel) override;

    // The event source's events, each passed to the handler named after it.
    void MSG(std::int32_t uMSG, std::int32_t wParam, std::int32_t lParam) override
    {
        mSubclassForm_MSG(uMSG, wParam, lParam);
    }
    void MenuSelected(std::int32_t mnuItem, std::int32_t &mnuFlags, std::int32_t hMenu) override
    {
        mSubclassForm_MenuSelected(mnuItem, mnuFlags, hMenu);
    }
    void DisplayChange(std::int32_t BitsPerPixel, std::int32_t cxScreen,
                       std::int32_t cyScreen) override
    {
        mSubclassForm_DisplayChange(BitsPerPixel, cxScreen, cyScreen);
    }
    void FontChange() override { mSubclassForm_FontChange(); }
    void LowMemory() override { mSubclassForm_LowMemory(); }
    void WindowPosChanged(std::int32_t wLeft, std::int32_t wTop, std::int32_t wWidth,
                          std::int32_t wHeight) override
    {
        mSubclassForm_WindowPosChanged(wLeft, wTop, wWidth, wHeight);
    }
    void Move(std::int32_t wLeft, std::int32_t wTop) override { mSubclassForm_Move(wLeft, wTop); }
    void MouseLeave() override { mSubclassForm_MouseLeave(); }
    void MouseLeaveOn(rt::ObjectRef &unControl) override { mSubclassForm_MouseLeaveOn(unControl); }
    void MouseEnter() override { mSubclassForm_MouseEnter(); }
    void MouseEnterOn(rt::ObjectRef &unControl) override { mSubclassForm_MouseEnterOn(unControl); }
    void MouseWheel(std::int32_t wKeys, std::int32_t zDelta, std::int32_t xPos,
                    std::int32_t yPos) override
    {
        mSubclassForm_MouseWheel(wKeys, zDelta, xPos, yPos);
    }
    void SetCursor(rt::ObjectRef &unControl, std::int32_t HitTest, std::int32_t MouseMsg) override
    {
        mSubclassForm_SetCursor(unControl, HitTest, MouseMsg);
    }
    void Activate() override { mSubclassForm_Activate(); }
    void Deactivate() override { mSubclassForm_Deactivate(); }

private:
    void mSubclassForm_MSG(std::int32_t uMSG, std::int32_t wParam, std::int32_t lParam);
    void mSubclassForm_MenuSelected(std::int32_t mnuItem, std::int32_t &mnuFlags,
                                    std::int32_t hMenu);
    void mSubclassForm_DisplayChange(std::int32_t BitsPerPixel, std::int32_t cxScreen,
                                     std::int32_t cyScreen);
    void mSubclassForm_FontChange();
    void mSubclassForm_LowMemory();
    void mSubclassForm_WindowPosChanged(std::int32_t wLeft, std::int32_t wTop, std::int32_t wWidth,
                                        std::int32_t wHeight);
    void mSubclassForm_Move(std::int32_t wLeft, std::int32_t wTop);
    void mSubclassForm_MouseLeave();
    void mSubclassForm_MouseLeaveOn(rt::ObjectRef &unControl);
    void mSubclassForm_MouseEnter();
    void mSubclassForm_MouseEnterOn(rt::ObjectRef &unControl);
    void mSubclassForm_MouseWheel(std::int32_t wKeys, std::int32_t zDelta, std::int32_t xPos,
                                  std::int32_t yPos);
    void mSubclassForm_SetCursor(rt::ObjectRef &unControl, std::int32_t HitTest,
                                 std::int32_t MouseMsg);
    void mSubclassForm_Activate();
    void mSubclassForm_Deactivate();

    void placeClientArea();
    /// Shows a report in one of the Label2 lines, whole and on one line.
    void report(int line, const std::string &text);

    void mnuAbrir_Click();
    void mnuGuardar_Click();
    void mnuSalir_Click();

    std::shared_ptr<cWndSubclass> mSubclassForm;

    std::shared_ptr<rt::Label> m_label1;
    std::shared_ptr<rt::TextBox> m_text1;
    std::shared_ptr<rt::CommandButton> m_command1;
    std::array<std::shared_ptr<rt::Label>, 3> m_label2;
    std::shared_ptr<rt::ListBox> m_list1;
    std::shared_ptr<rt::Menu> m_mnuFicheros;
    std::shared_ptr<rt::Menu> m_mnuAbrir;
    std::shared_ptr<rt::Menu> m_mnuGuardar;
    std::shared_ptr<rt::Menu> m_mnuSep;
    std::shared_ptr<rt::Menu> m_mnuSalir;
};
