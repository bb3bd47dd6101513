/*
 * Tests the runtime's MDI forms: a main MdiForm and fixed-size child forms that live as
 * QMdiSubWindows in its workspace. Both form classes record Load, Activate and Unload in one
 * shared log, so tests can check the order. Activation counters and optional hooks let a test act
 * inside Activate or Unload, for example cancelling or ending the program. The fixture shares the
 * default main form across tests. SetUp clears the log and the main form's counter. TearDown
 * unloads every loaded form and then deletes what was scheduled for deletion.
 */
#include "controls.h"
#include "mdichildform.h"
#include "mdiform.h"
#include "probeform.h"
#include "program.h"
#include "qtbridge.h"
#include "runtimedoubles.h"
#include "screenpixels.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> &eventLog()
{
    // A function-local static, so every form in every test writes to the same log until SetUp
    // clears it.
    static std::vector<std::string> log;
    return log;
}

class MainForm : public rt::MdiForm
{
public:
    MainForm()
        : MdiForm("enlazuresMDI")
    {
        // The tests expect ScaleWidth and ScaleHeight to come out as these design values.
        setDesignClientSize(10575, 10155);
    }

    // Gets Cancel by reference, so a test can cancel the unload or end the program from inside it.
    std::function<void(std::int16_t &)> onUnload;
    std::shared_ptr<rt::StatusBar> Stat;
    int activations = 0;

protected:
    void createControls() override
    {
        // mnuSalir is nested under mnuArchivo, so the menu bar holds a single top-level action.
        Stat = addControl<rt::StatusBar>("Stat", 0, 0, 0, 390);
        auto archivo = addMenu("mnuArchivo", "&Archivo");
        addMenu("mnuSalir", "&Salir", archivo.get());
    }
    void Form_Load() override { eventLog().push_back("MDI.Load"); }
    void Form_Activate() override { ++activations; }
    // The entry is logged before the hook runs, so the log shows the unload even when the hook
    // cancels it or ends the program.
    void Form_Unload(std::int16_t &Cancel) override
    {
        eventLog().push_back("MDI.Unload");
        if (onUnload)
            onUnload(Cancel);
    }
};

class ChildForm : public rt::MdiChildForm
{
public:
    explicit ChildForm(std::string name)
        : MdiChildForm(std::move(name))
    {
        // A fixed tool window without minimise or maximise buttons, so its subwindow cannot be
        // resized by the user.
        setBorder(rt::BorderStyle::FixedToolWindow);
        setMinMaxButtons(false);
        setDesignClientSize(1725, 870);
    }

    int activations = 0;
    std::function<void()> onActivate;
    std::function<void(std::int16_t &)> onUnload;

    // m_list is only created by createControls, so the form is loaded before the list is
    // dereferenced.
    rt::ListBox &List()
    {
        ensureLoaded();
        return *m_list;
    }

protected:
    void createControls() override
    {
        // The list fills the client area save 30 twips each way, 1695 by 840 of 1725 by 870.
        m_list = addControl<rt::ListBox>("List", 0, 0, 1695, 840);
        m_list->setSorted(true);
    }
    void Form_Load() override { eventLog().push_back(Name() + ".Load"); }
    void Form_Activate() override
    {
        ++activations;
        eventLog().push_back(Name() + ".Activate");
        if (onActivate)
            onActivate();
    }
    void Form_Unload(std::int16_t &Cancel) override
    {
        eventLog().push_back(Name() + ".Unload");
        if (onUnload)
            onUnload(Cancel);
    }

private:
    std::shared_ptr<rt::ListBox> m_list;
};

class MdiFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        eventLog().clear();
        // The default main form outlives each test, so its counter must be reset by hand.
        main->activations = 0;
    }
    void TearDown() override
    {
        // The hook is dropped first, so a hook set by a test, such as one calling End, does not
        // run again during cleanup.
        main->onUnload = nullptr;
        main->Unload();
        for (rt::Form *form : rt::loadedForms())
            form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QMdiSubWindow *subWindow(rt::Form &form)
    {
        // A child's frame is its QMdiSubWindow; qobject_cast gives null for a form hosted any
        // other way.
        return qobject_cast<QMdiSubWindow *>(form.frameWidget());
    }

    RuntimeDoubles doubles;
    std::shared_ptr<MainForm> main = rt::defaultInstance<MainForm>();
};

TEST_F(MdiFormTest, TheFirstMdiFormIsTheProgramsMdiParent)
{
    EXPECT_EQ(rt::mdiParent(), main.get());
    // A second MdiForm built later does not replace the first as the program's MDI parent.
    MainForm another;
    EXPECT_EQ(rt::mdiParent(), main.get());
}

