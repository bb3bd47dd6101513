/*
 * Builds the documentation folder from the dictionary: one HTML page for each chosen table,
 * diagram files for the tables the viewer would draw, and an index. generateDocumentation reads
 * the catalog and picks the tables. For each table it fetches the relation rows, either from one
 * RelationIndex or with a query per table, decides whether a diagram is drawn, writes the page and
 * keeps only a line for the index. Writer owns the output folder and writes every file whole
 * through QSaveFile, turning any failure into DocError with OutputFailed; errors of the data
 * source become DataSourceFailed. index.html is written last, after every page.
 */
#include "docgenerator.h"

#include "dictionaryreader.h"
#include "dotwriter.h"
#include "filestem.h"
#include "htmlpages.h"
#include "layout.h"
#include "layoutpicture.h"
#include "msubclass_data.h"
#include "program.h"
#include "progress.h"
#include "runtimeerror.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace doc {

namespace {

class Writer
{
public:
    explicit Writer(const QString &folder)
        : m_folder(folder)
    {
        // Both checks must pass: the path must end up existing as a directory, not only be
        // reported as made.
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
            throw DocError(OutputFailed, "no se puede crear la carpeta " + shown(folder));
        // A temporary file created in the folder proves it is writable before any table is read;
        // QTemporaryFile removes it again when probe goes out of scope.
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
        // Succeeds only when every byte was taken, so a short write makes writeWith throw.
        writeWith(path, [&contents](QIODevice &file) {
            return file.write(contents.data(), static_cast<qint64>(contents.size())) ==
                   static_cast<qint64>(contents.size());
        });
    }

    /// Writes a file whole or not at all with `fill`, which says whether the device took it.
    void writeWith(const QString &path, const std::function<bool(QIODevice &)> &fill) const
    {
        QSaveFile file(path);
        // Any of the three steps failing throws; without commit the QSaveFile drops its temporary
        // file, so the target keeps its previous contents or stays absent.
        if (!file.open(QIODevice::WriteOnly) || !fill(file) || !file.commit())
            throw DocError(OutputFailed, "no se puede escribir " + shown(path) + ": " +
                                             file.errorString().toStdString());
    }

    static std::string shown(const QString &path)
    {
        // Absolute and with native separators, so messages name the path as the person would type
        // it.
        return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
    }

private:
    QDir m_folder;
};

/// Lays out the diagram of `page` as the viewer's builder places it and saves its pictures and
/// graph.
void drawDiagram(const TablePage &page, const Writer &writer, const diagram::LayoutStyle &style)
{
    // Only the related code and join text of each outgoing row feed the layout, in the rows'
    // order.
    std::vector<diagram::LayoutRow> rows;
    rows.reserve(page.outgoing.size());
    for (const RelationRow &row : page.outgoing)
        rows.push_back({row.to, row.joinText});
    const std::string &code = page.entry.code;
    const diagram::LaidOutDiagram laidOut = diagram::layOut(
        code, rows,
        QSize(diagram::layout::ContainerClientWidth, diagram::layout::ContainerClientHeight),
        style);
    writer.writeWith(writer.path(code, ".svg"), [&](QIODevice &file) {
        return diagram::writeLayoutSvg(file, laidOut, style);
    });
    writer.writeWith(writer.path(code, ".png"), [&](QIODevice &file) {
        return diagram::writeLayoutPng(file, laidOut, style);
    });
    // The .dot is built from the laid-out model, so it names the same boxes as the two pictures.
    writer.write(writer.path(code, ".dot"), diagram::toDot(diagram::modelOf(laidOut, rows)));
}

} // namespace

DocSummary generateDocumentation(const DocOptions &options, Progress *progress)
{
    // Made before connecting, so an unusable output folder fails with OutputFailed before the
    // dictionary is touched.
    const Writer writer(options.outputDir);
    const auto dataSourceError = [](const RuntimeError &error) {
        return DocError(DataSourceFailed,
                        "no se puede leer el diccionario: " + rt::untrappedErrorText(error));
    };
    try {
        MSubclass::connectDatabase();
    } catch (const RuntimeError &error) {
        throw dataSourceError(error);
    }
    const diagram::LayoutStyle style = diagram::measuredLayoutStyle();

    DocSummary summary;
    std::vector<IndexEntry> index;
    try {
        const std::vector<CatalogEntry> catalog = readCatalog();
        std::vector<TablePage> chosen;
        // With no tables named, every catalog entry is taken in catalog order; otherwise the names
        // are taken in the order given. A name found twice in the catalog takes its first entry,
        // and a name given twice gets its page written twice over the same file and two lines in
        // the index.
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
        // Relation tables link only to tables documented in this run; every other table shows as
        // plain code.
        std::set<std::string> documented;
        for (const TablePage &page : chosen)
            documented.insert(page.entry.code);
        const auto hasPage = [&documented](const std::string &code) {
            return documented.count(code) > 0;
        };

        // The whole dictionary is read in one query; a few tables named, each on its own.
        std::optional<RelationIndex> relations;
        if (options.tables.empty())
            relations = RelationIndex::readAll();

        std::size_t done = 0;
        for (TablePage &page : chosen) {
            if (progress)
                progress->step(done, chosen.size(), page.entry.code);
            const std::string &code = page.entry.code;
            page.outgoing = relations ? relations->outgoing(code) : outgoingRelations(code);
            page.incoming = relations ? relations->incoming(code) : incomingRelations(code);
            // The cases are tried in this order: no rows, then more than MaxRelations, then an
            // empty code, and only then a drawing. A table with no rows is therefore counted as
            // without relations even when its code is empty.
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
                // A failure writing any of the three files throws DocError and ends the run before
                // index.html is written.
                drawDiagram(page, writer, style);
                page.hasPictures = true;
                ++summary.diagrams;
            }
            // The empty code has the stem "%", so its page is "%.html".
            writer.write(writer.path(code, ".html"), tablePage(page, hasPage));
            ++summary.pages;
            index.push_back(
                {page.entry, page.outgoing.size(), page.incoming.size(), page.hasPictures});
            // The page is written: only its line of the index is kept.
            page = TablePage{};
            ++done;
        }
        // A last call with done equal to the total passes the bar's rate limit, so the bar ends
        // full.
        if (progress)
            progress->step(done, chosen.size(), {});
    } catch (const RuntimeError &error) {
        // Only RuntimeError from reading becomes DataSourceFailed; DocError thrown by Writer is
        // not a RuntimeError and passes through unchanged.
        throw dataSourceError(error);
    }
    // Written after the loop, so every line of the index is for a page already on disk.
    writer.write(QDir(options.outputDir).filePath(QStringLiteral("index.html")),
                 indexPage(index, "Diccionario de datos: tablas y relaciones"));
    return summary;
}

} // namespace doc
