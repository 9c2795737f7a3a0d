#include "platform/ProcessTable.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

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
};

// Read three times with the same files, as a scan reads them at every tick:
// the first two on the process as written, the third after a change. The
// status is read only where the figures it alone holds can have moved, or
// where the folder does not name the process's user (root's, as a process
// that may not be dumped has) and the process ran; the user otherwise comes
// from the folder's owner.
TEST(ProcessFolderTest, TheStatusIsReadOnlyWhereItsFiguresCanHaveMovedOrTheFolderCannotNameTheUser) {
    const bool root = ::geteuid() == 0;
    // A folder root owns names no user: as root the test gives it away.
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
        {"not dumpable, left as it was", true, [](FakeProcess&, Shown&) {}, user, 1, 2048},
        {"not dumpable, ran", true, [](FakeProcess&, Shown& shown) { ++shown.runs; }, kClaimed, 2, 4096},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        if (!root && (entry.rootsFolder || entry.uid == other)) {
            std::printf("skipped \"%s\": only root can give a folder away\n", entry.name);
            continue;
        }
        FakeProcess process;
        Shown shown;
        process.show(shown);
        process.status(user, 2048);
        if (root && !entry.rootsFolder) {
            ASSERT_TRUE(process.own(user));
        }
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

}  // namespace
}  // namespace processFolderTest
}  // namespace vantry
