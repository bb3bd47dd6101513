/*
 * Checks the life of runtime forms: default instances, loading on first use, the Load and Unload
 * handlers with cancelling and re-entry, modeless and modal Show, twip geometry, enabling, members
 * by name, control type names and window handles, MDI children, untrapped errors, activation and
 * focus order. ProbeForm is the form under test; its log, loads and activations record what ran.
 * Show(vbModal) returns only once the form is hidden or unloaded, so those tests queue their
 * actions with QTimer::singleShot(0), and the actions then run inside the modal event loop.
 * TearDown unloads every form and flushes deferred deletes between tests.
 */
#include "mdichildform.h"
#include "probeform.h"
#include "program.h"
#include "qtbridge.h"
#include "runtimedoubles.h"
#include "windowtable.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using rt::CallType;

class FormTest : public ::testing::Test
{
protected:
    // Unloading every form and delivering DeferredDelete events makes sure windows and widgets
    // from one test are destroyed before the next test runs.
    void TearDown() override
    {
        for (rt::Form *form : rt::loadedForms())
            form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // doubles.boxes records each message box the runtime showed, and doubles.ends counts how often
    // an error reached the untrapped default.
    RuntimeDoubles doubles;
};

// Fails the test if action returns normally. Otherwise it compares the RuntimeError number and
// prints the description on a mismatch. Exceptions of other types are not caught here.
void expectRuntimeError(const std::function<void()> &action, std::int32_t number)
{
    try {
        action();
        ADD_FAILURE() << "no error raised, expected " << number;
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), number) << error.description();
    }
}

// Counts its constructions, so a test can tell whether defaultInstance built a new form or handed
// back the one it had.
class CountedForm : public rt::TopLevelForm
{
public:
    CountedForm()
        : TopLevelForm("frmCounted")
    {
        ++created;
    }
    // A single counter for the whole process, never reset. A repeated run of the test therefore
    // starts at 1, which the test allows for.
    static inline int created = 0;
};

// The first defaultInstance call constructs the form (created goes to 1); the second returns the
// same pointer without constructing again.
TEST_F(FormTest, DefaultInstanceIsCreatedOnFirstUseAndThenAlwaysTheSame)
{
    // Nothing has used the kind before this test (on its first run in this process).
    EXPECT_LE(CountedForm::created, 1);
    auto first = rt::defaultInstance<CountedForm>();
    EXPECT_EQ(CountedForm::created, 1);
    EXPECT_EQ(rt::defaultInstance<CountedForm>(), first);
    EXPECT_EQ(CountedForm::created, 1);
    EXPECT_FALSE(first->isLoaded()); // creating is not loading
}

// Setting Text1 on each form loads it, so each has loads == 1. The controls, window handles and
// Tag are separate per instance: b's Tag stays empty after a's is set.
TEST_F(FormTest, NewInstancesHaveTheirOwnControlsAndMembers)
{
    auto a = std::make_shared<ProbeForm>();
    auto b = std::make_shared<ProbeForm>();
    a->Text1().setText("a");
    b->Text1().setText("b");
    a->setTag("1");
    EXPECT_EQ(a->Text1().Text(), "a");
    EXPECT_EQ(b->Text1().Text(), "b");
    EXPECT_NE(&a->Text1(), &b->Text1());
    EXPECT_NE(a->hWnd(), b->hWnd());
    EXPECT_EQ(b->Tag(), "");
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(b->loads, 1);
}

// name becomes the test's suffix, and use is one member call on the unloaded form.
struct LoadOnUseCase
{
    const char *name;
    std::function<void(ProbeForm &)> use;
};

class LoadOnUseTest : public FormTest, public ::testing::WithParamInterface<LoadOnUseCase>
{
};

// The member is used twice. The first use loads the form, the second finds it loaded, so the log
// holds exactly one Load entry.
TEST_P(LoadOnUseTest, AnyUseOfAnUnloadedFormLoadsItAndRunsFormLoadOnce)
{
    auto form = std::make_shared<ProbeForm>();
    ASSERT_FALSE(form->isLoaded());
    GetParam().use(*form);
    EXPECT_TRUE(form->isLoaded());
    GetParam().use(*form);
    EXPECT_EQ(form->log, std::vector<std::string>{"frmProbe.Load"});
}

