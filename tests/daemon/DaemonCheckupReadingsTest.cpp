/*
 * Checks the daemon's checkup readings at two levels. The parser tests pass tool output as text
 * straight to the parsing functions, which answer with an optional so that "no" and "can't tell"
 * stay apart. The daemon tests start a real process with shell scripts in place of the system
 * tools and a folder tree in place of the system root, then make one checkupReadings call over its
 * socket. The reply's "record" becomes a CheckupReadings whose sections each carry their own
 * state: read, absent or failed.
 */
#include "support/SnapshotDisks.h"
#include "DaemonHarness.h"

#include "daemon/CheckupReadingsCollector.h"
#include "privileged/CheckupReadings.h"

#include <gtest/gtest.h>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vantry::test {
namespace daemonCheckupReadingsTest {
namespace {

using nlohmann::json;

TEST(CheckupReadingsParsersTest, TheFirewallsRuleset) {
    struct Case {
        const char* ruleset;
        std::optional<bool> filters;
    };
    // A drop policy on the input hook counts as filtering with no rules at all, and so does a
    // reject rule in a chain whose policy is accept. A valid listing without any chain is a
    // definite false. Text that doesn't parse, or JSON without the "nftables" key, gives nullopt,
    // so an unreadable firewall is not reported as an open one.
    const std::vector<Case> cases{
        {R"({"nftables":[{"metainfo":{"version":"1.0.6"}}]})", false},
        {R"({"nftables":[{"chain":{"family":"inet","table":"filter","name":"input","hook":"input","policy":"drop"}}]})",
         true},
        {R"({"nftables":[{"chain":{"family":"inet","table":"filter","name":"input","hook":"input","policy":"accept"}},
                         {"rule":{"family":"inet","table":"filter","chain":"input","expr":[{"match":{}},{"reject":null}]}}]})",
         true},
        // A drop in a chain that is not on the input hook filters nothing coming in.
        {R"({"nftables":[{"chain":{"family":"ip","table":"nat","name":"fwd","hook":"forward","policy":"drop"}},
                         {"chain":{"family":"inet","table":"filter","name":"input","hook":"input","policy":"accept"}},
                         {"rule":{"family":"ip","table":"nat","chain":"fwd","expr":[{"drop":null}]}},
                         {"rule":{"family":"inet","table":"filter","chain":"input","expr":[{"accept":null}]}}]})",
         false},
        {R"({"nftables":[{"chain":{"family":"inet","table":"filter","name":"inp)", std::nullopt},  // cut short
        {"Error: Operation not permitted", std::nullopt},
        {R"({"other":[]})", std::nullopt},
    };
    // The ruleset is printed on failure because all the cases share this one line.
    for (const auto& [ruleset, filters] : cases) EXPECT_EQ(daemon::rulesetFilters(ruleset), filters) << ruleset;
}

TEST(CheckupReadingsParsersTest, DriveVerdictsAndLogicalVolumeSnapshots) {
    // Comparing the optional with a bool also requires that it holds a value: nullopt equals
    // neither true nor false.
    EXPECT_EQ(daemon::smartctlPassed(R"({"device":{"name":"/dev/sda"},"smart_status":{"passed":true}})"), true);
    EXPECT_EQ(daemon::smartctlPassed(R"({"smart_status":{"passed":false},"extra":1})"), false);
    EXPECT_EQ(daemon::smartctlPassed(R"({"smart_support":{"available":false}})"), std::nullopt);  // a virtual disk
    // A verdict of the wrong JSON type is unknown, not converted to a bool.
    EXPECT_EQ(daemon::smartctlPassed(R"({"smart_status":{"passed":"yes"}})"), std::nullopt);
    EXPECT_EQ(daemon::smartctlPassed("smartctl 7.3: garbled"), std::nullopt);

    // Both volume groups have a volume called "root", so a snapshot's origin has to be matched
    // together with its group. For vg-root that leaves snap1 and snap2, a count of 2; matching by
    // origin name alone would add other-snap and give 3.
    const char* report = R"({"report":[{"lv":[
        {"lv_name":"root","vg_name":"vg","origin":"","lv_dm_path":"/dev/mapper/vg-root"},
        {"lv_name":"snap1","vg_name":"vg","origin":"root","lv_dm_path":"/dev/mapper/vg-snap1"},
        {"lv_name":"snap2","vg_name":"vg","origin":"root","lv_dm_path":"/dev/mapper/vg-snap2"},
        {"lv_name":"home","vg_name":"vg","origin":"","lv_dm_path":"/dev/mapper/vg-home"},
        {"lv_name":"root","vg_name":"other","origin":"","lv_dm_path":"/dev/mapper/other-root"},
        {"lv_name":"snap","vg_name":"other","origin":"root","lv_dm_path":"/dev/mapper/other-snap"}]}]})";
    EXPECT_EQ(daemon::lvmSnapshotCount(report, "/dev/mapper/vg-root"), 2);
    // A listed volume without snapshots counts 0, while a path that the report doesn't list gives
    // nullopt.
    EXPECT_EQ(daemon::lvmSnapshotCount(report, "/dev/mapper/vg-home"), 0);
    EXPECT_EQ(daemon::lvmSnapshotCount(report, "/dev/mapper/missing"), std::nullopt);
    EXPECT_EQ(daemon::lvmSnapshotCount(R"({"report":[]})", "/dev/mapper/vg-root"), std::nullopt);
}

