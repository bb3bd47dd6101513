// The subclassing test window on real Qt windows, offscreen and under an X server: what its
// labels and list show after each kind of event, and its exit confirmation.

#include "dialogdouble.h"
#include "fsubclass2.h"
#include "msubclass.h"
#include "qtbridge.h"
#include "screen.h"
#include "windowtable.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// QTest::qWaitFor processes events and polls done until it returns true or the milliseconds run
// out; the result tells which of the two happened.
bool waitUntil(const std::function<bool()> &done, int milliseconds = 3000)
{
    return QTest::qWaitFor(done, milliseconds);
}

// Gives pixels as the twips text the labels show, using the runtime's ratio for the X axis; for
// example, 40 pixels at a ratio of 15 gives 600.
std::string twipsX(int pixels)
{
    return std::to_string(pixels * rt::TwipsPerPixelX());
}

std::string twipsY(int pixels)
{
    return std::to_string(pixels * rt::TwipsPerPixelY());
}

// Copies the items in order, so they can be compared and printed in failure messages.
std::vector<std::string> listLines(rt::ListBox &list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.ListCount(); ++i)
        lines.push_back(list.List(i));
    return lines;
}

/// The event source that holds the window in the registry, nullptr when none does.
std::shared_ptr<cWndSubclass> registeredSource(win::HWND hwnd)
{
    // FindSubclass also writes a free slot here, which is not used; a returned slot of 0 means the
    // handle is not registered.
    std::int32_t freeSlot = 0;
    const std::int32_t slot = MSubclass::FindSubclass(hwnd, freeSlot);
    return slot == 0 ? nullptr : MSubclass::subclassList(slot);
}

// True only when both parts of the hook hold: the window procedure is MSubclass::WndProc, and the
// registry slot for the handle holds this form's own event source.
bool isHooked(fsubclass2 &form)
{
    const win::HWND hwnd = form.hWnd();
    return win::GetWindowLongA(hwnd, win::GWL_WNDPROC) == &MSubclass::WndProc &&
           registeredSource(hwnd) == form.eventSource();
}