// One case per kind of member: properties read and written, geometry, Controls, a control's
// method, late-bound access and Hide. Each one on its own must trigger the load.
INSTANTIATE_TEST_SUITE_P(
    Members, LoadOnUseTest,
    ::testing::Values(LoadOnUseCase{"Caption", [](ProbeForm &f) { f.Caption(); }},
                      LoadOnUseCase{"SetCaption", [](ProbeForm &f) { f.setCaption("x"); }},
                      LoadOnUseCase{"Tag", [](ProbeForm &f) { f.setTag("1"); }},
                      LoadOnUseCase{"Left", [](ProbeForm &f) { f.Left(); }},
                      LoadOnUseCase{"SetTop", [](ProbeForm &f) { f.setTop(0); }},
                      LoadOnUseCase{"Height", [](ProbeForm &f) { f.Height(); }},
                      LoadOnUseCase{"ScaleWidth", [](ProbeForm &f) { f.ScaleWidth(); }},
                      LoadOnUseCase{"Enabled", [](ProbeForm &f) { f.setEnabled(true); }},
                      LoadOnUseCase{"Visible", [](ProbeForm &f) { f.Visible(); }},
                      LoadOnUseCase{"hWnd", [](ProbeForm &f) { f.hWnd(); }},
                      LoadOnUseCase{"Controls", [](ProbeForm &f) { f.Controls(); }},
                      LoadOnUseCase{"Control", [](ProbeForm &f) { f.List1().AddItem("x"); }},
                      LoadOnUseCase{"ByName",
                                    [](ProbeForm &f) {
                                        // CallByName needs an ObjectRef, which shared_from_this
                                        // provides; it only works because the form is held by a
                                        // shared_ptr.
                                        rt::CallByName(f.shared_from_this(), "Caption",
                                                       CallType::Get);
                                    }},
                      LoadOnUseCase{"Hide", [](ProbeForm &f) { f.Hide(); }}),
    [](const auto &info) { return std::string(info.param.name); });

// onLoad is set before any use, so the ListCount call loads the form and runs the handler. Inside
// the handler the form's own Caption and controls are usable without starting a second load. The
// design caption "Probe" gains "!" only once.
TEST_F(FormTest, LoadHandlerSeesTheControlsAndMayUseItsOwnProperties)
{
    auto form = std::make_shared<ProbeForm>();
    form->onLoad = [&] {
        form->List1().AddItem("B");
        form->List1().AddItem("A");
        form->setCaption(form->Caption() + "!");
    };
    EXPECT_EQ(form->List1().ListCount(), 2);
    EXPECT_EQ(form->Caption(), "Probe!");
    EXPECT_EQ(form->loads, 1);
}

// Unload on a form that was never loaded neither loads it nor runs the handler, so the log stays
// empty.
TEST_F(FormTest, UnloadingAFormThatIsNotLoadedDoesNothing)
{
    auto form = std::make_shared<ProbeForm>();
    form->Unload();
    EXPECT_FALSE(form->isLoaded());
    EXPECT_TRUE(form->log.empty());
}

// The second Unload finds the form already unloaded, so the Unload handler appears only once in
// the log.
TEST_F(FormTest, DoubleUnloadRunsTheHandlerOnce)
{
    auto form = std::make_shared<ProbeForm>();
    form->Show();
    form->Unload();
    form->Unload();
    EXPECT_FALSE(form->isLoaded());
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "frmProbe.Unload"), 1);
}

// While its handler runs, the form reports isUnloading and is still loaded. An Unload from inside
// is ignored rather than recursing, and isUnloading clears once the outer Unload finishes.
TEST_F(FormTest, UnloadFromInsideItsOwnUnloadHandlerDoesNothing)
{
    auto form = std::make_shared<ProbeForm>();
    int nested = 0;
    form->onUnload = [&](std::int16_t &) {
        EXPECT_TRUE(form->isUnloading());
        ++nested;
        form->Unload();
        EXPECT_TRUE(form->isLoaded()); // still there while its handler runs
    };
    form->Show();
    form->Unload();
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(form->isLoaded());
    EXPECT_FALSE(form->isUnloading());
}

