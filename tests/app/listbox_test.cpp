#include "listboxview.h"
#include "listitems.h"
#include "probeform.h"
#include "program.h"
#include "runtimedoubles.h"
#include "screenpixels.h"

#include <QAccessible>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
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
    // Laid out without anything reading the list first.
    EXPECT_FALSE(list.view()->itemRect(1).isEmpty());
    EXPECT_TRUE(list.view()->itemRect(2).isEmpty());
    EXPECT_EQ(list.List(0), "A");
}

/// The toolkit's own list view beside a list box, kept in the same state, to compare with.
class ToolkitListBeside
{
public:
    explicit ToolkitListBeside(rt::ListBoxView *view)
        : m_view(view)
        , m_reference(view->parentWidget())
    {
        m_reference.setModel(&m_items);
        m_reference.setUniformItemSizes(true);
        m_reference.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_reference.setGeometry(view->geometry().translated(0, view->height() + 10));
        m_reference.show();
    }

    /// The list box as shown, and the toolkit's list view in the same state.
    std::pair<QImage, QImage> drawings()
    {
        QStringList texts;
        for (int row = 0; row < m_view->count(); ++row)
            texts.append(m_view->text(row));
        m_items.setStringList(texts);
        m_reference.setEnabled(m_view->isEnabled());
        m_reference.resize(m_view->size());
        const int current = m_view->currentRow();
        m_reference.selectionModel()->setCurrentIndex(m_items.index(current),
                                                      QItemSelectionModel::NoUpdate);
        const int selected = m_view->selectedRow();
        if (selected >= 0)
            m_reference.selectionModel()->select(m_items.index(selected),
                                                 QItemSelectionModel::ClearAndSelect);
        else
            m_reference.selectionModel()->clearSelection();
        m_reference.verticalScrollBar()->setValue(m_view->firstVisibleRow());
        const bool focused = m_view->hasFocus();
        QCoreApplication::processEvents();
        const QImage shown = grab(m_view);
        if (focused)
            m_reference.setFocus();
        QCoreApplication::processEvents();
        const QImage reference = grab(&m_reference);
        if (focused)
            m_view->setFocus();
        QCoreApplication::processEvents();
        return {shown, reference};
    }

private:
    static QImage grab(QWidget *widget)
    {
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    rt::ListBoxView *m_view;
    QStringListModel m_items;
    QListView m_reference;
};

TEST_F(ListBoxTest, ItemsLookAsInTheToolkitsListViewWhateverChangesBetweenRepaints)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"uno", "dos", "tres", "cuatro"})
        list.AddItem(item);
    form->Show();
    rt::ListBoxView *view = list.view();
    ToolkitListBeside toolkitList(view);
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
        {"a long item added",
         [&] { list.AddItem("una descripción más larga que el ancho de la lista"); }},
        {"more items than fit",
         [&] {
             for (const char *item : {"cinco", "seis", "siete", "ocho", "nueve", "diez"})
                 list.AddItem(item);
         }},
        {"the last item selected, scrolled into view",
         [&] { list.setListIndex(list.ListCount() - 1); }},
        {"focus given away", [&] { form->Command1().widget()->setFocus(); }},
        {"disabled", [&] { view->setEnabled(false); }},
        {"enabled again", [&] { view->setEnabled(true); }},
        {"the selection cleared", [&] { list.setListIndex(-1); }},
        {"emptied", [&] { list.Clear(); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        const auto [shown, reference] = toolkitList.drawings();
        EXPECT_EQ(testsupport::pixelsApart(shown, reference, 0), 0);
    }
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAsInTheToolkitsListView)
{
    const QStringList letters{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    rt::ListBox &list = form->List1();
    for (const QString &item : letters)
        list.AddItem(item.toStdString());
    form->Show();
    rt::ListBoxView *view = list.view();
    QStringListModel items(letters);
    QListView reference(view->parentWidget());
    reference.setModel(&items);
    reference.setUniformItemSizes(true);
    reference.setGeometry(view->geometry());
    reference.show();
    const auto selectedIn = [](QListView &v) {
        const QModelIndexList rows = v.selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    };
    // Focus puts the keyboard on the first item, without selecting it.
    reference.setFocus();
    view->setFocus();
    for (Qt::Key key :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Down, Qt::Key_Home, Qt::Key_Up,
          Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QTest::keyClick(view, key);
        QTest::keyClick(&reference, key);
        EXPECT_EQ(list.ListIndex(), selectedIn(reference));
        EXPECT_EQ(view->currentRow(), reference.currentIndex().row());
    }
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        EXPECT_FALSE(press.isAccepted()) << "the form's default and cancel buttons take it";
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
    rt::ListBoxView *view = list.view();
    const QPoint second = view->itemRect(1).center();
    const QPoint below = view->itemRect(2).center() + QPoint(0, view->itemRect(2).height());

    QTest::mouseClick(view, Qt::LeftButton, {}, second);
    EXPECT_EQ(list.ListIndex(), 1);
    QTest::mouseDClick(view, Qt::LeftButton, {}, second);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, second);
    EXPECT_EQ(list.ListIndex(), -1) << "a control-click takes the selection off its item";
    QTest::mouseClick(view, Qt::LeftButton, {}, view->itemRect(0).center());
    QTest::mouseClick(view, Qt::LeftButton, {}, below);
    EXPECT_EQ(list.ListIndex(), -1) << "a click below the items selects none";
    EXPECT_EQ(events,
              (std::vector<std::string>{"Click B", "DblClick B", "Click ", "Click A", "Click "}));
}

TEST_F(ListBoxTest, AccessibilityToolsSeeTheItemsAndTheSelection)
{
    rt::ListBox &list = form->List1();
    for (const char *item : {"B", "A"})
        list.AddItem(item);
    form->Show();
    list.setListIndex(1);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list.view());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::List);
    ASSERT_EQ(accessible->childCount(), 2);
    QAccessibleInterface *second = accessible->child(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->role(), QAccessible::ListItem);
    EXPECT_EQ(second->text(QAccessible::Name), "B");
    EXPECT_TRUE(second->state().selected);
    EXPECT_FALSE(accessible->child(0)->state().selected);
    EXPECT_EQ(accessible->indexOfChild(second), 1);
    EXPECT_EQ(second->parent(), accessible);
    const QRect first = accessible->child(0)->rect();
    EXPECT_EQ(accessible->childAt(first.center().x(), first.center().y()), accessible->child(0));

    list.RemoveItem(0);
    EXPECT_EQ(accessible->childCount(), 1);
    EXPECT_EQ(accessible->child(1), nullptr);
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

TEST(ListItems, ComparesWithoutRegardToLetterCase)
{
    EXPECT_TRUE(rt::ListItems::lessThan("abc", "ABD"));
    EXPECT_FALSE(rt::ListItems::lessThan("ABC", "abc"));
    EXPECT_FALSE(rt::ListItems::lessThan("abc", "ABC"));
    EXPECT_TRUE(rt::ListItems::lessThan("", "a"));
}

} // namespace