TEST_F(MdiFormTest, LoadingAChildLoadsTheMdiParentFirst)
{
    auto child = std::make_shared<ChildForm>("frmIni");
    // Setting the caption needs the child loaded, and loading it loads the MDI parent before it.
    child->setCaption("PEDIDOS");
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"MDI.Load", "frmIni.Load"}));
    EXPECT_TRUE(main->isLoaded());
    EXPECT_FALSE(main->Visible()); // loading is not showing
    child->Show();
    EXPECT_TRUE(main->Visible()); // showing a child shows its parent
    EXPECT_TRUE(child->Visible());
}

TEST_F(MdiFormTest, ChildrenLiveInTheWorkspace)
{
    auto child = std::make_shared<ChildForm>("frmIni");
    child->Show();
    QMdiSubWindow *window = subWindow(*child);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mdiArea(), main->workspace());
    EXPECT_EQ(window->widget(), child->clientWidget());
    EXPECT_EQ(win::widgetOf(child->hWnd()), window);
    EXPECT_NE(child->hWnd(), main->hWnd());

    child->setLeft(1950);
    child->setTop(700);
    // 1950 twips map to 130 pixels, so 15 twips make a pixel. 700 twips are 46.67 pixels, placed
    // at 47.
    EXPECT_EQ(window->pos(), QPoint(130, 47));
    EXPECT_EQ(window->parentWidget(), main->workspace()->viewport());
    EXPECT_EQ(child->Left(), 1950);
    // The position is stored in pixels, so Top reads back as 47 × 15 = 705.
    EXPECT_EQ(child->Top(), 705); // whole pixels
    child->setLeft(-300);
    EXPECT_EQ(child->Left(), -300);
}

TEST_F(MdiFormTest, FixedToolWindowChildHasItsDesignClientSizeAndNoMinMaxButtons)
{
    auto child = std::make_shared<ChildForm>("frmOrigen");
    child->Show();
    QMdiSubWindow *window = subWindow(*child);
    EXPECT_EQ(child->ScaleWidth(), 1725);
    EXPECT_EQ(child->ScaleHeight(), 870);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // not resizable by the user

    const double height = child->Height();
    child->setHeight(height + 40);
    EXPECT_EQ(child->Height(), height + 45); // 40 twips is 2.67 pixels: 3 whole pixels
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // The three added pixels are 45 twips, so the client height grows from 870 to 915.
    EXPECT_EQ(child->ScaleHeight(), 915);
}

TEST_F(MdiFormTest, ActivationRunsWhenAChildBecomesTheActiveChild)
{
    auto a = std::make_shared<ChildForm>("frmA");
    auto b = std::make_shared<ChildForm>("frmB");
    a->Show();
    // Activation arrives through events, so each step waits until the counter reaches its value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->activations == 1; }));
    b->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->activations == 1; }));
    EXPECT_EQ(main->ActiveForm(), b.get());
    a->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->activations == 2; }));
    b->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->activations == 2; }));
    b->SetFocus(); // already active
    rt::DoEvents();
    EXPECT_EQ(b->activations, 2);

    // Another window takes the focus and gives it back: the same child stays active and its
    // activation does not run again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
    other.hide();
    main->SetFocus();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == main->frameWidget(); }));
    rt::DoEvents();
    EXPECT_EQ(b->activations, 2);
    EXPECT_EQ(a->activations, 2);
}

TEST_F(MdiFormTest, TheMainWindowAndItsChildrenTakeTurnsBeingActiveApart)
{
    auto a = std::make_shared<ChildForm>("frmA");
    auto b = std::make_shared<ChildForm>("frmB");
    a->Show();
    // The first child's showing also activates the main window, once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->activations == 1 && main->activations == 1; }));
    b->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->activations == 1; }));

    // A window that is not a form takes the focus and gives it back: the main window was the
    // active window before, and its child the active child, so neither activation runs again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
    other.hide();
    main->SetFocus();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == main->frameWidget(); }));
    rt::DoEvents();
    EXPECT_EQ(main->activations, 1);
    EXPECT_EQ(b->activations, 1);

    // Another form was the active window meanwhile: the main window's activation runs again,
    // and its active child's does not.
    auto picker = std::make_shared<ProbeForm>("frmNueva");
    // The probe form becomes the active window, so returning to the main window counts as a new
    // activation.
    picker->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->activations == 1; }));
    picker->Unload();
    main->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->activations == 2; }));
    rt::DoEvents();
    EXPECT_EQ(b->activations, 1);
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(main->ActiveForm(), b.get());
}