/// A window that has only been loaded: hooked, never shown.
class LoadedWindow : public ::testing::Test
{
protected:
    // Unload is called whether or not the test already unloaded the form; posted deletions are
    // then run, so the frame is destroyed before the next test begins.
    void TearDown() override
    {
        form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before form, so it is destroyed after it and its handlers stay installed while the
    // form is destroyed.
    DialogDouble dialogs;
    std::shared_ptr<fsubclass2> form = std::make_shared<fsubclass2>();
};

TEST_F(LoadedWindow, ReportLabelsAreEmptyUntilTheirFirstEventsAndTheWindowIsHooked)
{
    // Load alone hooks the window; the form is never shown here.
    form->Load();
    EXPECT_EQ(form->Label2(0).Caption(), "");
    EXPECT_EQ(form->Label2(1).Caption(), "");
    EXPECT_EQ(form->Label2(2).Caption(), "");
    EXPECT_EQ(form->Label1().Caption(), "Label1");
    EXPECT_EQ(form->List1().ListCount(), 0);
    ASSERT_NE(form->eventSource(), nullptr);
    EXPECT_EQ(form->eventSource()->WindowHandle(), form->hWnd());
    EXPECT_TRUE(isHooked(*form));
}

TEST_F(LoadedWindow, CaptionTextsAndMenu)
{
    EXPECT_EQ(form->Caption(), "Prueba de subclasificar formularios");
    EXPECT_EQ(form->Text1().Text(), "Text1");
    EXPECT_EQ(form->Command1().Caption(), "Command1");
    EXPECT_FALSE(form->List1().Sorted());
    EXPECT_FALSE(form->frameWidget()->testAttribute(Qt::WA_SetWindowIcon)); // no icon of its own

    // The expected order of the Ficheros items, compared one by one with the actions of the real
    // menu.
    rt::Menu *const items[] = {&form->mnuAbrir(), &form->mnuGuardar(), &form->mnuSep(),
                               &form->mnuSalir()};
    EXPECT_EQ(form->mnuFicheros().Caption(), "&Ficheros");
    ASSERT_NE(form->mnuFicheros().menu(), nullptr);
    const QList<QAction *> actions = form->mnuFicheros().menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(actions[i], items[i]->action()) << items[i]->Name();
    EXPECT_EQ(form->mnuAbrir().Caption(), "&Abrir...");
    EXPECT_EQ(form->mnuGuardar().Caption(), "&Guardar...");
    EXPECT_TRUE(form->mnuSep().action()->isSeparator());
    EXPECT_EQ(form->mnuSalir().Caption(), "&Salir");
}

TEST_F(LoadedWindow, ControlsSitWhereTheyWereDesignedInTabOrder)
{
    struct Expected
    {
        std::string name;
        int index;
        double left, top, width, height;
        std::string text;
    };
    // Positions and sizes are in twips and listed in tab order; index -1 is expected for every
    // control except the three Label2 elements.
    const std::vector<Expected> layout = {
        {"Label1", -1, 180, 330, 2175, 555, "Label1"},
        {"Text1", -1, 2430, 330, 1245, 525, "Text1"},
        {"Command1", -1, 2430, 960, 1245, 525, "Command1"},
        {"Label2", 0, 180, 1980, 4485, 255, ""},
        {"Label2", 1, 180, 2280, 4485, 255, ""},
        {"Label2", 2, 180, 2580, 4485, 255, ""},
        {"List1", -1, 180, 2940, 4515, 1620, ""},
    };
    std::vector<rt::Control *> controls;
    // The collection may hold objects that are not controls; only rt::Control entries are kept,
    // and their collection order must equal tab order.
    const auto all = form->Controls();
    for (const rt::ObjectRef &object : all->items())
        if (auto *control = dynamic_cast<rt::Control *>(object.get()))
            controls.push_back(control);
    ASSERT_EQ(controls.size(), layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const Expected &e = layout[i];
        rt::Control &c = *controls[i];
        SCOPED_TRACE(e.name + "(" + std::to_string(e.index) + ")");
        EXPECT_EQ(c.Name(), e.name);
        EXPECT_EQ(c.Index(), e.index);
        EXPECT_EQ(c.TabIndex(), static_cast<int>(i));
        EXPECT_DOUBLE_EQ(c.Left(), e.left);
        EXPECT_DOUBLE_EQ(c.Top(), e.top);
        EXPECT_DOUBLE_EQ(c.Width(), e.width);
        EXPECT_DOUBLE_EQ(c.Height(), e.height);
        // Text1 keeps its text under Text and the others under Caption; an empty expected text
        // means the text is not checked.
        if (!e.text.empty()) {
            EXPECT_EQ(rt::toText(c.getProperty(e.name == "Text1" ? "Text" : "Caption")), e.text);
        }
    }
    // The inner size of the form, in its scale units.
    EXPECT_DOUBLE_EQ(form->ScaleWidth(), 4995);
    EXPECT_DOUBLE_EQ(form->ScaleHeight(), 4800);
}

/// The window shown, its menus reporting to its handle.
class ShownWindow : public LoadedWindow
{
protected:
    void SetUp() override { showForm(); }

    // Kept apart from SetUp so a test can replace form with another object and show that one.
    void showForm()
    {
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
        // Also done by the runtime for every form; attaching twice changes nothing.
        win::attachMenus(form->menuBar(), form->hWnd());
        // The pointer starts off the surface: a move to where it already is would be no move.
        moveMouse(form->menuBar(), QPoint(form->menuBar()->width() - 5, 5));
        QCoreApplication::processEvents();
    }

    QWidget *frame() { return form->frameWidget(); }
    QWindow *window() { return frame()->windowHandle(); }
    QWidget *client() { return form->clientWidget(); }

    /// A real mouse move, through the window system, to `point` of `widget`.
    void moveMouse(QWidget *widget, QPoint point)
    {
        // The event goes to the top-level window, whose coordinates are those of the frame widget,
        // so the point is mapped to frame first.
        QTest::mouseMove(window(), widget->mapTo(frame(), point));
    }

