/*
 * Tests the runtime's list box control, which sits as List1 on a probe form. The tests cover how
 * added items are sorted and merged when the list is read, how the selection follows its item,
 * when Click and DblClick run from code, mouse and keys, typing to search, and calls by member
 * name. Each test uses the fixture's fresh ProbeForm, which TearDown unloads. Tests that build a
 * second form unload it themselves. Sorted lists are expected to order items without regard to
 * letter case and by character code. Items that compare equal keep the order they were added in.
 */
#include "listboxmodel.h"
#include "probeform.h"
#include "program.h"
#include "runtimedoubles.h"

#include <QApplication>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace {

/// Every key typed while it lives belongs to one search, however slow the machine.
class OneSearchForAllKeys
{
public:
    // Sets a sixty-second interval so the view's keyboard search keeps adding typed letters to one
    // search string. The destructor puts back the interval read before this body ran.
    OneSearchForAllKeys() { QApplication::setKeyboardInputInterval(60'000); }
    ~OneSearchForAllKeys() { QApplication::setKeyboardInputInterval(m_interval); }
    // Copying is deleted, so only one object puts back the saved interval, and it does so once.
    OneSearchForAllKeys(const OneSearchForAllKeys &) = delete;
    OneSearchForAllKeys &operator=(const OneSearchForAllKeys &) = delete;

private:
    // Default member initialisers run before the constructor body, so this holds the interval in
    // force before the object raised it.
    int m_interval = QApplication::keyboardInputInterval();
};

class ListBoxTest : public ::testing::Test
{
protected:
    // Delivering DeferredDelete events destroys the objects that unloading scheduled for later
    // deletion, before the next test builds its form.
    void TearDown() override
    {
        form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reads every item in index order through List, so whole lists can be compared with EXPECT_EQ.
    static std::vector<std::string> items(rt::ListBox &list)
    {
        std::vector<std::string> result;
        for (int i = 0; i < list.ListCount(); ++i)
            result.push_back(list.List(i));
        return result;
    }

    /// Where a row shows, in the list's viewport, which takes the mouse.
    static QPoint centreOf(rt::ListBox &list, int row)
    {
        // visualRect is given in viewport coordinates, the same ones the QTest mouse calls on the
        // viewport take.
        QListView *view = list.view();
        return view->visualRect(view->model()->index(row, 0)).center();
    }

    RuntimeDoubles doubles;
    // A fresh form per test; its List1 is sorted unless a test says otherwise.
    std::shared_ptr<ProbeForm> form = std::make_shared<ProbeForm>();
};

// One sorting case: its name becomes the test's name, followed by the items in the order added and
// the order the list must show.
struct SortCase
{
    const char *name;
    std::vector<std::string> added;
    std::vector<std::string> listed;
};

class SortedListTest : public ListBoxTest, public ::testing::WithParamInterface<SortCase>
{
};

TEST_P(SortedListTest, KeepsItemsInAscendingOrderWhateverTheOrderOfInsertion)
{
    rt::ListBox &list = form->List1();
    for (const std::string &item : GetParam().added)
        list.AddItem(item);
    EXPECT_EQ(items(list), GetParam().listed);
    EXPECT_EQ(list.ListCount(), static_cast<int>(GetParam().listed.size()));
}

// The discarded ListCount call is the read that makes each item merge on its own before the next
// is added.
TEST_P(SortedListTest, KeepsTheOrderWhenEveryItemIsReadBackAtOnce)
{
    // Reading after every addition merges one item at a time.
    rt::ListBox &list = form->List1();
    for (const std::string &item : GetParam().added) {
        list.AddItem(item);
        (void)list.ListCount();
    }
    EXPECT_EQ(items(list), GetParam().listed);
}

TEST_P(SortedListTest, KeepsTheOrderWhenItemsAreMergedIntoAListThatHasSome)
{
    rt::ListBox &list = form->List1();
    const std::vector<std::string> &added = GetParam().added;
    // For the five Duplicates items half is 2, so the read comes after the second addition and the
    // other three merge into a list of two. With zero or one item half is 0, and i + 1 never
    // equals it, so no read happens in between.
    const std::size_t half = added.size() / 2;
    for (std::size_t i = 0; i < added.size(); ++i) {
        list.AddItem(added[i]);
        if (i + 1 == half)
            (void)list.ListCount();
    }
    EXPECT_EQ(items(list), GetParam().listed);
}

TEST_P(SortedListTest, SortsTheItemsOfAnUnsortedListWhereTheyStand)
{
    // Uses its own form so the list can be made unsorted before anything is added. The items then
    // stand in insertion order until setSorted(true) sorts them in place.
    auto unsorted = std::make_shared<ProbeForm>();
    rt::ListBox &list = unsorted->List1();
    list.setSorted(false);
    for (const std::string &item : GetParam().added)
        list.AddItem(item);
    list.setSorted(true);
    EXPECT_EQ(items(list), GetParam().listed);
    unsorted->Unload();
}

// Equal items stay in the order they were added: "a" and "A" compare equal.
INSTANTIATE_TEST_SUITE_P(
    Items, SortedListTest,
    ::testing::Values(
        SortCase{
            "Codes", {"PEDIDOS", "ARTICULOS", "CLIENTES"}, {"ARTICULOS", "CLIENTES", "PEDIDOS"}},
        SortCase{"Duplicates",
                 {"PEDIDOS", "CLIENTES", "PEDIDOS", "ARTICULOS", "CLIENTES"},
                 {"ARTICULOS", "CLIENTES", "CLIENTES", "PEDIDOS", "PEDIDOS"}},
        SortCase{"LetterCaseIgnored", {"b", "A", "a", "B"}, {"A", "a", "b", "B"}},
        SortCase{"EqualsInTheOrderAdded",
                 {"x", "X", "b", "x", "X", "B", "a"},
                 {"a", "b", "B", "x", "X", "x", "X"}},
        SortCase{
            "Prefixes", {"cod_fild", "cod", "cod_fil", ""}, {"", "cod", "cod_fil", "cod_fild"}},
        // Folded to small letters, which come after the underscore.
        SortCase{"UnderscoreBeforeLetters", {"COD_B", "CODA", "cod_a"}, {"cod_a", "COD_B", "CODA"}},
        SortCase{"Digits", {"10", "9", "1"}, {"1", "10", "9"}},
        // By code, not by any language's collation: accented letters after every plain one.
        SortCase{"AccentsByCode", {"é", "f", "E", "É"}, {"E", "f", "é", "É"}},
        SortCase{"Empty", {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ListBoxModel, ComparesWithoutRegardToLetterCase)
{
    // "abc" is less than "ABD" because c comes before d once case is folded. "ABC" and "abc" are
    // equal, so neither is less than the other. The empty string is less than "a".
    EXPECT_TRUE(rt::ListBoxModel::lessThan("abc", "ABD"));
    EXPECT_FALSE(rt::ListBoxModel::lessThan("ABC", "abc"));
    EXPECT_FALSE(rt::ListBoxModel::lessThan("abc", "ABC"));
    EXPECT_TRUE(rt::ListBoxModel::lessThan("", "a"));
}

/// Codes with many repeats and letter-case variants, in no order.
std::vector<std::string> mixedCodes(std::size_t count)
{
    // The fixed seed gives the same codes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Both letter cases and an underscore make many codes equal without regard to case, which
    // tests that equal items keep their order.
    const std::string letters = "aAbB_c";
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    // Lengths run from 0 to 3, so empty codes appear. Six letters allow at most 1 + 6 + 36 + 216 =
    // 259 distinct codes, so 3000 draws repeat heavily.
    std::uniform_int_distribution<std::size_t> length(0, 3);
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < count; ++i) {
        std::string code;
        for (std::size_t n = length(random); n > 0; --n)
            code += letters[letter(random)];
        codes.push_back(code);
    }
    return codes;
}

// Builds the expected order on a second form by reading after every addition. It then fills the
// fixture's new list with no read in between. The whole fill must be announced as one modelReset,
// with no row insertions or layout changes, and must give the same order as the one-by-one fill.
TEST_F(ListBoxTest, AFillOfANewSortedListIsOneResetInTheOrderOfAdditionsOneByOne)
{
    const std::vector<std::string> codes = mixedCodes(3000);
    auto oneByOne = std::make_shared<ProbeForm>();
    for (const std::string &code : codes) {
        oneByOne->List1().AddItem(code);
        (void)oneByOne->List1().ListCount();
    }

    rt::ListBox &list = form->List1();
    QAbstractItemModel *model = list.view()->model();
    // The spies are connected before the fill, so they count every signal it causes, including
    // those from the ListCount read that follows.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy insertions(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reorders(model, &QAbstractItemModel::layoutChanged);
    for (const std::string &code : codes)
        list.AddItem(code);
    EXPECT_EQ(list.ListCount(), static_cast<int>(codes.size()));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(insertions.count(), 0);
    EXPECT_EQ(reorders.count(), 0);
    EXPECT_EQ(items(list), items(oneByOne->List1()));
    oneByOne->Unload();
}

TEST_F(ListBoxTest, TheViewShowsTheItemsOnceEventsAreHandled)
{
    rt::ListBox &list = form->List1();
    list.AddItem("B");
    list.AddItem("A");
    QAbstractItemModel *model = list.view()->model();
    // Handling events alone must bring the model up to date; no call on the list reads it first.
    rt::DoEvents();
    // Merged without anything reading the list first.
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), "A");
    // A non-empty rect for the second row shows the view has laid out the merged rows, not only
    // counted them.
    EXPECT_FALSE(list.view()->visualRect(model->index(1, 0)).isEmpty());
}

TEST_F(ListBoxTest, ShowsWholeRowsOnlyAndKeepsItsSize)
{
    rt::ListBox &list = form->List1();
    QListView *view = list.view();
    const QSize size = view->size();
    // Forty items are more than the view shows, so it must scroll.
    for (int i = 0; i < 40; ++i)
        list.AddItem("ITEM" + std::to_string(100 + i));
    form->Show();
    rt::DoEvents();
    const int rowHeight = view->sizeHintForRow(0);
    ASSERT_GT(rowHeight, 0);
    ASSERT_GT(view->viewport()->height(), rowHeight);
    EXPECT_EQ(view->size(), size);
    // For example, with 16-pixel rows the viewport must be 160 or 176 pixels high, never 170.
    EXPECT_EQ(view->viewport()->height() % rowHeight, 0) << "a row is cut at the bottom";
    // Less than a row is left below the viewport.
    EXPECT_LT(view->height() - 2 * view->frameWidth() - view->viewport()->height(), rowHeight);
    // Scrolled to the end, the last row shows whole.
    view->scrollToBottom();
    rt::DoEvents();
    // Row ListCount() - 1, which is 39 here, must end inside the viewport once scrolled to the
    // bottom.
    const QRect last = view->visualRect(view->model()->index(list.ListCount() - 1, 0));
    EXPECT_LE(last.bottom(), view->viewport()->rect().bottom());
}

TEST_F(ListBoxTest, AnUnsortedListKeepsTheOrderOfInsertion)
{
    auto unsorted = std::make_shared<ProbeForm>();
    unsorted->List1().setSorted(false);
    for (const char *item : {"Has seleccionado el menú: 2", "Has seleccionado el menú: 1", "b"})
        unsorted->List1().AddItem(item);
    EXPECT_EQ(items(unsorted->List1()),
              (std::vector<std::string>{"Has seleccionado el menú: 2",
                                        "Has seleccionado el menú: 1", "b"}));
    // On an unsorted list the index places the item. 0 puts it first, and 4 equals the count of
    // the four items now there, so it goes last.
    unsorted->List1().AddItem("first", 0);
    EXPECT_EQ(unsorted->List1().List(0), "first");
    unsorted->List1().AddItem("last", 4);
    EXPECT_EQ(unsorted->List1().List(4), "last");
    unsorted->Unload();
}

// Sorted, the items stand as ARTICULOS, CLIENTES, PEDIDOS, so index 1 is CLIENTES.
TEST_F(ListBoxTest, SelectionIndexAndText)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"PEDIDOS", "ARTICULOS", "CLIENTES"})
        list.AddItem(item);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), "");
    list.setListIndex(1);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.Text(), "CLIENTES");
    list.setListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), "");
    // -1 is accepted and clears the selection, but -2 or any index from the count up must throw
    // runtime error 380. ADD_FAILURE reports an index that did not throw.
    for (int bad : {-2, 3, 100}) {
        try {
            list.setListIndex(bad);
            ADD_FAILURE() << bad;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), 380);
        }
    }
    // Reading an item outside the list gives an empty string rather than an error.
    EXPECT_EQ(list.List(3), "");
    EXPECT_EQ(list.List(-1), "");
}

