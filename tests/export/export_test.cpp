/*
 * Exports the diagram that `DiagramFixture` builds as PNG, SVG or DOT through the main window. The
 * PNG is compared pixel by pixel with windows drawn afresh. The SVG and DOT outputs are checked
 * for their texts, and the DOT output is also run through Graphviz. Other tests check the message
 * shown for a failed write, when the export menu item is enabled, and how the format is chosen
 * from the file suffix. `ExportFixture` adds a temporary folder that lives for one test and holds
 * all the files written.
 */
#include "diagramfixture.h"

#include "diagramexport.h"
#include "diagrammodel.h"
#include "diagrampicture.h"
#include "graphviz.h"
#include "mdiform.h"
#include "screenpixels.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMdiArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace diagram;
using testsupport::Dictionary;

namespace {

std::shared_ptr<frmCont> theContainer()
{
    return rt::defaultInstance<frmCont>();
}

Dictionary threeRelations()
{
    Dictionary d;
    d.catalog = {{"PED01", "VEN", "Pedidos de clientes"},
                 {"CLI01", "VEN", "Clientes"},
                 {"ART01", "ALM", "Artículos"}};
    // `PED01` is related to `CLI01` twice and to `ART01` once. The `ART01` join text contains a
    // CR-LF break.
    d.relations = {{"PED01", "CLI01", "a.cod_emp = b.cod_emp and a.cod_cli = b.cod_cli"},
                   {"PED01", "ART01", "a.cod_emp = b.cod_emp\r\nAND a.cod_art = b.cod_art"},
                   {"PED01", "CLI01", "a.cod_cli_fac = b.cod_cli"}};
    return d;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, so the checks on its contents fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExportFixture : public DiagramFixture
{
protected:
    QString pathOf(const QString &name) const { return folder.filePath(name); }

    /// Saves the diagram as the menu does once the dialog has given the path.
    QString exported(const QString &name)
    {
        const QString path = pathOf(name);
        // The path is returned even when the export fails, so a failed export shows up again later
        // as a null image or empty contents.
        EXPECT_TRUE(mainWindow()->exportDiagramTo(path)) << path.toStdString();
        return path;
    }

    /// Where the container's line coordinates start, in the exported picture.
    QPoint lineOrigin() const
    {
        QWidget *viewport = rt::mdiParent()->workspace()->viewport();
        // The offset of the client widget in the viewport, minus the top-left of the diagram area,
        // converts the container's line coordinates into pixels of the exported picture.
        return container()->clientWidget()->mapTo(viewport, QPoint(0, 0)) -
               diagramArea(*container()).topLeft();
    }

    QTemporaryDir folder;
};

/// Whether a pixel within one of `at` has the colour lines are drawn in.
bool lineColourNear(const QImage &image, QPoint at)
{
    // The ink is the active `WindowText` colour of the client widget. The 3×3 neighbourhood allows
    // for a line landing one pixel off.
    const QRgb ink = theContainer()
                         ->clientWidget()
                         ->palette()
                         .color(QPalette::Active, QPalette::WindowText)
                         .rgb();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.pixel(at + QPoint(dx, dy)) == ink)
                return true;
        }
    }
    return false;
}

TEST_F(ExportFixture, thePngShowsTheMovedWindowAndItsLineAtTheNewPlace)
{
    buildDiagram(threeRelations(), "PED01");
    const QImage before(exported("before.png"));
    const QPoint origin = lineOrigin();
    const auto lineMiddle = [&origin] {
        const LineRef line = container()->Line1(1);
        // Line ends are in twips, so the midpoint is divided by twips-per-pixel before it is
        // shifted by `origin`.
        const QPointF middle((line.X1() + line.X2()) / 2 / rt::TwipsPerPixelX(),
                             (line.Y1() + line.Y2()) / 2 / rt::TwipsPerPixelY());
        return origin + middle.toPoint();
    };
    const QPoint oldMiddle = lineMiddle();

    // The window that holds the interception carries its line along when dragged.
    related(1)->frameWidget()->move(300, 200);
    settle();
    const QImage after(exported("after.png"));
    ASSERT_FALSE(after.isNull());
    const QRect area = diagramArea(*container());
    // The picture covers exactly the diagram area, whatever the workspace shows.
    EXPECT_EQ(after.size(), area.size());

    // The frame's rounded corners show what lies beneath: compare inside them.
    QWidget *moved = related(1)->frameWidget();
    // A 6-pixel margin leaves out the rounded corners, which show the background beneath.
    const QRect inside = moved->rect().adjusted(6, 6, -6, -6);
    const QImage window = testsupport::drawnAfresh(moved).copy(inside);
    const QImage inPicture = after.copy(inside.translated(moved->pos() - area.topLeft()))
                                 .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(testsupport::pixelsApart(inPicture, window), 0);

    const QPoint newMiddle = lineMiddle();
    // Asserted first, so that the four ink checks below compare two clearly separate places.
    ASSERT_GT((newMiddle - oldMiddle).manhattanLength(), 20);
    EXPECT_TRUE(lineColourNear(after, newMiddle));
    EXPECT_FALSE(lineColourNear(before, newMiddle));
    EXPECT_TRUE(lineColourNear(before, oldMiddle));
    EXPECT_FALSE(lineColourNear(after, oldMiddle));
}