// A non-zero Cancel from the handler leaves the form loaded and visible and clears isUnloading, so
// a later Unload with Cancel = 0 goes through.
TEST_F(FormTest, ACancelledUnloadKeepsTheWindow)
{
    auto form = std::make_shared<ProbeForm>();
    std::int16_t answer = 1;
    form->onUnload = [&](std::int16_t &Cancel) { Cancel = answer; };
    form->Show();
    form->Unload();
    EXPECT_TRUE(form->isLoaded());
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(form->isUnloading());
    answer = 0;
    form->Unload();
    EXPECT_FALSE(form->isLoaded());
}

// Unload destroys the frame widget and the window handles of the form and its controls. The form
// object survives with its loads count, and its next use loads again from design values: caption
// back to "Probe", empty Tag and Text1, a new TextBox and a new hWnd, and loads becomes 2.
TEST_F(FormTest, UnloadDestroysTheWindowAndControlsButTheObjectSurvives)
{
    auto form = std::make_shared<ProbeForm>();
    form->setTag("7");
    form->setCaption("changed");
    form->Text1().setText("typed");
    const win::HWND handle = form->hWnd();
    const win::HWND textHandle = form->Text1().hWnd();
    // QPointer turns null when the widget is destroyed, which is how the test sees the frame go.
    QPointer<QWidget> frame = form->frameWidget();
    auto oldText = std::static_pointer_cast<rt::TextBox>(
        rt::toObject(rt::CallByName(form, "Text1", CallType::Get)));
    ASSERT_TRUE(win::IsWindow(handle));

    form->Unload();
    // The frame is deleted through deleteLater, so the pending deferred deletes must be delivered
    // before checking.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_FALSE(win::IsWindow(handle));
    EXPECT_FALSE(win::IsWindow(textHandle));
    EXPECT_FALSE(oldText->isAttached());
    expectRuntimeError([&] { oldText->Text(); }, errnum::ObjectVariableNotSet);
    EXPECT_EQ(form->loads, 1); // the members are still there

    // The next use loads afresh from the design values.
    EXPECT_EQ(form->Caption(), "Probe");
    EXPECT_EQ(form->Tag(), "");
    EXPECT_EQ(form->Text1().Text(), "");
    EXPECT_NE(&form->Text1(), oldText.get());
    EXPECT_NE(form->hWnd(), handle);
    EXPECT_EQ(form->loads, 2);
}

// The local shared_ptr is gone after the block, yet the form survives while loaded because a
// reference is held elsewhere. Unload releases it, and the weak pointer expires.
TEST_F(FormTest, ALoadedFormStaysAliveUntilItIsUnloaded)
{
    std::weak_ptr<ProbeForm> weak;
    {
        auto form = std::make_shared<ProbeForm>();
        form->Show();
        weak = form;
    }
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(weak.lock()->Visible());
    weak.lock()->Unload();
    EXPECT_TRUE(weak.expired());
}

// Closing the frame runs the same Unload handler. The first close is cancelled and the second is
// not, so the handler runs twice and the form ends unloaded.
TEST_F(FormTest, TheCloseBoxUnloadsThroughTheUnloadHandler)
{
    auto form = std::make_shared<ProbeForm>();
    std::int16_t answer = 1;
    form->onUnload = [&](std::int16_t &Cancel) { Cancel = answer; };
    form->Show();
    form->frameWidget()->close();
    EXPECT_TRUE(form->isLoaded());
    EXPECT_TRUE(form->Visible());
    answer = 0;
    form->frameWidget()->close();
    EXPECT_FALSE(form->isLoaded());
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "frmProbe.Unload"), 2);
}

// A modeless Show returns with the form visible. Hide only hides it: the form stays loaded.
TEST_F(FormTest, ShowModelessReturnsWithTheWindowShown)
{
    auto form = std::make_shared<ProbeForm>();
    form->Show();
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->frameWidget()->isVisible());
    form->Hide();
    EXPECT_TRUE(form->isLoaded());
    EXPECT_FALSE(form->Visible());
}