TEST_F(ListBoxTest, TheSelectionStaysOnItsItemWhileItemsAreAdded)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"M", "C", "T"})
        list.AddItem(item);
    list.setListIndex(1); // "M"
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    list.AddItem("A"); // one item merged on the next read
    EXPECT_EQ(list.Text(), "M");
    // "A" sorts before "M", so the selected item moves from index 1 to 2.
    EXPECT_EQ(list.ListIndex(), 2);
    for (const char *item : {"B", "Z", "M", "D"}) // several merged in one step
        list.AddItem(item);
    EXPECT_EQ(list.Text(), "M");
    // The newly added "M" compares equal to the selected one and goes after it, because equal
    // items keep the order added. The selection therefore stays at 4 and the new one stands at 5.
    EXPECT_EQ(list.ListIndex(), 4); // A B C D M(selected) M T Z
    EXPECT_EQ(list.List(5), "M");
    EXPECT_EQ(list.view()->currentIndex().row(), 4) << "the keyboard stays on it too";
    EXPECT_EQ(clicks, 0) << "nobody chose anything";
}

TEST_F(ListBoxTest, SortingAListKeepsTheSelectionOnItsItem)
{
    auto unsorted = std::make_shared<ProbeForm>();
    rt::ListBox &list = unsorted->List1();
    list.setSorted(false);
    for (const char *item : {"C", "A", "B"})
        list.AddItem(item);
    list.setListIndex(0);
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    // Sorting C, A, B gives A, B, C, so the selected "C" moves from index 0 to 2 without a Click.
    list.setSorted(true);
    EXPECT_EQ(list.Text(), "C");
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(clicks, 0);
    unsorted->Unload();
}

