// Walking the dictionary: from one table's diagram to the next and back, the tables that point
// at a table, the descriptions of the windows and lines, and the keys of the diagram.

#include "diagramfixture.h"

#include "linepool.h"
#include "mdiform.h"
#include "tablewindowevents.h"
#include "whenpickeropens.h"

#include <QApplication>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <vector>

using namespace diagram;
using testsupport::Dictionary;
using testsupport::whenPickerOpens;

namespace {

// PED01 points at CLI01 (twice) and ART01; CLI01 points at PAI01; ART01 at FAM01 and O'BRIEN;
// O'BRIEN at PED01.
Dictionary walkableDictionary()
{
    // The rows include two relations between the same pair, a cycle from PED01 through ART01 and
    // O'BRIEN back to PED01, and a code with an apostrophe; PAI01 and FAM01 point at nothing, so
    // their diagrams have no relations.
    Dictionary d;
    d.catalog = {{"PED01", "VEN", "Pedidos de clientes"},
                 {"CLI01", "VEN", "Clientes"},
                 {"ART01", "ALM", "Artículos"},
                 {"PAI01", "GEN", "Países"},
                 {"FAM01", "ALM", "Familias"},
                 {"O'BRIEN", "GEN", "Tabla con apóstrofo"}};
    d.relations = {{"PED01", "CLI01", "a.cod_emp = b.cod_emp and a.cod_cli = b.cod_cli"},
                   {"PED01", "ART01", "a.cod_emp = b.cod_emp\r\nAND a.cod_art = b.cod_art"},
                   {"PED01", "CLI01", "a.cod_cli_fac = b.cod_cli"},
                   {"CLI01", "PAI01", "a.cod_pai = b.cod_pai"},
                   {"ART01", "FAM01", "a.cod_fam = b.cod_fam"},
                   {"ART01", "O'BRIEN", "a.cod_ob = b.cod_ob"},
                   {"O'BRIEN", "PED01", "a.cod_ped = b.cod_ped"}};
    return d;
}

/// What a diagram shows: its central table, its related tables in line order with the columns
/// each lists, and the lines in use.
struct Shown
{
    std::string central;
    std::vector<std::string> related;
    // columns[i] holds the list items of related[i]; a closed window is left out of both.
    std::vector<std::vector<std::string>> columns;
    // Visible lines among indices 0 to lastLineIndex.
    int lines = 0;
    bool operator==(const Shown &) const = default;
};

// Only the codes and the line count are printed, not the columns, which keeps failure messages
// short.
std::ostream &operator<<(std::ostream &out, const Shown &shown)
{
    out << shown.central << " ->";
    for (const std::string &table : shown.related)
        out << ' ' << table;
    return out << " (" << shown.lines << " lines)";
}

class WalkTest : public DiagramFixture
{
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        // Each walk starts with an empty history in the outgoing direction, so no earlier test's
        // walk or view carries over.
        container()->forgetHistory();
        container()->setDirection(Direction::Outgoing);
    }

    static Shown shown()
    {
        Shown result;
        // An unloaded central window counts as an empty code.
        result.central = central()->isLoaded() ? central()->Caption() : std::string();
        // Windows that are missing or unloaded, for example closed with Ctrl+F4, are skipped.
        for (int k = 1; k <= lastLineIndex; ++k) {
            auto window = related(k);
            if (!window || !window->isLoaded())
                continue;
            result.related.push_back(window->Caption());
            std::vector<std::string> columns;
            for (int i = 0; i < window->List().ListCount(); ++i)
                columns.push_back(window->List().List(i));
            result.columns.push_back(columns);
        }
        for (int i = 0; i <= lastLineIndex; ++i)
            result.lines += container()->Line1(i).Visible() ? 1 : 0;
        return result;
    }

    /// Waits until the diagram of `table` is built and shown.
    static bool comesToShow(const std::string &table)
    {
        // qWaitFor polls until its default timeout and then returns false. A build counts as done
        // only when the central caption is the table, the container caption carries the count
        // text, and the container is disabled again.
        return QTest::qWaitFor([&] {
            return central()->isLoaded() && central()->Caption() == table &&
                   container()->Caption().find("Enlazures en pantalla") != std::string::npos &&
                   !container()->Enabled();
        });
    }