TEST_F(ExportFixture, thePngIsWhatTheWorkspaceShowsAndKeepsWhatIsScrolledOutOfView)
{
    buildDiagram(testsupport::dictionaryWithRelations("TAB01", 40), "TAB01");
    related(40)->SetFocus();
    settle();
    related(40)->frameWidget()->move(150, 420);
    settle();
    const QImage picture = QImage(exported("whole.png")).convertToFormat(QImage::Format_RGB32);
    const QRect area = diagramArea(*container());
    ASSERT_EQ(picture.size(), area.size());

    // Where the viewport and the diagram overlap, the picture is the viewport drawn afresh. Each
    // line clipped by the windows over it may land one pixel off at a clip edge.
    QMdiArea *workspace = rt::mdiParent()->workspace();
    QWidget *viewport = workspace->viewport();
    const QRect shown = area & viewport->rect();
    ASSERT_FALSE(shown.isEmpty());
    const QImage onScreen = testsupport::drawnAfresh(viewport).copy(shown);
    // Allows 80 differing pixels: at most two for each of the 40 lines, one at each clip edge.
    EXPECT_LE(testsupport::pixelsApart(picture.copy(shown.translated(-area.topLeft())), onScreen),
              2 * 40);

    // Scrolled to the far corner, the first windows are out of view, and still in the picture.
    // The main window is made small enough to need scrolling on any screen.
    QWidget *top = mainWindow()->frameWidget();
    const QRect topGeometry = top->geometry();
    const Qt::WindowStates topState = top->windowState();
    // The custom deleter restores the main window's size and state even when an `ASSERT` below
    // returns early.
    const std::unique_ptr<QWidget, std::function<void(QWidget *)>> restore(
        top, [topGeometry, topState](QWidget *window) {
            window->setGeometry(topGeometry);
            window->setWindowState(topState);
            settle();
        });
    top->setWindowState(Qt::WindowNoState);
    top->resize(640, 480);
    const QDeadlineTimer deadline(5000);
    // Waits up to 5 s for the resize to reach the viewport. The assertion below fails if it never
    // narrows below the diagram width.
    while (viewport->width() >= area.width() && !deadline.hasExpired())
        rt::DoEvents();
    ASSERT_LT(viewport->width(), area.width());
    workspace->horizontalScrollBar()->setValue(workspace->horizontalScrollBar()->maximum());
    workspace->verticalScrollBar()->setValue(workspace->verticalScrollBar()->maximum());
    settle();
    QWidget *first = related(1)->frameWidget();
    ASSERT_FALSE(viewport->rect().intersects(first->geometry()))
        << "the workspace does not scroll the first window out of view";
    const QImage scrolled = QImage(exported("scrolled.png")).convertToFormat(QImage::Format_RGB32);
    const QRect scrolledArea = diagramArea(*container());
    EXPECT_EQ(scrolled.size(), picture.size());
    // After scrolling, the diagram area still contains every window, so the export does not depend
    // on what is in view.
    for (int k = 1; k <= 40; ++k)
        EXPECT_TRUE(scrolledArea.contains(related(k)->frameWidget()->geometry())) << k;
    EXPECT_TRUE(scrolledArea.contains(central()->frameWidget()->geometry()));
    const QRect inside = first->rect().adjusted(6, 6, -6, -6);
    EXPECT_EQ(testsupport::pixelsApart(
                  scrolled.copy(inside.translated(first->pos() - scrolledArea.topLeft())),
                  testsupport::drawnAfresh(first).copy(inside)),
              0);
}

TEST_F(ExportFixture, theSvgParsesAndHoldsEveryTableCodeAsText)
{
    Dictionary d = threeRelations();
    d.catalog.push_back({"O'BRIEN", "VEN", "Con apóstrofo"});
    d.relations.push_back({"PED01", "O'BRIEN", "a.cod_x = b.cod_x"});
    buildDiagram(d, "PED01");
    const QByteArray svg = contentsOf(exported("diagram.svg"));
    const auto texts = testsupport::svgTexts(svg);
    ASSERT_TRUE(texts) << "the SVG does not parse";
    for (const char *code : {"PED01", "CLI01", "ART01", "O'BRIEN"})
        EXPECT_TRUE(texts->contains(QString::fromUtf8(code))) << code;
    for (const char *column : {"cod_cli", "cod_emp", "cod_art", "cod_x"})
        EXPECT_TRUE(texts->contains(QString::fromUtf8(column))) << column;
    // One stroke per line on screen, and the highlighted one keeps its width.
    EXPECT_EQ(svg.count("<polyline"), 4);
    EXPECT_TRUE(svg.contains("stroke-width=\"2\""));
}