TEST_F(ListBoxTest, ClickRunsWhenListIndexChangesTheSelection)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"B", "A"})
        list.AddItem(item);
    std::vector<std::string> clicked;
    list.onClick = [&] { clicked.push_back(list.Text()); };
    list.setListIndex(1);
    list.setListIndex(0);
    list.setListIndex(0); // already selected
    list.setListIndex(-1);
    list.setListIndex(-1); // nothing selected already
    // Sorted, index 1 is "B" and 0 is "A". Click runs only on a change, so the repeated 0 and -1
    // add nothing.
    EXPECT_EQ(clicked, (std::vector<std::string>{"B", "A", ""}));
}

TEST_F(ListBoxTest, RemovingAndClearingRunNoClick)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"C", "B", "A", "D"})
        list.AddItem(item);
    list.setListIndex(0);
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    // Sorted A, B, C, D: removing index 1 takes out "B", and the selection stays on "A".
    list.RemoveItem(1);
    EXPECT_EQ(items(list), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(list.Text(), "A");
    list.RemoveItem(0); // the selected item
    EXPECT_EQ(items(list), (std::vector<std::string>{"C", "D"}));
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    // On the now empty list both -1 and 0 must throw runtime error 5.
    for (int bad : {-1, 0}) {
        try {
            list.RemoveItem(bad);
            ADD_FAILURE() << bad;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), 5);
        }
    }
}