    static QPoint titleBarPoint(QWidget *frame)
    {
        // The frame is taken to be a QMdiSubWindow; the title bar is the strip above its inner
        // widget, so half the widget's top is the strip's vertical middle.
        auto *window = static_cast<QMdiSubWindow *>(frame);
        return {window->width() / 2, window->widget()->geometry().top() / 2};
    }

    static void doubleClickTitleOf(rt::Form &window)
    {
        QTest::mouseDClick(window.frameWidget(), Qt::LeftButton, {},
                           titleBarPoint(window.frameWidget()));
    }
};

TEST_F(WalkTest, doubleClickingARelatedWindowOrPressingEnterOpensItsTablesDiagram)
{
    struct Way
    {
        const char *name;
        // 1-based, as related() counts.
        int window; // in PED01's diagram
        std::string table;
        std::function<void(frmIni &)> open;
    };
    const std::vector<Way> ways = {
        {"double click on the title bar", 1, "CLI01", [](frmIni &w) { doubleClickTitleOf(w); }},
        {"double click on the list", 2, "ART01",
         [](frmIni &w) {
             QListView *list = w.List().view();
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                                list->visualRect(list->model()->index(0, 0)).center());
         }},
        {"Enter while it is active", 2, "ART01",
         [](frmIni &w) {
             w.SetFocus();
             settle();
             // The key goes to whichever widget holds focus after activation, as a real key press
             // would.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        // Each way starts from a fresh PED01 diagram, because the previous way left a different
        // table shown and then unloaded it.
        buildDiagram(walkableDictionary(), "PED01");
        ASSERT_TRUE(comesToShow("PED01"));
        way.open(*related(way.window));
        ASSERT_TRUE(comesToShow(way.table)) << shown();
        EXPECT_EQ(selectedTable, way.table);
        // Built as accepting the table in the picker builds it.
        Shown expected = shown();
        container()->Unload();
        buildDiagram(walkableDictionary(), way.table);
        EXPECT_EQ(shown(), expected);
        EXPECT_TRUE(doubles->boxes.empty());
        container()->Unload();
        settle();
    }
}

TEST_F(WalkTest, theCentralWindowOpensNothing)
{
    buildDiagram(walkableDictionary(), "PED01");
    const Shown before = shown();
    // Double-clicking the central title changes nothing and adds nothing to the history, so back
    // stays disabled.
    doubleClickTitleOf(*central());
    settle();
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(container()->history().canGoBack());
}

TEST_F(WalkTest, backAndForwardShowTheSameDiagramsAgain)
{
    buildDiagram(walkableDictionary(), "PED01");
    const Shown ped = shown();
    EXPECT_FALSE(mainWindow()->mnuAtras().Enabled());
    EXPECT_FALSE(mainWindow()->mnuAdelante().Enabled());

    // In PED01's diagram, window 2 is ART01; in ART01's, window 2 is O'BRIEN, following the row
    // order of the dictionary.
    related(2)->openOwnDiagram(); // ART01
    ASSERT_TRUE(comesToShow("ART01"));
    const Shown art = shown();
    related(2)->openOwnDiagram(); // O'BRIEN
    ASSERT_TRUE(comesToShow("O'BRIEN"));
    const Shown obrien = shown();
    EXPECT_TRUE(mainWindow()->mnuAtras().Enabled());
    EXPECT_FALSE(mainWindow()->mnuAdelante().Enabled());

    struct Step
    {
        const char *name;
        std::function<void()> take;
        // A reference to one of ped, art and obrien, all of which outlive steps.
        const Shown &expected;
        bool back;
        bool forward;
    };
    // Makes a step that sends Alt and the given arrow to the main window's frame.
    const auto keys = [](Qt::Key key) {
        return [key] { QTest::keyClick(mainWindow()->frameWidget(), key, Qt::AltModifier); };
    };
    // Starting at O'BRIEN, the end of the history: back twice to PED01, a third back that changes
    // nothing, then forward twice. back and forward are the menu states expected after each step.
    const Step steps[] = {
        {"back by the menu", [] { mainWindow()->mnuAtras().action()->trigger(); }, art, true, true},
        {"back by Alt+Left", keys(Qt::Key_Left), ped, false, true},
        {"back at the start does nothing", keys(Qt::Key_Left), ped, false, true},
        {"forward by Alt+Right", keys(Qt::Key_Right), art, true, true},
        {"forward by the menu", [] { mainWindow()->mnuAdelante().action()->trigger(); }, obrien,
         true, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.take();
        ASSERT_TRUE(comesToShow(step.expected.central));
        settle();
        EXPECT_EQ(shown(), step.expected);
        EXPECT_EQ(mainWindow()->mnuAtras().Enabled(), step.back);
        EXPECT_EQ(mainWindow()->mnuAdelante().Enabled(), step.forward);
    }

    // A new diagram after going back drops the ones ahead.
    mainWindow()->mnuAtras().action()->trigger();
    ASSERT_TRUE(comesToShow("ART01"));
    // FAM01 is window 1 of ART01's diagram.
    related(1)->openOwnDiagram(); // FAM01 has no relations: the usual message and the picker
    // openOwnDiagram returns before the picker opens, so the hook can still be installed after the
    // call.
    int pickerShown = 0;
    whenPickerOpens([&](frmNueva &picker) {
        ++pickerShown;
        picker.Cancelar_Click();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return pickerShown == 1; }));
    settle();
    ASSERT_EQ(doubles->boxes.size(), 1u);
    EXPECT_EQ(doubles->boxes[0].prompt,
              "La tabla no tiene Enlazures Informadas en la Integridad Referencial");
    EXPECT_EQ(doubles->ends, 0);
    // The diagram that could not be shown went into no history.
    EXPECT_TRUE(mainWindow()->mnuAdelante().Enabled());
}

TEST_F(WalkTest, aTableGoneFromTheDictionaryBetweenStepsGivesTheUsualMessage)
{
    buildDiagram(walkableDictionary(), "PED01");
    related(1)->openOwnDiagram(); // CLI01
    ASSERT_TRUE(comesToShow("CLI01"));
    mainWindow()->mnuAtras().action()->trigger();
    ASSERT_TRUE(comesToShow("PED01"));

    // CLI01 leaves the catalog along with its own row to PAI01, while PED01's rows that point at
    // it stay; going forward to CLI01 then finds no relations.
    Dictionary without = walkableDictionary();
    std::erase_if(without.catalog, [](const auto &row) { return row.cod_fil == "CLI01"; });
    std::erase_if(without.relations, [](const auto &row) { return row.cod_fil == "CLI01"; });
    testsupport::writeDictionary(without);
    whenPickerOpens([](frmNueva &picker) { picker.Cancelar_Click(); });
    mainWindow()->mnuAdelante().action()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return doubles->boxes.size() == 1; }));
    settle();
    EXPECT_EQ(doubles->boxes[0].prompt,
              "La tabla no tiene Enlazures Informadas en la Integridad Referencial");
    EXPECT_EQ(doubles->ends, 0);
}

