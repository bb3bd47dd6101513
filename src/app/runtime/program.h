#pragma once

#include "errobject.h"
#include "msgbox.h"
#include "runtimeerror.h"
#include "screen.h"

#include <QDate>

class QCoreApplication;

#include <exception>
#include <functional>
#include <new>
#include <string>

// Program-wide services the windows lean on: message boxes, ending the program, yielding,
// the error object, the untrapped-error default and the facts about the running program.
namespace rt {

constexpr int vbModeless = 0, vbModal = 1;

/// Ends the program at once: no unload handler and no destructor runs. With a test double
/// installed the double is called instead and End() returns; callers return right after it.
/// `status` is the program's exit status: 0 for a normal end, anything else for a failure, so
/// that whoever started the program can tell.
void End(int status = 0);
/// The exit status of an end that failed.
constexpr int FailureExitStatus = 1;
using EndHandler = std::function<void(int status)>;
/// Replaces the end of the program, for tests; an empty handler restores the real end.
EndHandler setEndHandler(EndHandler handler);

/// Handles every window event pending now, then returns.
void DoEvents();

/// Has the toolkit's own texts (the buttons of the file dialog, the menus of a window's frame and
/// of a text box) in Spanish, like the rest of the program, where the system has them.
void useSpanishToolkitTexts(QCoreApplication &application);

/// The default for a run-time error that no handler traps: a message box with the error's
/// number and description, then the end of the program as a failure.
void reportUntrappedError(const RuntimeError &error);
/// The text of that message box: the error's number and description.
std::string untrappedErrorText(const RuntimeError &error);

/// Runs an event handler. Nothing may cross the toolkit's event loop, so whatever leaves the
/// handler goes to the untrapped-error default here.
template<class F>
void runHandler(F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const RuntimeError &error) {
        reportUntrappedError(error);
    } catch (const std::bad_alloc &) {
        reportUntrappedError(RuntimeError(7, ApplicationTitle, "Memoria insuficiente"));
    } catch (const std::exception &error) {
        reportUntrappedError(
            RuntimeError(51, ApplicationTitle, std::string("Error interno: ") + error.what()));
    } catch (...) {
        reportUntrappedError(RuntimeError(51, ApplicationTitle, "Error interno"));
    }
}

/// Whether another copy of the program was already running when this one started.
bool PrevInstance();
void setPrevInstance(bool running);

/// The command-line text: the arguments after the program's name, joined by single blanks.
std::string Command();
void setCommandLine(int argc, char **argv);

/// A date as text in the system's short date format.
std::string shortDate(const QDate &date);
/// Today's date as text in the system's short date format.
std::string DateText();

} // namespace rt
