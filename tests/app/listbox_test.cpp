#include "listitemmodel.h"
#include "probeform.h"
#include "program.h"
#include "runtimedoubles.h"
#include "screenpixels.h"

#include <QListView>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ListBoxTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<std::string> items(rt::ListBox &list)
    {
        std::vector<std::string> result;
        for (int i = 0; i < list.ListCount(); ++i)
            result.push_back(list.List(i));
        return result;
    }

    RuntimeDoubles doubles;
    std::shared_ptr<ProbeForm> form = std::make_shared<ProbeForm>();
};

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

INSTANTIATE_TEST_SUITE_P(
    Items, SortedListTest,
    ::testing::Values(
        SortCase{
            "Codes", {"PEDIDOS", "ARTICULOS", "CLIENTES"}, {"ARTICULOS", "CLIENTES", "PEDIDOS"}},
        SortCase{"Duplicates",
                 {"PEDIDOS", "CLIENTES", "PEDIDOS", "ARTICULOS", "CLIENTES"},
                 {"ARTICULOS", "CLIENTES", "CLIENTES", "PEDIDOS", "PEDIDOS"}},
        SortCase{"LetterCaseIgnored", {"b", "A", "a", "B"}, {"A", "a", "b", "B"}},
        SortCase{
            "Prefixes", {"cod_fild", "cod", "cod_fil", ""}, {"", "cod", "cod_fil", "cod_fild"}},
        SortCase{"Digits", {"10", "9", "1"}, {"1", "10", "9"}}, SortCase{"Empty", {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListBoxTest, AnUnsortedListKeepsTheOrderOfInsertion)
{
    auto unsorted = std::make_shared<ProbeForm>();
    unsorted->List1().setSorted(false);
    for (const char *item : {"Has seleccionado el menú: 2", "Has seleccionado el menú: 1", "b"})
        unsorted->List1().AddItem(item);
    EXPECT_EQ(items(unsorted->List1()),
              (std::vector<std::string>{"Has seleccionado el menú: 2",
                                        "Has seleccionado el menú: 1", "b"}));
    unsorted->List1().AddItem("first", 0);
    EXPECT_EQ(unsorted->List1().List(0), "first");
    unsorted->Unload();
}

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
    for (int bad : {-2, 3, 100}) {
        try {
            list.setListIndex(bad);
            ADD_FAILURE() << bad;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), 380);
        }
    }
    EXPECT_EQ(list.List(3), "");
    EXPECT_EQ(list.List(-1), "");
}

TEST_F(ListBoxTest, TheSelectionStaysOnItsItemWhileItemsAreAdded)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"M", "C", "T"})
        list.AddItem(item);
    list.setListIndex(1); // "M"
    list.AddItem("A");    // one item merged on the next read
    EXPECT_EQ(list.Text(), "M");
    EXPECT_EQ(list.ListIndex(), 2);
    for (const char *item : {"B", "Z", "M", "D"}) // several merged in one step
        list.AddItem(item);
    EXPECT_EQ(list.Text(), "M");
    EXPECT_EQ(list.ListIndex(), 4); // A B C D M(selected) M T Z
    EXPECT_EQ(list.List(5), "M");
}

TEST_F(ListBoxTest, TheViewShowsTheItemsOnceEventsAreHandled)
{
    rt::ListBox &list = form->List1();
    list.AddItem("B");
    list.AddItem("A");
    rt::DoEvents();
    ASSERT_EQ(list.view()->model()->rowCount(), 2);
    EXPECT_EQ(list.view()->model()->index(0, 0).data().toString(), "A");
}

TEST_F(ListBoxTest, ItemsLookAsTheStyleDrawsThemWhateverChangesBetweenRepaints)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"uno", "dos", "tres", "cuatro"})
        list.AddItem(item);
    form->Show();
    QListView *view = list.view();
    const auto drawnAsShown = [&] {
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto drawnByTheStyle = [&] {
        QAbstractItemDelegate *own = view->itemDelegateForColumn(0);
        QStyledItemDelegate plain;
        view->setItemDelegateForColumn(0, &plain);
        QImage image = drawnAsShown();
        view->setItemDelegateForColumn(0, own);
        return image;
    };
    struct Change
    {
        const char *name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"shown", [] {}},
        {"an item selected", [&] { list.setListIndex(1); }},
        {"focus taken", [&] { view->setFocus(); }},
        {"another item selected", [&] { list.setListIndex(2); }},
        {"an item removed", [&] { list.RemoveItem(0); }},
        {"an item added", [&] { list.AddItem("aaa"); }},
        {"disabled", [&] { view->setEnabled(false); }},
        {"enabled again", [&] { view->setEnabled(true); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        QCoreApplication::processEvents();
        EXPECT_EQ(testsupport::pixelsApart(drawnAsShown(), drawnByTheStyle(), 0), 0);
    }
}

TEST_F(ListBoxTest, ClearAndRemoveItem)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"C", "B", "A"})
        list.AddItem(item);
    list.setListIndex(0);
    list.RemoveItem(1);
    EXPECT_EQ(items(list), (std::vector<std::string>{"A", "C"}));
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(ListBoxTest, TypedLettersSelectTheNextItemThatStartsWithThem)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"PEDIDOS", "ARTICULOS", "CLIENTES", "CUENTAS"})
        list.AddItem(item);
    form->Show();
    list.SetFocus();
    rt::DoEvents();
    QTest::keyClicks(list.view(), "cu");
    EXPECT_EQ(list.Text(), "CUENTAS");
}

TEST_F(ListBoxTest, ClickRunsWhenTheSelectionChanges)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"B", "A"})
        list.AddItem(item);
    std::vector<std::string> clicked;
    list.onClick = [&] { clicked.push_back(list.Text()); };
    list.setListIndex(1);
    list.setListIndex(0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"B", "A"}));
}

TEST_F(ListBoxTest, MembersByName)
{
    const rt::ObjectRef list = rt::toObject(form->getProperty("List1"));
    rt::CallByName(list, "AddItem", rt::CallType::Method, {std::string("Z")});
    rt::CallByName(list, "AddItem", rt::CallType::Method, {std::string("Y")});
    EXPECT_EQ(rt::toLong(rt::CallByName(list, "ListCount", rt::CallType::Get)), 2);
    rt::CallByName(list, "ListIndex", rt::CallType::Let, {std::int32_t{0}});
    EXPECT_EQ(rt::toText(rt::CallByName(list, "Text", rt::CallType::Get)), "Y");
    EXPECT_EQ(rt::toText(rt::CallByName(list, "List", rt::CallType::Method, {std::int32_t{1}})),
              "Z");
    rt::CallByName(list, "Height", rt::CallType::Let, {std::int32_t{3000}});
    EXPECT_EQ(rt::toDouble(rt::CallByName(list, "Height", rt::CallType::Get)), 3000);
}

TEST(ListItemModel, ComparesWithoutRegardToLetterCase)
{
    EXPECT_TRUE(rt::ListItemModel::lessThan("abc", "ABD"));
    EXPECT_FALSE(rt::ListItemModel::lessThan("ABC", "abc"));
    EXPECT_FALSE(rt::ListItemModel::lessThan("abc", "ABC"));
    EXPECT_TRUE(rt::ListItemModel::lessThan("", "a"));
}

} // namespace
