/*
 * Measures the documentation output: enlazures-doc run as a child process over generated
 * dictionaries of 100 and 1000 tables, and, in this process, one 150-relation diagram written as
 * SVG and PNG both from the built diagram window and from the layout path, next to Graphviz's dot
 * laying out the same diagram. main points the built-in data source at a temporary folder, answers
 * message boxes, ignores end requests and shows the main window before any benchmark runs. The
 * 150-relation diagram and its rows are built once, by the first benchmark that asks, and cached
 * after that.
 */
#include "diagramexport.h"
#include "diagrammodel.h"
#include "diagramstate.h"
#include "dotwriter.h"
#include "enlazuresmdi.h"
#include "frmcont.h"
#include "layoutpicture.h"
#include "msubclass_data.h"
#include "program.h"
#include "sqlitedictionary.h"

#include <QApplication>
#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string tableCode(int i)
{
    char code[16];
    // Zero-padded to four digits: 7 gives T0007, and 12345 gives T12345, still within the buffer.
    std::snprintf(code, sizeof code, "T%04d", i);
    return code;
}

/// `tables` tables, table i with from 0 (the first) to 150 (the last) relations to the tables
/// after it, each with a one-condition join.
testsupport::Dictionary generated(int tables)
{
    testsupport::Dictionary d;
    for (int i = 0; i < tables; ++i) {
        d.catalog.push_back({tableCode(i), "GEN", "Tabla generada " + std::to_string(i)});
        // Relation counts rise linearly with i, rounded down: with 100 tables, table 50 gets 7500
        // / 99 = 75. A single table gets 150, which also avoids dividing by zero.
        const int relations = tables == 1 ? 150 : i * 150 / (tables - 1);
        for (int j = 1; j <= relations; ++j) {
            // Targets wrap past the last table through the modulo, so with 100 tables the first
            // relation of table 99 goes to T0000.
            d.relations.push_back({tableCode(i), tableCode((i + j) % tables),
                                   "a.cod_" + std::to_string(j) + " = b.cod_" + std::to_string(j)});
        }
    }
    return d;
}

