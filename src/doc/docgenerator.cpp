#include "docgenerator.h"

#include "diagramexport.h"
#include "diagrammodel.h"
#include "diagramstate.h"
#include "dictionaryreader.h"
#include "enlazuresmdi.h"
#include "filestem.h"
#include "frmcont.h"
#include "htmlpages.h"
#include "layout.h"
#include "mdiform.h"
#include "program.h"
#include "progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>
#include <set>

namespace doc {

namespace {

/// Takes over the message box and the end of the program while it lives: boxes are kept and
/// answered as a person pressing the default button, ends are kept.
class HeadlessRuntime
{
public:
    HeadlessRuntime()
    {
        m_previousBox = rt::setMessageBoxHandler([this](const rt::MessageBoxRequest &request) {
            boxes.push_back(request.prompt);
            return (request.buttons & 7) == rt::vbYesNo ? rt::vbYes : rt::vbOK;
        });
        m_previousEnd = rt::setEndHandler([this](int status) { endStatuses.push_back(status); });
    }
    ~HeadlessRuntime()
    {
        rt::setMessageBoxHandler(std::move(m_previousBox));
        rt::setEndHandler(std::move(m_previousEnd));
    }
    HeadlessRuntime(const HeadlessRuntime &) = delete;
    HeadlessRuntime &operator=(const HeadlessRuntime &) = delete;

    std::vector<std::string> boxes;
    std::vector<int> endStatuses;

private:
    rt::MessageBoxHandler m_previousBox;
    rt::EndHandler m_previousEnd;
};

/// Handles what the windows queued, then deletes the windows unloads left behind: no event loop
/// runs here to do it, and a thousand diagrams' windows would pile up.
void settle()
{
    for (int i = 0; i < 5; ++i)
        rt::DoEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string joined(const std::vector<std::string> &texts)
{
    std::string all;
    for (const std::string &text : texts)
        all += (all.empty() ? "" : " / ") + text;
    return all;
}

class Writer
{
public:
    explicit Writer(const QString &folder)
        : m_folder(folder)
    {
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
            throw DocError(OutputFailed, "no se puede crear la carpeta " + shown(folder));
        QTemporaryFile probe(m_folder.filePath(QStringLiteral(".enlazures-doc-XXXXXX")));
        if (!probe.open())
            throw DocError(OutputFailed, "no se puede escribir en la carpeta " + shown(folder) +
                                             ": " + probe.errorString().toStdString());
    }

    QString path(const std::string &code, const char *suffix) const
    {
        return m_folder.filePath(QString::fromStdString(fileStem(code)) + QLatin1String(suffix));
    }

    void write(const QString &path, const std::string &contents) const
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(contents.data(), static_cast<qint64>(contents.size())) !=
                static_cast<qint64>(contents.size()) ||
            !file.commit())
            throw DocError(OutputFailed, "no se puede escribir " + shown(path) + ": " +
                                             file.errorString().toStdString());
    }

    static std::string shown(const QString &path)
    {
        return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
    }

private:
    QDir m_folder;
};

/// Holds back every repaint of a window and its children while it lives. Nobody looks at the
/// offscreen windows: painting them as the builder places each one is a third of the time.
class RepaintsHeld
{
public:
    explicit RepaintsHeld(QWidget *window, bool held = true)
        : m_window(window)
        , m_before(window->updatesEnabled())
    {
        window->setUpdatesEnabled(!held);
    }
    ~RepaintsHeld() { m_window->setUpdatesEnabled(m_before); }
    RepaintsHeld(const RepaintsHeld &) = delete;
    RepaintsHeld &operator=(const RepaintsHeld &) = delete;

private:
    QWidget *m_window;
    bool m_before;
};

/// Builds the diagram of `code` with the viewer's builder and saves its pictures and graph.
/// Returns the reason when there is no picture.
std::string drawDiagram(const std::string &code, const Writer &writer, HeadlessRuntime &runtime,
                        std::vector<std::string> &warnings)
{
    auto container = rt::defaultInstance<diagram::frmCont>();
    runtime.boxes.clear();
    runtime.endStatuses.clear();
    diagram::selectedTable = code;
    container->setEnabled(true);
    container->Show();
    settle();
    std::string reason;
    if (diagram::hasDiagram(*container)) {
        if (!runtime.boxes.empty())
            warnings.push_back(code + ": " + joined(runtime.boxes));
        try {
            diagram::exportDiagram(*container, writer.path(code, ".svg"),
                                   diagram::ExportFormat::Svg);
            // The windows paint their pixels only while their repaints are let through.
            const RepaintsHeld painting(rt::mdiParent()->frameWidget(), false);
            diagram::exportDiagram(*container, writer.path(code, ".png"),
                                   diagram::ExportFormat::Png);
            diagram::exportDiagram(*container, writer.path(code, ".dot"),
                                   diagram::ExportFormat::Dot);
        } catch (const diagram::ExportError &error) {
            container->Unload();
            settle();
            throw DocError(OutputFailed, error.what());
        }
    } else {
        reason = runtime.boxes.empty()
                     ? "No se pudo construir el diagrama."
                     : "No se pudo construir el diagrama: " + joined(runtime.boxes);
        warnings.push_back(code + ": " + reason);
    }
    container->Unload();
    settle();
    return reason;
}

} // namespace