// The zero-delay timer fires inside the modal loop. Its click runs a nested MsgBox, recorded in
// doubles.boxes, then Hide, which ends the loop. So "returned" comes only after "hidden", and
// afterwards the frame's modality is back to NonModal.
TEST_F(FormTest, ShowModalRunsNestedHandlersAndReturnsWhenHidden)
{
    auto form = std::make_shared<ProbeForm>();
    std::vector<std::string> &log = form->log;
    form->Command1().onClick = [&] {
        log.push_back("click");
        rt::MsgBox("nested box");
        form->Hide();
        log.push_back("hidden");
    };
    QTimer::singleShot(0, qApp, [&] {
        log.push_back("timer");
        form->Command1().Click();
    });
    form->Show(rt::vbModal);
    log.push_back("returned");
    EXPECT_EQ(log,
              (std::vector<std::string>{"frmProbe.Load", "timer", "click", "hidden", "returned"}));
    EXPECT_EQ(doubles.boxes.size(), 1u);
    EXPECT_TRUE(form->isLoaded());
    EXPECT_EQ(form->frameWidget()->windowModality(), Qt::NonModal);
}

// The modality is read from inside the running modal loop. The Unload there ends the loop so Show
// returns.
TEST_F(FormTest, ShowModalIsApplicationModalWhileItRuns)
{
    auto form = std::make_shared<ProbeForm>();
    Qt::WindowModality seen = Qt::NonModal;
    QTimer::singleShot(0, qApp, [&] {
        seen = form->frameWidget()->windowModality();
        form->Unload();
    });
    form->Show(rt::vbModal);
    EXPECT_EQ(seen, Qt::ApplicationModal);
}

// name becomes the test's suffix, and arrange sets up how the form will unload itself during the
// modal Show.
struct ModalEndCase
{
    const char *name;
    std::function<void(ProbeForm &)> arrange;
};

class ModalEndTest : public FormTest, public ::testing::WithParamInterface<ModalEndCase>
{
};

// Whichever way the form unloads itself during its modal Show, Show must return, leaving the form
// unloaded.
TEST_P(ModalEndTest, ModalShowReturnsWhenTheFormIsUnloadedByItsOwnHandler)
{
    auto form = std::make_shared<ProbeForm>();
    GetParam().arrange(*form);
    form->Show(rt::vbModal);
    EXPECT_FALSE(form->isLoaded());
}

// InLoad unloads from Form_Load before the loop starts, InClick unloads from a click queued into
// the loop, and CloseBox closes the frame from the loop.
INSTANTIATE_TEST_SUITE_P(
    Handlers, ModalEndTest,
    ::testing::Values(ModalEndCase{"InLoad", [](ProbeForm &f) { f.onLoad = [&f] { f.Unload(); }; }},
                      ModalEndCase{"InClick",
                                   [](ProbeForm &f) {
                                       f.onLoad = [&f] {
                                           f.Command1().onClick = [&f] { f.Unload(); };
                                       };
                                       QTimer::singleShot(0, qApp, [&f] { f.Command1().Click(); });
                                   }},
                      ModalEndCase{"CloseBox",
                                   [](ProbeForm &f) {
                                       QTimer::singleShot(0, qApp,
                                                          [&f] { f.frameWidget()->close(); });
                                   }}),
    [](const auto &info) { return std::string(info.param.name); });

// The outer click, running inside the outer modal loop, opens the inner form modally and queues
// the inner click. The inner click unloads the inner form, so the inner Show returns first; only
// after that does the outer form unload and its Show return.
TEST_F(FormTest, NestedModalFormsReturnInnermostFirst)
{
    auto outer = std::make_shared<ProbeForm>("frmOuter");
    auto inner = std::make_shared<ProbeForm>("frmInner");
    std::vector<std::string> log;
    outer->Command1().onClick = [&] {
        QTimer::singleShot(0, qApp, [&] { inner->Command1().Click(); });
        inner->Show(rt::vbModal);
        log.push_back("inner returned");
        outer->Unload();
    };
    inner->Command1().onClick = [&] {
        log.push_back("inner click");
        inner->Unload();
    };
    QTimer::singleShot(0, qApp, [&] { outer->Command1().Click(); });
    outer->Show(rt::vbModal);
    log.push_back("outer returned");
    EXPECT_EQ(log, (std::vector<std::string>{"inner click", "inner returned", "outer returned"}));
}

