#pragma once

#include "form.h"

namespace rt {

/// A child window of the program's multiple-document main window (MdiForm): its frame lives in
/// the workspace, and loading or showing it loads or shows the main window first (error 366
/// when the program has none). A new window opens cascaded in the workspace. Form_Activate runs
/// when it becomes the workspace's active child; it cannot be modal.
class MdiChildForm : public Form
{
public:
    explicit MdiChildForm(std::string name);
    ~MdiChildForm() override;

private:
    friend class MdiForm;
    /// The workspace made this form's frame its active child.
    void workspaceActivated();

    void loadContainer() override;
    FrameWidgets createFrame(QSize designClientSize) override;
    void placeNewFrame() override;
    void windowLoaded() override;
    void windowDestroyed() override;
    void showContainer() override;
    bool canBeModal() const override { return false; }
    void showFrame() override;
    void activateFrame() override;
    bool mayFocusControls() const override;
    bool isFrameShown() const override;
    const Form *activationScope() const override;
};

} // namespace rt
