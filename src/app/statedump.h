#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

/// A hook for tests that drive the program from outside, as a person would: each SIGUSR1 makes
/// the program write what its windows show (captions, positions, the connector lines and the
/// status text) as JSON to a file. The signal only wakes the event loop through a pipe; the
/// windows are read there, never inside the signal handler.
class StateDump : public QObject
{
public:
    /// The hook for the file that ENLAZURES_STATE_DUMP names; nullptr when it names none.
    static std::unique_ptr<StateDump> fromEnvironment();

    explicit StateDump(QString path);
    ~StateDump() override;
    StateDump(const StateDump &) = delete;
    StateDump &operator=(const StateDump &) = delete;

    /// Writes the dump now: to a temporary file first, renamed over `path`, so that a reader
    /// never sees half of one.
    void write();

private:
    void drainWakeUps();

    QString m_path;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    QSocketNotifier *m_notifier = nullptr;
    quint64 m_sequence = 0;
};