// The daemon as a black box: a recorded system root (the root on an
// encrypted LVM volume of one disk), scripts for its tools, and a socket of
// this test's own that listens on loopback.
class DaemonCheckupReadingsTest : public ::testing::Test {
protected:
    // The notes folder has to exist before any script runs, since the shell's >> creates a file
    // but not its folder.
    DaemonCheckupReadingsTest() {
        const std::string notes = folder_ / "notes";
        std::filesystem::create_directories(notes);
        // Each script first appends its arguments as one line to notes/<name>, then runs its body.
        // Because lines are appended, comparing a note with a single line also shows that the tool
        // ran exactly once.
        auto tool = [&](const std::string& name, const std::string& body) {
            return writeScript(folder_, "tools/" + name,
                               "#!/bin/sh\necho \"$*\" >> \"" + notes + "/" + name + "\"\n" + body);
        };
        // The smartctl script prints a valid verdict and still exits with 8, so a nonzero status
        // alone must not turn the drive section into a failure. The lvs script lists vg-root and
        // one snapshot of it.
        tools_ = {{"nft", tool("nft", R"(printf '%s' '{"nftables":[{"chain":{"family":"inet","table":"f","name":"in","hook":"input","policy":"drop"}}]}')")},
                  {"smartctl", tool("smartctl", R"(printf '%s' '{"smart_status":{"passed":false}}'; exit 8)")},
                  {"lvs", tool("lvs", R"(printf '%s' '{"report":[{"lv":[{"lv_name":"root","vg_name":"vg","origin":"","lv_dm_path":"/dev/mapper/vg-root"},{"lv_name":"s","vg_name":"vg","origin":"root","lv_dm_path":"/dev/mapper/vg-s"}]}]}')")}};
    }

    // Writes the chain from the mounted root down to its disk: / has device number 254:1, which is
    // dm-1 (LVM); its slave is dm-0 (encrypted), whose slave is sda2, a partition of sda. If one
    // link is missing, /dev/sda can't be reached from the root.
    void recordRoot(const std::string& root) {
        auto write = [&root](const std::string& relative, const std::string& contents) {
            // An ofstream doesn't create missing folders; without this the write would fail
            // silently.
            std::filesystem::create_directories(std::filesystem::path(root + "/" + relative).parent_path());
            std::ofstream(root + "/" + relative) << contents;
        };
        write("proc/self/mountinfo", "22 1 254:1 / / rw - ext4 /dev/mapper/vg-root rw\n");
        write("sys/class/block/sda/dev", "8:0\n");
        write("sys/class/block/sda2/dev", "8:2\n");
        write("sys/class/block/sda2/partition", "2\n");
        // The tree is made of plain folders, without the symbolic links of a real sysfs, so this
        // nesting is what ties sda2 to sda.
        std::filesystem::create_directories(root + "/sys/class/block/sda/sda2");
        write("sys/class/block/dm-0/dev", "254:0\n");
        write("sys/class/block/dm-0/dm/uuid", "CRYPT-LUKS2-x\n");
        write("sys/class/block/dm-0/dm/name", "sda2_crypt\n");
        std::filesystem::create_directories(root + "/sys/class/block/dm-0/slaves/sda2");
        write("sys/class/block/dm-1/dev", "254:1\n");
        write("sys/class/block/dm-1/dm/uuid", "LVM-x\n");
        write("sys/class/block/dm-1/dm/name", "vg-root\n");
        std::filesystem::create_directories(root + "/sys/class/block/dm-1/slaves/dm-0");
        // The single crash record that the first daemon test expects.
        write("var/lib/systemd/pstore/1700000000/dmesg.txt", "panic\n");
    }