TEST_F(MdiFormTest, ChildrenWithoutAPositionOpenCascadedInsideTheVisibleWorkspace)
{
    main->Show();
    rt::DoEvents();
    const QRect visible(QPoint(0, 0), main->workspace()->viewport()->size());
    std::vector<std::shared_ptr<ChildForm>> children;
    std::vector<QPoint> positions;
    for (int i = 0; i < 40; ++i) {
        children.push_back(std::make_shared<ChildForm>("frm" + std::to_string(i)));
        children.back()->Show();
        // Each child is shown with no position set, so the workspace places it.
        const QRect frame = children.back()->frameWidget()->geometry();
        EXPECT_TRUE(visible.contains(frame)) << i;
        positions.push_back(frame.topLeft());
    }
    EXPECT_EQ(positions[0], QPoint(0, 0));
    // The second child's x offset gives the cascade step, which must also be its y offset.
    const int step = positions[1].x();
    EXPECT_GT(step, 0);
    // The first child after the first to open back at the origin marks where the cascade started
    // over.
    const auto wrap = std::find(positions.begin() + 1, positions.end(), QPoint(0, 0));
    ASSERT_NE(wrap, positions.end()) << "forty windows should run past the visible area";
    for (auto at = positions.begin(); at != wrap; ++at) {
        const int place = static_cast<int>(at - positions.begin());
        EXPECT_EQ(*at, QPoint(place * step, place * step));
    }
    // The next place would have reached past the visible area.
    const QSize size = children.front()->frameWidget()->size();
    const int places = static_cast<int>(wrap - positions.begin());
    // For example, with a step of 26 and a wrap at the tenth child, a frame at (260, 260) would
    // not fit in the visible area.
    EXPECT_FALSE(visible.contains(QRect(QPoint(places * step, places * step), size)));
}

TEST_F(MdiFormTest, OpeningAndClosingAChildOverAScrolledWorkspaceLeavesNothingStaleOnScreen)
{
    main->Show();
    QMdiArea *area = main->workspace();
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto far = std::make_shared<ChildForm>("frmFar");
    far->Show();
    // At 15 twips a pixel, 30000 twips puts the child 2000 pixels out, so both scrollbars must
    // appear.
    far->setLeft(30000);
    far->setTop(30000);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return area->horizontalScrollBar()->isVisible() && area->verticalScrollBar()->isVisible();
    }));

    auto near = std::make_shared<ChildForm>("frmNear");
    near->Show();
    rt::DoEvents();
    EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(main->frameWidget()));
    near->Unload();
    rt::DoEvents();
    EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(main->frameWidget()));

    // The policies are set back to always off because later tests use the same main form.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TEST_F(MdiFormTest, ActivatingAChildShowsEveryFrameInItsNewState)
{
    main->Show();
    auto a = std::make_shared<ChildForm>("frmA");
    auto b = std::make_shared<ChildForm>("frmB");
    auto c = std::make_shared<ChildForm>("frmC");
    for (auto *child : {a.get(), b.get(), c.get()})
        child->Show();
    a->setLeft(6000);
    a->setTop(4500);
    rt::DoEvents();
    QMdiArea *area = main->workspace();
    // The last child shown, c, is the active one before b takes the focus.
    ASSERT_EQ(area->activeSubWindow(), subWindow(*c));

    b->SetFocus();
    rt::DoEvents();

    EXPECT_EQ(area->activeSubWindow(), subWindow(*b));
    // Only the newly active subwindow may carry WindowActive; the other two must have lost it.
    EXPECT_TRUE(subWindow(*b)->windowState().testFlag(Qt::WindowActive));
    EXPECT_FALSE(subWindow(*c)->windowState().testFlag(Qt::WindowActive));
    EXPECT_FALSE(subWindow(*a)->windowState().testFlag(Qt::WindowActive));
    EXPECT_TRUE(testsupport::comesToShowAFreshDrawing(main->frameWidget()));
}

TEST_F(MdiFormTest, HandlersOfActivationRunNestedInsideShow)
{
    // A child shown from another child's activation is activated in turn, as the diagram
    // windows are while the container builds.
    auto container = std::make_shared<ChildForm>("frmCont");
    auto central = std::make_shared<ChildForm>("frmOrigen");
    // Only the first activation shows the central child, so a second activation of the container
    // would add a second "shown" entry.
    container->onActivate = [&] {
        if (container->activations == 1) {
            central->Show();
            eventLog().push_back("shown");
        }
    };
    container->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return central->activations == 1; }));
    rt::DoEvents();
    const auto &log = eventLog();
    auto at = [&](const std::string &entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    // The container's activation must come first in the log, with the nested show running inside
    // it.
    EXPECT_LT(at("frmCont.Activate"), at("frmOrigen.Activate"));
    EXPECT_EQ(container->activations, 1) << ::testing::PrintToString(log);
}

