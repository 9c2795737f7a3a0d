/*
 * Tests pausing and resuming of processes, with real child processes and a real registry file in a
 * temporary folder. A pause stops the process and records its pid with its start time; a resume
 * continues it and removes the entry. A manager reads the file left by an earlier run when it is
 * built, but keeps those entries apart until reconcileAtLaunch or resumeAll deals with them. Pids
 * get reused, so the start time decides whether an entry still means the same process. Damaged or
 * unreadable files are put aside before a new one is written.
 */
#include "processes/SuspensionManager.h"

#include "platform/AtomicFile.h"
#include "platform/StoreFile.h"
#include "support/FolderEntries.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace vantry {
namespace suspensionManagerTest {
namespace {

using test::SleepingChild;

// Uses up every free file descriptor for its lifetime, so that opening any
// file fails (EMFILE) the way it does in a process that ran out of them.
class NoFreeDescriptors {
public:
    // Lowers the soft limit to at most 256, so that filling the table takes few calls. The hard
    // limit is left alone, which lets the destructor raise the soft limit again without
    // privileges.
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        // Each dup takes one more descriptor until the limit makes it return -1. Standard input
        // must be open, or the first call fails and nothing is used up.
        for (int fd; (fd = ::dup(STDIN_FILENO)) >= 0;) held_.push_back(fd);
    }
    ~NoFreeDescriptors() {
        for (int fd : held_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    // A copy would close the same descriptor numbers a second time, perhaps after they had been
    // given to other files.
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit saved_{};
    std::vector<int> held_;
};

class SuspensionManagerTest : public ::testing::Test {
protected:
    std::string storePath() const { return folder_ / "Vantry/suspended-processes.json"; }
    // The placeholder keeps a file that cannot be read apart from an empty registry, which is
    // written as "{}".
    std::string fileText() const { return readWholeFile(storePath()).value_or("<absent>"); }
    bool fileExists() const { return std::filesystem::exists(storePath()); }

    // A run that paused the child and then ended without resuming anything, as
    // a killed or crashed run does: nothing ran at its end.
    bool pausedByARunThatEnded(const SleepingChild& child) const {
        SuspensionManager run(storePath());
        // The wait matters because a stop signal takes effect a little after it is sent; callers
        // need a child that is already stopped.
        return run.suspend(child.pid()) && child.waitUntilStopped(true);
    }

    // Lists copies put aside by their name prefix, as the rest of the name varies from copy to
    // copy.
    std::vector<std::string> asideFiles() const {
        return test::entriesStartingWith(folder_ / "Vantry", "suspended-processes.json.corrupt-");
    }

    test::TempFolder folder_;
};

TEST(SuspensionRegistryFileTest, DecodesOnlyObjectsOfUnsignedIntegers) {
    using Registry = SuspensionManager::Registry;
    struct Case {
        const char* text;
        std::optional<Registry> expected;
    } cases[] = {
        {"{}", Registry{}},
        {R"({"412":98765})", Registry{{412, 98765}}},
        // Names that are not 32-bit decimal integers are skipped, the rest kept.
        {R"({"ab":1,"7":2,"":3,"-":4,"+":5,"+8":6,"+-9":7,"2147483648":8,"1.5":9})", Registry{{7, 2}, {8, 6}}},
        {R"({"-3":5})", Registry{{-3, 5}}},
        // One bad value spoils the whole file.
        {R"({"7":-1,"8":2})", std::nullopt},
        {R"({"7":1.5})", std::nullopt},
        {R"({"7":"12"})", std::nullopt},
        {R"({"7":18446744073709551616})", std::nullopt},
        {"[]", std::nullopt},
        {"{not json", std::nullopt},
        {"", std::nullopt},
    };
    // The limits are met from just outside: 2147483648 is one more than a signed 32-bit pid can
    // hold, so that name is skipped, while 18446744073709551616 is one more than an unsigned
    // 64-bit start time can hold, so the whole file is refused.
    for (const auto& c : cases) {
        EXPECT_EQ(SuspensionManager::decode(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(SuspensionManager::encode({}), "{}");
    // Names come out in text order, which puts "12" before "5". The largest 64-bit start time must
    // be written digit for digit; passing through a floating-point number would round it.
    EXPECT_EQ(SuspensionManager::encode({{12, 3}, {5, 18446744073709551615ull}}),
              R"({"12":3,"5":18446744073709551615})");
}

TEST_F(SuspensionManagerTest, PauseStopsAndRecordsThenResumeContinuesAndForgets) {
    SleepingChild child;
    SuspensionManager registry(storePath());
    // The token is taken while the child runs and gives the start time that the registry is
    // expected to record.
    auto token = child.token();

    ASSERT_TRUE(registry.suspend(child.pid()));
    // The stop is seen through the child's state, so this waits for it instead of assuming it took
    // effect on return.
    EXPECT_TRUE(child.waitUntilStopped(true));
    EXPECT_EQ(registry.paused(), (SuspensionManager::Registry{{child.pid(), token.startTime}}));
    EXPECT_EQ(SuspensionManager::decode(fileText()), registry.paused());
    // Only the owner may read and write the file. Masking with the permission bits makes this an
    // exact comparison, so one extra bit for group or others fails it.
    EXPECT_EQ(std::filesystem::status(storePath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A second pause keeps one entry.
    ASSERT_TRUE(registry.suspend(child.pid()));
    EXPECT_EQ(registry.paused().size(), 1u);

    EXPECT_TRUE(registry.resume(child.pid()));
    EXPECT_TRUE(child.waitUntilStopped(false));
    EXPECT_TRUE(registry.paused().empty());
    // The last resume leaves an empty object in the file and does not delete it.
    EXPECT_EQ(fileText(), "{}");
}

TEST_F(SuspensionManagerTest, RefusesLowPidsAndItsOwnProcess) {
    SuspensionManager registry(storePath());
    // For kill, 0 and negative numbers address whole process groups and not one process, and pid 1
    // is the init process. Stopping its own process would leave the manager unable to resume
    // anything.
    struct Case {
        pid_t pid;
        SignalRefusal expected;
    } cases[] = {{0, SignalRefusal::invalidPid},
                 {1, SignalRefusal::invalidPid},
                 {-4, SignalRefusal::invalidPid},
                 {::getpid(), SignalRefusal::ownProcess}};
    for (const auto& c : cases) {
        auto result = registry.suspend(c.pid);
        ASSERT_FALSE(result) << c.pid;
        EXPECT_EQ(result.error(), c.expected) << c.pid;
        EXPECT_FALSE(registry.resume(c.pid)) << c.pid;
    }
    // Refusals come before any recording, so not even an empty registry file appears.
    EXPECT_FALSE(fileExists());
}

TEST_F(SuspensionManagerTest, AReusedPidIsNeverStoppedOrContinued) {
    SleepingChild child;
    SuspensionManager registry(storePath());
    // Adding 1 to this start time below describes a process that had the same pid at another time.
    auto seen = child.token();

    // The caller saw another process under this pid: nothing is stopped.
    auto result = registry.suspend(child.pid(), seen.startTime + 1);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SignalRefusal::identityChanged);
    // There is no event to wait for when nothing should happen, so a stop sent by mistake gets 20
    // milliseconds to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(child.stopped());
    EXPECT_TRUE(registry.paused().empty());

    // Stopped by someone else (a job-control stop, a debugger): a resume for
    // the process the caller saw earlier leaves it stopped.
    ::kill(child.pid(), SIGSTOP);
    ASSERT_TRUE(child.waitUntilStopped(true));
    // The call still reports success: the process the caller meant is gone, so there is nothing
    // left to resume, and the present owner of the pid is not touched.
    EXPECT_TRUE(registry.resume(child.pid(), seen.startTime + 1));
    EXPECT_TRUE(child.stopped());
}

TEST_F(SuspensionManagerTest, ResumingAPidNeverPausedContinuesItWithoutWritingTheFile) {
    SleepingChild child;
    ::kill(child.pid(), SIGSTOP);
    ASSERT_TRUE(child.waitUntilStopped(true));
    SuspensionManager registry(storePath());
    EXPECT_TRUE(registry.resume(child.pid()));
    EXPECT_TRUE(child.waitUntilStopped(false));
    // The pid had no entry, so the resume changed nothing in the registry and had no reason to
    // write it.
    EXPECT_FALSE(fileExists());
}

TEST_F(SuspensionManagerTest, ResumingAnEndedProcessCountsAsDone) {
    SuspensionManager registry(storePath());
    pid_t pid;
    {
        // The child ends with this scope while its entry is still recorded, which is what a paused
        // process that gets killed leaves behind.
        SleepingChild child;
        pid = child.pid();
        ASSERT_TRUE(registry.suspend(pid));
    }
    // Pausing needs a living process and fails, whereas resuming an ended one succeeds and also
    // removes its entry.
    EXPECT_FALSE(registry.suspend(pid));
    EXPECT_TRUE(registry.resume(pid));
    EXPECT_TRUE(registry.paused().empty());
}

TEST_F(SuspensionManagerTest, ThePausedSurviveARelaunchFromTheFile) {
    SleepingChild child;
    ASSERT_TRUE(pausedByARunThatEnded(child));
    SuspensionManager after(storePath());
    EXPECT_TRUE(after.paused().empty());  // the last run's entries wait for the reconcile
    // The first number counts processes that were continued, the second entries that were dropped
    // without a signal.
    EXPECT_EQ(after.reconcileAtLaunch(), (SuspensionManager::ReconcileSummary{1, 0}));
    EXPECT_TRUE(child.waitUntilStopped(false));
    EXPECT_EQ(fileText(), "{}");
}

TEST_F(SuspensionManagerTest, ReconcileDropsWhatIsNoLongerTheStoppedProcess) {
    SleepingChild running;
    SleepingChild stoppedByOthers;
    ::kill(stoppedByOthers.pid(), SIGSTOP);
    ASSERT_TRUE(stoppedByOthers.waitUntilStopped(true));
    pid_t exited;
    std::uint64_t exitedStart;
    {
        // Pid and start time are noted before the child ends, so the entry is correct in form but
        // its process no longer exists.
        SleepingChild gone;
        exited = gone.pid();
        exitedStart = gone.token().startTime;
    }
    // Each entry fails for its own reason: pid 1 is refused, the second process has ended, the
    // third runs and is not stopped, and the last has another start time.
    SuspensionManager::Registry stored{
        {1, 5},
        {exited, exitedStart},
        {running.pid(), running.token().startTime},
        // The pid now names a process with another start time.
        {stoppedByOthers.pid(), stoppedByOthers.token().startTime + 1},
    };
    ASSERT_TRUE(std::filesystem::create_directories(folder_ / "Vantry"));
    ASSERT_TRUE(writeFileAtomically(storePath(), SuspensionManager::encode(stored)));

    SuspensionManager registry(storePath());
    // All four entries are dropped, and the next checks show that neither living child received a
    // signal.
    EXPECT_EQ(registry.reconcileAtLaunch(), (SuspensionManager::ReconcileSummary{0, 4}));
    EXPECT_TRUE(stoppedByOthers.stopped());
    EXPECT_FALSE(running.stopped());
    EXPECT_EQ(fileText(), "{}");
}

TEST_F(SuspensionManagerTest, ACorruptFileIsKeptAsideAndCountsAsEmpty) {
    {
        // No file: nothing to do and nothing written.
        SuspensionManager registry(storePath());
        EXPECT_EQ(registry.reconcileAtLaunch(), (SuspensionManager::ReconcileSummary{}));
        EXPECT_FALSE(fileExists());
    }

    // Two damaged versions within one second each keep their own bytes.
    ASSERT_TRUE(std::filesystem::create_directories(folder_ / "Vantry"));
    // Each round builds a new manager on the same path. The first damaged file has been moved away
    // by then, so the second write does not replace it.
    for (const char* damaged : {R"({"123":-7})", R"({"124":1.5})"}) {
        ASSERT_TRUE(writeFileAtomically(storePath(), damaged));
        SuspensionManager registry(storePath());
        EXPECT_EQ(registry.reconcileAtLaunch(), (SuspensionManager::ReconcileSummary{}));
    }
    std::vector<std::string> kept;
    for (const auto& aside : asideFiles()) kept.push_back(readWholeFile(aside).value_or(""));
    // The listing has no order to rely on, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{R"({"123":-7})", R"({"124":1.5})"}));

    // The next pause writes a good file in its place.
    SuspensionManager registry(storePath());
    SleepingChild child;
    ASSERT_TRUE(registry.suspend(child.pid()));
    EXPECT_EQ(SuspensionManager::decode(fileText()), registry.paused());
    // Writing the new file leaves the two earlier copies in place and adds no third.
    EXPECT_EQ(asideFiles().size(), 2u);
    registry.resumeAll();
}

TEST_F(SuspensionManagerTest, AFileThatCannotBeKeptAsideIsNeverOverwritten) {
    ASSERT_TRUE(std::filesystem::create_directories(folder_ / "Vantry"));
    const std::string damaged = R"({"412":98765,)";
    ASSERT_TRUE(writeFileAtomically(storePath(), damaged));
    // The failure is needed only while the manager is built, since that is when it reads the file
    // and tries to put it aside. It is cleared right after, so it cannot reach other tests.
    failKeepAsideForTesting(std::make_error_code(std::errc::read_only_file_system));
    SuspensionManager registry(storePath());
    failKeepAsideForTesting({});

    // Pausing still works for this run; the file is left as it was.
    SleepingChild child;
    ASSERT_TRUE(registry.suspend(child.pid()));
    EXPECT_TRUE(child.waitUntilStopped(true));
    EXPECT_TRUE(registry.resume(child.pid()));
    EXPECT_EQ(registry.reconcileAtLaunch(), (SuspensionManager::ReconcileSummary{}));
    registry.resumeAll();
    // A pause, a resume, a reconcile and a resumeAll have all run by now, and each could have
    // written the file; the damaged bytes must be unchanged.
    EXPECT_EQ(fileText(), damaged);
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(SuspensionManagerTest, APauseBeforeTheReconcileKeepsWhatAKilledRunLeft) {
    SleepingChild leftStopped;
    SleepingChild pausedNow;
    ASSERT_TRUE(pausedByARunThatEnded(leftStopped));
    // The token names the entry of the earlier run, which must appear unchanged in the file that
    // this run writes.
    const auto leftEntry = std::make_pair(leftStopped.pid(), leftStopped.token().startTime);

    SuspensionManager registry(storePath());
    ASSERT_TRUE(registry.suspend(pausedNow.pid()));
    auto stored = SuspensionManager::decode(fileText());
    ASSERT_TRUE(stored);
    // The file holds both runs' entries although paused() reports only this run's. If the pause
    // wrote its own entry alone, another crash would leave the first child stopped with no record
    // of it.
    EXPECT_EQ(*stored, (SuspensionManager::Registry{leftEntry, {pausedNow.pid(), pausedNow.token().startTime}}));

    // The reconcile continues the last run's process and keeps this run's.
    EXPECT_EQ(registry.reconcileAtLaunch(), (SuspensionManager::ReconcileSummary{1, 0}));
    EXPECT_TRUE(leftStopped.waitUntilStopped(false));
    // This child is stopped as well, so only the run its entry came from keeps the reconcile from
    // continuing it.
    EXPECT_TRUE(pausedNow.waitUntilStopped(true));
    EXPECT_EQ(SuspensionManager::decode(fileText()), registry.paused());
    EXPECT_EQ(registry.paused().size(), 1u);
    registry.resumeAll();
    EXPECT_TRUE(pausedNow.waitUntilStopped(false));
}

TEST_F(SuspensionManagerTest, ResumeAllAlsoContinuesWhatTheLastRunLeftStopped) {
    SleepingChild leftStopped;
    ASSERT_TRUE(pausedByARunThatEnded(leftStopped));
    SuspensionManager registry(storePath());
    registry.resumeAll();  // a sleep before the reconcile ran
    EXPECT_TRUE(leftStopped.waitUntilStopped(false));
    EXPECT_EQ(fileText(), "{}");
    // resumeAll has used up the entries of the last run, so the later reconcile neither continues
    // nor drops anything.
    EXPECT_EQ(registry.reconcileAtLaunch(), (SuspensionManager::ReconcileSummary{}));
}

TEST_F(SuspensionManagerTest, BuildingTheRegistryRemovesItsStaleTemporaryFiles) {
    ASSERT_TRUE(std::filesystem::create_directories(folder_ / "Vantry"));
    // Moving the times back by an hour makes the files look like leftovers of a write that was cut
    // short long ago.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<std::string> leftovers;
    for (const char* name : {".suspended-processes.json.k1Ll3d", ".suspended-processes.json.9xYz0Q"}) {
        leftovers.push_back(folder_.write(std::string("Vantry/") + name, R"({"12":)"));
        std::filesystem::last_write_time(leftovers.back(), old);
    }
    // It has the same suffix and age as the leftovers, so only the name of the store it belongs to
    // can spare it.
    const std::string foreign = folder_.write("Vantry/.audit.jsonl.k1Ll3d", "x");
    std::filesystem::last_write_time(foreign, old);
    SuspensionManager registry(storePath());
    for (const auto& leftover : leftovers) EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
    EXPECT_TRUE(std::filesystem::exists(foreign));
}

TEST_F(SuspensionManagerTest, ResumeAllContinuesEveryRecordedProcess) {
    SuspensionManager registry(storePath());
    registry.resumeAll();
    EXPECT_FALSE(fileExists());  // an empty registry writes nothing

    SleepingChild first;
    SleepingChild second;
    ASSERT_TRUE(registry.suspend(first.pid()));
    ASSERT_TRUE(registry.suspend(second.pid()));
    // Both children must be seen stopped first; otherwise the waits after resumeAll could pass on
    // a child that had not stopped yet.
    ASSERT_TRUE(first.waitUntilStopped(true) && second.waitUntilStopped(true));
    registry.resumeAll();
    EXPECT_TRUE(first.waitUntilStopped(false));
    EXPECT_TRUE(second.waitUntilStopped(false));
    EXPECT_TRUE(registry.paused().empty());
    EXPECT_EQ(fileText(), "{}");
}

TEST_F(SuspensionManagerTest, PruneForgetsOnlyProcessesThatHaveReallyEnded) {
    SuspensionManager registry(storePath());
    SleepingChild alive;
    ASSERT_TRUE(registry.suspend(alive.pid()));
    pid_t ended;
    {
        SleepingChild gone;
        ended = gone.pid();
        // Suspended before its scope closes, this child ends while recorded, which gives the prune
        // one entry to drop and one to keep.
        ASSERT_TRUE(registry.suspend(ended));
    }
    // An empty scan (a failed table read) must not forget the paused process.
    registry.pruneExited({});
    // The empty list names neither child, yet only the ended one is forgotten. Being absent from
    // the scan is therefore not enough; each missing pid is checked again on its own.
    EXPECT_EQ(registry.paused().size(), 1u);
    EXPECT_TRUE(registry.paused().contains(alive.pid()));
    EXPECT_EQ(SuspensionManager::decode(fileText()), registry.paused());

    registry.pruneExited({alive.pid()});
    EXPECT_EQ(registry.paused().size(), 1u);
    registry.resumeAll();
}

TEST_F(SuspensionManagerTest, AScanThatFailedForWantOfDescriptorsForgetsNothing) {
    SuspensionManager registry(storePath());
    SleepingChild alive;
    ASSERT_TRUE(registry.suspend(alive.pid()));
    {
        // The table read failed, and so does every read of /proc now.
        NoFreeDescriptors exhausted;
        // With no descriptor to spare, the second check cannot open anything either. A failed read
        // must not be taken for an ended process, or the child would stay stopped with nobody left
        // to resume it.
        registry.pruneExited({});
    }
    EXPECT_TRUE(registry.paused().contains(alive.pid()));
    registry.resumeAll();
}

TEST_F(SuspensionManagerTest, AFileThatCannotBeReadIsMovedAsideBeforeAnythingOverwritesIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own while they are all taken";
#endif
    SleepingChild left;
    ASSERT_TRUE(std::filesystem::create_directories(folder_ / "Vantry"));
    const std::string stored = SuspensionManager::encode({{left.pid(), left.token().startTime}});
    ASSERT_TRUE(writeFileAtomically(storePath(), stored));

    // The optional lets the manager be built inside the inner scope, where opening files fails,
    // and be used after the descriptors are free again.
    std::optional<SuspensionManager> registry;
    {
        NoFreeDescriptors exhausted;
        // The store exists and is well formed, but it cannot be opened at this moment, so its
        // entries stay unknown to this manager.
        registry.emplace(storePath());
    }
    // The unread file counts as empty for this run, so there is nothing to continue or drop.
    EXPECT_EQ(registry->reconcileAtLaunch(), (SuspensionManager::ReconcileSummary{}));
    // The next pause rewrites the registry file; the entries of the last run
    // are still kept beside it.
    SleepingChild next;
    ASSERT_TRUE(registry->suspend(next.pid()));
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "Vantry")) {
        // The copy is found by its content and not by its name. The registry file itself now holds
        // the new pause, so it does not match, and exactly one other file must.
        if (readWholeFile(entry.path()).value_or("") == stored) kept.push_back(entry.path());
    }
    EXPECT_EQ(kept.size(), 1u);
    registry->resumeAll();
}

}  // namespace
}  // namespace suspensionManagerTest
}  // namespace vantry
