#pragma once

#include <QString>

/// Tells whether another copy of the program runs on the same desktop for the same user, and
/// keeps this copy registered for as long as the object lives. The registration is a lock the
/// system drops when the process ends, however it ends, so a copy that was killed never holds
/// back the next one.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &key = defaultKey());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    /// True when another copy already held the desktop when this one started.
    bool anotherIsRunning() const { return m_anotherIsRunning; }

    /// One key per user and desktop: the X display's host and number (the screen does not
    /// count: every screen of a display is the same desktop), or the Wayland socket.
    static QString defaultKey();
    /// The desktop part of the key, from the WAYLAND_DISPLAY and DISPLAY values.
    static QString desktopName(const QString &waylandDisplay, const QString &display);
    /// The file whose lock registers a copy under `key`.
    static QString lockPath(const QString &key);

private:
    int m_descriptor = -1;
    bool m_anotherIsRunning = false;
};