/// Runs enlazures-doc to completion; its peak resident memory in kB, or -1 on failure.
long runDocumentation(const QString &output, const QStringList &tables = {})
{
    std::string out = output.toStdString();
    std::vector<std::string> args{ENLAZURES_DOC_EXECUTABLE, out};
    for (const QString &table : tables)
        args.push_back(table.toStdString());
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit leaves without running the exit handlers copied
        // from the parent, and 127 reads as a failure below.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // A failed fork, a wait error, death by a signal and any nonzero exit, 127 included, all yield
    // -1; otherwise wait4 gives the child's own peak in kilobytes.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void BM_DocumentWholeDictionary(benchmark::State &state)
{
    const int tables = static_cast<int>(state.range(0));
    testsupport::writeDictionary(generated(tables));
    long peak = 0;
    for (auto _ : state) {
        QTemporaryDir output;
        // Only the last iteration's peak is kept; a failure returns at once and reports no
        // counters.
        peak = runDocumentation(output.path());
        if (peak < 0) {
            state.SkipWithError("enlazures-doc failed");
            return;
        }
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    // An iteration-invariant rate multiplies by the iterations and divides by the time: 1000
    // tables in 20 s give 50 tables per second.
    state.counters["tables_per_s"] = benchmark::Counter(
        static_cast<double>(tables), benchmark::Counter::kIsIterationInvariantRate);
}

/// A 150-relation diagram built once, as enlazures-doc builds it.
diagram::frmCont &diagramOf150()
{
    // The first caller writes the 150-relation dictionary over the one main wrote and shows the
    // container; later calls return the same window untouched.
    static bool built = false;
    auto container = rt::defaultInstance<diagram::frmCont>();
    if (!built) {
        testsupport::writeDictionary(testsupport::dictionaryWithRelations("TAB01", 150));
        diagram::selectedTable = "TAB01";
        container->setEnabled(true);
        container->Show();
        for (int i = 0; i < 5; ++i)
            rt::DoEvents();
        built = true;
    }
    return *container;
}

void BM_Svg150(benchmark::State &state)
{
    diagram::frmCont &container = diagramOf150();
    for (auto _ : state) {
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        if (!diagram::writeDiagram(container, svg, diagram::ExportFormat::Svg))
            state.SkipWithError("no SVG");
        benchmark::DoNotOptimize(svg.data().size());
    }
}

void BM_Png150(benchmark::State &state)
{
    diagram::frmCont &container = diagramOf150();
    for (auto _ : state) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        if (!diagram::writeDiagram(container, png, diagram::ExportFormat::Png))
            state.SkipWithError("no PNG");
        benchmark::DoNotOptimize(png.data().size());
    }
}

/// The 150 relation rows of the diagram above, as enlazures-doc reads them.
const std::vector<diagram::LayoutRow> &rowsOf150()
{
    // Filled once, right after diagramOf150; it reads from the current dictionary, and the
    // whole-dictionary runs, which rewrite it, are registered after every benchmark that reads it.
    static const std::vector<diagram::LayoutRow> rows = [] {
        diagramOf150();
        std::vector<diagram::LayoutRow> read;
        for (Recordset r = MSubclass::readOutgoingRelations("TAB01"); !r.Eof(); r.MoveNext())
            read.push_back({r.Fields("cod_fild").value_or(""), r.Fields("join_fir").value_or("")});
        return read;
    }();
    return rows;
}

using LayoutWriter = bool (*)(QIODevice &, const diagram::LaidOutDiagram &,
                              const diagram::LayoutStyle &);

/// What enlazures-doc does for one picture of the 150-relation table: the layout, then the
/// drawing.
void timeDocPicture(benchmark::State &state, LayoutWriter write)
{
    // The style is measured once, while the layout is redone in each iteration, so its cost is
    // timed along with the drawing.
    const diagram::LayoutStyle style = diagram::measuredLayoutStyle();
    const auto &rows = rowsOf150();
    for (auto _ : state) {
        const auto laidOut = diagram::layOut(
            "TAB01", rows,
            QSize(diagram::layout::ContainerClientWidth, diagram::layout::ContainerClientHeight),
            style);
        QBuffer picture;
        picture.open(QIODevice::WriteOnly);
        if (!write(picture, laidOut, style))
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(picture.data().size());
    }
}

void BM_DocSvg150(benchmark::State &state)
{
    timeDocPicture(state, diagram::writeLayoutSvg);
}

void BM_DocPng150(benchmark::State &state)
{
    timeDocPicture(state, diagram::writeLayoutPng);
}

/// Graphviz laying out the DOT written for the same diagram: the time a documentation build
/// that drew its pictures with dot would spend.
void BM_GraphvizDotSvg150(benchmark::State &state)
{
    const QString dotProgram = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (dotProgram.isEmpty()) {
        state.SkipWithError("Graphviz's dot is not installed");
        return;
    }
    // The DOT text is built once, outside the timing; each iteration starts dot afresh.
    const std::string dot = diagram::toDot(diagram::readDiagram(diagramOf150()));
    for (auto _ : state) {
        QProcess process;
        process.start(dotProgram, {QStringLiteral("-Tsvg")});
        process.write(dot.data(), static_cast<qint64>(dot.size()));
        // Closing the write channel gives dot the end of its input; the wait allows up to 120000
        // ms, two minutes.
        process.closeWriteChannel();
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            state.SkipWithError("dot failed");
        benchmark::DoNotOptimize(process.readAllStandardOutput().size());
    }
}

} // namespace

BENCHMARK(BM_Svg150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocSvg150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocPng150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphvizDotSvg150)->Unit(benchmark::kMillisecond);
// One iteration per size, reported in seconds of wall time, since the work happens in the child,
// whose processor time this process does not count.
BENCHMARK(BM_DocumentWholeDictionary)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // The built-in data source leads to a dictionary this benchmark writes itself, for itself
    // and for the enlazures-doc it starts.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    testsupport::useBuiltInDataSourceIn(folder.path().toStdString(), ENLAZURES_ODBC_DRIVERS_DIR,
                                        ENLAZURES_PUBSCHEMA_EXTENSION);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication application(argc, argv);
    // Answering every box with OK and ignoring end requests keeps the runs from stopping for a
    // person or ending the process.
    rt::setMessageBoxHandler([](const rt::MessageBoxRequest &) { return rt::vbOK; });
    rt::setEndHandler([](int) {});
    // A one-relation dictionary is in place before the main window is first shown.
    testsupport::writeDictionary(testsupport::dictionaryWithRelations("TAB01", 1));
    rt::defaultInstance<enlazuresMDI>()->Show();
    rt::DoEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
