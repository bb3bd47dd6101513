#pragma once

#include "form.h"

#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace rt {

/// The program's multiple-document main window: a workspace (QMdiArea) that holds the MDI
/// child forms, a menu bar and an optional status bar. Its handlers carry the MDI names.
class MdiForm : public Form
{
public:
    explicit MdiForm(std::string name);
    ~MdiForm() override;

    /// The workspace; loads on use.
    QMdiArea *workspace();
    /// The loaded MDI child forms, in load order.
    std::vector<Form *> loadedChildren() const { return m_children; }
    /// The active child form, nullptr when none is active.
    Form *ActiveForm() const;

protected:
    virtual void MDIForm_Load() {}
    virtual void MDIForm_Activate() {}
    virtual void MDIForm_Unload(std::int16_t &Cancel) { (void)Cancel; }

    void Form_Load() final { MDIForm_Load(); }
    void Form_Activate() final { MDIForm_Activate(); }
    void Form_Unload(std::int16_t &Cancel) final { MDIForm_Unload(Cancel); }
    void frameCreated() override;

private:
    friend class Form;
    void childLoaded(Form *child);
    void childUnloaded(Form *child);
    void subWindowActivated(QMdiSubWindow *window);

    std::vector<Form *> m_children;
    /// The child whose Form_Activate ran last; the workspace re-activating the same child
    /// (when the program regains the focus) does not run it again.
    Form *m_activatedChild = nullptr;
};

/// The program's MDI parent once it has been created; nullptr before.
MdiForm *mdiParent();

} // namespace rt