    // The text keeps the newline that echo added, so expected values end in \n.
    std::string note(const std::string& name) const { return readFile(folder_ / ("notes/" + name)); }

    // Outlives the DaemonProcess objects in the test bodies, because a test's locals are destroyed
    // before its fixture.
    TempFolder folder_;
    std::map<std::string, std::string> tools_;
};

TEST_F(DaemonCheckupReadingsTest, OneCallGathersEveryRootOnlyReading) {
    // Something of ours listens on loopback only.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    // Zeroed, so the port stays 0 and the kernel picks a free one; a fixed port could clash with
    // another program.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 1), 0);

    DaemonProcess daemon(folder_, {.tools = tools_});
    // The root's path comes from the running process, so the tree can only be filled in after the
    // start, but it must be complete before the call below.
    recordRoot(daemon.systemRoot());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    // The listener is closed only after the reply, since it has to be open while the daemon
    // gathers its readings.
    auto reply = client->call(DaemonOperation::checkupReadings, json::object(), std::chrono::seconds(30));
    ::close(listener);
    ASSERT_TRUE(reply);
    auto readings = (*reply)["record"].get<CheckupReadings>();

    EXPECT_EQ(readings.firewall.state, HelperSection::State::read);
    EXPECT_TRUE(readings.firewall.filtering);
    EXPECT_EQ(note("nft"), "-j list ruleset\n");

    ASSERT_EQ(readings.driveHealth.state, HelperSection::State::read);
    // The disk is the one found by following the recorded chain, and false is the script's
    // verdict, kept in spite of its exit status.
    EXPECT_EQ(readings.driveHealth.drives, (std::vector<DriveHealthSection::Drive>{{"/dev/sda", false}}));
    EXPECT_EQ(note("smartctl"), "-H -j /dev/sda\n");

    ASSERT_EQ(readings.snapshots.state, HelperSection::State::read);
    EXPECT_EQ(readings.snapshots.kind, "lvm");
    EXPECT_EQ(readings.snapshots.count, 1);

    ASSERT_EQ(readings.crashRecords.state, HelperSection::State::read);
    EXPECT_EQ(readings.crashRecords.recordedAt.size(), 1u);

    ASSERT_EQ(readings.listeners.state, HelperSection::State::read);
    // Only the file name is compared. Without a slash, rfind gives npos, and adding 1 wraps to 0,
    // which keeps the whole string.
    const std::string self = ownExecutable().substr(ownExecutable().rfind('/') + 1);
    const auto& loopback = readings.listeners.loopbackOnlyPrograms;
    // Looks for membership, not equality, as other programs on the machine may listen on loopback
    // too.
    EXPECT_NE(std::find(loopback.begin(), loopback.end(), self), loopback.end()) << self;
}

