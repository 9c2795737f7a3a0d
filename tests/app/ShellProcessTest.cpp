// The single-instance hand-off and the quit path across real processes: the
// probe program is built on the same classes as the app.
#include "app/services/SingleInstance.h"
#include "support/ProcRecords.h"
#include "support/TestEnvironment.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace vantry {
namespace shellProcessTest {
namespace {

// A probe process, ended and reaped at the end of the scope.
class Probe {
public:
    explicit Probe(QStringList arguments) {
        // The delegate it launches finds a pactl of the test's, with no
        // sound server behind it, before the machine's own.
        const std::string pactl = tools_.write("pactl", "#!/bin/sh\necho 'Connection failure: Connection refused' >&2\nexit 1\n");
        ::chmod(pactl.c_str(), 0755);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), QString::fromStdString(tools_.path()) + QStringLiteral(":") +
                                                       environment.value(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin")));
        process_.setProcessEnvironment(environment);
        process_.setProgram(QStringLiteral(VANTRY_SHELL_PROBE));
        process_.setArguments(arguments);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
    }
    ~Probe() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10'000);
        }
    }

    // Waits for the next line of output.
    QString line() {
        (void)QTest::qWaitFor([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }, 15'000);
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    int finish() {
        process_.waitForFinished(15'000);
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    QProcess& process() { return process_; }

private:
    test::TempFolder tools_;
    QProcess process_;
};

QStringList instanceArguments(const std::string& folder, const QStringList& extra = {}) {
    return QStringList{QStringLiteral("instance"), QString::fromStdString(folder)} + extra;
}

char stateOf(pid_t pid) {
    const auto stat = test::procStat(pid);
    return stat ? stat->state : '?';
}

TEST(SingleInstanceTest, ASecondLaunchHandsOverAKnownRouteAndExits) {
    test::ensureApp();
    test::TempFolder folder;
    Probe running(instanceArguments(folder.path()));
    ASSERT_EQ(running.line(), QStringLiteral("primary"));

    Probe second(instanceArguments(folder.path(), {QStringLiteral("vantry://buildaware")}));
    EXPECT_EQ(second.line(), QStringLiteral("handed-off"));
    EXPECT_EQ(second.finish(), 0);
    EXPECT_EQ(running.line(), QStringLiteral("route vantry://buildaware"));

    Probe third(instanceArguments(folder.path(), {QStringLiteral("vantry://dashboard/../../etc/passwd")}));
    EXPECT_EQ(third.finish(), 0);
    EXPECT_EQ(running.line(), QStringLiteral("route vantry://dashboard"));
}

TEST(SingleInstanceTest, TheDesktopEntrysActionsAreHandedOverAsTheirRoutes) {
    test::ensureApp();
    test::TempFolder folder;
    Probe running(instanceArguments(folder.path()));
    ASSERT_EQ(running.line(), QStringLiteral("primary"));
    for (const QString& route : {QStringLiteral("vantry://free-memory"), QStringLiteral("vantry://scan-disk")}) {
        Probe action(instanceArguments(folder.path(), {route}));
        EXPECT_EQ(action.line(), QStringLiteral("handed-off"));
        EXPECT_EQ(action.finish(), 0);
        EXPECT_EQ(running.line(), QStringLiteral("route ") + route);
    }
}

TEST(SingleInstanceTest, TheSocketOfACrashedRunIsReplacedByTheNextCopy) {
    test::ensureApp();
    test::TempFolder folder;
    {
        Probe crashed(instanceArguments(folder.path()));
        ASSERT_EQ(crashed.line(), QStringLiteral("primary"));
        crashed.process().kill();  // no clean-up: the lock and socket files stay
        crashed.finish();
    }
    ASSERT_TRUE(std::filesystem::exists(folder / "vantry.socket"));
    Probe next(instanceArguments(folder.path()));
    ASSERT_EQ(next.line(), QStringLiteral("primary"));
    Probe later(instanceArguments(folder.path(), {QStringLiteral("vantry://dashboard")}));
    EXPECT_EQ(later.finish(), 0);
    EXPECT_EQ(next.line(), QStringLiteral("route vantry://dashboard"));
}

TEST(SingleInstanceTest, APathTooLongForASocketMeansNoHandOffButNoCrash) {
    test::ensureApp();
    test::TempFolder folder;
    std::string deep = folder.mkdir(std::string(60, 'a') + "/" + std::string(60, 'b'));
    ASSERT_GT(deep.size() + std::string("/vantry.socket").size(), SingleInstance::maxSocketPathLength());
    Probe running(instanceArguments(deep));
    ASSERT_EQ(running.line(), QStringLiteral("primary-not-listening"));
    Probe second(instanceArguments(deep));
    EXPECT_EQ(second.line(), QStringLiteral("unreachable"));
    EXPECT_EQ(second.finish(), 2);
}

TEST(SingleInstanceTest, OnlyAPeerOfTheSameUserIsAccepted) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    EXPECT_TRUE(SingleInstance::peerHasUid(ends[0], ::geteuid()));
    EXPECT_FALSE(SingleInstance::peerHasUid(ends[0], ::geteuid() + 1));
    EXPECT_FALSE(SingleInstance::peerHasUid(-1, ::geteuid()));
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(QuitSignalTest, TerminationResumesAPausedChildBeforeTheAppExits) {
    test::ensureApp();
    // The probe's child comes to this process when the probe ends, so it can be reaped here.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    Probe probe({QStringLiteral("pause-child")});
    bool ok = false;
    pid_t child = probe.line().toInt(&ok);
    ASSERT_TRUE(ok) << "the probe did not pause its child";
    // A stop signal is delivered asynchronously: the child may still show as running for a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stateOf(child) == 'T'; }, 10'000));

    ::kill(static_cast<pid_t>(probe.process().processId()), SIGTERM);
    EXPECT_EQ(probe.line(), QStringLiteral("resumed"));
    EXPECT_EQ(probe.line(), QStringLiteral("exited"));
    EXPECT_EQ(probe.finish(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stateOf(child) != 'T'; }, 10'000));
    EXPECT_NE(stateOf(child), 'T');

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace shellProcessTest
}  // namespace vantry