TEST_F(MdiFormTest, UnloadingTheMdiParentUnloadsEveryChildFirst)
{
    auto container = std::make_shared<ChildForm>("frmCont");
    auto first = std::make_shared<ChildForm>("frmIni1");
    auto second = std::make_shared<ChildForm>("frmIni2");
    for (auto &child : {container, first, second})
        child->Show();
    // Like the container, one child's unload unloads others; each unload runs once.
    container->onUnload = [&](std::int16_t &) {
        second->Unload();
        first->Unload();
    };
    eventLog().clear();
    main->Unload();
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"frmCont.Unload", "frmIni2.Unload",
                                                    "frmIni1.Unload", "MDI.Unload"}));
    EXPECT_FALSE(main->isLoaded());
    for (auto &child : {container, first, second})
        EXPECT_FALSE(child->isLoaded());
}

TEST_F(MdiFormTest, AChildThatRefusesKeepsTheMdiParentLoaded)
{
    auto child = std::make_shared<ChildForm>("frmIni");
    // -1 cancels the unload; the parent then never logs MDI.Unload and stays loaded.
    child->onUnload = [](std::int16_t &Cancel) { Cancel = -1; };
    child->Show();
    eventLog().clear();
    main->Unload();
    EXPECT_EQ(eventLog(), std::vector<std::string>{"frmIni.Unload"});
    EXPECT_TRUE(main->isLoaded());
    EXPECT_TRUE(child->isLoaded());
    // The hook is cleared so TearDown can unload the child.
    child->onUnload = nullptr;
}

TEST_F(MdiFormTest, TheMdiParentsOwnHandlerMayEndTheProgram)
{
    auto child = std::make_shared<ChildForm>("frmIni");
    child->Show();
    // End called inside the parent's own Unload is counted by the doubles, and the child must be
    // unloaded too.
    main->onUnload = [](std::int16_t &) { rt::End(); };
    main->Unload();
    EXPECT_EQ(doubles.ends, 1);
    EXPECT_FALSE(child->isLoaded());
}

TEST_F(MdiFormTest, TheCloseBoxOfAChildUnloadsIt)
{
    auto child = std::make_shared<ChildForm>("frmIni");
    child->Show();
    // Closing the subwindow must run the child's Unload and unload it while leaving the parent
    // loaded.
    subWindow(*child)->close();
    EXPECT_FALSE(child->isLoaded());
    EXPECT_EQ(eventLog().back(), "frmIni.Unload");
    EXPECT_TRUE(main->isLoaded());
}

TEST_F(MdiFormTest, ADisabledChildTakesNoInputWhileTheOthersStayUsable)
{
    auto container = std::make_shared<ChildForm>("frmCont");
    auto related = std::make_shared<ChildForm>("frmIni");
    container->Show();
    related->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return related->activations == 1; }));
    container->setEnabled(false);
    EXPECT_FALSE(container->Enabled());
    EXPECT_FALSE(subWindow(*container)->isEnabled());
    EXPECT_FALSE(container->List().widget()->isEnabled());
    EXPECT_TRUE(related->Enabled());
    EXPECT_TRUE(related->List().widget()->isEnabled());
    // A click on the disabled child's list must not make it the active form, so related stays
    // active.
    QTest::mouseClick(container->List().widget(), Qt::LeftButton);
    rt::DoEvents();
    EXPECT_EQ(main->ActiveForm(), related.get());
    EXPECT_EQ(container->activations, 1) << ::testing::PrintToString(log);
}

TEST_F(MdiFormTest, StatusBarAndMenusOfTheMainWindow)
{
    // Loads the form without showing it, which creates its status bar and menus.
    main->Load();
    main->Stat->setSimpleText("texto");
    EXPECT_EQ(main->Stat->SimpleText(), "texto");
    EXPECT_EQ(main->ScaleWidth(), 10575);
    EXPECT_EQ(main->ScaleHeight(), 10155);
    EXPECT_EQ(main->menuBar()->actions().size(), 1);
    // TypeName gives the name passed to the MdiForm constructor.
    EXPECT_EQ(rt::TypeName(rt::ObjectRef(main)), "enlazuresMDI");
}

} // namespace
