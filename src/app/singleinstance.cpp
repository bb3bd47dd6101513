#include "singleinstance.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

SingleInstance::SingleInstance(const QString &key)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + key + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // a copy that ended at once leaves its lock; its PID tells
    m_acquired = m_lock->tryLock(0);
}

QString SingleInstance::defaultKey()
{
    QString desktop = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (desktop.isEmpty())
        desktop = qEnvironmentVariable("DISPLAY");
    if (desktop.isEmpty())
        desktop = QStringLiteral("nodisplay");
    desktop.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return QStringLiteral("enlazures-%1-%2").arg(getuid()).arg(desktop);
}
