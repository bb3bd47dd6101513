#include "diagramstate.h"
#include "enlazuresmdi.h"
#include "frmcont.h"
#include "frmini.h"
#include "frmnueva.h"
#include "frmorigen.h"
#include "program.h"
#include "sqlitedictionary.h"
#include "windowtable.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void useDictionaryWith(int relations)
{
    testsupport::writeDictionary(testsupport::dictionaryWithRelations("TAB01", relations));
}

/// Deletes the windows that unloads left for the event loop. No event loop runs here, and
/// windows left over from one run would slow down every run after it.
void deleteUnloadedWindows()
{
    rt::DoEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What the deletions asked for (the workspace laid out and repainted without them) belongs
    // to the closing, not to whatever the next run times.
    rt::DoEvents();
}

void closeDiagram()
{
    rt::defaultInstance<diagram::frmCont>()->Unload();
    deleteUnloadedWindows();
}

/// A 150-relation diagram whose central window holds the interception, so its moves are handled.
std::shared_ptr<diagram::frmOrigen> openDiagramHeldByTheCentralWindow()
{
    useDictionaryWith(150);
    diagram::selectedTable = "TAB01";
    auto container = rt::defaultInstance<diagram::frmCont>();
    container->setEnabled(true);
    container->Show();
    rt::DoEvents();
    auto central = rt::defaultInstance<diagram::frmOrigen>();
    central->SetFocus();
    rt::DoEvents();
    return central;
}

/// One builder pass over the dictionary in use: what a user's request for a diagram costs.
void buildDiagram()
{
    diagram::selectedTable = "TAB01";
    auto container = rt::defaultInstance<diagram::frmCont>();
    container->setEnabled(true);
    container->Show(); // activation: connect, catalog, measure, build
    rt::DoEvents();
}

void BM_BuilderPass(benchmark::State &state)
{
    useDictionaryWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        buildDiagram();
        state.PauseTiming();
        closeDiagram();
        state.ResumeTiming();
    }
}

// What a person waits for: from pressing "Aceptar" in the picker, with the table chosen, to
// the diagram drawn on screen.
void BM_AcceptToDiagramShown(benchmark::State &state)
{
    useDictionaryWith(static_cast<int>(state.range(0)));
    auto picker = rt::defaultInstance<diagram::frmNueva>();
    for (auto _ : state) {
        state.PauseTiming();
        picker->Show();
        rt::DoEvents();
        rt::ListBox &list = picker->List1();
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == "TAB01")
                list.setListIndex(i);
        state.ResumeTiming();
        picker->Aceptar().Click();
        rt::DoEvents();
        state.PauseTiming();
        if (rt::defaultInstance<diagram::frmCont>()->Caption().find("Enlazures en pantalla") ==
            std::string::npos) {
            state.SkipWithError("the diagram was not built");
            break;
        }
        closeDiagram();
        state.ResumeTiming();
    }
}

/// Two tables of 25 relations each, the first of each being the other: a walk goes to and fro.
testsupport::Dictionary twoTablesOf25Relations()
{
    testsupport::Dictionary dictionary;
    for (const char *table : {"TABA", "TABB"}) {
        dictionary.catalog.push_back({table, "GES", std::string("Tabla ") + table});
        dictionary.relations.push_back(
            {table, std::string(table) == "TABA" ? "TABB" : "TABA", "a.cod = b.cod"});
        for (int i = 1; i < 25; ++i) {
            const std::string related = "REL" + std::to_string(100 + i);
            dictionary.relations.push_back({table, related, "a.cod_" + related + " = b.cod"});
        }
    }
    for (int i = 1; i < 25; ++i)
        dictionary.catalog.push_back({"REL" + std::to_string(100 + i), "CON", "Tabla"});
    return dictionary;
}

/// Runs the events until the diagram of `table` is built and shown.
bool waitForDiagramOf(const std::string &table)
{
    auto central = rt::defaultInstance<diagram::frmOrigen>();
    auto container = rt::defaultInstance<diagram::frmCont>();
    for (int i = 0; i < 1000; ++i) {
        rt::DoEvents();
        if (central->isLoaded() && central->Caption() == table && !container->Enabled())
            return true;
    }
    return false;
}