TEST_F(WalkTest, theIncomingViewListsTheTablesThatPointHere)
{
    // O'BRIEN's only outgoing relation points at PED01.
    buildDiagram(walkableDictionary(), "O'BRIEN");
    ASSERT_EQ(shown().related, std::vector<std::string>{"PED01"});
    EXPECT_EQ(container()->Caption(), "O'BRIEN  1 Enlazures en pantalla");

    // Ctrl+E switches to the incoming view: only ART01 points at O'BRIEN, and the status text uses
    // <-- for this direction.
    QTest::keyClick(mainWindow()->frameWidget(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return shown().related == std::vector<std::string>{"ART01"};
    })) << shown();
    ASSERT_TRUE(comesToShow("O'BRIEN"));
    EXPECT_TRUE(mainWindow()->mnuEntrantes().Checked());
    EXPECT_EQ(container()->Caption(), "O'BRIEN  1 Enlazures en pantalla (entrantes)");
    EXPECT_EQ(mainWindow()->Stat().SimpleText(),
              "GEN.O'BRIEN  <-- ALM.ART01    --       Artículos");
    EXPECT_EQ(shown().lines, 1);

    // In the incoming view, walking on shows what points at the next table.
    related(1)->openOwnDiagram();
    ASSERT_TRUE(comesToShow("ART01"));
    // Only PED01 points at ART01.
    EXPECT_EQ(shown().related, std::vector<std::string>{"PED01"});

    // Back to the table's own relations; the history keeps each direction it was shown in.
    mainWindow()->mnuEntrantes().action()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return shown().related == std::vector<std::string>{"FAM01", "O'BRIEN"};
    })) << shown();
    EXPECT_FALSE(mainWindow()->mnuEntrantes().Checked());
    // Switching the direction made its own history entry: back returns to ART01 in the incoming
    // view, with its menu item checked again.
    mainWindow()->mnuAtras().action()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return shown().related == std::vector<std::string>{"PED01"} &&
               central()->Caption() == "ART01";
    })) << shown();
    EXPECT_TRUE(mainWindow()->mnuEntrantes().Checked());
    EXPECT_TRUE(doubles->boxes.empty());
}