// ScaleWidth and ScaleHeight report the design client size, 3045 x 4605, before and after showing.
// The outer Width and Height include the frame, so they are never smaller.
TEST_F(FormTest, DesignClientSizeIsTheScaleSize)
{
    auto form = std::make_shared<ProbeForm>();
    EXPECT_EQ(form->ScaleWidth(), 3045);
    EXPECT_EQ(form->ScaleHeight(), 4605);
    form->Show();
    EXPECT_EQ(form->ScaleWidth(), 3045);
    EXPECT_EQ(form->ScaleHeight(), 4605);
    EXPECT_GE(form->Width(), form->ScaleWidth());
    EXPECT_GE(form->Height(), form->ScaleHeight());
}

// Twips at 15 per pixel: Left 1500 and Top 750 put the frame at (100, 50). extraHeight is the
// frame's share of Height, so after setHeight(6000) ScaleHeight is 6000 minus that share.
TEST_F(FormTest, PositionAndSizeAreTwips)
{
    auto form = std::make_shared<ProbeForm>();
    form->Show();
    form->setLeft(1500);
    form->setTop(750);
    EXPECT_EQ(form->Left(), 1500);
    EXPECT_EQ(form->Top(), 750);
    EXPECT_EQ(form->frameWidget()->pos(), QPoint(100, 50));
    const double extraHeight = form->Height() - form->ScaleHeight();
    form->setHeight(6000);
    EXPECT_EQ(form->Height(), 6000);
    EXPECT_EQ(form->ScaleHeight(), 6000 - extraHeight);
    form->setWidth(4500);
    EXPECT_EQ(form->Width(), 4500);
    form->Move(30, 45);
    EXPECT_EQ(form->Left(), 30);
    EXPECT_EQ(form->Top(), 45);
}

// Disabling the form disables its child widgets through Qt, yet Text1's own Enabled property still
// reads true, and enabling the form again re-enables the widget.
TEST_F(FormTest, DisabledFormTakesNoInput)
{
    auto form = std::make_shared<ProbeForm>();
    form->setEnabled(false);
    EXPECT_FALSE(form->Enabled());
    EXPECT_FALSE(form->Text1().widget()->isEnabled());
    EXPECT_TRUE(form->Text1().Enabled()); // its own property is unchanged
    form->setEnabled(true);
    EXPECT_TRUE(form->Text1().widget()->isEnabled());
}

// Values are converted on the way in: Tag set from the integer 3 reads back as "3", and Width
// takes a double. ScaleWidth is 15 twips times the client widget's pixel width. List1 by name
// returns the very same control object.
TEST_F(FormTest, MembersByName)
{
    auto form = std::make_shared<ProbeForm>();
    const rt::ObjectRef object = form;
    rt::CallByName(object, "Caption", CallType::Let, {std::string("Nueva Tabla")});
    rt::CallByName(object, "Tag", CallType::Let, {std::int32_t{3}});
    rt::CallByName(object, "Left", CallType::Let, {std::int32_t{300}});
    rt::CallByName(object, "Width", CallType::Let, {4500.0});
    EXPECT_EQ(rt::toText(rt::CallByName(object, "Name", CallType::Get)), "frmProbe");
    EXPECT_EQ(rt::toText(rt::CallByName(object, "Caption", CallType::Get)), "Nueva Tabla");
    EXPECT_EQ(rt::toText(rt::CallByName(object, "Tag", CallType::Get)), "3");
    EXPECT_EQ(rt::toDouble(rt::CallByName(object, "Left", CallType::Get)), 300);
    EXPECT_EQ(rt::toDouble(rt::CallByName(object, "Width", CallType::Get)), 4500);
    EXPECT_EQ(rt::toDouble(rt::CallByName(object, "ScaleWidth", CallType::Get)),
              15 * form->clientWidget()->width());
    EXPECT_EQ(rt::toDouble(rt::CallByName(object, "ScaleHeight", CallType::Get)), 4605);
    EXPECT_EQ(static_cast<win::HWND>(rt::toLong(rt::CallByName(object, "hWnd", CallType::Get))),
              form->hWnd());
    EXPECT_TRUE(rt::toBool(rt::CallByName(object, "Enabled", CallType::Get)));
    EXPECT_FALSE(rt::toBool(rt::CallByName(object, "Visible", CallType::Get)));
    rt::CallByName(object, "Show", CallType::Method);
    EXPECT_TRUE(rt::toBool(rt::CallByName(object, "Visible", CallType::Get)));
    rt::CallByName(object, "Hide", CallType::Method);
    EXPECT_FALSE(form->Visible());
    rt::CallByName(object, "Visible", CallType::Let, {true});
    EXPECT_TRUE(form->Visible());
    rt::CallByName(object, "SetFocus", CallType::Method);

    auto controls = rt::toObject(rt::CallByName(object, "Controls", CallType::Get));
    EXPECT_EQ(rt::TypeName(controls), "Collection");
    EXPECT_EQ(rt::toLong(rt::CallByName(controls, "Count", CallType::Get)), 7);
    auto list = rt::toObject(rt::CallByName(object, "List1", CallType::Get));
    EXPECT_EQ(list.get(), &form->List1());
}

