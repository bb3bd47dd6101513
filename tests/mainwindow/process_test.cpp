// Whole copies of the program, each a process of its own on Qt's offscreen platform. Their
// message boxes are written to a file and answered at once (ENLAZURES_MESSAGE_LOG).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int finishMs = 30000;

bool isLockedByAnother(const QString &path);

/// One desktop session: its own runtime folder, where the copies register themselves, and a
/// message log per copy.
class Session
{
public:
    Session()
    {
        QFile::setPermissions(m_folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    /// Starts a copy on the demo data source, or on a data source whose file does not exist.
    /// The copies run on Qt's offscreen platform, whatever `display` says; only the desktop
    /// they take themselves to be on follows it.
    std::unique_ptr<QProcess> startCopy(const QString &name, bool dictionaryMissing = false,
                                        const QString &display = QStringLiteral(":0"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("DISPLAY", display);
        env.remove("WAYLAND_DISPLAY");
        env.insert("XDG_RUNTIME_DIR", m_folder.path());
        env.insert("ENLAZURES_MESSAGE_LOG", logPath(name));
        env.insert("ODBCSYSINI", ENLAZURES_DEMO_ODBCSYSINI);
        env.insert("ODBCINI", dictionaryMissing ? ENLAZURES_MISSING_DICTIONARY_ODBCINI
                                                : ENLAZURES_DEMO_ODBCINI);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(ENLAZURES_EXECUTABLE, {});
        EXPECT_TRUE(process->waitForStarted(finishMs)) << process->errorString().toStdString();
        return process;
    }

    /// Waits until a copy has registered itself in the session: a file of the session's is
    /// locked by another process.
    bool waitForRegistration(QProcess &copy) const
    {
        for (int waited = 0; waited < finishMs; waited += 20) {
            for (const QString &lock : QDir(m_folder.path()).entryList({"*.lock"}, QDir::Files))
                if (isLockedByAnother(m_folder.filePath(lock)))
                    return true;
            if (copy.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    /// Leaves in the session what a copy killed right after creating its lock file leaves.
    void leaveEmptyLockFiles(const QStringList &displays) const
    {
        for (QString display : displays) {
            display.replace(':', '_').replace('.', '_');
            QFile lock(m_folder.filePath(
                QStringLiteral("enlazures-%1-%2.lock").arg(getuid()).arg(display)));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        }
    }

    /// Everything a copy's message boxes wrote: "title\tbuttons\tprompt" per box.
    std::string messages(const QString &name) const
    {
        QFile log(logPath(name));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return log.readAll().toStdString();
    }

private:
    QString logPath(const QString &name) const { return m_folder.filePath(name + ".log"); }

    QTemporaryDir m_folder;
};

bool isLockedByAnother(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool locked = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return locked;
}

void expectEndedWith(QProcess &copy, int exitCode)
{
    ASSERT_TRUE(copy.waitForFinished(finishMs)) << "the copy did not end";
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.exitCode(), exitCode);
}

void expectEndedNormally(QProcess &copy)
{
    expectEndedWith(copy, 0);
}

// A copy that could not connect ended in failure, and its caller can tell.
void expectEndedInFailure(QProcess &copy)
{
    expectEndedWith(copy, 1);
}

const std::string connectionErrorStart = "Enlazures\t16\tSe ha producido el error '";

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.rfind(prefix, 0) == 0;
}

TEST(SingleInstanceTest, aSecondCopySaysSoAndEndsWithoutConnectingWhileTheFirstGoesOn)
{
    Session session;
    auto first = session.startCopy("first");
    ASSERT_TRUE(session.waitForRegistration(*first)) << session.messages("first");

    // The second copy's data source has no file: had it connected, it would have said so.
    auto second = session.startCopy("second", true);
    expectEndedNormally(*second);

    EXPECT_EQ(session.messages("second"), "Aplicación Abierta\t64\tLa aplicación ya está en uso\n");
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(session.messages("first"), "");

    first->kill();
    first->waitForFinished(finishMs);
}

TEST(SingleInstanceTest, aCopyInAnotherSessionIsNotRefused)
{
    Session one;
    Session other;
    auto first = one.startCopy("first");
    ASSERT_TRUE(one.waitForRegistration(*first));

    auto second = other.startCopy("second", true);
    expectEndedInFailure(*second);

    EXPECT_PRED2(startsWith, other.messages("second"), connectionErrorStart);
    first->kill();
    first->waitForFinished(finishMs);
}

// A copy that is gone, however it ended, no longer counts as running.
enum class Gone { EndedAtOnce, Killed, KilledRightAfterCreatingItsLock };

struct EndCase
{
    const char *name;
    Gone how;
};

class GoneCopyTest : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(GoneCopyTest, doesNotHoldBackTheNextOne)
{
    Session session;
    switch (GetParam().how) {
    case Gone::Killed: {
        auto first = session.startCopy("first");
        ASSERT_TRUE(session.waitForRegistration(*first));
        first->kill();
        ASSERT_TRUE(first->waitForFinished(finishMs));
        break;
    }
    case Gone::EndedAtOnce: {
        // It ends at once after its error, leaving its registration behind.
        auto first = session.startCopy("first", true);
        expectEndedInFailure(*first);
        ASSERT_PRED2(startsWith, session.messages("first"), connectionErrorStart);
        break;
    }
    case Gone::KilledRightAfterCreatingItsLock:
        session.leaveEmptyLockFiles({":0"});
        break;
    }

    auto next = session.startCopy("next", true);
    expectEndedInFailure(*next);
    EXPECT_PRED2(startsWith, session.messages("next"), connectionErrorStart);
}

INSTANTIATE_TEST_SUITE_P(SingleInstanceTest, GoneCopyTest,
                         ::testing::Values(EndCase{"endedAtOnce", Gone::EndedAtOnce},
                                           EndCase{"killed", Gone::Killed},
                                           EndCase{"killedRightAfterCreatingItsLock",
                                                   Gone::KilledRightAfterCreatingItsLock}),
                         [](const ::testing::TestParamInfo<EndCase> &info) {
                             return info.param.name;
                         });

// Two spellings of a desktop: the second copy is refused exactly when both name the same one.
struct DesktopCase
{
    const char *name;
    const char *first;
    const char *second;
    bool sameDesktop;
};

class DesktopSpellingTest : public ::testing::TestWithParam<DesktopCase>
{
};

TEST_P(DesktopSpellingTest, refusesASecondCopyOnlyOnTheSameDesktop)
{
    Session session;
    auto first = session.startCopy("first", false, GetParam().first);
    ASSERT_TRUE(session.waitForRegistration(*first)) << session.messages("first");

    auto second = session.startCopy("second", true, GetParam().second);
    if (GetParam().sameDesktop) {
        expectEndedNormally(*second);
        EXPECT_EQ(session.messages("second"),
                  "Aplicación Abierta\t64\tLa aplicación ya está en uso\n");
    } else {
        expectEndedInFailure(*second);
        EXPECT_PRED2(startsWith, session.messages("second"), connectionErrorStart);
    }
    first->kill();
    first->waitForFinished(finishMs);
}

INSTANTIATE_TEST_SUITE_P(
    SingleInstanceTest, DesktopSpellingTest,
    ::testing::Values(DesktopCase{"screenNumber", ":91", ":91.0", true},
                      DesktopCase{"otherScreen", ":91.0", ":91.1", true},
                      DesktopCase{"unixSocket", "unix:91", ":91", true},
                      DesktopCase{"localhost", "localhost:91.0", ":91", true},
                      DesktopCase{"otherDisplay", ":91", ":92", false},
                      DesktopCase{"otherHost", "elsewhere.example:91", ":91", false}),
    [](const ::testing::TestParamInfo<DesktopCase> &info) { return info.param.name; });

TEST(StartupProcessTest, aConnectionThatFailsShowsOneErrorAndEndsTheProgram)
{
    Session session;
    auto copy = session.startCopy("copy", true);
    expectEndedInFailure(*copy);

    const std::string messages = session.messages("copy");
    EXPECT_PRED2(startsWith, messages, connectionErrorStart);
    EXPECT_NE(messages.find("' en tiempo de ejecución:\n\n"), std::string::npos) << messages;
    // One box only: the program ended right after it.
    EXPECT_EQ(messages.find("\t16\t"), messages.rfind("\t16\t")) << messages;
}

} // namespace
