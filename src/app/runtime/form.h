#pragma once

#include "control.h"
#include "menu.h"
#include "object.h"
#include "wintypes.h"

#include <QIcon>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;
class QMenuBar;
class QStatusBar;
class QWidget;

namespace rt {

namespace detail {
class FrameEvents;
}

enum class BorderStyle {
    None,
    FixedSingle,
    Sizable,
    FixedDialog,
    FixedToolWindow,
    SizableToolWindow
};

/// A window kind. The object lives as long as it is referenced (and, while it is loaded, as
/// long as it is loaded); its on-screen window lives from Load to Unload. Any property or
/// control access of a form that is not loaded loads it first, and its Form_Load runs then.
/// Positions and sizes are twips. A form is a top-level window (TopLevelForm), the program's
/// multiple-document main window (MdiForm) or a child window of its workspace (MdiChildForm).
class Form : public Object
{
public:
    ~Form() override;
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    /// The form's name, e.g. "frmIni".
    std::string typeName() const override { return m_name; }
    std::string Name() const { return m_name; }

    /// Creates the on-screen window and its controls, then runs Form_Load. An MDI child loads
    /// the program's MDI parent first (error 366 when the program has none).
    void Load();
    bool isLoaded() const { return m_loaded; }
    bool isUnloading() const { return m_unloading; }
    /// True while the load handler runs: the window is loaded but not yet shown by its caller.
    bool isRunningLoadHandler() const { return m_inLoadHandler; }
    /// Modeless (0): loads if needed, shows, returns. vbModal (1): returns only once the
    /// window has been hidden or unloaded; the handlers triggered meanwhile run nested.
    void Show(int modal = 0);
    void Hide();
    /// Runs Form_Unload (after unloading every child, for the MDI parent); unless it cancels,
    /// destroys the on-screen window and the controls. The object and its members survive.
    /// A form that is not loaded, or is being unloaded, is left alone.
    void Unload();
    /// Activates the window; for an MDI child, makes it the workspace's active child.
    void SetFocus();

    std::string Caption();
    void setCaption(const std::string &caption);
    std::string Tag();
    void setTag(const std::string &tag);
    /// The outer frame; for an MDI child relative to the workspace.
    double Left();
    double Top();
    double Width();
    double Height();
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
              std::optional<double> height = {});
    /// The client area.
    double ScaleWidth();
    double ScaleHeight();
    bool Enabled();
    void setEnabled(bool enabled);
    bool Visible();
    void setVisible(bool visible);
    win::HWND hWnd();
    /// The loaded controls and menus in creation order.
    std::shared_ptr<Collection> Controls();

    /// Members by name: hWnd, Controls, Name, Caption, Tag, Left, Top, Width, Height,
    /// ScaleWidth, ScaleHeight, Enabled, Visible, and the controls that are not array members;
    /// methods Show, Hide, SetFocus. Any other member raises error 438.
    Value getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const Value &value) override;
    Value callMethod(std::string_view name, const std::vector<Value> &args) override;

    /// The client area, where controls and custom drawing live (loads on use).
    QWidget *clientWidget();
    /// The outer window: a top-level window, or the workspace's sub-window of an MDI child.
    QWidget *frameWidget();
    /// The menu bar of a top-level form or of the MDI parent (nullptr for an MDI child).
    QMenuBar *menuBar();

protected:
    explicit Form(std::string name);

    // Design values, set in the derived constructor; every load starts from them.
    void setDesignClientSize(double twipsWidth, double twipsHeight);
    void setDesignPosition(double twipsLeft, double twipsTop);
    void setBorder(BorderStyle style) { m_border = style; }
    void setMinMaxButtons(bool shown) { m_minMaxButtons = shown; }
    void setDesignCaption(std::string caption) { m_designCaption = std::move(caption); }
    void setIcon(QIcon icon) { m_icon = std::move(icon); }

    /// Loads the form if it is not loaded; the accessors of a derived form's controls call it.
    void ensureLoaded();

    /// Called at every load, before Form_Load: create the controls with addControl and the
    /// menus with addMenu. Creation order is the keyboard order.
    virtual void createControls() {}

    /// Creates a control at a position in its container (the client area, or a frame's
    /// widget). `index` >= 0 makes it a member of a control array.
    template<class C>
    std::shared_ptr<C> addControl(std::string name, double left, double top, double width,
                                  double height, int index = -1, QWidget *container = nullptr)
    {
        auto control = std::make_shared<C>();
        attachControl(control, std::move(name), index, container, left, top, width, height);
        return control;
    }

    /// Creates a menu: a top-level menu of the menu bar without `parent`, else an item of
    /// `parent` (which becomes a submenu). Caption "-" makes a separator.
    std::shared_ptr<Menu> addMenu(std::string name, const std::string &caption,
                                  Menu *parent = nullptr, int index = -1);

    // Handlers; the runtime runs each under the untrapped-error default.
    virtual void Form_Load() {}
    /// A top-level form became the active window; an MDI child became the active child.
    virtual void Form_Activate() {}
    virtual void Form_Unload(std::int16_t &Cancel) { (void)Cancel; }

    /// Called once the frame and the client area exist, before the controls are created.
    virtual void frameCreated() {}

    /// The outer window and the client area, as a kind of form builds them.
    struct FrameWidgets
    {
        QWidget *frame = nullptr;
        QWidget *client = nullptr;
    };
    /// The window flags of a frame of `type` (Qt::Window, Qt::Tool, Qt::SubWindow) with the
    /// designed border and buttons.
    Qt::WindowFlags frameFlags(Qt::WindowFlags type) const;
    bool isToolWindow() const;
    /// Runs Form_Activate, unless this form is the one whose Form_Activate ran last among the
    /// windows it takes turns with (see activationScope); unloading forgets it.
    void activated();

    // The loaded window: set from the load to the unload (null otherwise).
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_client;