// name and type select the member and kind of call, and args are passed to it.
struct MissingMemberCase
{
    const char *name;
    CallType type;
    std::vector<rt::Value> args;
};

class MissingMemberTest : public FormTest, public ::testing::WithParamInterface<MissingMemberCase>
{
};

// Besides each case, the bare name of the Label2 control array must also fail, since only its
// indexed members exist.
TEST_P(MissingMemberTest, RaisesTheUnsupportedMemberError)
{
    auto form = std::make_shared<ProbeForm>();
    expectRuntimeError(
        [&] { rt::CallByName(form, GetParam().name, GetParam().type, GetParam().args); },
        errnum::UnsupportedMember);
    // A control array has no member by its bare name.
    expectRuntimeError([&] { rt::CallByName(form, "Label2", CallType::Get); },
                       errnum::UnsupportedMember);
}

// The cases cover an unknown name for each call type, a Let on the read-only hWnd and ScaleWidth,
// and Show with too many arguments. Names come from the index, as Case0 to Case5.
INSTANTIATE_TEST_SUITE_P(
    Members, MissingMemberTest,
    ::testing::Values(MissingMemberCase{"Nope", CallType::Get, {}},
                      MissingMemberCase{"Nope", CallType::Let, {std::int32_t{1}}},
                      MissingMemberCase{"Nope", CallType::Method, {}},
                      MissingMemberCase{"hWnd", CallType::Let, {std::int32_t{1}}},
                      MissingMemberCase{"ScaleWidth", CallType::Let, {1.0}},
                      MissingMemberCase{"Show", CallType::Method, {1, 2}}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// CallByName on a null object raises ObjectVariableNotSet rather than UnsupportedMember.
TEST_F(FormTest, NothingHasNoMembers)
{
    expectRuntimeError([] { rt::CallByName(nullptr, "hWnd", CallType::Get); },
                       errnum::ObjectVariableNotSet);
}

// A form's TypeName is its form name, and each control's is its control type. Both lists follow
// creation order, with both Label2 array members last.
TEST_F(FormTest, TypeNamesAreTheFormNameAndTheControlTypes)
{
    auto form = std::make_shared<ProbeForm>("frmIni");
    EXPECT_EQ(rt::TypeName(rt::ObjectRef(form)), "frmIni");
    std::vector<std::string> types;
    std::vector<std::string> names;
    const auto controls = form->Controls();
    for (const rt::ObjectRef &control : controls->items()) {
        types.push_back(rt::TypeName(control));
        names.push_back(rt::toText(control->getProperty("Name")));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"Label", "TextBox", "CommandButton", "Frame",
                                               "ListBox", "Label", "Label"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Label1", "Text1", "Command1", "Frame1", "List1",
                                               "Label2", "Label2"}));
}

// Only the text box, button and list report hasOwnWindow. Each of their handles maps back to its
// widget through widgetOf, and the three are distinct from each other and from the form's own
// hWnd. Other controls raise UnsupportedMember for hWnd.
TEST_F(FormTest, OnlyControlsWithAWindowOfTheirOwnHaveAHandle)
{
    auto form = std::make_shared<ProbeForm>();
    std::vector<win::HWND> handles;
    const auto controls = form->Controls();
    for (const rt::ObjectRef &object : controls->items()) {
        auto &control = static_cast<rt::Control &>(*object);
        if (control.hasOwnWindow()) {
            const auto handle = static_cast<win::HWND>(rt::toLong(control.getProperty("hWnd")));
            EXPECT_NE(handle, 0u) << control.Name();
            EXPECT_EQ(win::widgetOf(handle), control.widget()) << control.Name();
            handles.push_back(handle);
        } else {
            expectRuntimeError([&] { control.getProperty("hWnd"); }, errnum::UnsupportedMember);
        }
    }
    EXPECT_EQ(handles.size(), 3u); // Text1, Command1, List1
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(std::unique(handles.begin(), handles.end()), handles.end());
    EXPECT_EQ(std::find(handles.begin(), handles.end(), form->hWnd()), handles.end());
}