TEST_F(DaemonCheckupReadingsTest, MissingToolsAndRootsAreSourcesThisComputerLacks) {
    DaemonProcess daemon(folder_);  // every tool missing, an empty system root
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto reply = client->call(DaemonOperation::checkupReadings, json::object(), std::chrono::seconds(30));
    ASSERT_TRUE(reply);
    auto readings = (*reply)["record"].get<CheckupReadings>();
    // A missing tool is reported as absent, which is distinct from the failed state of a tool that
    // ran and refused.
    EXPECT_EQ(readings.firewall.state, HelperSection::State::absent);
    EXPECT_EQ(readings.firewall.absentSource, folder_ / "missing-nft");
    EXPECT_EQ(readings.driveHealth.state, HelperSection::State::absent);
    EXPECT_EQ(readings.snapshots.state, HelperSection::State::absent);
    // No crash folder means no crashes: the section is read and empty, not absent.
    EXPECT_EQ(readings.crashRecords.state, HelperSection::State::read);
    EXPECT_TRUE(readings.crashRecords.recordedAt.empty());

    // A firewall tool that fails, and one whose answer is not its JSON.
    TempFolder other;
    auto failing = writeScript(other, "nft", "#!/bin/sh\necho 'Error: Operation not permitted' >&2\nexit 1\n");
    // The first daemon is still running, so this one gets a folder of its own.
    DaemonProcess refused(other, {.tools = {{"nft", failing}}});
    auto second = ProbeClient::connect(refused.socketPath());
    ASSERT_TRUE(second);
    auto answer = second->call(DaemonOperation::checkupReadings, json::object(), std::chrono::seconds(30));
    ASSERT_TRUE(answer);
    auto section = (*answer)["record"].get<CheckupReadings>().firewall;
    ASSERT_EQ(section.state, HelperSection::State::failed);
    // The problem carries the tool's name, its exit status 1 and its stderr text without the final
    // newline.
    EXPECT_EQ(section.problem, (HelperSection::Problem{HelperSection::Problem::Kind::toolFailed, "nft", 1,
                                                       "Error: Operation not permitted"}));
}

// The snapshots of the system's own disk, one count for every kind, from
// the tools and records each kind keeps.
TEST_F(DaemonCheckupReadingsTest, SnapshotsOfEveryKindTheSystemKeepsOfItsDisk) {
    struct Case {
        std::string name;
        std::string rootFileSystem;
        std::function<void(SnapshotDisks&)> build;
        bool btrfsTool;
        HelperSection::State state;
        std::string kind;
        std::int64_t count;
    };
    // With the btrfs tool present its listing alone decides: 3 lines give 3, not 5 with snapper's
    // two records added. Without the tool, snapper's records are counted instead.
    const std::vector<Case> cases{
        {"snapper's records, the btrfs tool missing", "btrfs", [](SnapshotDisks& d) { d.snapper({1, 2}); }, false,
         HelperSection::State::read, "snapper", 2},
        {"btrfs lists snapper's snapshots among its own", "btrfs", [](SnapshotDisks& d) { d.snapper({1, 2}); }, true,
         HelperSection::State::read, "btrfs", 3},
        {"timeshift copies on the system's partition", "ext4",
         [](SnapshotDisks& d) {
             d.timeshift(SnapshotDisks::kSystemUuid, false);
             d.timeshiftCopy("/", "2024-03-01_09-30-01");
             d.timeshiftCopy("/", "2024-03-05_08-00-00");
         },
         false, HelperSection::State::read, "timeshift", 2},
        {"timeshift copies on another disk are a backup, not a snapshot", "ext4",
         [](SnapshotDisks& d) {
             d.timeshift(SnapshotDisks::kUsbUuid, false);
             d.mountUsbAt("/media/u/Backup");
             d.timeshiftCopy("/media/u/Backup", "2024-03-05_08-00-00");
         },
         false, HelperSection::State::absent, "", 0},
    };
    for (const auto& c : cases) {
        SnapshotDisks disks(c.rootFileSystem);
        c.build(disks);
        TempFolder own;
        DaemonOptions options;
        // The doubled backslashes leave \n for the shell's printf, which prints three lines, one
        // for each subvolume.
        if (c.btrfsTool) options.tools["btrfs"] = writeScript(own, "btrfs", "#!/bin/sh\nprintf 'ID 256 a\\nID 257 b\\nID 258 c\\n'\n");
        options.extraArguments = {"--system-root", disks.path()};
        DaemonProcess daemon(own, options);
        auto client = ProbeClient::connect(daemon.socketPath());
        // A failed ASSERT ends the whole test, skipping the remaining cases, whereas the EXPECT
        // lines below let the loop go on.
        ASSERT_TRUE(client) << c.name;
        auto reply = client->call(DaemonOperation::checkupReadings, json::object(), std::chrono::seconds(30));
        ASSERT_TRUE(reply) << c.name;
        auto snapshots = (*reply)["record"].get<CheckupReadings>().snapshots;
        EXPECT_EQ(snapshots.state, c.state) << c.name;
        EXPECT_EQ(snapshots.kind, c.kind) << c.name;
        EXPECT_EQ(snapshots.count, c.count) << c.name;
    }
}

}  // namespace
}  // namespace daemonCheckupReadingsTest
}  // namespace vantry::test