TEST_F(ListBoxTest, ClicksSelectAndRunClickAndDoubleClick)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"A", "B", "C"})
        list.AddItem(item);
    form->Show();
    rt::DoEvents();
    std::vector<std::string> events;
    list.onClick = [&] { events.push_back("Click " + list.Text()); };
    list.onDblClick = [&] { events.push_back("DblClick " + list.Text()); };
    QWidget *viewport = list.view()->viewport();
    const QPoint second = centreOf(list, 1);
    // Adds twice the row pitch to the third row's centre. With 16-pixel rows centred at 24 and 40,
    // that gives 72, two rows below the last item and still inside the viewport.
    const QPoint below = centreOf(list, 2) + QPoint(0, 2 * (centreOf(list, 2).y() - second.y()));
    ASSERT_TRUE(viewport->rect().contains(below));
    ASSERT_FALSE(list.view()->indexAt(below).isValid());

    QTest::mouseClick(viewport, Qt::LeftButton, {}, second);
    EXPECT_EQ(list.ListIndex(), 1);
    // The double-click lands on the already selected "B", so the expected log shows DblClick and
    // no further Click.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, second);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, second);
    EXPECT_EQ(list.ListIndex(), -1) << "a control-click takes the selection off its item";
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(list, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
    EXPECT_EQ(list.ListIndex(), -1) << "a click below the items selects none";
    EXPECT_EQ(events,
              (std::vector<std::string>{"Click B", "DblClick B", "Click ", "Click A", "Click "}));
}

