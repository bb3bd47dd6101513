#pragma once

#include "form.h"

namespace rt {

/// A form with a window of its own on the desktop: a main window with the client area in its
/// centre, and a menu bar and a status bar when the form has them. A new window opens centred on
/// the screen; Show(vbModal) makes it application-modal. Form_Activate runs when it becomes the
/// active window.
class TopLevelForm : public Form
{
public:
    explicit TopLevelForm(std::string name);

private:
    /// The widget in the centre of the window, made for the load.
    virtual QWidget *createClient(QSize designSize);

    FrameWidgets createFrame(QSize designClientSize) override;
    void placeNewFrame() override;
    void windowLoaded() override;
    bool canBeModal() const override { return true; }
    void showFrame() override;
    void activateFrame() override;
    bool isFrameShown() const override;
    QMenuBar *frameMenuBar() override;
    void placeStatusBar(QStatusBar *bar) override;
};

} // namespace rt
