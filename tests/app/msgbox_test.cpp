/*
 * Drives the real message box through rt::MsgBox and checks what it shows and what it returns, and
 * checks the recording double that can replace it. answerNextBox queues a zero-delay timer on the
 * application. Once the event loop of the modal box runs that timer, it copies the box's title,
 * text, icon, modality and button captions into a SeenBox, then presses a button or rejects the
 * box. It must be called before MsgBox, because MsgBox blocks until the box closes and the queued
 * callback is the only thing that closes it. The parameterised suite maps each button-and-icon
 * code to its Spanish captions, its icon and its return value.
 */
#include "msgbox.h"
#include "runtimedoubles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Filled by the timer callback while the box is open and read after MsgBox returns; the callback
// holds it by reference, so it must outlive the MsgBox call.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool modal = false;
};

/// Waits for the real box to appear, notes what it shows and presses a button by its text
/// (or Escape when `press` is empty).
void answerNextBox(SeenBox &seen, const QString &press)
{
    // A zero delay only queues the call, which runs on the next pass of whatever event loop is
    // spinning; here that is the modal box's own loop. Using qApp as the context object drops the
    // call if the application object is destroyed first.
    QTimer::singleShot(0, qApp, [&seen, press] {
        // Until the box has been shown, activeModalWidget is null or some other widget, so the
        // cast yields null on early passes.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // Each retry queues a fresh single-shot timer, so the lookup repeats once per pass of
            // the event loop.
            answerNextBox(seen, press); // not up yet: look again
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.modal = box->isModal();
        // Captions are collected before any press, because clicking or rejecting closes the box.
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        // An empty press rejects the box as Escape would; the Escape cases expect vbOK for an
        // OK-only box and vbNo for Yes/No.
        if (press.isEmpty()) {
            box->reject();
            return;
        }
        // Only a button whose caption matches exactly is clicked; with no match the box stays
        // open.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == press)
                button->click();
    });
}

// One row of the table: code is the button-and-icon sum passed to MsgBox, buttons the captions
// expected in any order, press the caption to click (empty means reject), and answer the value
// MsgBox must return.
struct BoxCase
{
    const char *name;
    int code;
    QStringList buttons;
    QMessageBox::Icon icon;
    QString press;
    int answer;
};

class RealMessageBoxTest : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(RealMessageBoxTest, ShowsSpanishButtonsAndAnswersTheButtonPressed)
{
    const BoxCase &c = GetParam();
    SeenBox seen;
    answerNextBox(seen, c.press);
    const int answer = rt::MsgBox("¿quieres terminar el programa?", c.code, "Cerrar el ejemplo");
    EXPECT_EQ(answer, c.answer);
    // Both lists are sorted before the comparison, so the layout order of the buttons does not
    // matter; for example, {Sí, No} and {No, Sí} compare equal.
    QStringList expected = c.buttons;
    QStringList shown = seen.buttons;
    expected.sort();
    shown.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.title, "Cerrar el ejemplo");
    EXPECT_EQ(seen.text, "¿quieres terminar el programa?");
    // Modality is also what lets activeModalWidget find the box in answerNextBox.
    EXPECT_TRUE(seen.modal);
}

