// enlazures-doc run as a process, as a documentation build runs it: without a display, over the
// demo dictionary or one the test writes, and over a broken data source or output folder.

#include "filestem.h"
#include "sqlitedictionary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Result of one run of the documentation program.
struct DocRun
{
    // Stays -1 when the process does not start, does not finish in time, or crashes, so these
    // cases never pass as exit code 0.
    int exitCode = -1;
    QString out;
    QString err;
};

// Which ODBC setup the child sees. `TestDictionary` changes no ODBC variable, so the child keeps
// the ones this process inherited. `Demo` points both variables at the demo files. `Missing`
// replaces only `ODBCINI`.
enum class Source { TestDictionary, Demo, Missing };

DocRun runDoc(const QStringList &arguments, Source source, const QString &workingFolder = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // It must find its way without a display on its own.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // `ODBCSYSINI` and `ODBCINI` are the variables unixODBC reads to find its driver and data
    // source files.
    if (source == Source::Demo) {
        env.insert("ODBCSYSINI", ENLAZURES_DEMO_ODBCSYSINI);
        env.insert("ODBCINI", ENLAZURES_DEMO_ODBCINI);
    } else if (source == Source::Missing) {
        env.insert("ODBCINI", ENLAZURES_MISSING_DICTIONARY_ODBCINI);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // Arguments go to the executable directly, without a shell, so paths with blanks or quotes
    // need no quoting.
    process.start(ENLAZURES_DOC_EXECUTABLE, arguments);
    DocRun run;
    // Allows 30 s to start and 240 s to finish. On a timeout the child is killed and reaped, so no
    // process outlives the test, and `run` keeps exit code -1 and empty output.
    if (!process.waitForStarted(30000) || !process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash sets `exitStatus` to `CrashExit`; `exitCode` is not used then, and -1 is kept.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

/// Every file name in the folder, sorted.
QStringList entriesOf(const QString &folder)
{
    // Hidden entries are listed too, so a stray dot-file in the folder makes the equality checks
    // fail.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

/// The links of every page of the folder that lead to no file of the folder.
QStringList brokenLinks(const QString &folder)
{
    // Matches the quoted value of every `href` and `src` attribute on a page. A link is counted as
    // broken if it contains a slash or does not name a file of the same folder, which holds the
    // pages to a single flat folder.
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    QStringList broken;
    const QDir dir(folder);
    for (const QString &page : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(dir.filePath(page));
        // An unreadable page ends the scan and becomes the only entry, so the caller's comparison
        // with an empty list fails.
        if (!file.open(QIODevice::ReadOnly))
            return {page + QStringLiteral(" unreadable")};
        const QString html = QString::fromUtf8(file.readAll());
        for (auto it = link.globalMatch(html); it.hasNext();) {
            // The link is percent-decoded once before its file is looked up. For example,
            // `O%2527BRIEN.html` decodes to `O%27BRIEN.html`, which is the name the file has on
            // disk.
            const QString target = QUrl::fromPercentEncoding(it.next().captured(1).toUtf8());
            if (target.contains(QLatin1Char('/')) || !QFileInfo(dir.filePath(target)).isFile())
                broken << page + QStringLiteral(" -> ") + target;
        }
    }
    return broken;
}

QString fileOf(const QString &folder, const std::string &code, const char *suffix)
{
    // Uses the program's own `doc::fileStem`, so the tests name files exactly as the program does.
    return QDir(folder).filePath(QString::fromStdString(doc::fileStem(code)) +
                                 QLatin1String(suffix));
}

QString contentsOf(const QString &path)
{
    QFile file(path);
    // Returns an empty string when the file cannot be opened, so a missing file makes the
    // `contains` checks fail instead of throwing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList svgTexts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    QStringList texts;
    while (!reader.atEnd()) {
        reader.readNext();
        // Collects the text of every `<text>` element, nested elements included, trimmed of
        // surrounding blanks.
        if (reader.isStartElement() && reader.name() == QLatin1String("text"))
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    // Any XML error gives an empty list, so a malformed SVG fails every `contains` check made on
    // the result.
    return reader.hasError() ? QStringList{} : texts;
}

/// The codes of the demo dictionary's catalog and which of them have relations.
std::vector<std::pair<std::string, bool>> demoTables()
{
    std::vector<std::pair<std::string, bool>> tables;
    sqlite3 *db = nullptr;
    // Reads the demo database directly and read-only. If it cannot be opened, the list is empty
    // and the caller's `ASSERT_GT` fails.
    if (sqlite3_open_v2(ENLAZURES_DEMO_DATABASE, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        // The `EXISTS` column is 1 when at least one `g_filer` row has the table as its source
        // `cod_fil`.
        sqlite3_prepare_v2(db,
                           "SELECT cod_fil, EXISTS (SELECT 1 FROM g_filer r"
                           " WHERE r.cod_fil = c.cod_fil) FROM g_filec c",
                           -1, &statement, nullptr);
        // The `statement` check guards against a failed prepare, which leaves the pointer null.
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            tables.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                                sqlite3_column_int(statement, 1) != 0);
        }
        // Both `sqlite3_finalize` and `sqlite3_close` accept a null handle and do nothing with it.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return tables;
}

TEST(DocProcess, documentsTheDemoDictionaryOnePagePerTableWithEveryLinkResolved)
{
    QTemporaryDir parent;
    const QString out = QDir(parent.path()).filePath(QStringLiteral("docs"));
    // The relative name "docs" is resolved against the working directory `parent`, which is why
    // the test looks for the output there.
    const DocRun run = runDoc({QStringLiteral("docs")}, Source::Demo, parent.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const auto tables = demoTables();
    ASSERT_GT(tables.size(), 10u);
    for (const auto &[code, hasRelations] : tables) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(QFileInfo(fileOf(out, code, ".html")).isFile());
        // Every table has a page. The picture and graph files exist exactly when the table has
        // relations, so a table without relations must not get them.
        for (const char *suffix : {".svg", ".png", ".dot"})
            EXPECT_EQ(QFileInfo(fileOf(out, code, suffix)).isFile(), hasRelations) << suffix;
    }
    const QStringList pages = QDir(out).entryList({QStringLiteral("*.html")}, QDir::Files);
    // One page per catalog table plus `index.html`.
    EXPECT_EQ(pages.size(), static_cast<qsizetype>(tables.size() + 1));
    EXPECT_TRUE(pages.contains(QStringLiteral("index.html")));
    EXPECT_EQ(brokenLinks(out), QStringList());
    // The standard output reports how many tables were documented, e.g. "42 tablas" for 42 catalog
    // rows.
    EXPECT_TRUE(run.out.contains(QString::number(tables.size()) + QStringLiteral(" tablas")))
        << run.out.toStdString();
    // Nothing beside the output folder, and nothing but pages, pictures and graphs in it.
    EXPECT_EQ(entriesOf(parent.path()), QStringList{QStringLiteral("docs")});
    // Allows only pages, pictures and graph files in the output, so leftover temporary files are
    // caught.
    for (const QString &name : entriesOf(out)) {
        EXPECT_TRUE(name.endsWith(QLatin1String(".html")) || name.endsWith(QLatin1String(".svg")) ||
                    name.endsWith(QLatin1String(".png")) || name.endsWith(QLatin1String(".dot")))
            << name.toStdString();
    }
}

TEST(DocProcess, aTableOfAHundredAndFiftyRelationsAndCodesThatAreNoSafeFileNames)
{
    // The 150 relations of `BIG01` exercise a large graph. The two added codes need encoding as
    // file names: one has an apostrophe, the other a slash, a blank and a dot.
    testsupport::Dictionary d = testsupport::dictionaryWithRelations("BIG01", 150);
    d.catalog.push_back({"O'BRIEN", "VEN", "Con apóstrofo"});
    d.catalog.push_back({"a/b .c", "VEN", "Con barra, blanco y punto"});
    d.relations.push_back({"O'BRIEN", "BIG01", "a.cod_big = b.cod_big"});
    d.relations.push_back({"O'BRIEN", "REL001", "a.cod_1 = b.cod_1"});
    d.relations.push_back({"a/b .c", "O'BRIEN", "a.cod_ob = b.cod_ob"});
    testsupport::writeDictionary(d);

    QTemporaryDir out;
    const DocRun run = runDoc({out.path()}, Source::TestDictionary);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // An empty list also shows that the encoded names of the awkward codes resolve to real files.
    EXPECT_EQ(brokenLinks(out.path()), QStringList());
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.html")}, QDir::Files).size(),
              static_cast<qsizetype>(d.catalog.size() + 1));

    const QStringList big = svgTexts(fileOf(out.path(), "BIG01", ".svg"));
    for (const char *code : {"BIG01", "REL001", "REL075", "REL150"})
        EXPECT_TRUE(big.contains(QString::fromUtf8(code))) << code;
    // The graph holds one edge per relation row, so 150 `->` arrows.
    EXPECT_EQ(contentsOf(fileOf(out.path(), "BIG01", ".dot")).count(QStringLiteral("->")), 150);

    // On disk the stem is encoded once, e.g. apostrophe to `%27`, and slash, blank and dot to
    // `%2F`, `%20` and `%2E`.
    EXPECT_TRUE(QFileInfo(QDir(out.path()).filePath(QStringLiteral("O%27BRIEN.svg"))).isFile());
    EXPECT_TRUE(QFileInfo(QDir(out.path()).filePath(QStringLiteral("a%2Fb%20%2Ec.png"))).isFile());
    EXPECT_TRUE(
        svgTexts(fileOf(out.path(), "O'BRIEN", ".svg")).contains(QStringLiteral("O'BRIEN")));

    // Relations both ways: REL001 is related from BIG01 and from O'BRIEN.
    const QString rel = contentsOf(fileOf(out.path(), "REL001", ".html"));
    EXPECT_TRUE(rel.contains(QStringLiteral("href=\"BIG01.html\"")));
    // In a link the percent sign of the stem is encoded again, as `%25`, so the link decodes back
    // to the file name checked above.
    EXPECT_TRUE(rel.contains(QStringLiteral("href=\"O%2527BRIEN.html\"")));
    EXPECT_TRUE(rel.contains(QStringLiteral("a.cod_1 = b.cod_1")));
    const QString obrien = contentsOf(fileOf(out.path(), "O'BRIEN", ".html"));
    EXPECT_TRUE(obrien.contains(QStringLiteral("href=\"a%252Fb%2520%252Ec.html\"")));
    // `O'BRIEN` has exactly one incoming relation, from "a/b .c", hence the count (1).
    EXPECT_TRUE(obrien.contains(QStringLiteral("Relaciones hacia la tabla (1)")));
}

TEST(DocProcess, namedTablesOnlyAndLinksOnlyToThem)
{
    QTemporaryDir out;
    // `NOPE1` is not in the demo catalog, but it is still given a page.
    const DocRun run =
        runDoc({out.path(), QStringLiteral("CLI01"), QStringLiteral("NOPE1")}, Source::Demo);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList pages = QDir(out.path()).entryList({QStringLiteral("*.html")}, QDir::Files);
    // A case-sensitive sort puts the upper-case names before `index.html`.
    pages.sort(Qt::CaseSensitive);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("CLI01.html"), QStringLiteral("NOPE1.html"),
                                  QStringLiteral("index.html")}));
    EXPECT_EQ(brokenLinks(out.path()), QStringList());
    // The page of a code missing from the catalog says so instead of being left out.
    EXPECT_TRUE(contentsOf(fileOf(out.path(), "NOPE1", ".html"))
                    .contains(QStringLiteral("no está en el catálogo")));
}

TEST(DocProcess, aBrokenDataSourceIsToldAndFails)
{
    QTemporaryDir out;
    const DocRun run = runDoc({out.path()}, Source::Missing);
    // Exit code 1 stands for an unreadable dictionary, and the folder is left empty.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no se puede leer el diccionario")))
        << run.err.toStdString();
    EXPECT_EQ(entriesOf(out.path()), QStringList());
}

TEST(DocProcess, anUnwritableOutputFolderIsToldAndFails)
{
    // Not even the super-user makes a folder inside a plain file.
    QTemporaryDir parent;
    const QString file = QDir(parent.path()).filePath(QStringLiteral("plain"));
    // Creates an empty file. The temporary `QFile` closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    const DocRun run = runDoc({file + QStringLiteral("/docs")}, Source::Demo);
    // Exit code 2 stands for an output folder that cannot be made, and nothing is written beside
    // the plain file.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no se puede crear la carpeta")))
        << run.err.toStdString();
    EXPECT_EQ(entriesOf(parent.path()), QStringList{QStringLiteral("plain")});
}

TEST(DocProcess, withoutAnOutputFolderItSaysHowToUseIt)
{
    const DocRun run = runDoc({}, Source::Demo);
    // Exit code 3, together with a usage line, when no output folder is given.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Uso: enlazures-doc"))) << run.err.toStdString();
}

} // namespace
