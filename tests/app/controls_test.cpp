/*
 * Checks that the runtime's control objects pass their properties through to the Qt widgets, both
 * through typed accessors and through CallByName, and that clicks, access keys, twip positions,
 * control arrays, the status bar and menus behave. ProbeForm supplies the labels, text box,
 * button, frame and list. MenuForm, defined here, builds a status bar and a tree of menus in
 * createControls. RuntimeDoubles records what reaches the untrapped-error default. After each test
 * the fixture unloads every form and flushes deferred deletes, so no window carries over into the
 * next test.
 */
#include "probeform.h"
#include "program.h"
#include "runtimedoubles.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A window with a status bar and a menu of items, a separator and a submenu.
class MenuForm : public rt::TopLevelForm
{
public:
    // The form name goes to TopLevelForm. The design client size of 4995 x 4800 twips is what
    // ScaleWidth and ScaleHeight report, and the status bar test expects the 4800 to survive
    // adding the bar.
    MenuForm()
        : TopLevelForm("fsubclass2")
    {
        setDesignClientSize(4995, 4800);
    }

    // These are filled by createControls. The pointers outlive an Unload, but the controls they
    // hold become detached.
    std::shared_ptr<rt::StatusBar> Stat;
    std::shared_ptr<rt::Menu> mnuFicheros, mnuAbrir, mnuSep, mnuMas, mnuOtro, mnuSalir;

protected:
    // Creation order is the order of Controls(): the status bar first, then the six menus, so
    // mnuFicheros is item 1 and mnuSalir item 6. A third argument nests a menu under another.
    // mnuOtro under mnuMas gives mnuMas a submenu, and the caption "-" makes a separator.
    void createControls() override
    {
        Stat = addControl<rt::StatusBar>("Stat", 0, 0, 0, 390);
        mnuFicheros = addMenu("mnuFicheros", "&Ficheros");
        mnuAbrir = addMenu("mnuAbrir", "&Abrir...", mnuFicheros.get());
        mnuSep = addMenu("mnuSep", "-", mnuFicheros.get());
        mnuMas = addMenu("mnuMas", "&Más", mnuFicheros.get());
        mnuOtro = addMenu("mnuOtro", "&Otro", mnuMas.get());
        mnuSalir = addMenu("mnuSalir", "&Salir", mnuFicheros.get());
    }
};

