#pragma once

#include "controls.h"
#include "cwndsubclass.h"
#include "mdichildform.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace diagram {

/// The window of one related table: it keeps the first end of its connector line on itself and,
/// when the user activates it, highlights its line and describes its relation.
class frmIni : public rt::MdiChildForm, public cWndSubclassEvents
{
public:
    frmIni();

    rt::ListBox &List();
    /// Does what activating the window does when it is already the active one, where asking
    /// for its focus activates nothing.
    void activateAgain();
    /// The relation's join text as stored, for the window's description.
    void setJoinText(std::string joinText) { m_joinText = std::move(joinText); }
    const std::string &joinText() const { return m_joinText; }
    /// Closes this diagram and shows the one of this window's table instead.
    void openOwnDiagram();
    /// The window's description: its table's code, base and description, and the join text.
    QString toolTip() const;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(std::int16_t &Cancel) override;
    void Move(std::int32_t wLeft, std::int32_t wTop) override { mSubclassfrmIni_Move(wLeft, wTop); }

private:
    void mSubclassfrmIni_Move(std::int32_t wLeft, std::int32_t wTop);
    /// The index of this window's line, from its tag.
    std::int16_t lineIndex();
    void describeRelation();

    std::shared_ptr<cWndSubclass> mSubclassfrmIni;
    std::shared_ptr<rt::ListBox> m_list;
    std::string m_joinText;
    std::int16_t wasActivated = 0;
    std::int16_t m_lineLoop = 0;
};

} // namespace diagram
