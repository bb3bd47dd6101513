#include "startup.h"

#include "appicon.h"
#include "enlazuresmdi.h"
#include "program.h"
#include "singleinstance.h"
#include "statedump.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

namespace {

// For tests that run the program as a separate process: message boxes are written to a file
// and answered at once instead of waiting for a person.
void answerMessageBoxesInto(const QString &path)
{
    rt::setMessageBoxHandler([path](const rt::MessageBoxRequest &request) {
        QFile log(path);
        if (log.open(QIODevice::Append | QIODevice::Text)) {
            log.write(QByteArray::fromStdString(request.title + '\t' +
                                                std::to_string(request.buttons) + '\t' +
                                                request.prompt + '\n'));
        }
        return (request.buttons & 7) == rt::vbYesNo ? rt::vbYes : rt::vbOK;
    });
}

} // namespace

int runEnlazures(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Enlazures"));
    QApplication::setWindowIcon(enlazuresIcon());
    rt::useSpanishToolkitTexts(application);
    if (const QString log = qEnvironmentVariable("ENLAZURES_MESSAGE_LOG"); !log.isEmpty())
        answerMessageBoxesInto(log);
    const std::unique_ptr<StateDump> stateDump = StateDump::fromEnvironment();

    rt::setCommandLine(argc, argv);
    const SingleInstance instance;
    rt::setPrevInstance(instance.anotherIsRunning());

    auto mainWindow = rt::defaultInstance<enlazuresMDI>();
    mainWindow->Show();
    // For the start-up benchmark: leave through "&Salir" as soon as the main window is up.
    if (qEnvironmentVariableIsSet("ENLAZURES_EXIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &application, [mainWindow] { mainWindow->mnuSalir_Click(); });
    return QApplication::exec();
}