class ControlsTest : public ::testing::Test
{
protected:
    // Unloads whatever each test left loaded, then delivers the pending DeferredDelete events so
    // widgets released with deleteLater are really destroyed before the next test starts.
    void TearDown() override
    {
        for (rt::Form *f : rt::loadedForms())
            f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The tests read doubles.ends to see how many times an error reached the untrapped default.
    RuntimeDoubles doubles;
    // A fresh ProbeForm for each test; the first use of any of its controls loads it.
    std::shared_ptr<ProbeForm> form = std::make_shared<ProbeForm>();
};

// Each property is checked twice: once through the typed setter and widget accessor, once through
// late-bound CallByName Let and then Get.
TEST_F(ControlsTest, TextPropertiesReachTheWidgets)
{
    form->Label1().setCaption("Posición del formulario: Left= -15, Top= 0");
    form->Text1().setText("Text1");
    form->Command1().setCaption("&Aceptar");
    form->Frame1().setCaption(" Seleccione una Tabla ");
    EXPECT_EQ(form->Label1().label()->text(), "Posición del formulario: Left= -15, Top= 0");
    EXPECT_EQ(form->Label1().Caption(), "Posición del formulario: Left= -15, Top= 0");
    EXPECT_EQ(form->Text1().lineEdit()->text(), "Text1");
    EXPECT_EQ(form->Command1().button()->text(), "&Aceptar");
    EXPECT_EQ(form->Command1().Caption(), "&Aceptar");
    EXPECT_EQ(form->Frame1().groupBox()->title(), " Seleccione una Tabla ");

    struct Case
    {
        const char *control;
        const char *property;
        rt::Value value;
    };
    for (const Case &c :
         {Case{"Label1", "Caption", std::string("x")}, Case{"Text1", "Text", std::string("y")},
          Case{"Command1", "Caption", std::string("z")},
          Case{"Frame1", "Caption", std::string("w")}}) {
        // getProperty with a control's name returns that control as an object, ready for
        // CallByName.
        const rt::ObjectRef control = rt::toObject(form->getProperty(c.control));
        rt::CallByName(control, c.property, rt::CallType::Let, {c.value});
        EXPECT_EQ(rt::toText(rt::CallByName(control, c.property, rt::CallType::Get)),
                  rt::toText(c.value))
            << c.control;
    }
}

// Click() and CallByName "Click" each run onClick once, making 2. The form must be shown so the
// button can take focus, and Enter on the focused button makes the third click.
TEST_F(ControlsTest, ButtonClickRunsItsHandlerAndTheAccessKeyPressesIt)
{
    int clicks = 0;
    form->Command1().onClick = [&] { ++clicks; };
    form->Command1().Click();
    rt::CallByName(rt::toObject(form->getProperty("Command1")), "Click", rt::CallType::Method);
    EXPECT_EQ(clicks, 2);
    form->Show();
    form->Command1().SetFocus();
    QTest::keyClick(form->Command1().widget(), Qt::Key_Return); // Enter presses the focused button
    EXPECT_EQ(clicks, 3);
}

// Positions are twips at 15 per pixel. The design values 2430, 330, 1245 and 525 give 162, 22, 83
// and 35 pixels, and Move(0, 15, 1500, 300) gives (0, 1, 100, 20).
TEST_F(ControlsTest, PositionsAreTwipsInTheirContainer)
{
    rt::TextBox &text = form->Text1();
    EXPECT_EQ(text.Left(), 2430);
    EXPECT_EQ(text.Top(), 330);
    EXPECT_EQ(text.Width(), 1245);
    EXPECT_EQ(text.Height(), 525);
    EXPECT_EQ(text.widget()->geometry(), QRect(162, 22, 83, 35));
    // Inside a frame, relative to the frame.
    EXPECT_EQ(form->List1().widget()->parentWidget(), form->Frame1().widget());
    EXPECT_EQ(form->List1().Left(), 120);
    EXPECT_EQ(form->List1().Top(), 240);
    text.Move(0, 15, 1500, 300);
    EXPECT_EQ(text.widget()->geometry(), QRect(0, 1, 100, 20));
    text.setVisible(false);
    EXPECT_FALSE(text.Visible());
    text.setEnabled(false);
    EXPECT_FALSE(text.Enabled());
}

// Label2 is a control array. Its members share the name and carry Index 0 and 1, while a control
// outside an array raises UnsupportedMember when asked for Index.
TEST_F(ControlsTest, ControlArrayMembersCarryTheirIndex)
{
    auto first = form->Label2(0);
    auto second = form->Label2(1);
    EXPECT_EQ(first->Name(), "Label2");
    EXPECT_EQ(rt::toLong(first->getProperty("Index")), 0);
    EXPECT_EQ(rt::toLong(second->getProperty("Index")), 1);
    try {
        form->Label1().getProperty("Index");
        ADD_FAILURE() << "a control outside an array has no Index";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), errnum::UnsupportedMember);
    }
}

// The status bar is the frame QMainWindow's own status bar, 26 pixels high, showing one bold
// label. It stays outside the design client area, so ScaleHeight is still 4800. Setting SimpleText
// by name clears it again.
TEST_F(ControlsTest, StatusBarShowsOneBoldTextAlongTheBottom)
{
    auto menus = std::make_shared<MenuForm>();
    menus->Load();
    rt::StatusBar &bar = *menus->Stat;
    EXPECT_EQ(bar.SimpleText(), "");
    bar.setSimpleText("BASE.CLIENTES  --> BASE.PEDIDOS    --       Pedidos");
    EXPECT_EQ(bar.textLabel()->text(), "BASE.CLIENTES  --> BASE.PEDIDOS    --       Pedidos");
    EXPECT_TRUE(bar.textLabel()->font().bold());
    EXPECT_EQ(static_cast<QMainWindow *>(menus->frameWidget())->statusBar(), bar.statusBar());
    EXPECT_EQ(bar.statusBar()->height(), 26);
    rt::CallByName(menus->Stat, "SimpleText", rt::CallType::Let, {std::string("")});
    EXPECT_EQ(bar.SimpleText(), "");
    // The status bar does not take from the design client area.
    EXPECT_EQ(menus->ScaleHeight(), 4800);
    EXPECT_EQ(rt::TypeName(rt::ObjectRef(menus->Stat)), "StatusBar");
}

