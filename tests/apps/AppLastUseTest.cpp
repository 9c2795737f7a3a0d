// An app's last use comes from the desktop's own record of launches (GNOME
// Shell's application state, KDE's activity store), the app's activation
// log, and an executable's access time only on a mount that records every
// access; anything else is unmeasured, never "opened today".
#include "apps/AppLastUse.h"
#include "platform/CommandRunner.h"

#include "apps/AppsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace appLastUseTest {
namespace {

using test::unixSeconds;

// A fixed present, so the results do not depend on the clock. Dates after it count as unknown:
// 1,900,000,000 in the state below and 1,990,000,000 in the activity store are both left out of
// the expected maps.
const Date kLastUseNow = unixSeconds(1'750'000'000);

// The shape GNOME Shell writes: one context, one element per desktop id.
const char* const kApplicationState =
    "<?xml version=\"1.0\"?>\n"
    "<application-state>\n"
    "  <context id=\"\">\n"
    "    <application id=\"org.gnome.Calculator.desktop\" open-window-count=\"0\" score=\"3\" last-seen=\"1740000000\"/>\n"
    "    <application id=\"htop.desktop\" open-window-count=\"1\" score=\"9\" last-seen=\"1749000000\"/>\n"
    "    <application id=\"org.gone.App.desktop\" open-window-count=\"0\" score=\"1\" last-seen=\"1700000000\"/>\n"
    "    <application id=\"org.future.App.desktop\" open-window-count=\"0\" score=\"1\" last-seen=\"1900000000\"/>\n"
    "    <application id=\"org.nodate.App.desktop\" open-window-count=\"0\" score=\"1\" last-seen=\"soon\"/>\n"
    "  </context>\n"
    "</application-state>\n";

// Of the five elements three survive: the one dated after kLastUseNow and the one whose last-seen
// is no number are dropped without spoiling the rest. The keys lose their .desktop ending, so
// htop.desktop is found as htop.
TEST(AppLastUseTest, TheApplicationStateGivesEachDesktopIdItsLastSeenDate) {
    test::TempFolder home;
    const std::string whole = home.write("data/gnome-shell/application_state", kApplicationState);
    const std::string text(kApplicationState);
    struct Case {
        const char* what;
        std::string contents;
        // No value means the file could not be read as XML; an empty map means it was read and
        // held no applications. The cases below keep the two apart, since only the first leaves
        // room for another source.
        std::optional<std::map<std::string, Date>> expected;
    };
    const std::vector<Case> cases{
        // A gone desktop id is read like any other; nothing installed matches it.
        {"the whole file", text,
         std::map<std::string, Date>{{"htop", unixSeconds(1'749'000'000)},
                                     {"org.gnome.Calculator", unixSeconds(1'740'000'000)},
                                     {"org.gone.App", unixSeconds(1'700'000'000)}}},
        {"cut short", text.substr(0, text.size() / 2), std::nullopt},
        {"not XML", "last-seen=1740000000 htop.desktop\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"another document", "<?xml version=\"1.0\"?><other/>", std::map<std::string, Date>{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same path, so truncation matters: a shorter text must not leave
        // the tail of the previous one behind.
        std::ofstream(whole, std::ios::trunc) << c.contents;
        EXPECT_EQ(AppLastUse::readApplicationState(whole, kLastUseNow), c.expected);
    }
    EXPECT_EQ(AppLastUse::readApplicationState(home / "missing", kLastUseNow), std::nullopt);
}

// A real activity store: the table and columns kactivitymanagerd keeps.
struct ActivityStore {
    // The schema can be replaced so that a test can make a valid database without the expected
    // table. SQLite creates the file but not its folders, hence the create_directories first.
    explicit ActivityStore(const std::string& path, const char* schema =
                                                        "CREATE TABLE ResourceScoreCache (usedActivity TEXT, "
                                                        "initiatingAgent TEXT, targettedResource TEXT, scoreType "
                                                        "INTEGER, cachedScore FLOAT, firstUpdate INTEGER, lastUpdate "
                                                        "INTEGER, PRIMARY KEY(usedActivity, initiatingAgent, "
                                                        "targettedResource))") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // An ASSERT would not compile here, because it returns from the function and a constructor
        // cannot return a value.
        EXPECT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        execute(schema);
    }
    ~ActivityStore() { sqlite3_close(database); }
    void execute(const std::string& statement) {
        char* error = nullptr;
        // On failure SQLite allocates the message and the caller must free it. On success the
        // pointer stays null, which sqlite3_free accepts.
        EXPECT_EQ(sqlite3_exec(database, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << " in " << statement;
        sqlite3_free(error);
    }
    // Inserts one row. The agent is the same for each row, so the primary key comes down to
    // activity and resource: two launches of one application need two activities, or the second
    // insert fails.
    void score(const std::string& activity, const std::string& resource, long long lastUpdate) {
        execute("INSERT INTO ResourceScoreCache (usedActivity, initiatingAgent, targettedResource, scoreType, "
                "cachedScore, firstUpdate, lastUpdate) VALUES ('" + activity + "', 'org.kde.plasmashell', '" + resource +
                "', 0, 1.5, 1600000000, " + std::to_string(lastUpdate) + ")");
    }
    sqlite3* database = nullptr;
};

TEST(AppLastUseTest, TheActivityStoreGivesTheLatestLaunchOfEachApplication) {
    test::TempFolder home;
    const std::string path = home / "data/kactivitymanagerd/resources/database";
    // This connection stays open for the whole test, so the readings below happen beside a live
    // one, as they would next to a running desktop.
    ActivityStore store(path);
    store.score("one", "applications:org.kde.dolphin.desktop", 1'745'000'000);
    store.score("two", "applications:org.kde.dolphin.desktop", 1'748'000'000);  // the later activity counts
    store.score("one", "applications:org.kde.kate.desktop", 1'741'000'000);
    store.score("one", "applications:org.future.App.desktop", 1'990'000'000);
    store.score("one", "file:///home/someone/notes.txt", 1'749'000'000);
    const std::map<std::string, Date> expected{{"org.kde.dolphin", unixSeconds(1'748'000'000)},
                                               {"org.kde.kate", unixSeconds(1'741'000'000)}};
    EXPECT_EQ(AppLastUse::readActivityStore(path, kLastUseNow), expected);

    // A writer holding the lock does not keep the reading waiting.
    store.execute("BEGIN EXCLUSIVE");
    // The change is not committed and touches only the score, so the dates expected next are the
    // same as before.
    store.execute("UPDATE ResourceScoreCache SET cachedScore = 2");
    EXPECT_EQ(AppLastUse::readActivityStore(path, kLastUseNow), expected);
    // Ends the transaction, which gives up the exclusive lock and discards the changed scores.
    store.execute("ROLLBACK");

    // Another schema and a file that is no database tell nothing.
    const std::string other = home / "data/other/database";
    { ActivityStore foreign(other, "CREATE TABLE Resources (name TEXT, seen INTEGER)"); }
    // No value rather than an empty map: a valid database without the table is treated like junk
    // and like a missing file.
    EXPECT_EQ(AppLastUse::readActivityStore(other, kLastUseNow), std::nullopt);
    const std::string junk = home.write("data/junk/database", "not a database at all");
    EXPECT_EQ(AppLastUse::readActivityStore(junk, kLastUseNow), std::nullopt);
    EXPECT_EQ(AppLastUse::readActivityStore(home / "missing", kLastUseNow), std::nullopt);
}

// Parses mountinfo text into the entries that recordsAccessStrictly takes.
std::vector<MountEntry> mounts(const std::string& lines) { return MountTable::parse(lines); }

TEST(AppLastUseTest, OnlyAMountThatRecordsEveryAccessCounts) {
    // The fields are mount id, parent id, device, root, mount point and options; the file system
    // type follows the dash. Entries 33 and 34 share the mount point /srv/again, and the later one
    // hides the earlier.
    const auto table = mounts(
        "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
        "30 22 0:40 / /srv rw shared:2 - tmpfs tmpfs rw\n"
        "31 30 0:41 / /srv/cold rw,noatime shared:3 - tmpfs tmpfs rw\n"
        "32 22 0:42 / /srvx rw shared:4 - tmpfs tmpfs rw\n"
        "33 30 0:43 / /srv/again rw,nosuid shared:5 - tmpfs tmpfs rw\n"
        "34 30 0:44 / /srv/again rw,relatime shared:6 - tmpfs tmpfs rw\n");
    // An access time counts when the mount in force lists neither relatime nor noatime. For
    // /srv/cold/tool both /srv and /srv/cold contain the path; the deeper one decides, and its
    // noatime gives false.
    const struct {
        const char* path;
        bool strict;
    } cases[] = {
        {"/usr/bin/htop", false},         // relatime
        {"/srv/bin/tool", true},          // strictatime
        {"/srv", true},
        {"/srv/cold/tool", false},        // noatime
        {"/srvx/tool", true},             // a longer name is another mount
        {"/srv/again/tool", false},       // the mount on top is the one in force
    };
    for (const auto& c : cases) EXPECT_EQ(AppLastUse::recordsAccessStrictly(c.path, table), c.strict) << c.path;
    // With no table there is no mount to judge by, and the answer is the cautious one.
    EXPECT_FALSE(AppLastUse::recordsAccessStrictly("/usr/bin/htop", {}));
}

// A recorded mount table that says the whole tree keeps access times as
// they are, or that it moves them lazily.
std::string mountRoot(test::TempFolder& folder, const char* options) {
    // Writes a table with a single root mount at the place where it is looked up below a root
    // folder, and returns that folder for use as the root. Options of rw alone make the whole tree
    // strict; rw,relatime does not.
    folder.write("proc/self/mountinfo", std::string("22 1 259:2 / / ") + options + " shared:1 - ext4 /dev/sda1 rw\n");
    return folder.path();
}

// Sets both times in whole seconds, with no nanoseconds, so a date read back can be compared for
// equality. The ASSERT leaves only this helper; the calling test goes on after a failure.
void setTimes(const std::string& path, Date accessed, Date modified) {
    auto stamp = [](Date date) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
        return timespec{static_cast<time_t>(seconds), 0};
    };
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {stamp(accessed), stamp(modified)};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(AppLastUseTest, EachAppsUseComesFromTheFirstSourceThatKnowsIt) {
    test::TempFolder home;
    const std::string state = home.write("data/gnome-shell/application_state", kApplicationState);
    const std::string opened = home.write("bin/opened", "#!/bin/sh\n");
    const std::string fresh = home.write("bin/fresh", "#!/bin/sh\n");
    // Read after it was written, so its access time tells of a use. The next file has equal times,
    // which stands for written but never read.
    setTimes(opened, unixSeconds(1'747'000'000), unixSeconds(1'600'000'000));
    setTimes(fresh, unixSeconds(1'600'000'000), unixSeconds(1'600'000'000));
    test::TempFolder strict, relaxed;
    const std::string strictRoot = mountRoot(strict, "rw");
    const std::string relaxedRoot = mountRoot(relaxed, "rw,relatime");

    // The flag in AppUse says whether a use could be measured, apart from the date. No date with
    // true means a source was able to tell and saw no use; no date with false means that nothing
    // could tell. Calculator has a record of 1,740,000,000 and a log of 1,745,000,000, and the
    // later one wins.
    const struct {
        const char* what;
        std::string state, root, id, executable;
        std::optional<Date> logged;
        AppUse expected;
    } cases[] = {
        {"the desktop saw it", state, relaxedRoot, "htop.desktop", opened, std::nullopt,
         {unixSeconds(1'749'000'000), true}},
        {"the desktop never saw it", state, relaxedRoot, "org.gnome.Maps", opened, std::nullopt, {std::nullopt, true}},
        {"the later of record and log", state, relaxedRoot, "org.gnome.Calculator", "", unixSeconds(1'745'000'000),
         {unixSeconds(1'745'000'000), true}},
        {"no record, a relatime mount", home / "missing", relaxedRoot, "htop", opened, std::nullopt,
         {std::nullopt, false}},
        {"no record, only the log", home / "missing", relaxedRoot, "htop", opened, unixSeconds(1'700'000'000),
         {unixSeconds(1'700'000'000), true}},
        {"no record, a strict mount, read after written", home / "missing", strictRoot, "htop", opened, std::nullopt,
         {unixSeconds(1'747'000'000), true}},
        {"no record, a strict mount, never read", home / "missing", strictRoot, "htop", fresh, std::nullopt,
         {std::nullopt, true}},
        {"no record, no executable", home / "missing", strictRoot, "htop", "", std::nullopt, {std::nullopt, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The activity database is missing in each case, so the results rest on the application
        // state, the log and the access time. The recorded root replaces the machine's own mount
        // table.
        const AppLastUse lastUse({c.state, home / "missing.db", c.root, kLastUseNow});
        EXPECT_EQ(lastUse.of(c.id, c.executable, c.logged), c.expected);
    }
}

// The same rule on real mounts: two tmpfs mounts in a private mount
// namespace, one relatime and one strictatime. The test runs itself again
// under `unshare -Urm` with the folder to mount on in its environment.
constexpr const char* kNamespaceFolder = "VANTRY_LAST_USE_MOUNTS";

// The outer half makes the folders, starts the inner test in its own namespace and judges it by
// exit code and output.
TEST(AppLastUseTest, RealRelatimeAndStrictatimeMountsGiveUnmeasuredAndADate) {
    test::TempFolder folder;
    folder.mkdir("relaxed");
    folder.mkdir("strict");
    // Resolved before the command starts, because /proc/self/exe names whichever process reads it,
    // and in the child that would at first be unshare.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    test::ScopedEnv where(kNamespaceFolder, folder.path());
    // A user namespace with the caller mapped to root allows mounting without real privileges, and
    // the mount namespace keeps those mounts away from the rest of the system.
    const ShellResult result =
        runCommand("unshare", {"-Urm", self, "--gtest_filter=AppLastUseNamespace.InsideAPrivateMountNamespace"}, 60.0);
    // Skips only when unshare itself could not do its work. A failing inner test also gives a
    // nonzero exit, but without that message, and so reaches the checks below.
    if (result.exit != 0 && (result.err.find("unshare failed") != std::string::npos || result.exit == -1))
        GTEST_SKIP() << "no private mount namespace here: " << result.err;
    EXPECT_EQ(result.exit, 0) << result.out << result.err;
    // The exit code is not enough: a filter that matches nothing, or an inner test that skips,
    // also exits with 0. The count shows that one test really ran.
    EXPECT_NE(result.out.find("[  PASSED  ] 1 test"), std::string::npos) << result.out;
}

TEST(AppLastUseNamespace, InsideAPrivateMountNamespace) {
    const char* folder = std::getenv(kNamespaceFolder);
    // In an ordinary run of the whole suite the variable is not set, and the mounts must not be
    // attempted there.
    if (!folder) GTEST_SKIP() << "runs only inside the namespace its caller makes";
    const std::string relaxed = std::string(folder) + "/relaxed";
    const std::string strict = std::string(folder) + "/strict";
    // The mounts end with the namespace when this process exits, so nothing unmounts them.
    ASSERT_EQ(::mount("none", relaxed.c_str(), "tmpfs", MS_RELATIME, nullptr), 0) << std::strerror(errno);
    // The flag has to be given, because Linux mounts with relatime by default.
    ASSERT_EQ(::mount("none", strict.c_str(), "tmpfs", MS_STRICTATIME, nullptr), 0) << std::strerror(errno);
    for (const auto& place : {relaxed, strict}) {
        std::ofstream(place + "/tool") << "#!/bin/sh\n";
        // The times are set after the write, which would otherwise leave the current time as the
        // modification time. Both files get the same pair, so only the mount option can explain
        // different results.
        setTimes(place + "/tool", unixSeconds(1'747'000'000), unixSeconds(1'600'000'000));
    }
    // Neither record exists, so the access time is the only source left.
    const AppLastUse lastUse({"/nonexistent/application_state", "/nonexistent/database", "", kLastUseNow});
    EXPECT_EQ(lastUse.of("", relaxed + "/tool", std::nullopt), (AppUse{std::nullopt, false}));
    EXPECT_EQ(lastUse.of("", strict + "/tool", std::nullopt), (AppUse{unixSeconds(1'747'000'000), true}));
}

}  // namespace
}  // namespace appLastUseTest
}  // namespace vantry
