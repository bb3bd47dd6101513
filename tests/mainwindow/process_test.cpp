// Whole copies of the program, each a process of its own on Qt's offscreen platform. Their
// message boxes are written to a file and answered at once (ENLAZURES_MESSAGE_LOG).

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

constexpr int finishMs = 30000;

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
    std::unique_ptr<QProcess> startCopy(const QString &name, bool dictionaryMissing = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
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

    /// Waits until a copy has registered itself in the session.
    bool waitForRegistration(QProcess &copy) const
    {
        for (int waited = 0; waited < finishMs; waited += 20) {
            // The lock file exists a moment before its owner is written into it; a copy killed
            // in that moment would leave a lock that names nobody.
            for (const QString &lock : QDir(m_folder.path()).entryList({"*.lock"}, QDir::Files)) {
                qint64 pid = 0;
                QString host;
                QString application;
                if (QLockFile(m_folder.filePath(lock)).getLockInfo(&pid, &host, &application))
                    return true;
            }
            if (copy.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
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

void expectEndedNormally(QProcess &copy)
{
    ASSERT_TRUE(copy.waitForFinished(finishMs)) << "the copy did not end";
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.exitCode(), 0);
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
    expectEndedNormally(*second);

    EXPECT_PRED2(startsWith, other.messages("second"), connectionErrorStart);
    first->kill();
    first->waitForFinished(finishMs);
}

// A copy that is gone, however it ended, no longer counts as running.
struct EndCase
{
    const char *name;
    bool killed;
};

class GoneCopyTest : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(GoneCopyTest, doesNotHoldBackTheNextOne)
{
    Session session;
    if (GetParam().killed) {
        auto first = session.startCopy("first");
        ASSERT_TRUE(session.waitForRegistration(*first));
        first->kill();
        ASSERT_TRUE(first->waitForFinished(finishMs));
    } else {
        // It ends at once after its error, leaving its registration behind.
        auto first = session.startCopy("first", true);
        expectEndedNormally(*first);
        ASSERT_PRED2(startsWith, session.messages("first"), connectionErrorStart);
    }

    auto next = session.startCopy("next", true);
    expectEndedNormally(*next);
    EXPECT_PRED2(startsWith, session.messages("next"), connectionErrorStart);
}

INSTANTIATE_TEST_SUITE_P(SingleInstanceTest, GoneCopyTest,
                         ::testing::Values(EndCase{"endedAtOnce", false}, EndCase{"killed", true}),
                         [](const ::testing::TestParamInfo<EndCase> &info) {
                             return info.param.name;
                         });

TEST(StartupProcessTest, aConnectionThatFailsShowsOneErrorAndEndsTheProgram)
{
    Session session;
    auto copy = session.startCopy("copy", true);
    expectEndedNormally(*copy);

    const std::string messages = session.messages("copy");
    EXPECT_PRED2(startsWith, messages, connectionErrorStart);
    EXPECT_NE(messages.find("' en tiempo de ejecución:\n\n"), std::string::npos) << messages;
    // One box only: the program ended right after it.
    EXPECT_EQ(messages.find("\t16\t"), messages.rfind("\t16\t")) << messages;
}

} // namespace
