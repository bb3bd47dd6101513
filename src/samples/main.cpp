#include "fsubclass2.h"
#include "program.h"

#include <QApplication>
#include <QObject>

// Shows the subclassing test window; the program ends when the window is unloaded.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    rt::useSpanishToolkitTexts(application);
    auto window = std::make_shared<fsubclass2>();
    window->Show();
    if (!window->isLoaded())
        return 0;
    // Unloading hides the window and deletes it; hiding alone does not end the event loop.
    QObject::connect(window->frameWidget(), &QObject::destroyed, &application,
                     &QCoreApplication::quit);
    return QApplication::exec();
}
