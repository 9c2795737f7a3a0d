#include "platform/ProcessTable.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace vantry {
namespace processFolderTest {
namespace {

constexpr pid_t kPid = 700;
constexpr uid_t kClaimed = 4242;  // what a status written after the first reads says

// What the fixture's stat and schedstat show of the process.
struct Shown {
    std::uint64_t minflt = 300, utime = 40, runs = 9;
};

// A process folder below a root of the test's own, written in place (held
// files read what is rewritten through the same file).
struct FakeProcess {
    test::TempFolder root;
    std::string folder = root.mkdir(std::to_string(kPid));

    void put(const std::string& name, const std::string& text) const {
        std::ofstream(folder + "/" + name, std::ios::trunc) << text;
    }
    void show(const Shown& shown) const {
        char line[512];
        std::snprintf(line, sizeof line,
                      "%d (napper) S 1 %d %d 0 -1 4194304 %llu 0 2 0 %llu 5 0 0 20 0 1 0 250000 10000000 64 "
                      "18446744073709551615 4096 8192 140000 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
                      kPid, kPid, kPid, static_cast<unsigned long long>(shown.minflt),
                      static_cast<unsigned long long>(shown.utime));
        put("stat", line);
        put("schedstat", "1500000 20000 " + std::to_string(shown.runs) + "\n");
    }
    void status(uid_t uid, std::uint64_t residentKiB) const {
        const std::string id = std::to_string(uid);
        put("status", "Name:\tnapper\nUid:\t" + id + "\t" + id + "\t" + id + "\t" + id + "\nVmRSS:\t" +
                          std::to_string(residentKiB) + " kB\nRssAnon:\t" + std::to_string(residentKiB / 2) +
                          " kB\nVmSwap:\t0 kB\n");
    }
    bool own(uid_t uid) const { return ::chown(folder.c_str(), uid, static_cast<gid_t>(-1)) == 0; }
    // statm counts pages: `resident` of them, `shared` of those mapped files.
    void statm(std::uint64_t resident, std::uint64_t shared) const {
        put("statm", "9000 " + std::to_string(resident) + " " + std::to_string(shared) + " 10 0 500 0\n");
    }
    // The process as the tables' rows start it: shown, its status the user's
    // with 2 MB resident, and its folder given to the user unless it stays
    // root's (only root can give it away).
    bool startAs(uid_t user, const Shown& shown, bool rootsFolder) const {
        show(shown);
        status(user, 2048);
        return ::geteuid() != 0 || rootsFolder || own(user);
    }
};

// Read three times with the same files, as a scan reads them at every tick:
// the first two on the process as written, the third after a change. The
// status is read only where the figures it alone holds can have moved, or
// where the folder did not name the user its status gave and the process
// ran; the user otherwise comes from the folder's owner.
TEST(ProcessFolderTest, TheStatusIsReadOnlyWhereItsFiguresCanHaveMovedOrTheFolderCannotNameTheUser) {
    const bool root = ::geteuid() == 0;
    // A folder root keeps names root, not the user: as root the test gives it away.
    const uid_t user = root ? 65534 : ::geteuid();
    const uid_t other = 65533;
    const struct Case {
        const char* name;
        bool rootsFolder;   // the folder stays root's (as root only)
        std::function<void(FakeProcess&, Shown&)> change;
        uid_t uid;
        int statusReads;
        std::uint64_t residentKiB;
    } cases[] = {
        {"left as it was", false, [](FakeProcess&, Shown&) {}, user, 1, 2048},
        {"ran without a new page", false, [](FakeProcess&, Shown& shown) { ++shown.utime, ++shown.runs; }, user, 1, 2048},
        {"ran and became another user", false,
         [&](FakeProcess& process, Shown& shown) {
             ++shown.runs;
             ASSERT_TRUE(process.own(other));
         },
         other, 1, 2048},
        {"faulted", false, [](FakeProcess&, Shown& shown) { shown.minflt += 10; }, kClaimed, 2, 4096},
        {"a folder that names another, left as it was", true, [](FakeProcess&, Shown&) {}, user, 1, 2048},
        {"a folder that names another, ran", true, [](FakeProcess&, Shown& shown) { ++shown.runs; }, kClaimed, 2, 4096},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        if (!root && (entry.rootsFolder || entry.uid == other)) {
            std::printf("skipped \"%s\": only root can give a folder away\n", entry.name);
            continue;
        }
        FakeProcess process;
        Shown shown;
        ASSERT_TRUE(process.startAs(user, shown, entry.rootsFolder));
        const ProcessTable table(process.root.path());
        ProcessFiles files;
        files.readAtEveryScan();
        for (int read = 0; read < 2; ++read) {
            auto record = ProcessFolder(table, kPid, &files).record(std::nullopt);
            ASSERT_TRUE(record && record->task);
            EXPECT_EQ(record->uid, user);
        }

        // A status read now would say so.
        process.status(kClaimed, 4096);
        entry.change(process, shown);
        process.show(shown);
        auto record = ProcessFolder(table, kPid, &files).record(std::nullopt);
        ASSERT_TRUE(record && record->task);
        EXPECT_EQ(record->uid, entry.uid);
        EXPECT_EQ(files.statusReads(), entry.statusReads);
        EXPECT_EQ(record->task->residentBytes, entry.residentKiB * 1024);
    }
}

// With no swap in use, a process is read without its status, at every read:
// its user is its folder's owner (root's too), its memory statm's. A statm
// that cannot be read still reads the status.
TEST(ProcessFolderTest, WithoutSwapAProcessIsReadWithoutItsStatus) {
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    const std::uint64_t page = ProcessTable::pageSize();
    const struct Case {
        const char* name;
        uid_t owner;
        bool statm;
        uid_t uid;
        int statusReads;
    } cases[] = {
        {"a user's", user, true, user, 0},
        {"a user's without a statm", user, false, kClaimed, 2},
        {"root's", 0, true, 0, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        if (entry.owner == 0 && !root) {
            std::printf("skipped \"%s\": only root can keep a folder root's\n", entry.name);
            continue;
        }
        FakeProcess process;
        Shown shown;
        ASSERT_TRUE(process.startAs(entry.owner, shown, entry.owner == 0));
        if (entry.statm) process.statm(300, 100);
        const ProcessTable table(process.root.path());
        ProcessFiles files;
        files.readAtEveryScan(false);
        auto first = ProcessFolder(table, kPid, &files).record(std::nullopt);
        ASSERT_TRUE(first && first->task && first->usage);
        EXPECT_EQ(first->uid, entry.owner);
        if (entry.statm) {
            EXPECT_EQ(first->task->residentBytes, 300 * page);
            EXPECT_EQ(first->usage->footprintBytes, 200 * page);
        } else {
            EXPECT_EQ(first->task->residentBytes, 2048u * 1024);
            EXPECT_EQ(first->usage->footprintBytes, 1024u * 1024);
        }

        // It faulted: its memory is read again, and a status read would say so.
        process.status(kClaimed, 4096);
        if (entry.statm) process.statm(500, 100);
        shown.minflt += 10;
        ++shown.runs;
        process.show(shown);
        auto record = ProcessFolder(table, kPid, &files).record(std::nullopt);
        ASSERT_TRUE(record && record->task && record->usage);
        EXPECT_EQ(record->uid, entry.uid);
        EXPECT_EQ(files.statusReads(), entry.statusReads);
        if (entry.statusReads == 0) {
            EXPECT_EQ(record->task->residentBytes, 500 * page);
            EXPECT_EQ(record->usage->footprintBytes, 400 * page);
        } else {
            EXPECT_EQ(record->task->residentBytes, 4096u * 1024);
        }
    }
}

// A figure of a real process's status, as the kernel gives it.
std::uint64_t statusFigure(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(field + ":")) return std::stoull(line.substr(field.size() + 1));
    }
    return 0;
}

// Real processes, read without their status, have the user and memory their
// status gives: a user's program, a user's process that may not be dumped
// (the files in its folder are root's), and root's own.
TEST(ProcessFolderTest, RealProcessesReadWithoutTheirStatusHaveTheFiguresTheirStatusGives) {
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    const struct Case {
        const char* name;
        bool asUser;
        bool undumpable;  // stays this test's copy, not dumpable, instead of running sleep
    } cases[] = {
        {"a user's program", true, false},
        {"a user's process that may not be dumped", true, true},
        {"root's program", false, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        if (!entry.asUser && !root) {
            std::printf("skipped \"%s\": only root runs root's\n", entry.name);
            continue;
        }
        int ready[2];
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (entry.asUser && root && (::setgid(user) != 0 || ::setuid(user) != 0)) ::_exit(127);
            if (entry.undumpable) {
                ::prctl(PR_SET_DUMPABLE, 0);
                char byte = 1;
                (void)!::write(ready[1], &byte, 1);
                for (;;) ::pause();
            }
            // The pipe closes as the program starts.
            ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        struct Reaped {
            pid_t pid;
            ~Reaped() {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        } reaped{child};
        ::close(ready[1]);
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        const std::string folder = "/proc/" + std::to_string(child);
        if (entry.undumpable) {
            struct stat inside {};
            ASSERT_EQ(::stat((folder + "/status").c_str(), &inside), 0);
            ASSERT_EQ(inside.st_uid, 0u) << "the kernel left its files the user's";
        }
        // A program still being loaded moves its memory: read it where two
        // status reads either side of the record agree.
        std::optional<KProc> record;
        std::uint64_t resident = 0, anonymous = 0;
        for (int attempt = 0; attempt < 200; ++attempt) {
            resident = statusFigure(child, "VmRSS");
            anonymous = statusFigure(child, "RssAnon");
            ProcessFiles files;
            files.readAtEveryScan(false);
            record = ProcessFolder(ProcessTable::system(), child, &files).record(std::nullopt);
            ASSERT_TRUE(record && record->task && record->usage);
            EXPECT_EQ(files.statusReads(), 0);
            if (resident == statusFigure(child, "VmRSS") && anonymous == statusFigure(child, "RssAnon")) break;
            ::usleep(10'000);
        }
        EXPECT_EQ(record->uid, statusFigure(child, "Uid"));
        EXPECT_EQ(record->uid, entry.asUser ? user : 0u);
        EXPECT_EQ(record->task->residentBytes, resident * 1024);
        EXPECT_EQ(record->usage->footprintBytes, anonymous * 1024);
    }
}

// Swap is in use where its meminfo says some is, or cannot say.
TEST(ProcessFolderTest, SwapIsInUseWhereTheMeminfoSaysSomeIsOrCannotSay) {
    const struct Case {
        const char* name;
        const char* meminfo;  // nullptr: none
        bool inUse;
    } cases[] = {
        {"all of it free", "MemTotal: 8000 kB\nMemAvailable: 4000 kB\nSwapTotal: 1024 kB\nSwapFree: 1024 kB\n", false},
        {"none at all", "MemTotal: 8000 kB\nMemAvailable: 4000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n", false},
        {"some used", "MemTotal: 8000 kB\nMemAvailable: 4000 kB\nSwapTotal: 1024 kB\nSwapFree: 512 kB\n", true},
        {"not a meminfo", "nothing here\n", true},
        {"no meminfo", nullptr, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        test::TempFolder root;
        if (entry.meminfo) root.write("meminfo", entry.meminfo);
        EXPECT_EQ(ProcessTable(root.path()).swapInUse(), entry.inUse);
    }
}

}  // namespace
}  // namespace processFolderTest
}  // namespace vantry
