#pragma once

#include "toplevelform.h"

#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QPoint;
class QWidget;

namespace rt {

class MdiChildForm;

/// The program's multiple-document main window: a top-level window whose client area is a
/// workspace (QMdiArea) that holds the MDI child forms. Unloading it unloads its children
/// first, each with its own Form_Unload, then runs its own.
class MdiForm : public TopLevelForm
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
    void frameCreated() override;

private:
    friend class MdiChildForm;
    QWidget *createClient(QSize designSize) override;
    QWidget *handleClient() const override;
    bool fitsStandardClientSize() const override { return false; }
    bool unloadChildren() override;

    void childLoaded(Form *child);
    void childUnloaded(Form *child);
    void subWindowActivated(QMdiSubWindow *window);
    /// Puts a loading child's frame in the workspace.
    void addChildFrame(QMdiSubWindow *frame, Qt::WindowFlags flags);
    /// Where a loading child frame without a position of its own goes, in the workspace.
    QPoint placeNewChild(const QWidget &frame) const;
    bool isHiddenWhileLoaded() const;

    std::vector<Form *> m_children;
};

/// The program's MDI parent once it has been created; nullptr before.
MdiForm *mdiParent();

} // namespace rt