TEST_F(ListBoxTest, KeysSelectAndRunClickAndLeaveEnterAndEscapeToTheForm)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"a", "b", "c", "d"})
        list.AddItem(item);
    form->Show();
    list.SetFocus();
    QListView *view = list.view();
    // Taking the focus makes the first item current, without selecting it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->hasFocus() && view->currentIndex().isValid(); }));
    std::vector<std::string> clicked;
    list.onClick = [&] { clicked.push_back(list.Text()); };
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_Home})
        QTest::keyClick(view, key);
    // From "a", Down reaches "b", End reaches "d", Up reaches "c" and Home reaches "a", with one
    // Click for each.
    EXPECT_EQ(clicked, (std::vector<std::string>{"b", "d", "c", "a"}));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(static_cast<int>(key));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the view, so after the call the accepted flag shows whether the list
        // box kept the key.
        QCoreApplication::sendEvent(view, &press);
        EXPECT_FALSE(press.isAccepted()) << "the form's default and cancel buttons take it";
    }
}

// One typing case: the letters typed, the index expected afterwards and the number of Click runs.
struct TypeAheadCase
{
    const char *name;
    const char *typed;
    int listIndex;
    int clicks;
};

class TypeAheadTest : public ListBoxTest, public ::testing::WithParamInterface<TypeAheadCase>
{
};

TEST_P(TypeAheadTest, TypedLettersSelectTheNextItemThatStartsWithThem)
{
    // Held for the whole test, so slow key delivery cannot split the typed letters into separate
    // searches.
    const OneSearchForAllKeys oneSearch;
    rt::ListBox &list = form->List1();
    for (const char *item : {"PEDIDOS", "ARTICULOS", "CLIENTES", "CUENTAS", "CAMPOS"})
        list.AddItem(item); // ARTICULOS CAMPOS CLIENTES CUENTAS PEDIDOS
    form->Show();
    list.SetFocus();
    rt::DoEvents();
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    // Sorted, the items are ARTICULOS, CAMPOS, CLIENTES, CUENTAS, PEDIDOS. "c" stops on CAMPOS at
    // 1. "cu" stops on CAMPOS, then on CUENTAS at 3, giving two clicks. "cam" stays on CAMPOS
    // after every letter, giving one click. "x" matches nothing and leaves -1.
    QTest::keyClicks(list.view(), GetParam().typed);
    EXPECT_EQ(list.ListIndex(), GetParam().listIndex);
    EXPECT_EQ(clicks, GetParam().clicks) << "once per item reached";
}

INSTANTIATE_TEST_SUITE_P(Keys, TypeAheadTest,
                         ::testing::Values(TypeAheadCase{"FirstLetter", "c", 1, 1},
                                           TypeAheadCase{"SmallLettersFindCapitals", "p", 4, 1},
                                           TypeAheadCase{"LettersNarrowTheSearch", "cu", 3, 2},
                                           TypeAheadCase{"LettersThatStillFitStayPut", "cam", 1, 1},
                                           TypeAheadCase{"TheFirstItemAgain", "a", 0, 1},
                                           TypeAheadCase{"NothingStartsWithThem", "x", -1, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListBoxTest, MembersByName)
{
    // Reaches the list only through the form's property by name, as code working without types
    // would.
    const rt::ObjectRef list = rt::toObject(form->getProperty("List1"));
    rt::CallByName(list, "AddItem", rt::CallType::Method, {std::string("Z")});
    rt::CallByName(list, "AddItem", rt::CallType::Method, {std::string("Y")});
    // Get reads a property, Let sets one and Method calls one. Sorted, "Y" precedes "Z", so index
    // 0 gives Text "Y" and List(1) gives "Z".
    EXPECT_EQ(rt::toLong(rt::CallByName(list, "ListCount", rt::CallType::Get)), 2);
    rt::CallByName(list, "ListIndex", rt::CallType::Let, {std::int32_t{0}});
    EXPECT_EQ(rt::toText(rt::CallByName(list, "Text", rt::CallType::Get)), "Y");
    EXPECT_EQ(rt::toText(rt::CallByName(list, "List", rt::CallType::Method, {std::int32_t{1}})),
              "Z");
    rt::CallByName(list, "Height", rt::CallType::Let, {std::int32_t{3000}});
    EXPECT_EQ(rt::toDouble(rt::CallByName(list, "Height", rt::CallType::Get)), 3000);
}

} // namespace