    /// Opens "&Ficheros" by clicking its title in the menu bar.
    QMenu *openFiles()
    {
        QMenuBar *bar = form->menuBar();
        QMenu *menu = form->mnuFicheros().menu();
        // The centre of the menu's title in the bar, in bar coordinates.
        const QPoint title = bar->actionGeometry(menu->menuAction()).center();
        QTest::mouseClick(window(), Qt::LeftButton, {}, bar->mapTo(frame(), title));
        EXPECT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        return menu;
    }
    void hover(QMenu *menu, rt::Menu &item)
    {
        // Hovering highlights the item, and that highlight is what produces a menu selection
        // report.
        QTest::mouseMove(menu->windowHandle(), menu->actionGeometry(item.action()).center());
    }
    void choose(rt::Menu &item)
    {
        // Salir may unload the window, and its menus with it.
        const QPointer<QMenu> open = openFiles();
        QTest::mouseClick(open->windowHandle(), Qt::LeftButton, {},
                          open->actionGeometry(item.action()).center());
        // The wait result is not checked; after Salir the menu may be deleted, and the QPointer
        // then reads null.
        waitUntil([open] { return !open || !open->isVisible(); });
    }
};

TEST_F(ShownWindow, ClientAreaOpensAtItsDesignPlace)
{
    // The design place in twips, turned into pixels; if a pixel were 15 twips, 3810 and 1605 would
    // give 254 and 107.
    const QPoint origin = client()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(origin, QPoint(rt::twipsToPixelsX(3810), rt::twipsToPixelsY(1605)));
}

TEST_F(ShownWindow, MovesAndPositionChangesAreReportedInTwips)
{
    struct Case
    {
        const char *name;
        QRect geometry; // of the frame, in screen pixels
    };
    // A negative left edge tests the minus sign in the reports; the "larger" case changes only the
    // size, so only the WndPosChanged line has to change.
    const Case cases[] = {
        {"left of and above the screen", QRect(-120, -90, 380, 420)},
        {"inside the screen", QRect(40, 60, 380, 420)},
        {"larger", QRect(40, 60, 420, 460)},
        {"moved and resized", QRect(-30, 70, 360, 400)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frame()->setGeometry(c.geometry);
        QPoint origin;
        // Recomputed on each poll, because the client origin is right only once the window system
        // has applied the geometry; it also keeps the last origin for the failure message.
        const auto moveText = [&] {
            origin = client()->mapToGlobal(QPoint(0, 0));
            return "Posición del formulario: Left= " + twipsX(origin.x()) +
                   ", Top= " + twipsY(origin.y());
        };
        const auto placeText = [&] {
            // frameGeometry includes the window decorations, while the move report uses the client
            // origin.
            const QRect g = frame()->frameGeometry();
            return "WndPosChanged: L:" + twipsX(g.x()) + ", T:" + twipsY(g.y()) +
                   ", W:" + twipsX(g.width()) + ", H:" + twipsY(g.height());
        };
        // Both labels and the geometry must agree in the same poll, so a report left from an
        // earlier step of the change does not pass.
        EXPECT_TRUE(waitUntil([&] {
            return form->Label2(0).Caption() == moveText() &&
                   form->Label2(1).Caption() == placeText() && frame()->geometry() == c.geometry;
        })) << form->Label2(0).Caption()
            << " / " << form->Label2(1).Caption() << " geometry " << frame()->geometry().x() << ","
            << frame()->geometry().y() << " frame " << frame()->frameGeometry().x() << ","
            << frame()->frameGeometry().y() << " client " << origin.x() << "," << origin.y();
        // Only the cases that start left of the screen must show a negative Left.
        if (c.geometry.x() < 0) {
            EXPECT_TRUE(form->Label2(0).Caption().starts_with("Posición del formulario: Left= -"));
            EXPECT_LT(origin.x(), 0);
        }
    }
}

TEST_F(ShownWindow, PositionReportsAreReadableWholeOnOneLine)
{
    // Five-digit and negative values in twips: the widest reports there are.
    const QRect wide(-700, -690, 710, 720);
    // At this size and position every value in twips has five digits, and the position is
    // negative.
    frame()->setGeometry(wide);
    ASSERT_TRUE(waitUntil([&] {
        return form->Label2(1).Caption().starts_with("WndPosChanged: L:-1") &&
               form->Label2(0).Caption().starts_with("Posición del formulario: Left= -1");
    })) << form->Label2(1).Caption();
    // Each report must fit its label's contents in width and height, measured with the label's own
    // font, which may be smaller than the window's but not below 6.5 points.
    for (int line : {0, 1}) {
        const QLabel *label = form->Label2(line).label();
        SCOPED_TRACE(form->Label2(line).Caption());
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
        EXPECT_LE(metrics.height(), label->contentsRect().height());
        EXPECT_GE(label->font().pointSizeF(), 6.5);
    }
    // A short report goes back to the font of the window.
    frame()->setGeometry(QRect(40, 60, 380, 420));
    // Waits until the report is short again before comparing the font of the first label with the
    // client's.
    ASSERT_TRUE(
        waitUntil([&] { return !form->Label2(1).Caption().starts_with("WndPosChanged: L:-"); }));
    EXPECT_EQ(form->Label2(0).label()->font(), client()->font());
}

TEST_F(ShownWindow, ApplicationSwitchesShowDeactivateAndActivate)
{
    // What the platform reports when another program's window takes the focus and gives it
    // back.
    const bool wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // A switch only means something from the active state, so the signal is first emitted for
    // Active when the application was not active.
    if (!wasActive)
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    // The form follows the application state signal directly, so the label has changed by the time
    // emit returns.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(form->Label2(2).Caption(), "Deactivate");
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(form->Label2(2).Caption(), "Activate");
}

TEST_F(ShownWindow, WheelTurnsAreReportedWithoutTheirValues)
{
    struct Case
    {
        const char *name;
        int delta;
        Qt::KeyboardModifiers keys;
        QWidget *over;
    };
    const Case cases[] = {
        {"towards the user", -120, Qt::NoModifier, client()},
        {"away, Ctrl held", 120, Qt::ControlModifier, client()},
        {"over a label", -120, Qt::NoModifier, form->Label2(2).widget()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, because every case expects the same text and an old report
        // would otherwise pass.
        form->Label2(2).setCaption("");
        // A point 4,4 inside the target widget, in frame coordinates.
        const QPoint local = c.over->mapTo(frame(), QPoint(4, 4));
        // Sent to the QWindow, so it is delivered the way a platform wheel event is; the expected
        // text holds neither the delta nor the keys.
        QWheelEvent wheel(local, frame()->mapToGlobal(local), QPoint(), QPoint(0, c.delta),
                          Qt::NoButton, c.keys, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &wheel);
        EXPECT_EQ(form->Label2(2).Caption(), "Se ha movido la rueda del ratón");
    }
}

TEST_F(ShownWindow, MouseReportsForTheSurfaceAndTheControlsWithAWindow)
{
    struct Step
    {
        const char *where;
        std::function<void()> move;
        std::string label1;
    };
    QWidget *surface = client();
    // Label1 counts as part of the surface and keeps MouseEnter; only Text1 and Command1 give On
    // reports. A further move inside the same place keeps the last text, and moving onto the menu
    // bar gives MouseLeave.
    const std::vector<Step> steps = {
        {"onto the surface", [&] { moveMouse(surface, QPoint(20, 70)); }, "MouseEnter"},
        {"over Label1, part of the surface",
         [&] { moveMouse(form->Label1().widget(), QPoint(6, 6)); }, "MouseEnter"},
        {"onto Text1", [&] { moveMouse(form->Text1().widget(), QPoint(5, 5)); },
         "MouseEnterOn: Text1"},
        {"on over Text1", [&] { moveMouse(form->Text1().widget(), QPoint(20, 9)); },
         "MouseEnterOn: Text1"},
        {"back onto the surface", [&] { moveMouse(surface, QPoint(20, 70)); },
         "MouseLeaveOn: Text1"},
        {"on over the surface", [&] { moveMouse(surface, QPoint(30, 80)); }, "MouseLeaveOn: Text1"},
        {"onto Command1", [&] { moveMouse(form->Command1().widget(), QPoint(5, 5)); },
         "MouseEnterOn: Command1"},
        {"from Command1 straight onto Text1",
         [&] { moveMouse(form->Text1().widget(), QPoint(5, 20)); }, "MouseEnterOn: Text1"},
        {"back onto Command1", [&] { moveMouse(form->Command1().widget(), QPoint(9, 9)); },
         "MouseEnterOn: Command1"},
        {"back onto the surface over a Label2",
         [&] { moveMouse(form->Label2(1).widget(), QPoint(30, 5)); }, "MouseLeaveOn: Command1"},
        {"onto the menu bar, off the surface", [&] { moveMouse(form->menuBar(), QPoint(200, 5)); },
         "MouseLeave"},
        {"onto the surface again", [&] { moveMouse(surface, QPoint(20, 70)); },
         "MouseLeaveOn: Command1"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.where);
        step.move();
        // Lets any queued events of the move be delivered before Label1 is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Label1().Caption(), step.label1);
    }
}

TEST_F(ShownWindow, ReturningFromAControlShowsTheEntryThenTheLeave)
{
    // Label1 as it is when the leave of the control is reported: the entry onto the surface
    // has been shown just before.
    struct LeaveWatcher : fsubclass2
    {
        std::vector<std::string> shownAtLeave;
        // Records Label1 before the base handler replaces it with the leave report.
        void MouseLeaveOn(rt::ObjectRef &unControl) override
        {
            shownAtLeave.push_back(Label1().Caption());
            fsubclass2::MouseLeaveOn(unControl);
        }
    };
    // The fixture's form is unloaded and replaced by the watcher, which TearDown then unloads.
    form->Unload();
    auto watcher = std::make_shared<LeaveWatcher>();
    form = watcher;
    showForm();

    moveMouse(form->Text1().widget(), QPoint(5, 5));
    ASSERT_EQ(form->Label1().Caption(), "MouseEnterOn: Text1");
    moveMouse(client(), QPoint(20, 70));
    EXPECT_EQ(watcher->shownAtLeave, std::vector<std::string>{"MouseEnter"});
    EXPECT_EQ(form->Label1().Caption(), "MouseLeaveOn: Text1");
}

TEST_F(ShownWindow, MenuSelectionsGiveOneLinePerHighlightAndOneForTheClosing)
{
    const std::string prefix = "Has seleccionado el menú: ";
    QMenu *menu = openFiles();
    hover(menu, form->mnuAbrir());
    hover(menu, form->mnuGuardar());
    hover(menu, form->mnuSalir());
    hover(menu, form->mnuAbrir());
    // Escape closes the menu; if it is still visible, it is hidden directly, so the closing report
    // comes either way.
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    if (menu->isVisible())
        menu->hide();
    // The closing report, item 0, comes last; once it is there, every highlight before it has
    // arrived too.
    ASSERT_TRUE(waitUntil([&] {
        return form->List1().ListCount() > 0 &&
               form->List1().List(form->List1().ListCount() - 1) == prefix + "0";
    })) << testing::PrintToString(listLines(form->List1()));

    const std::vector<std::string> lines = listLines(form->List1());
    // The menu's title, Abrir, Guardar, Salir, Abrir again, then the closing.
    ASSERT_EQ(lines.size(), 6u) << testing::PrintToString(lines);
    std::vector<int> items;
    for (const std::string &line : lines) {
        ASSERT_TRUE(line.starts_with(prefix)) << line;
        const std::string number = line.substr(prefix.size());
        // Only plain decimal text equals its own reparse through stoi: leading zeros, spaces, a
        // plus sign or trailing characters all fail the comparison.
        EXPECT_EQ(number, std::to_string(std::stoi(number))) << "plain decimal";
        items.push_back(std::stoi(number));
    }
    // The title and the four highlights report real items, none of them 0; only the closing report
    // is 0.
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(items[i], 0) << i;
    // The title, Abrir, Guardar and Salir each differ from the next, and Abrir also differs from
    // Salir.
    EXPECT_NE(items[0], items[1]);
    EXPECT_NE(items[1], items[2]);
    EXPECT_NE(items[2], items[3]);
    EXPECT_NE(items[1], items[3]);
    EXPECT_EQ(items[4], items[1]); // the same item keeps its number
    EXPECT_EQ(items[5], 0);
}

TEST_F(ShownWindow, MenuCommandsAreReported)
{
    struct Case
    {
        const char *name;
        std::function<rt::Menu &()> item;
        std::string report;
    };
    const Case cases[] = {
        {"Abrir", [&]() -> rt::Menu & { return form->mnuAbrir(); },
         "Has seleccionado el menú Abrir"},
        {"Guardar", [&]() -> rt::Menu & { return form->mnuGuardar(); },
         "Has seleccionado el menú Guardar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        choose(c.item());
        EXPECT_TRUE(waitUntil([&] { return form->Label2(2).Caption() == c.report; }))
            << form->Label2(2).Caption();
    }
    // These commands must not raise a message box; only Salir asks a question.
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ShownWindow, AnsweringNoKeepsTheWindowOpenAndHooked)
{
    // The answer the double gives to the exit question.
    dialogs.answer = rt::vbNo;
    std::string reportWhileAsking;
    // Reads the report while the question is up, proving the label was set before the box was
    // shown.
    dialogs.whileShown = [&] { reportWhileAsking = form->Label2(2).Caption(); };
    // Kept to prove that the same source object, not a new one, is still registered afterwards.
    const std::shared_ptr<cWndSubclass> source = form->eventSource();

    choose(form->mnuSalir());
    ASSERT_TRUE(waitUntil([&] { return !dialogs.boxes.empty(); }));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].prompt, "¿quieres terminar el programa?");
    EXPECT_EQ(dialogs.boxes[0].title, "Cerrar el ejemplo");
    EXPECT_EQ(dialogs.boxes[0].buttons, rt::vbYesNo + rt::vbQuestion);
    EXPECT_EQ(reportWhileAsking, "Has seleccionado el menú Salir");

    // Anything queued while the dialog was up is processed before checking that the report still
    // stands.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Label2(2).Caption(), "Has seleccionado el menú Salir");
    EXPECT_TRUE(form->isLoaded());
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(form->eventSource(), source);
    EXPECT_TRUE(isHooked(*form));
    // Still listening: the next event is reported.
    moveMouse(form->Command1().widget(), QPoint(5, 5));
    EXPECT_EQ(form->Label1().Caption(), "MouseEnterOn: Command1");
    // The double counts program ends; answering No must not end the program.
    EXPECT_EQ(dialogs.ends, 0);
}

TEST_F(ShownWindow, AnsweringYesOrClosingUnloadsAndUnhooks)
{
    struct Case
    {
        const char *name;
        std::function<void()> close;
        std::size_t boxes;
    };
    // Salir answered Yes asks once; closing the frame unloads without a question.
    const Case cases[] = {
        {"Salir, Yes", [this] { choose(form->mnuSalir()); }, 1},
        {"the close box", [this] { frame()->close(); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the form unloaded, so the next case shows it again through SetUp.
        if (!form->isLoaded())
            SetUp();
        dialogs.boxes.clear();
        dialogs.answer = rt::vbYes;
        const win::HWND hwnd = form->hWnd();
        std::int32_t freeSlot = 0;
        const std::int32_t slot = MSubclass::FindSubclass(hwnd, freeSlot);
        ASSERT_NE(slot, 0);
        // Weak, so this test's own reference does not keep the source alive.
        const std::weak_ptr<cWndSubclass> source = form->eventSource();
        // Becomes null when the frame widget is deleted.
        const QPointer<QWidget> window = frame();

        c.close();
        ASSERT_TRUE(waitUntil([&] { return !form->isLoaded(); }));
        EXPECT_EQ(dialogs.boxes.size(), c.boxes);
        EXPECT_EQ(MSubclass::FindSubclass(hwnd, freeSlot), 0);
        // Either the list is now shorter than the old slot or that slot is empty; in both cases
        // the registry no longer holds the source.
        EXPECT_TRUE(slot > MSubclass::subclassCount() || !MSubclass::subclassList(slot));
        // Nothing holds the event source any more, and the window goes: the executable ends
        // on that.
        EXPECT_TRUE(source.expired());
        // The frame's deletion is posted, so posted deletions must run before the pointer reads
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        // ends stays 0: unloading here never goes through the end handler.
        EXPECT_EQ(dialogs.ends, 0);
    }
}

} // namespace
