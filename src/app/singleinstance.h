#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

/// Tells whether another copy of the program runs on the same desktop for the same user, and
/// keeps this copy registered for as long as the object lives.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &key = defaultKey());

    /// True when another copy already held the desktop when this one started.
    bool anotherIsRunning() const { return !m_acquired; }

    /// One key per user and desktop (X display or Wayland socket).
    static QString defaultKey();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};