TEST_F(ExportFixture, theDotHoldsTheDiagramAndGraphvizLaysItOut)
{
    buildDiagram(threeRelations(), "PED01");
    // A closed window takes its relation out of the graph, as it is out of the picture.
    related(3)->Unload();
    settle();
    const QByteArray dot = contentsOf(exported("diagram.dot"));
    EXPECT_TRUE(dot.contains("a.cod_emp = b.cod_emp and a.cod_cli = b.cod_cli"));
    // The CR-LF of the join text is written as `\l`.
    EXPECT_TRUE(dot.contains("a.cod_emp = b.cod_emp\\lAND a.cod_art = b.cod_art"));
    EXPECT_FALSE(dot.contains("a.cod_cli_fac = b.cod_cli"));
    EXPECT_EQ(dot.count("->"), 2);
    const auto run = testsupport::runDot(dot);
    if (!run)
        GTEST_SKIP() << "Graphviz's dot is not installed (scripts/packages.txt installs it)";
    ASSERT_EQ(run->exitCode, 0) << run->errors.toStdString();
    const auto texts = testsupport::svgTexts(run->svg);
    ASSERT_TRUE(texts);
    for (const char *text :
         {"PED01", "CLI01", "ART01", "cod_cli", "cod_emp", "cod_art", "AND a.cod_art = b.cod_art"})
        EXPECT_TRUE(texts->contains(QString::fromUtf8(text))) << text;
    // A successful export shows no message box.
    EXPECT_TRUE(doubles->boxes.empty());
}

struct FailureCase
{
    const char *name;
    // Builds the failing path inside the test's folder and sets up whatever is in the way.
    QString (*path)(const QTemporaryDir &folder);
};

TEST_F(ExportFixture, aFailedWriteIsToldAndLeavesNoFileBehind)
{
    buildDiagram(threeRelations(), "PED01");
    const FailureCase cases[] = {
        {"missing folder",
         [](const QTemporaryDir &f) { return f.filePath(QStringLiteral("missing/d.png")); }},
        // The temporary file is written whole, but cannot take the place of a folder.
        {"a folder in the way",
         [](const QTemporaryDir &f) {
             QDir(f.path()).mkdir(QStringLiteral("taken.svg"));
             return f.filePath(QStringLiteral("taken.svg"));
         }},
    };
    for (const FailureCase &failure : cases) {
        SCOPED_TRACE(failure.name);
        // Cleared for each case, so the count of message boxes belongs to this case only.
        doubles->boxes.clear();
        const QString path = failure.path(folder);
        EXPECT_FALSE(mainWindow()->exportDiagramTo(path));
        ASSERT_EQ(doubles->boxes.size(), 1u);
        EXPECT_EQ(doubles->boxes[0].title, "Exportar diagrama");
        EXPECT_EQ(doubles->boxes[0].buttons, rt::vbExclamation);
        EXPECT_NE(doubles->boxes[0].prompt.find(path.toStdString()), std::string::npos)
            << doubles->boxes[0].prompt;
        // No file is left at the path, even though in the second case the data was written whole
        // to a temporary file first.
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
    // Nothing but the folder that was in the way is left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("taken.svg")});
    // A failed write leaves the diagram open.
    EXPECT_TRUE(container()->isLoaded());
}

TEST_F(ExportFixture, exportIsOfferedWhileADiagramIsShown)
{
    rt::Menu &item = mainWindow()->mnuExportar();
    EXPECT_EQ(item.Caption(), "&Exportar diagrama...");
    EXPECT_EQ(item.action()->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_FALSE(item.Enabled());

    buildDiagram(threeRelations(), "PED01");
    EXPECT_TRUE(item.Enabled());

    container()->Unload();
    settle();
    EXPECT_FALSE(item.Enabled());
    // Without a diagram there is nothing to save, whatever the menu said.
    EXPECT_FALSE(hasDiagram(*container()));
    // Calling the export directly, without the menu, throws `ExportError` and writes nothing.
    EXPECT_THROW(
        exportDiagram(*container(), folder.filePath(QStringLiteral("x.png")), ExportFormat::Png),
        ExportError);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("x.png"))));
}

TEST(ExportFormat, ComesFromTheSuffixInAnyCase)
{
    EXPECT_EQ(formatForPath(QStringLiteral("/a/b.PNG")), ExportFormat::Png);
    EXPECT_EQ(formatForPath(QStringLiteral("b.svg")), ExportFormat::Svg);
    EXPECT_EQ(formatForPath(QStringLiteral("b.Dot")), ExportFormat::Dot);
    // `.gv` is read as DOT as well, and the suffix is matched in any case.
    EXPECT_EQ(formatForPath(QStringLiteral("b.gv")), ExportFormat::Dot);
    EXPECT_EQ(formatForPath(QStringLiteral("b.jpg")), std::nullopt);
    // A name without a dot has no suffix, even when the whole name is a format name.
    EXPECT_EQ(formatForPath(QStringLiteral("png")), std::nullopt);
}

} // namespace
