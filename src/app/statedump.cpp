/*
 * Writes a JSON snapshot of the windows, the container's lines and a few diagram globals to the
 * file named by ENLAZURES_STATE_DUMP each time SIGUSR1 arrives. The signal handler only puts a
 * byte into a non-blocking pipe. A QSocketNotifier on the read end wakes the event loop, which
 * drains the pipe and builds the snapshot there, so no Qt or form code runs inside the handler.
 * Each snapshot carries a rising sequence number and replaces the file as a whole.
 */
#include "statedump.h"

#include "enlazuresmdi.h"
#include "form.h"
#include "screen.h"
#include "statusbar.h"

#include "diagramstate.h"
#include "frmcont.h"
#include "frmini.h"
#include "layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The one thing the signal handler may touch: the pipe's write end, or -1.
std::atomic<int> wakeUpEnd{-1};

extern "C" void wakeUpOnSignal(int)
{
    // Only an atomic load and write(2) run here. errno is restored because write may change it
    // under the code the signal interrupted.
    const int saved = errno;
    if (const int fd = wakeUpEnd.load(); fd >= 0) {
        const char byte = 1;
        // When the pipe is full, the write fails with EAGAIN and the byte is dropped. That loses
        // nothing: a byte already waiting will still cause a dump.
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

QJsonObject rectJson(const QRect &rect)
{
    return {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

QRect globalRect(const QWidget *widget)
{
    // Mapping the top-left corner to screen coordinates makes the frame, client and workspace
    // rectangles comparable with each other.
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

QJsonObject formJson(rt::Form &form, const rt::Form *active)
{
    QJsonObject json{{"name", QString::fromStdString(form.Name())},
                     {"caption", QString::fromStdString(form.Caption())},
                     {"tag", QString::fromStdString(form.Tag())},
                     {"left", form.Left()},
                     {"top", form.Top()},
                     {"width", form.Width()},
                     {"height", form.Height()},
                     {"visible", form.Visible()},
                     {"enabled", form.Enabled()},
                     {"active", &form == active}};
    const QWidget *frame = form.frameWidget();
    const QWidget *client = form.clientWidget();
    // A form without its frame or client widget reports no frame, client or titleBar keys.
    if (frame && client) {
        const QRect outer = globalRect(frame);
        const QRect inner = globalRect(client);
        // With the frame at y=100 and the client at y=130, the title bar is 30 high. std::max
        // turns a negative height into 0.
        json["frame"] = rectJson(outer);
        json["client"] = rectJson(inner);
        // Whatever lies above the client area: where a person grabs the window to drag it.
        json["titleBar"] = rectJson(QRect(outer.left(), outer.top(), outer.width(),
                                          std::max(0, inner.top() - outer.top())));
    }
    return json;
}

QJsonObject lineJson(diagram::frmCont &container, int index)
{
    const diagram::LineRef line = container.Line1(index);
    return {{"index", index},
            {"visible", line.Visible()},
            {"x1", line.X1()},
            {"y1", line.Y1()},
            {"x2", line.X2()},
            {"y2", line.Y2()},
            {"borderWidth", line.BorderWidth()}};
}

QJsonObject containerJson()
{
    auto container = rt::defaultInstance<diagram::frmCont>();
    QJsonObject json{{"loaded", container->isLoaded()}};
    // An unloaded container reports only "loaded": false.
    if (!container->isLoaded())
        return json;
    json["caption"] = QString::fromStdString(container->Caption());
    // The lines are drawn on the client area, in twips from its corner.
    json["lineOrigin"] = rectJson(globalRect(container->clientWidget()));
    QJsonArray lines;
    // Every line in the pool is listed, indices 0 to LinePoolSize-1, whether visible or not.
    for (int i = 0; i < diagram::layout::LinePoolSize; ++i)
        lines.append(lineJson(*container, i));
    json["lines"] = lines;

    QJsonArray related;
    // Slots run from 1 to lastLineIndex. Slots without a related window are left out, so the array
    // can be shorter than the count.
    for (int k = 1; k <= diagram::lastLineIndex; ++k) {
        if (const auto window = container->relatedWindow(k))
            related.append(QJsonObject{{"slot", k}, {"loaded", window->isLoaded()}});
    }
    json["relatedWindows"] = related;
    return json;
}

QJsonObject stateJson(quint64 sequence)
{
    // The sequence goes in as qint64 because a JSON value holds no unsigned 64-bit number.
    QJsonObject json{{"sequence", static_cast<qint64>(sequence)},
                     {"twipsPerPixelX", rt::TwipsPerPixelX()},
                     {"twipsPerPixelY", rt::TwipsPerPixelY()},
                     {"selectedTable", QString::fromStdString(diagram::selectedTable)},
                     {"lastLineIndex", diagram::lastLineIndex}};
    auto mainWindow = rt::defaultInstance<enlazuresMDI>();
    // The status text and workspace appear only while the main window is loaded.
    if (mainWindow->isLoaded()) {
        json["status"] = QString::fromStdString(mainWindow->Stat().SimpleText());
        json["workspace"] = rectJson(globalRect(mainWindow->workspace()->viewport()));
    }
    // Without an MDI parent, active is null and every window reports "active": false.
    const rt::Form *active = rt::mdiParent() ? rt::mdiParent()->ActiveForm() : nullptr;
    QJsonArray windows;
    for (rt::Form *form : rt::loadedForms())
        windows.append(formJson(*form, active));
    json["windows"] = windows;
    json["container"] = containerJson();
    return json;
}

} // namespace

std::unique_ptr<StateDump> StateDump::fromEnvironment()
{
    const QString path = qEnvironmentVariable("ENLAZURES_STATE_DUMP");
    // When the variable is unset or empty, no handler is installed and SIGUSR1 keeps its default
    // action, which ends the process.
    if (path.isEmpty())
        return nullptr;
    return std::make_unique<StateDump>(path);
}

StateDump::StateDump(QString path)
    : m_path(std::move(path))
{
    int ends[2];
    // Non-blocking ends keep the handler's write and the drain loop from ever waiting. O_CLOEXEC
    // keeps the ends out of child programs. Without a pipe, no handler is installed.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("ENLAZURES_STATE_DUMP: no pipe for the signal, no dumps");
        return;
    }
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // The pipe is drained first, so several signals since the last wake-up give a single dump
        // and the notifier stops firing.
        drainWakeUps();
        write();
    });
    // The write end is published before the handler is installed, so the first signal already
    // finds the pipe.
    wakeUpEnd.store(m_writeEnd);
    struct sigaction action = {};
    action.sa_handler = wakeUpOnSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted in the event loop resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
}

StateDump::~StateDump()
{
    // A late signal is ignored rather than left to end the program.
    ::signal(SIGUSR1, SIG_IGN);
    // The end is cleared before the descriptors close, so a handler still running never writes to
    // a closed or reused descriptor.
    wakeUpEnd.store(-1);
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    if (m_writeEnd >= 0)
        ::close(m_writeEnd);
}

void StateDump::drainWakeUps()
{
    char buffer[64];
    // The loop stops when read returns 0 or -1, which is EAGAIN once the non-blocking pipe is
    // empty.
    while (::read(m_readEnd, buffer, sizeof buffer) > 0) {
    }
}

void StateDump::write()
{
    // QSaveFile writes to a temporary file and renames it on commit, so a reader never sees half a
    // snapshot. A failed commit leaves the previous file.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("ENLAZURES_STATE_DUMP: cannot write %s", qPrintable(m_path));
        return;
    }
    // The counter goes up only after the file opens, so a failed open uses no number.
    file.write(QJsonDocument(stateJson(++m_sequence)).toJson(QJsonDocument::Indented));
    file.commit();
}