DocSummary generateDocumentation(const DocOptions &options, Progress *progress)
{
    const Writer writer(options.outputDir);
    HeadlessRuntime runtime;

    auto mainWindow = rt::defaultInstance<enlazuresMDI>();
    mainWindow->Show();
    settle();
    const auto dataSourceError = [&runtime](const std::string &fallback) {
        return DocError(DataSourceFailed,
                        "no se puede leer el diccionario: " +
                            (runtime.boxes.empty() ? fallback : joined(runtime.boxes)));
    };
    if (!runtime.endStatuses.empty() || !mainWindow->isLoaded())
        throw dataSourceError("la conexión con el origen de datos falló");
    std::optional<RepaintsHeld> held(std::in_place, mainWindow->frameWidget());

    DocSummary summary;
    std::vector<IndexEntry> index;
    try {
        const std::vector<CatalogEntry> catalog = readCatalog();
        std::vector<TablePage> chosen;
        if (options.tables.empty()) {
            for (const CatalogEntry &entry : catalog)
                chosen.push_back({entry, true, {}, {}, false, {}});
        } else {
            for (const std::string &code : options.tables) {
                const auto found =
                    std::find_if(catalog.begin(), catalog.end(),
                                 [&code](const CatalogEntry &e) { return e.code == code; });
                chosen.push_back(found != catalog.end()
                                     ? TablePage{*found, true, {}, {}, false, {}}
                                     : TablePage{{code, {}, {}}, false, {}, {}, false, {}});
            }
        }
        std::set<std::string> documented;
        for (const TablePage &page : chosen)
            documented.insert(page.entry.code);
        const auto hasPage = [&documented](const std::string &code) {
            return documented.count(code) > 0;
        };

        std::size_t done = 0;
        for (TablePage &page : chosen) {
            if (progress)
                progress->step(done, chosen.size(), page.entry.code);
            const std::string &code = page.entry.code;
            page.outgoing = outgoingRelations(code);
            page.incoming = incomingRelations(code);
            if (page.outgoing.empty()) {
                page.noPictureReason = "La tabla no tiene relaciones: no hay diagrama.";
                ++summary.withoutRelations;
            } else if (page.outgoing.size() >
                       static_cast<std::size_t>(diagram::layout::MaxRelations)) {
                page.noPictureReason = "Más de " + std::to_string(diagram::layout::MaxRelations) +
                                       " relaciones: el visor no muestra su diagrama.";
                summary.warnings.push_back(code + ": " + page.noPictureReason);
            } else if (code.empty()) {
                page.noPictureReason = "Código vacío: el visor no puede mostrar su diagrama.";
                summary.warnings.push_back("(código vacío): " + page.noPictureReason);
            } else {
                page.noPictureReason = drawDiagram(code, writer, runtime, summary.warnings);
                page.hasPictures = page.noPictureReason.empty();
                summary.diagrams += page.hasPictures ? 1 : 0;
            }
            writer.write(writer.path(code, ".html"), tablePage(page, hasPage));
            ++summary.pages;
            index.push_back(
                {page.entry, page.outgoing.size(), page.incoming.size(), page.hasPictures});
            // The page is written: only its line of the index is kept.
            page = TablePage{};
            ++done;
        }
        if (progress)
            progress->step(done, chosen.size(), {});
    } catch (const RuntimeError &error) {
        throw dataSourceError(rt::untrappedErrorText(error));
    }
    writer.write(QDir(options.outputDir).filePath(QStringLiteral("index.html")),
                 indexPage(index, "Diccionario de datos: tablas y relaciones"));

    held.reset();
    mainWindow->Unload();
    settle();
    return summary;
}

} // namespace doc
