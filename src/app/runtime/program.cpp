/*
 * Keeps the facts about the running program in one record shared by End, PrevInstance and Command,
 * and supplies the run-time services for ending, yielding, reporting untrapped errors and dates.
 * Start-up fills the record through setPrevInstance and setCommandLine before windows read it, and
 * End looks for an installed handler before it ends the process.
 */
#include "program.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <utility>

namespace rt {
namespace {

struct ProgramFacts
{
    EndHandler endHandler;
    bool previousInstance = false;
    std::string commandLine;
};

// A function-local static is built on first use, so it does not depend on the order in which
// static objects are initialised.
ProgramFacts &facts()
{
    static ProgramFacts instance;
    return instance;
}

} // namespace

void End(int status)
{
    if (facts().endHandler) {
        facts().endHandler(status);
        return;
    }
    // std::_Exit skips atexit handlers and static destructors, so nothing is unloaded or destroyed
    // on the way out.
    std::_Exit(status);
}

EndHandler setEndHandler(EndHandler handler)
{
    // Returns the handler it replaces, so a test can put it back afterwards.
    return std::exchange(facts().endHandler, std::move(handler));
}

void useSpanishToolkitTexts(QCoreApplication &application)
{
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(texts.get());
    // Ownership passes to the application. If the load fails, the unique_ptr deletes the
    // translator on return and nothing is installed.
    texts.release()->setParent(&application); // kept for the whole run
}

void DoEvents()
{
    // Before the application object exists, there is no event loop to run.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::string untrappedErrorText(const RuntimeError &error)
{
    return "Se ha producido el error '" + std::to_string(error.number()) +
           "' en tiempo de ejecución:\n\n" + error.description();
}

void reportUntrappedError(const RuntimeError &error)
{
    // Err holds the error before the box shows. If a test end handler is installed, End returns
    // and so does this function.
    Err().set(error);
    MsgBox(untrappedErrorText(error), vbCritical);
    End(FailureExitStatus);
}

bool PrevInstance()
{
    return facts().previousInstance;
}

void setPrevInstance(bool running)
{
    facts().previousInstance = running;
}

std::string Command()
{
    return facts().commandLine;
}

void setCommandLine(int argc, char **argv)
{
    std::string text;
    // The arguments "prog", "-a" and "b" give "-a b". A null argument adds empty text, so "a",
    // null, "b" gives "a" and "b" with two blanks between them.
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i] ? argv[i] : "";
    }
    facts().commandLine = std::move(text);
}

std::string shortDate(const QDate &date)
{
    // This uses the system locale, not the Spanish one set for the toolkit's texts.
    return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

std::string DateText()
{
    return shortDate(QDate::currentDate());
}

} // namespace rt
