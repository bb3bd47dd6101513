/*
 * Command-line entry of the documentation tool. It reads CARPETA and optional table codes, runs
 * generateDocumentation with no display and a progress bar on stderr, then prints the warnings and
 * a one-line summary. The exit status is 0 on success, UsageError on bad arguments, or the
 * DocError's own status.
 */
#include "docgenerator.h"
#include "progress.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

const char *const Usage = "Uso: enlazures-doc CARPETA [TABLA...]\n"
                          "Documenta el diccionario de datos en CARPETA: index.html y, por tabla,\n"
                          "TABLA.html con TABLA.svg, TABLA.png y TABLA.dot de su diagrama.\n";

/// The offscreen platform says, for every window, that it cannot do what only a window manager
/// would: that says nothing to someone building documentation.
void quietOffscreenNotices(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Only warnings starting with this text are dropped; every other message is printed in Qt's
    // usual format.
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    // Documentation builds run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before QApplication, so notices raised while the platform loads are filtered too.
    qInstallMessageHandler(quietOffscreenNotices);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("enlazures-doc"));

    // Help is checked before the folder argument, so "-h" is never taken as a folder.
    if (argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    // An empty first argument counts as missing.
    if (argc < 2 || argv[1][0] == '\0') {
        std::fputs(Usage, stderr);
        return doc::UsageError;
    }
    doc::DocOptions options;
    options.outputDir = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i)
        options.tables.emplace_back(argv[i]);

    const auto started = std::chrono::steady_clock::now();
    try {
        doc::DocSummary summary;
        {
            doc::Progress progress(stderr);
            summary = doc::generateDocumentation(options, &progress);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        for (const std::string &warning : summary.warnings)
            std::fprintf(stderr, "enlazures-doc: aviso: %s\n", warning.c_str());
        std::printf("%zu tablas documentadas en %s: %zu diagramas, %zu sin relaciones, %zu avisos "
                    "(%.1f s)\n",
                    summary.pages, options.outputDir.toLocal8Bit().constData(), summary.diagrams,
                    summary.withoutRelations, summary.warnings.size(), took.count());
        return 0;
    } catch (const doc::DocError &error) {
        std::fprintf(stderr, "enlazures-doc: %s\n", error.what());
        return error.exitStatus();
    }
}
