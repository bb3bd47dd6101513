#include "singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The spellings of a display on this machine: none, the Unix socket and this host's names.
bool isLocalHost(const QString &host)
{
    static const QStringList local{QString(), QStringLiteral("unix"), QStringLiteral("localhost"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("::1")};
    return local.contains(host, Qt::CaseInsensitive) ||
           host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

} // namespace

SingleInstance::SingleInstance(const QString &key)
{
    const QByteArray path = QFile::encodeName(lockPath(key));
    m_descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Where no lock can be made, or the file system takes none, nothing registers this copy:
    // better two copies than none at all.
    if (m_descriptor >= 0 && ::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0)
        m_anotherIsRunning = errno == EWOULDBLOCK;
}

SingleInstance::~SingleInstance()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor); // also drops the lock
}

QString SingleInstance::lockPath(const QString &key)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + key + QStringLiteral(".lock");
}

QString SingleInstance::desktopName(const QString &waylandDisplay, const QString &display)
{
    if (!waylandDisplay.isEmpty())
        return QStringLiteral("wayland-") + QFileInfo(waylandDisplay).fileName();
    // [host]:number[.screen]
    static const QRegularExpression x11(QStringLiteral("^(.*):(\\d+)(\\.\\d+)?$"));
    const QRegularExpressionMatch match = x11.match(display);
    if (!match.hasMatch())
        return display.isEmpty() ? QStringLiteral("nodisplay") : display;
    QString host = match.captured(1);
    if (isLocalHost(host))
        host.clear();
    return host + QLatin1Char(':') + QString::number(match.captured(2).toInt());
}

QString SingleInstance::defaultKey()
{
    QString desktop =
        desktopName(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"));
    desktop.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return QStringLiteral("enlazures-%1-%2").arg(getuid()).arg(desktop);
}