// The window must be exposed before grabbing, or the image may not be drawn yet. Pixels are
// sampled at the label's centre, at its top edge and at its left edge.
TEST_F(ControlsTest, AnEmptyStatusBarStillShowsAsASunkenPanel)
{
    auto menus = std::make_shared<MenuForm>();
    menus->Show();
    rt::StatusBar &bar = *menus->Stat;
    ASSERT_EQ(bar.SimpleText(), "");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menus->frameWidget()));
    const QImage image = bar.statusBar()->grab().toImage();
    const QRect panel = bar.textLabel()->geometry();
    // The panel must be big enough that its centre pixel lies clear of its edges.
    ASSERT_GT(panel.width(), 20);
    ASSERT_GT(panel.height(), 6);
    // The panel's edges are drawn apart from its inside, and so from an empty bar.
    const QRgb inside = image.pixel(panel.center());
    const QRgb top = image.pixel(panel.center().x(), panel.top());
    const QRgb left = image.pixel(panel.left(), panel.center().y());
    EXPECT_NE(top, inside);
    EXPECT_NE(left, inside);
    // Sunken: lit from the top left, so its top edge is darker than its inside.
    EXPECT_LT(qGray(top), qGray(inside));
    menus->Unload();
}

// One top-level action carries the four Ficheros items; the separator is matched by isSeparator,
// not by its text. mnuMas owns a submenu whose first action is mnuOtro's, and a leaf such as
// mnuAbrir has no QMenu.
TEST_F(ControlsTest, MenusWithAccessKeysSeparatorsAndSubmenus)
{
    auto menus = std::make_shared<MenuForm>();
    menus->Load();
    QMenuBar *bar = menus->menuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions().front()->text(), "&Ficheros");
    QMenu *ficheros = menus->mnuFicheros->menu();
    ASSERT_NE(ficheros, nullptr);
    QStringList texts;
    for (QAction *action : ficheros->actions())
        texts << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(texts, (QStringList{"&Abrir...", "-", "&Más", "&Salir"}));
    EXPECT_EQ(menus->mnuSep->Caption(), "-");
    ASSERT_NE(menus->mnuMas->menu(), nullptr);
    EXPECT_EQ(menus->mnuMas->menu()->actions().front(), menus->mnuOtro->action());
    EXPECT_EQ(menus->mnuAbrir->menu(), nullptr);

    std::vector<std::string> chosen;
    menus->mnuAbrir->onClick = [&] { chosen.push_back("Abrir"); };
    menus->mnuOtro->onClick = [&] { chosen.push_back("Otro"); };
    // Thrown last, so the two items before it are already recorded. The error goes to the
    // untrapped default, which doubles.ends counts.
    menus->mnuSalir->onClick = [] { throw RuntimeError(5, "x", "falla"); };
    menus->mnuAbrir->action()->trigger();
    menus->mnuOtro->action()->trigger();
    menus->mnuSalir->action()->trigger();
    EXPECT_EQ(chosen, (std::vector<std::string>{"Abrir", "Otro"}));
    EXPECT_EQ(doubles.ends, 1); // the failing item went to the untrapped default

    menus->mnuAbrir->setEnabled(false);
    EXPECT_FALSE(menus->mnuAbrir->action()->isEnabled());
    menus->mnuAbrir->setCaption("&Abrir otro");
    EXPECT_EQ(rt::toText(rt::CallByName(menus->mnuAbrir, "Caption", rt::CallType::Get)),
              "&Abrir otro");
    EXPECT_EQ(rt::TypeName(rt::ObjectRef(menus->mnuAbrir)), "Menu");
    try {
        menus->mnuAbrir->getProperty("hWnd");
        ADD_FAILURE() << "menus have no window";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), errnum::UnsupportedMember);
    }
    // Menus are among the form's controls, after the status bar, in creation order.
    const auto controls = menus->Controls();
    // The seven controls are the status bar plus the six menus.
    ASSERT_EQ(controls->items().size(), 7u);
    EXPECT_EQ(controls->items()[1], menus->mnuFicheros);
    EXPECT_EQ(controls->items()[6], menus->mnuSalir);
}

// Unload detaches the controls the test still holds. Each later use raises ObjectVariableNotSet
// instead of reaching a widget that is gone.
TEST_F(ControlsTest, ControlsOfAnUnloadedFormAreGone)
{
    auto menus = std::make_shared<MenuForm>();
    menus->Load();
    auto item = menus->mnuAbrir;
    auto bar = menus->Stat;
    menus->Unload();
    EXPECT_FALSE(item->isAttached());
    EXPECT_FALSE(bar->isAttached());
    for (const std::function<void()> &use : std::vector<std::function<void()>>{
             [&] { item->Caption(); }, [&] { bar->SimpleText(); }, [&] { bar->Left(); }}) {
        try {
            use();
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), errnum::ObjectVariableNotSet);
        }
    }
}

} // namespace
