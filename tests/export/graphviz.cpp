/*
 * Runs Graphviz's dot as a child process and feeds it the graph on its standard input. It collects
 * the SVG that dot writes and its error output. A streaming XML reader then pulls the text content
 * out of that SVG. runDot gives none only when dot cannot be found or started; a run that times
 * out still comes back.
 */
#include "graphviz.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace testsupport {

std::optional<DotRun> runDot(const QByteArray &dot)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, {QStringLiteral("-Tsvg")});
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(dot);
    process.closeWriteChannel();
    DotRun run;
    // Waits at most 60 seconds. On timeout the process is killed and reaped before returning the
    // default run, whose exit code stays -1 and whose output is empty.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash is reported as -1, the same as a timeout, because exitCode() means nothing after an
    // abnormal exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.svg = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

std::optional<QStringList> svgTexts(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    QStringList texts;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("text"))
            // dot writes the second blank of a run as a no-break space, so that it shows.
            texts.push_back(reader.readElementText(QXmlStreamReader::IncludeChildElements)
                                .replace(QChar(0xA0), QLatin1Char(' ')));
    }
    // On a parse error atEnd() turns true and the loop stops; any texts gathered before the error
    // are discarded.
    if (reader.hasError())
        return std::nullopt;
    return texts;
}

} // namespace testsupport