TEST_F(WalkTest, windowsAndLinesDescribeTheirTables)
{
    buildDiagram(walkableDictionary(), "PED01");
    // The tooltip is HTML, so it is read back as plain text through QTextDocument.
    const QString art = related(2)->toolTip();
    QTextDocument shownText;
    shownText.setHtml(art);
    // The whole code, the base, the description and, a paragraph apart, the join text as
    // stored, line break kept.
    EXPECT_EQ(shownText.toPlainText().toStdString(),
              "ART01\nBase: ALM\nArtículos\na.cod_emp = b.cod_emp\nAND a.cod_art = b.cod_art");
    // Nothing in a code is taken for markup.
    QTextDocument markup;
    // A code that looks like markup must come back literally as plain text, so tableToolTip must
    // escape it rather than let it be read as tags.
    markup.setHtml(tableToolTip("<b>O'BRIEN & co</b>"));
    EXPECT_EQ(markup.toPlainText().toStdString().substr(0, 20), "<b>O'BRIEN & co</b>\n");

    // Hovering the middle of line 2 tells the same.
    const LineRef line = container()->Line1(2);
    // The line's midpoint in pixels, from twip ends divided by the ratio of each axis, which is
    // how the pool's lineAt looks lines up.
    const QPointF middle((line.X1() + line.X2()) / 2 / rt::TwipsPerPixelX(),
                         (line.Y1() + line.Y2()) / 2 / rt::TwipsPerPixelY());
    EXPECT_EQ(container()->lineToolTip(2), art);
    // The pool is found as a child of the container's client widget.
    auto *pool = container()->clientWidget()->findChild<LinePool *>();
    ASSERT_NE(pool, nullptr);
    const std::optional<int> hovered = pool->lineAt(middle);
    ASSERT_TRUE(hovered);
    EXPECT_EQ(container()->lineToolTip(*hovered), art);
}

TEST_F(WalkTest, ctrlTabGoesRoundTheTableWindowsAndCtrlF4ClosesTheActiveOne)
{
    buildDiagram(walkableDictionary(), "PED01");
    // The build leaves related window 1 active.
    ASSERT_EQ(mainWindow()->ActiveForm(), related(1).get());
    // Tab with the given modifiers goes to the focused widget, or to the main frame when nothing
    // has focus.
    const auto press = [](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : mainWindow()->frameWidget(),
                        Qt::Key_Tab, modifiers);
        settle();
    };
    // Ctrl+Tab goes round from related 1 through 2 and 3 to the central window, then back to 1.
    const std::vector<rt::Form *> forward = {related(2).get(), related(3).get(), central().get(),
                                             related(1).get()};
    for (rt::Form *expected : forward) {
        press(Qt::ControlModifier);
        EXPECT_EQ(mainWindow()->ActiveForm(), expected) << mainWindow()->ActiveForm()->Caption();
    }
    // Ctrl+Shift+Tab goes the other way: from related 1 to the central window, then to related 3.
    press(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(mainWindow()->ActiveForm(), central().get());
    // The status bar follows as activation does.
    press(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(mainWindow()->ActiveForm(), related(3).get());
    EXPECT_EQ(mainWindow()->Stat().SimpleText(), "VEN.PED01  --> VEN.CLI01    --       Clientes");

    // Ctrl+F4 closes only the active related window and hides its line; the central window and the
    // rest of the diagram stay.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(related(3)->isLoaded());
    EXPECT_FALSE(container()->Line1(3).Visible());
    EXPECT_TRUE(central()->isLoaded());
}

} // namespace