TEST_F(FormTest, AnMdiChildNeedsTheProgramsMdiParent)
{
    // This test program never creates a multiple-document main window.
    class ChildForm : public rt::MdiChildForm
    {
    public:
        ChildForm()
            : MdiChildForm("frmChild")
        {
        }
    } child;
    // Loading an MDI child with no MDI parent raises error 366, and the child stays unloaded.
    expectRuntimeError([&] { child.Load(); }, 366);
    EXPECT_FALSE(child.isLoaded());
}

// An error thrown from onLoad ends only the handler, not the load. The default shows one message
// box built by untrappedErrorText from the error's number and description, then counts an end. An
// Err().Raise from a real mouse click goes the same way, and the second prompt contains '9'.
TEST_F(FormTest, AnErrorInAHandlerGoesToTheUntrappedDefault)
{
    auto form = std::make_shared<ProbeForm>();
    form->onLoad = [] { throw RuntimeError(3704, "ADODB.Recordset", "Operación no permitida"); };
    form->Show();
    EXPECT_TRUE(form->isLoaded()); // the error ended the handler, not the load
    ASSERT_EQ(doubles.boxes.size(), 1u);
    EXPECT_EQ(doubles.boxes[0].prompt,
              rt::untrappedErrorText(RuntimeError(3704, "", "Operación no permitida")));
    EXPECT_EQ(doubles.ends, 1);

    form->Command1().onClick = [] {
        rt::Err().Raise(9, "Enlazures", "Subíndice fuera del intervalo");
    };
    QTest::mouseClick(form->Command1().widget(), Qt::LeftButton);
    ASSERT_EQ(doubles.boxes.size(), 2u);
    EXPECT_NE(doubles.boxes[1].prompt.find("'9'"), std::string::npos);
    EXPECT_EQ(doubles.ends, 2);
    // Clears the shared Err object so the raised error does not carry into later tests.
    rt::Err().Clear();
}

// qWaitFor runs events until the activation count changes. A plain QWidget that takes activation
// and then hides is not a form, and when a is refocused afterwards its activation count stays at
// 2.
TEST_F(FormTest, ActivationRunsWhenATopLevelFormBecomesTheActiveWindow)
{
    auto a = std::make_shared<ProbeForm>("frmA");
    auto b = std::make_shared<ProbeForm>("frmB");
    a->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->activations == 1; }));
    b->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->activations == 1; }));
    a->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->activations == 2; }));
    EXPECT_EQ(b->activations, 1);
    // A window of the program that is not a form (a message box) coming and going leaves the
    // same form active: its activation does not run again.
    QWidget box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }));
    box.hide();
    a->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == a->frameWidget(); }));
    // Lets any still-queued activation events run before the count is checked, so a late
    // activation would show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(a->activations, 2);
}

// Focus starts on Text1, the first control in tab order that can take focus, and Tab walks to
// Command1 and then List1. Moving List1 to TabIndex 0 renumbers the others, so Label1 now reports
// 1, and Tab from List1 goes to Text1.
TEST_F(FormTest, FocusStartsOnTheFirstControlInKeyboardOrder)
{
    auto form = std::make_shared<ProbeForm>();
    form->Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->activations == 1; }));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QApplication::focusWidget() == form->Text1().widget(); }));
    EXPECT_EQ(form->Text1().TabIndex(), 1);
    EXPECT_EQ(form->Command1().TabIndex(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Command1().widget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->List1().widget());

    form->List1().setTabIndex(0);
    EXPECT_EQ(form->List1().TabIndex(), 0);
    EXPECT_EQ(form->Label1().TabIndex(), 1);
    form->List1().SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Text1().widget());
}

} // namespace