private:
    friend class Control;
    friend class detail::FrameEvents;

    // What makes each kind of form what it is.

    /// Loads what the window goes in, before it is created; throws if it cannot.
    virtual void loadContainer() {}
    /// Creates the frame, hidden, with the client area in it.
    virtual FrameWidgets createFrame(QSize designClientSize) = 0;
    /// The widget whose origin the window's handle reports as the client area's.
    virtual QWidget *handleClient() const { return m_client; }
    /// False when a window without a designed client size keeps the size its client asks for.
    virtual bool fitsStandardClientSize() const { return true; }
    /// Moves a new frame without a designed position where it opens.
    virtual void placeNewFrame() = 0;
    /// The load is over, save for Form_Load.
    virtual void windowLoaded() {}
    /// The window is gone (unloaded or failed to load).
    virtual void windowDestroyed() {}
    /// Shows what the window goes in, when it is hidden.
    virtual void showContainer() {}
    virtual bool canBeModal() const = 0;
    /// Shows the hidden or shown frame and makes it the active one.
    virtual void showFrame() = 0;
    /// Makes the shown frame the active one.
    virtual void activateFrame() = 0;
    /// Whether focusing a control now would be taken as the user's choice of this window.
    virtual bool mayFocusControls() const { return true; }
    virtual bool isFrameShown() const = 0;
    /// The frame's menu bar, made on first use; nullptr for a kind that has none.
    virtual QMenuBar *frameMenuBar() { return nullptr; }
    /// Puts a status bar control in the frame; a kind without one leaves it in the client.
    virtual void placeStatusBar(QStatusBar *bar) { (void)bar; }
    /// Unloads what the window holds before its own Form_Unload; false when one refuses.
    virtual bool unloadChildren() { return true; }
    /// Activation takes turns among the windows of one scope: the desktop (nullptr), or the
    /// workspace of a multiple-document main window (that form).
    virtual const Form *activationScope() const { return nullptr; }

    void attachControl(const std::shared_ptr<Control> &control, std::string name, int index,
                       QWidget *container, double left, double top, double width, double height);
    void moveInTabOrder(Control &control, int index);
    void applyTabOrder();
    void focusFirstControl();
    void buildFrame();
    void fitFrameToClient();
    void resizeFrame(QSize outer);
    QSize decorationSize() const;
    void destroyWindow();
    static void detachObject(const ObjectRef &object);
    void quitModalLoops();
    void frameActivated();
    void frameHidden();
    void runActivate();
    std::shared_ptr<Object> keepAlive();

    std::string m_name;

    // Design values.
    std::optional<QSize> m_designClientSize;
    std::optional<QPoint> m_designPosition;
    BorderStyle m_border = BorderStyle::Sizable;
    bool m_minMaxButtons = true;
    /// The caption a new window starts with; the form's name when none was designed.
    std::optional<std::string> m_designCaption;
    QIcon m_icon;

    // The loaded state.
    win::HWND m_hwnd = 0;
    std::string m_tag;
    std::vector<ObjectRef> m_controls;
    std::vector<Control *> m_tabOrder;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_inLoadHandler = false;
    bool m_unloading = false;
    std::vector<QEventLoop *> m_modalLoops;
    /// A loaded form stays alive while it is loaded, whoever references it.
    std::shared_ptr<Object> m_selfWhileLoaded;
};

/// The one instance of a window kind that the program uses by the kind's name: created on
/// first use and kept for the whole run. `std::make_shared<F>()` makes further instances.
template<class F>
std::shared_ptr<F> defaultInstance()
{
    static const std::shared_ptr<F> instance = std::make_shared<F>();
    return instance;
}

/// The loaded forms, in load order.
std::vector<Form *> loadedForms();

} // namespace rt
