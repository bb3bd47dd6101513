// The layout worked out without windows against the builder's real windows and lines.

#include "diagramfixture.h"
#include "diagramlayout.h"
#include "layoutpicture.h"

#include "listbox.h"
#include "mdiform.h"
#include "msubclass_data.h"

#include <QListView>
#include <QMdiArea>

using namespace diagram;

namespace {

/// Relation j joins on (j % 13) columns, some of them shared with other relations and some
/// differing from others only in letter case, so that lists grow, sort and stop growing.
testsupport::Dictionary variedRelations(int count)
{
    testsupport::Dictionary d;
    d.catalog.push_back({"TAB01", "GES", "Tabla elegida"});
    for (int j = 1; j <= count; ++j) {
        // Codes repeat every 37 relations, so from j = 37 on, several windows share a caption.
        const std::string code = "R" + std::to_string(j % 37);
        std::string join;
        // j % 13 conditions, so every thirteenth relation (j = 13, 26, ...) has an empty join text
        // and therefore an empty list.
        for (int c = 0; c < j % 13; ++c) {
            // Column numbers wrap at 41, and those divisible by 5 are written in upper case: j = 2
            // gives columns 2 and 5, that is cod_2 and COD_5.
            const int column = (j + 3 * c) % 41;
            const std::string name = (column % 5 == 0 ? "COD_" : "cod_") + std::to_string(column);
            // After the first condition, odd c adds a CRLF and AND while even c adds and on the
            // same line, so both separators the parser accepts appear.
            join += (join.empty() ? "" : (c % 2 ? "\r\nAND " : " and ")) + ("a." + name) + " = b." +
                    name;
        }
        d.relations.push_back({"TAB01", code, join});
    }
    return d;
}

/// The relation rows in the order the builder reads them.
std::vector<LayoutRow> rowsOf(const std::string &table)
{
    // The same outgoing rows the builder reads, in its order; a null code or join text becomes an
    // empty string.
    std::vector<LayoutRow> rows;
    for (Recordset read = MSubclass::readOutgoingRelations(table); !read.Eof(); read.MoveNext())
        rows.push_back(
            {read.Fields("cod_fild").value_or(""), read.Fields("join_fir").value_or("")});
    return rows;
}

// Ends, width and visibility of a line on screen, in the order LineShape takes them.
LineShape shapeOf(const LineRef &line)
{
    return {line.X1(), line.Y1(), line.X2(), line.Y2(), line.BorderWidth(), line.Visible()};
}

// Rectangle in pixels of the MDI workspace viewport, the common frame for client and list areas.
QRect inWorkspace(QWidget *widget)
{
    QWidget *viewport = rt::mdiParent()->workspace()->viewport();
    return {widget->mapTo(viewport, QPoint(0, 0)), widget->size()};
}

// Caption, frame geometry in its parent, client and list rectangles in the workspace, and every
// list item in order; selectedColumn is set only when an item is selected, otherwise it keeps its
// default.
TableWindowLayout windowOnScreen(rt::Form &window, rt::ListBox &list)
{
    TableWindowLayout shown;
    shown.code = window.Caption();
    shown.frame = window.frameWidget()->geometry();
    shown.client = inWorkspace(window.clientWidget());
    shown.list = inWorkspace(list.view());
    for (int i = 0; i < list.ListCount(); ++i)
        shown.columns.push_back(list.List(i));
    if (list.ListIndex() >= 0)
        shown.selectedColumn = list.ListIndex();
    return shown;
}

// Left and top are the client's offset in the frame, and right and bottom are what lies past the
// client's last pixel, hence the -1: a 100-pixel frame with client columns 4 to 95 gives 4 on the
// right.
QMargins marginsOnScreen(rt::Form &window)
{
    QWidget *frame = window.frameWidget();
    const QRect client(window.clientWidget()->mapTo(frame, QPoint(0, 0)),
                       window.clientWidget()->size());
    return {client.left(), client.top(), frame->width() - client.right() - 1,
            frame->height() - client.bottom() - 1};
}

/// The metrics of the windows on screen.
LayoutMetrics metricsOnScreen(rt::Form &tableWindow)
{
    // Only the twips per pixel and the table window's frame margins come from the screen; the rest
    // keeps the defaults of LayoutMetrics.
    LayoutMetrics metrics;
    metrics.twipsPerPixelX = rt::TwipsPerPixelX();
    metrics.twipsPerPixelY = rt::TwipsPerPixelY();
    metrics.tableFrame = marginsOnScreen(tableWindow);
    return metrics;
}

class LayoutFixture : public DiagramFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(LayoutFixture, theLayoutIsWhatTheBuilderLeavesOnScreen)
{
    const int count = GetParam();
    const testsupport::Dictionary d = variedRelations(count);
    buildDiagram(d, "TAB01");
    ASSERT_EQ(lastLineIndex, count);

    // The central window's margins stand for every table window's; the style test below checks
    // that a related window has the same.
    const LayoutMetrics metrics = metricsOnScreen(*central());
    // The layout comes from the dictionary rows, the container size and the metrics alone, and is
    // then compared field by field with what is on screen.
    const DiagramLayout layout =
        layoutDiagram("TAB01", rowsOf("TAB01"), QSize(containerWidth, containerHeight), metrics);

    EXPECT_EQ(layout.central, windowOnScreen(*central(), central()->List()));
    ASSERT_EQ(layout.related.size(), static_cast<std::size_t>(count));
    // One shape per relation plus index 0, which this comparison skips.
    ASSERT_EQ(layout.lines.size(), static_cast<std::size_t>(count) + 1);
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE("relation " + std::to_string(k));
        EXPECT_EQ(layout.related[static_cast<std::size_t>(k - 1)],
                  windowOnScreen(*related(k), related(k)->List()));
        EXPECT_EQ(layout.lines[static_cast<std::size_t>(k)], shapeOf(container()->Line1(k)));
    }
    // The relation the layout says ends active must be the MDI parent's active form.
    EXPECT_EQ(rt::mdiParent()->ActiveForm(), related(layout.activeRelation).get());
}

TEST_F(DiagramFixture, theStyleMeasuredWithoutTheViewerIsTheViewersOwn)
{
    buildDiagram(variedRelations(3), "TAB01");
    // The style is measured without reading the diagram; its metrics must match the central
    // window, a related window and the container as built.
    const LayoutStyle style = measuredLayoutStyle();
    const LayoutMetrics onScreen = metricsOnScreen(*central());
    EXPECT_EQ(style.metrics.twipsPerPixelX, onScreen.twipsPerPixelX);
    EXPECT_EQ(style.metrics.twipsPerPixelY, onScreen.twipsPerPixelY);
    EXPECT_EQ(style.metrics.tableFrame, onScreen.tableFrame);
    EXPECT_EQ(style.metrics.tableFrame, marginsOnScreen(*related(1)));
    EXPECT_EQ(style.containerFrame, marginsOnScreen(*container()));
}

// Counts on both sides of the 10/11 and 80/81 step boundaries, one in mid-band, and 150, the
// largest diagram the builder accepts.
INSTANTIATE_TEST_SUITE_P(Relations, LayoutFixture,
                         ::testing::Values(1, 2, 10, 11, 25, 80, 81, 150));

} // namespace