// What a person waits for on the walk: from the double click on a related window (or a step
// back or forward in the history) to the next 25-relation diagram shown.
void BM_WalkToNextDiagramShown(benchmark::State &state)
{
    testsupport::writeDictionary(twoTablesOf25Relations());
    auto container = rt::defaultInstance<diagram::frmCont>();
    container->forgetHistory();
    diagram::selectedTable = "TABA";
    container->setEnabled(true);
    container->Show();
    rt::DoEvents();
    const bool byHistory = state.range(0) == 1;
    if (byHistory) {
        container->relatedWindow(1)->openOwnDiagram();
        waitForDiagramOf("TABB");
    }
    for (auto _ : state) {
        const std::string next = diagram::selectedTable == "TABA" ? "TABB" : "TABA";
        if (!byHistory)
            container->relatedWindow(1)->openOwnDiagram();
        else if (container->history().canGoBack())
            container->goBack();
        else
            container->goForward();
        if (!waitForDiagramOf(next)) {
            state.SkipWithError("the next diagram was not shown");
            break;
        }
        state.PauseTiming();
        deleteUnloadedWindows();
        state.ResumeTiming();
    }
    closeDiagram();
}

// Moving the central window over a 150-relation diagram. With `hooked` 0 the window does not
// hold the interception, which leaves the toolkit's own cost of the move. With `grows` 0 the
// window stays inside the container, as in a drag across the diagram; with 1 it hangs below
// the container, so each move also changes the workspace's scroll range and its scroll bars
// are drawn again.
void BM_CentralWindowDrag150Lines(benchmark::State &state)
{
    const auto central = openDiagramHeldByTheCentralWindow();
    auto container = rt::defaultInstance<diagram::frmCont>();
    if (state.range(0) == 0) {
        container->relatedWindow(1)->SetFocus();
        rt::DoEvents();
    }
    QWidget *frame = central->frameWidget();
    const int containerBottom = container->frameWidget()->geometry().bottom();
    const int top = state.range(1) == 0 ? 100 : containerBottom - frame->height() / 2;
    int step = 0;
    for (auto _ : state) {
        frame->move(600 + (step % 2) * 40, top + (step % 2) * 30); // handler runs inside
        ++step;
        rt::DoEvents(); // the repaint the move asked for
    }
    if (state.range(1) == 0 && frame->geometry().bottom() + 30 > containerBottom)
        state.SkipWithError("the central window does not fit inside the container");
    closeDiagram();
}

// The move handler and the repaint of the lines alone, without the toolkit moving the window.
void BM_CentralMoveHandler150Lines(benchmark::State &state)
{
    const auto central = openDiagramHeldByTheCentralWindow();
    const win::HWND hwnd = central->hWnd();
    int step = 0;
    for (auto _ : state) {
        win::SendMessageA(hwnd, win::WM_MOVE, 0, win::makeLong(600 + (step % 2) * 40, 300));
        ++step;
        rt::DoEvents();
    }
    closeDiagram();
}

BENCHMARK(BM_CentralMoveHandler150Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcceptToDiagramShown)->Arg(25)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkToNextDiagramShown)
    ->ArgName("byHistory")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuilderPass)->Arg(10)->Arg(25)->Arg(80)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CentralWindowDrag150Lines)
    ->ArgNames({"hooked", "grows"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The built-in data source leads to a dictionary this benchmark writes itself.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    testsupport::useBuiltInDataSourceIn(folder.path().toStdString(), ENLAZURES_ODBC_DRIVERS_DIR,
                                        ENLAZURES_PUBSCHEMA_EXTENSION);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication application(argc, argv);
    rt::setMessageBoxHandler([](const rt::MessageBoxRequest &) { return rt::vbOK; });
    rt::setEndHandler([](int) {});
    useDictionaryWith(1);
    rt::defaultInstance<enlazuresMDI>()->Show();
    rt::DoEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