// Each code adds one button set to at most one icon, for example vbYesNo + vbQuestion; the final
// lambda turns each row's name field into the test name.
INSTANTIATE_TEST_SUITE_P(
    Codes, RealMessageBoxTest,
    ::testing::Values(
        BoxCase{"OkOnly", rt::vbOKOnly, {"Aceptar"}, QMessageBox::NoIcon, "Aceptar", rt::vbOK},
        BoxCase{"OkOnlyEscape", rt::vbOKOnly, {"Aceptar"}, QMessageBox::NoIcon, "", rt::vbOK},
        BoxCase{"Information",
                rt::vbInformation,
                {"Aceptar"},
                QMessageBox::Information,
                "Aceptar",
                rt::vbOK},
        BoxCase{"YesNoQuestionYes",
                rt::vbYesNo + rt::vbQuestion,
                {"Sí", "No"},
                QMessageBox::Question,
                "Sí",
                rt::vbYes},
        BoxCase{"YesNoQuestionNo",
                rt::vbYesNo + rt::vbQuestion,
                {"Sí", "No"},
                QMessageBox::Question,
                "No",
                rt::vbNo},
        BoxCase{"YesNoEscape",
                rt::vbYesNo + rt::vbQuestion,
                {"Sí", "No"},
                QMessageBox::Question,
                "",
                rt::vbNo},
        BoxCase{"OkCancelCritical",
                rt::vbOKCancel + rt::vbCritical,
                {"Aceptar", "Cancelar"},
                QMessageBox::Critical,
                "Cancelar",
                rt::vbCancel},
        BoxCase{"YesNoCancelExclamation",
                rt::vbYesNoCancel + rt::vbExclamation,
                {"Sí", "No", "Cancelar"},
                QMessageBox::Warning,
                "Cancelar",
                rt::vbCancel},
        BoxCase{"RetryCancel",
                rt::vbRetryCancel,
                {"Reintentar", "Cancelar"},
                QMessageBox::NoIcon,
                "Reintentar",
                rt::vbRetry},
        BoxCase{"AbortRetryIgnore",
                rt::vbAbortRetryIgnore,
                {"Anular", "Reintentar", "Omitir"},
                QMessageBox::NoIcon,
                "Omitir",
                rt::vbIgnore}),
    [](const auto &info) { return std::string(info.param.name); });

// Called with only a prompt, so the title falls back to the application's title and the box offers
// just Aceptar, which the callback presses.
TEST(RealMessageBox, WithoutATitleShowsTheApplicationTitle)
{
    SeenBox seen;
    answerNextBox(seen, "Aceptar");
    rt::MsgBox("Mas de 100 joins para esta tabla, No se pueden mostrar en la pantalla");
    EXPECT_EQ(seen.title, "Enlazures");
    EXPECT_EQ(seen.text, "Mas de 100 joins para esta tabla, No se pueden mostrar en la pantalla");
}

// Markup characters and the ampersand must come back from the box's text exactly as passed.
TEST(RealMessageBox, ShowsTextPlainly)
{
    SeenBox seen;
    answerNextBox(seen, "Aceptar");
    rt::MsgBox("<b>a</b> & b");
    EXPECT_EQ(seen.text, "<b>a</b> & b");
}

// While a RuntimeDoubles lives, MsgBox shows nothing: each call is appended to boxes and returns
// answer, vbYes for both calls here. The second call records the defaults, vbOKOnly and the
// application title.
TEST(MessageBoxDouble, RecordsTheRequestWithTheDefaultTitleAndAnswers)
{
    RuntimeDoubles doubles;
    doubles.answer = rt::vbYes;
    EXPECT_EQ(rt::MsgBox("La aplicación ya está en uso", rt::vbInformation, "Aplicación Abierta"),
              rt::vbYes);
    EXPECT_EQ(rt::MsgBox("texto"), rt::vbYes);
    ASSERT_EQ(doubles.boxes.size(), 2u);
    EXPECT_EQ(doubles.boxes[0].prompt, "La aplicación ya está en uso");
    EXPECT_EQ(doubles.boxes[0].buttons, rt::vbInformation);
    EXPECT_EQ(doubles.boxes[0].title, "Aplicación Abierta");
    EXPECT_EQ(doubles.boxes[1].buttons, rt::vbOKOnly);
    EXPECT_EQ(doubles.boxes[1].title, "Enlazures");
}

TEST(MessageBoxDouble, InstallingReturnsThePreviousHandler)
{
    // Outside a RuntimeDoubles no handler is installed, so the first install returns an empty
    // function. Installing an empty one then hands back the lambda just set, which answers 1, and
    // leaves no handler for later tests.
    auto first = rt::setMessageBoxHandler([](const rt::MessageBoxRequest &) { return 1; });
    EXPECT_FALSE(first);
    auto mine = rt::setMessageBoxHandler({});
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine({"x", 0, "t"}), 1);
}

} // namespace
