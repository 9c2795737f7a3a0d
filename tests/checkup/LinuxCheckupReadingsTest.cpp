#include "ProbeFixtures.h"

#include "checkup/LinuxCheckupReadings.h"

#include <ctime>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace vantry {
namespace linuxCheckupReadingsTest {
namespace {

using namespace std::chrono;
namespace Linux = LinuxCheckupReadings;
using test::ProbeBench;
using test::TempFolder;

const char* kSecureBoot = "sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-e98c0ccb8c4b";

TEST(LinuxCheckupReadingsTest, SecureBootFromTheFirmwareVariable) {
    struct Case {
        std::optional<std::string> efi;       // nothing: no EFI at all
        std::optional<std::string> variable;  // nothing: no variable
        std::optional<bool> on;
        ProbeError::Kind error;
    };
    const std::string on("\x06\x00\x00\x00\x01", 5);
    const std::string off("\x06\x00\x00\x00\x00", 5);
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, std::nullopt, ProbeError::Kind::toolMissing},
        {"", std::nullopt, std::nullopt, ProbeError::Kind::toolMissing},
        {"", on, true, {}},
        {"", off, false, {}},
        {"", std::string("\x06\x00\x00", 3), std::nullopt, ProbeError::Kind::unrecognisedOutput},  // cut short
        {"", std::string("\x06\x00\x00\x00\x07", 5), std::nullopt, ProbeError::Kind::unrecognisedOutput},
    };
    for (const auto& [efi, variable, expected, error] : cases) {
        TempFolder root;
        if (efi) root.mkdir("sys/firmware/efi/efivars");
        if (variable) root.write(kSecureBoot, *variable);
        auto read = Linux::secureBootEnabled(root.path());
        if (expected) {
            ASSERT_TRUE(read) << read.error().userMessage();
            EXPECT_EQ(*read, *expected);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().kind, error);
        }
    }
}

TEST(LinuxCheckupReadingsTest, ConfinementFromAppArmorOrSELinux) {
    struct Case {
        const char* apparmor;  // nullptr: no module
        const char* enforce;   // nullptr: no SELinux
        std::optional<bool> on;
    };
    const std::vector<Case> cases{
        {"Y\n", nullptr, true},   {"N\n", nullptr, false}, {nullptr, "1", true}, {nullptr, "0", false},
        {"N\n", "1\n", true},     {nullptr, nullptr, false}, {"maybe\n", nullptr, std::nullopt},
    };
    for (const auto& [apparmor, enforce, on] : cases) {
        TempFolder root;
        if (apparmor) root.write("sys/module/apparmor/parameters/enabled", apparmor);
        if (enforce) root.write("sys/fs/selinux/enforce", enforce);
        auto read = Linux::confinementEnabled(root.path());
        if (on) {
            ASSERT_TRUE(read);
            EXPECT_EQ(*read, *on);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().kind, ProbeError::Kind::unrecognisedOutput);
        }
    }
}

TEST(LinuxCheckupReadingsTest, PackageHealthFromDpkgAndApt) {
    const std::string audit =
        "The following packages have been unpacked but not yet configured.\n"
        "They must be configured using dpkg --configure or the configure\n"
        "menu option in dselect for them to work:\n"
        " libfoo1              Foo library\n"
        " bar:i386             Bar tool\n"
        "\n";
    EXPECT_EQ(Linux::parseDpkgAudit(audit), (std::vector<std::string>{"libfoo1", "bar:i386"}));
    EXPECT_TRUE(Linux::parseDpkgAudit("").empty());

    ProbeBench bench;
    bench.tool("/usr/bin/dpkg", {"--audit"}, ShellResult{audit, "", 1});
    bench.tool("/usr/bin/apt-get", {"-o", "Debug::NoLocking=true", "-q", "check"},
               ShellResult{"", "E: Unmet dependencies.\n", 100});
    bench.tool("/usr/bin/apt-mark", {"showhold"}, ShellResult{"linux-image-amd64\n", "", 0});
    auto health = Linux::packageHealth(bench.probes());
    ASSERT_TRUE(health);
    EXPECT_EQ(*health, (Linux::PackageHealth{{"libfoo1", "bar:i386"}, true, {"linux-image-amd64"}}));

    // A clean system; apt's tools absent are no finding.
    ProbeBench clean;
    clean.tool("/usr/bin/dpkg", {"--audit"}, ShellResult{"", "", 0});
    EXPECT_EQ(Linux::packageHealth(clean.probes()).value(), Linux::PackageHealth{});
    // dpkg that could not look, and an audit in words this reader does not know.
    clean.tool("/usr/bin/dpkg", {"--audit"}, ShellResult{"", "dpkg: error: cannot access archive\n", 2});
    EXPECT_EQ(Linux::packageHealth(clean.probes()).error().kind, ProbeError::Kind::toolFailed);
    clean.tool("/usr/bin/dpkg", {"--audit"}, ShellResult{"Die folgenden Pakete sind kaputt:\n", "", 1});
    EXPECT_EQ(Linux::packageHealth(clean.probes()).error().kind, ProbeError::Kind::unrecognisedOutput);
    EXPECT_EQ(Linux::packageHealth(ProbeBench().probes()).error().kind, ProbeError::Kind::toolMissing);
}

TEST(LinuxCheckupReadingsTest, SecurityUpgradesAndTheListsAge) {
    EXPECT_EQ(Linux::parseSecurityUpgrades("Listing...\n"
                                           "apt/bookworm-security 2.6.2 amd64 [upgradable from: 2.6.1]\n"
                                           "base-files/bookworm 12.5 amd64 [upgradable from: 12.4]\n"
                                           "openssl/bookworm-updates,bookworm-security 3.0 amd64 [upgradable from: 2]\n"
                                           "garbled line\n"),
              (std::vector<std::string>{"apt", "openssl"}));

    TempFolder root;
    const std::string lists = root / "var/lib/apt/lists";
    EXPECT_EQ(Linux::packageListsFetched(root.path(), lists).error().kind, ProbeError::Kind::toolMissing);
    auto older = root.write("var/lib/apt/lists/deb.debian.org_dists_bookworm_InRelease", "x");
    auto newer = root.write("var/lib/apt/lists/deb.debian.org_dists_bookworm-security_InRelease", "x");
    root.write("var/lib/apt/lists/lock", "");
    auto setTime = [](const std::string& path, std::int64_t seconds) {
        timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    setTime(older, 1'700'000'000);
    setTime(newer, 1'700'086'400);
    setTime(root / "var/lib/apt/lists/lock", 1'800'000'000);  // the lock is no list
    EXPECT_EQ(Linux::packageListsFetched(root.path(), lists).value(), Date(seconds(1'700'086'400)));
}

TEST(LinuxCheckupReadingsTest, ThermalZonesAndThrottleCounters) {
    struct Zone {
        const char* temp;
        std::vector<std::pair<const char*, const char*>> trips;  // type, temperature
    };
    struct Case {
        std::vector<Zone> zones;
        std::vector<const char*> throttles;
        std::optional<Linux::ThermalState> state;
        ProbeError::Kind error;
    };
    const std::vector<Case> cases{
        {{}, {}, std::nullopt, ProbeError::Kind::toolMissing},
        {{{"45000\n", {}}}, {}, std::nullopt, ProbeError::Kind::toolMissing},  // a zone without trip points
        {{{"45000\n", {{"active", "40000"}, {"passive", "90000"}, {"critical", "105000"}}}}, {}, Linux::ThermalState{}, {}},
        {{{"95000\n", {{"passive", "90000"}}}}, {}, Linux::ThermalState{true, 0}, {}},
        {{{"45000\n", {{"critical", "0"}}}}, {"3\n", "4\n"}, Linux::ThermalState{false, 7}, {}},
        {{{"hot\n", {{"passive", "90000"}}}}, {}, std::nullopt, ProbeError::Kind::unrecognisedOutput},
        {{}, {"-1\n"}, std::nullopt, ProbeError::Kind::unrecognisedOutput},
    };
    for (const auto& [zones, throttles, state, error] : cases) {
        TempFolder root;
        for (std::size_t index = 0; index < zones.size(); ++index) {
            const std::string zone = "sys/class/thermal/thermal_zone" + std::to_string(index);
            root.write(zone + "/temp", zones[index].temp);
            for (std::size_t trip = 0; trip < zones[index].trips.size(); ++trip) {
                root.write(zone + "/trip_point_" + std::to_string(trip) + "_type", zones[index].trips[trip].first);
                root.write(zone + "/trip_point_" + std::to_string(trip) + "_temp", zones[index].trips[trip].second);
            }
        }
        root.mkdir("sys/class/thermal/cooling_device0");
        for (std::size_t cpu = 0; cpu < throttles.size(); ++cpu)
            root.write("sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/thermal_throttle/core_throttle_count",
                       throttles[cpu]);
        auto read = Linux::thermalState(root.path());
        if (state) {
            ASSERT_TRUE(read) << read.error().userMessage();
            EXPECT_EQ(*read, *state);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().kind, error);
        }
    }
}

TEST(LinuxCheckupReadingsTest, KernelCrashesFromTheJournal) {
    const std::string journal =
        "1700000000.100000 box kernel: Linux version 6.1.0\n"
        "1700000100.500000 box kernel: BUG: unable to handle page fault for address: 0000\n"
        "1700000100.600000 box kernel: Oops: 0000 [#1] PREEMPT SMP NOPTI\n"
        "1700000200.000000 box kernel: general protection fault, probably for non-canonical address\n"
        "garbage Oops: here\n";
    auto found = Linux::parseKernelCrashLines(journal);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(duration_cast<milliseconds>(found[0].time_since_epoch()).count(), 1'700'000'100'500);

    const Date since = Date(seconds(1'699'000'000));
    const std::vector<std::string> arguments{"_TRANSPORT=kernel", "-o", "short-unix", "--no-pager", "--since=@1699000000"};
    struct Case {
        ShellResult result;
        std::optional<std::size_t> records;
        ProbeError::Kind error;
    };
    const std::vector<Case> cases{
        {{journal, "", 0}, 3, {}},
        {{"-- No entries --\n", "", 0}, 0, {}},
        {{"", "Hint: You are currently not seeing messages from other users and the system.\n", 0}, std::nullopt,
         ProbeError::Kind::pathUnreadable},
        {{"", "No journal files were opened due to insufficient permissions.\n", 1}, std::nullopt,
         ProbeError::Kind::pathUnreadable},
        {{"", "No journal files were found.\n", 0}, std::nullopt, ProbeError::Kind::toolMissing},
        {{"", "Failed to open journal: Bad message\n", 1}, std::nullopt, ProbeError::Kind::toolFailed},
    };
    for (const auto& [result, records, error] : cases) {
        ProbeBench bench;
        bench.tool("/usr/bin/journalctl", arguments, result);
        auto read = Linux::journalCrashes(bench.probes(), since);
        if (records) {
            ASSERT_TRUE(read) << read.error().userMessage();
            EXPECT_EQ(read->size(), *records);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().kind, error);
        }
    }
    ProbeBench hidden;
    hidden.tool("/usr/bin/journalctl", arguments,
                ShellResult{"", "No journal files were opened due to insufficient permissions.\n", 1});
    EXPECT_EQ(Linux::journalCrashes(hidden.probes(), since).error().userMessage(),
              "the system journal could not be read: only members of the systemd-journal group can read it");
}

TEST(LinuxCheckupReadingsTest, StartupEntriesAndWhatTheyStart) {
    TempFolder home;
    const std::string present = home.write("bin/tool", "#!/bin/sh\n");
    struct Case {
        const char* file;
        std::string contents;
        Linux::StartupTarget target;
    };
    const std::vector<Case> cases{
        {"a.desktop", "[Desktop Entry]\nType=Application\nName=A\nExec=" + present + " --start\n",
         Linux::StartupTarget::present},
        {"b.desktop", "[Desktop Entry]\nType=Application\nName=B\nExec=/opt/gone/b %U\n",
         Linux::StartupTarget::missingProgram},
        {"c.desktop", "[Desktop Entry]\nType=Application\nName=C\nExec=\"/opt/with space/c\" -x\n",
         Linux::StartupTarget::missingProgram},
        {"d.desktop", "[Desktop Entry]\nType=Application\nName=D\nExec=bare-name\n", Linux::StartupTarget::noProgram},
        {"e.desktop", "not an entry at all", Linux::StartupTarget::unreadable},
        {"f.service", "[Unit]\nDescription=F\n[Service]\nExecStart=-/opt/gone/f --daemon\n",
         Linux::StartupTarget::missingProgram},
        {"g.service", "[Service]\nExecStart=@" + present + " g\n", Linux::StartupTarget::present},
        {"h.timer", "[Timer]\nOnCalendar=daily\n", Linux::StartupTarget::noProgram},
        // Switched off: it starts nothing, so a program that is gone breaks nothing.
        {"i.desktop", "[Desktop Entry]\nType=Application\nName=I\nExec=/opt/gone/i\nHidden=true\n",
         Linux::StartupTarget::switchedOff},
        {"j.desktop",
         "[Desktop Entry]\nType=Application\nName=J\nExec=/opt/gone/j\nX-GNOME-Autostart-enabled=false\n",
         Linux::StartupTarget::switchedOff},
        {"k.desktop", "[Desktop Entry]\nType=Application\nName=K\nExec=/opt/gone/k\nHidden=false\n",
         Linux::StartupTarget::missingProgram},
        {"off.service", "[Service]\nExecStart=/opt/gone/off\n", Linux::StartupTarget::switchedOff},
    };
    // The service manager says "off.service" is not enabled; every other unit is.
    const auto unitStarts = [](const std::string& path) { return !path.ends_with("/off.service"); };
    for (const auto& [file, contents, target] : cases)
        EXPECT_EQ(Linux::startupTarget(home.write(std::string("entries/") + file, contents), unitStarts), target)
            << file;
    // Without the manager's answer the unit's own folder says: a unit with
    // no [Install] section is static, one with it starts only through a link.
    EXPECT_EQ(Linux::startupTarget(home / "entries/off.service"), Linux::StartupTarget::missingProgram)
        << "a static unit starts when pulled in";
    const std::string install = "[Service]\nExecStart=/opt/gone/run\n[Install]\nWantedBy=default.target\n";
    const std::string never = home.write("units/never.service", install);
    const std::string linked = home.write("units/linked.service", install);
    const std::string templated = home.write("units/each@.service", install);
    const std::string idle = home.write("units/idle@.service", install);
    home.mkdir("units/default.target.wants");
    ASSERT_EQ(::symlink(linked.c_str(), (home / "units/default.target.wants/linked.service").c_str()), 0);
    ASSERT_EQ(::symlink(templated.c_str(), (home / "units/default.target.wants/each@work.service").c_str()), 0);
    // A link in a folder of another name enables nothing.
    home.mkdir("units/default.target.d");
    ASSERT_EQ(::symlink(never.c_str(), (home / "units/default.target.d/never.service").c_str()), 0);
    const std::vector<std::pair<std::string, Linux::StartupTarget>> byLinks = {
        {never, Linux::StartupTarget::switchedOff},
        {linked, Linux::StartupTarget::missingProgram},
        {templated, Linux::StartupTarget::missingProgram},
        {idle, Linux::StartupTarget::switchedOff},
    };
    for (const auto& [unit, target] : byLinks) EXPECT_EQ(Linux::startupTarget(unit), target) << unit;
    EXPECT_EQ(Linux::startupTarget(home / "entries/missing.service"), Linux::StartupTarget::unreadable);
    // The program an entry names is looked for under the root its system hangs from.
    home.write("root/opt/orrery/run", "#!/bin/sh\n");
    const std::string rooted = home.write("entries/rooted.service", "[Service]\nExecStart=/opt/orrery/run --sync\n");
    EXPECT_EQ(Linux::startupTarget(rooted, unitStarts, home / "root"), Linux::StartupTarget::present);
    EXPECT_EQ(Linux::startupTarget(rooted, unitStarts, home / "entries"), Linux::StartupTarget::missingProgram);

    DesktopApplications::Folders folders;
    folders.configHome = home / "config";
    folders.configDirs = {home / "xdg"};
    home.write("config/autostart/mine.desktop", "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
    home.write("xdg/autostart/theirs.desktop", "[Desktop Entry]\nType=Application\nName=Theirs\nExec=theirs\n");
    home.write("units-user/sync.service", "[Service]\nExecStart=/usr/bin/true\n");
    home.write("units-system/backup.service", "[Service]\nExecStart=/usr/bin/true\n");
    auto entries = Linux::startupEntries(folders, home / "units-user", home / "units-system");
    EXPECT_EQ(entries.user, (std::vector<std::string>{home / "config/autostart/mine.desktop", home / "units-user/sync.service"}));
    EXPECT_EQ(entries.system,
              (std::vector<std::string>{home / "xdg/autostart/theirs.desktop", home / "units-system/backup.service"}));
}

TEST(LinuxCheckupReadingsTest, SystemProgramsAndHostNames) {
    TempFolder root;
    const std::string owned = root.write("usr/bin/daemon", "");
    ::chmod(owned.c_str(), 0755);
    const std::string writable = root.write("usr/bin/open", "");
    ::chmod(writable.c_str(), 0777);
    root.write("opt/bin/elsewhere", "");
    // Files a test makes are root's only when it runs as root.
    EXPECT_EQ(Linux::isSystemProgram("/usr/bin/daemon", root.path()), ::geteuid() == 0);
    EXPECT_FALSE(Linux::isSystemProgram("/usr/bin/open", root.path()));
    EXPECT_FALSE(Linux::isSystemProgram("/opt/bin/elsewhere", root.path()));
    EXPECT_FALSE(Linux::isSystemProgram("/usr/bin/missing", root.path()));

    root.write("etc/hostname", "studio.example.lan\n");
    root.write("proc/sys/kernel/hostname", "studio\n");
    EXPECT_EQ(Linux::ownHostNames(root.path()), (std::vector<std::string>{"studio.example.lan", "studio"}));
}

// System work and the file indexer, read from a recorded tree's programs and process table.
TEST(LinuxCheckupReadingsTest, SystemWorkAndTheIndexerUnderARoot) {
    TempFolder root;
    for (const char* program : {"usr/sbin/cupsd", "usr/bin/Xorg", "usr/libexec/tracker-miner-fs-3"})
        ::chmod(root.write(program, "").c_str(), 0755);
    const struct {
        pid_t pid;
        const char* program;
        const char* group;
    } processes[] = {{410, "/usr/sbin/cupsd", "/system.slice/cups.service"},
                     {420, "/usr/bin/Xorg", "/system.slice/display-manager.service"},
                     {430, "/usr/sbin/cupsd", "/user.slice/user-1000.slice/session-2.scope"},
                     {440, "/opt/tools/agent", "/system.slice/agent.service"}};
    for (const auto& process : processes) {
        const std::string folder = "proc/" + std::to_string(process.pid);
        root.write(folder + "/cgroup", std::string("0::") + process.group + "\n");
        root.write(folder + "/stat", std::to_string(process.pid) + " (x) S 1 1 1 0 -1 4194304 0 0 0 0 0 0 0 0 20 0 1 0 "
                                         "100 1000 10 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    }
    const ProcessTable table(root / "proc");
    // Files a test makes are root's only when it runs as root: only then are they the system's own.
    const bool owned = ::geteuid() == 0;
    const struct {
        CheckupProbes::ProcessSample sample;
        bool systemWork;
    } cases[] = {
        {{50, "/usr/sbin/cupsd", 0, 410}, owned},
        {{50, "/usr/sbin/cupsd", 1000, 410}, false},  // a user's own
        {{50, "/usr/bin/Xorg", 0, 420}, false},       // the display server
        {{50, "/usr/sbin/cupsd", 0, 430}, false},     // not a service
        {{50, "/opt/tools/agent", 0, 440}, false},    // not the system's program
        {{50, "/usr/sbin/cupsd", 0, std::nullopt}, false},
    };
    for (const auto& [sample, systemWork] : cases)
        EXPECT_EQ(Linux::isSystemWork(sample, table, root.path()), systemWork) << sample.path << " " << *sample.uid;

    // Installed under the root but not running; then running.
    EXPECT_EQ(Linux::indexingEnabled(table, root.path()), false);
    root.write("proc/450/stat", "450 (tracker-miner-f) S 1 1 1 0 -1 4194304 0 0 0 0 0 0 0 0 20 0 1 0 100 1000 10\n");
    std::filesystem::create_symlink("/usr/libexec/tracker-miner-fs-3", root / "proc/450/exe");
    EXPECT_EQ(Linux::indexingEnabled(table, root.path()), true);
    EXPECT_EQ(Linux::indexingEnabled(table, root / "proc").error().kind, ProbeError::Kind::toolMissing);
    EXPECT_EQ(Linux::isIndexer({10, "/usr/libexec/tracker-miner-fs-3", 0, 450}, root.path()), owned);
    EXPECT_FALSE(Linux::isIndexer({10, "/usr/sbin/cupsd", 0, 410}, root.path()));
}

TEST(LinuxCheckupReadingsTest, ProcessSharesOfThisMachine) {
    ProbeBench bench;
    std::atomic<bool> spinning{true};
    std::thread busy([&spinning] {
        volatile std::uint64_t count = 0;
        while (spinning.load(std::memory_order_relaxed)) count = count + 1;
    });
    // The share is judged against what this process really spent meanwhile, so a loaded machine cannot fail it.
    const auto cpuSeconds = [] {
        timespec spent{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
        return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
    };
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const Date now = std::chrono::system_clock::now();
    auto samples = Linux::processSamples(bench.probes(), ProcessTable::system(), now, milliseconds(300));
    const double spentShare = 100.0 * (cpuSeconds() - cpuBefore) /
                              std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    spinning = false;
    busy.join();
    ASSERT_TRUE(samples) << samples.error().userMessage();
    ASSERT_FALSE(samples->empty());
    EXPECT_TRUE(std::is_sorted(samples->begin(), samples->end(),
                               [](const auto& a, const auto& b) { return a.cpu > b.cpu; }));
    const std::string own = ProcessTable::system().readExecutablePath(::getpid());
    // By pid: other copies of this test program may be running beside it.
    auto mine = std::find_if(samples->begin(), samples->end(), [](const auto& sample) { return sample.pid == ::getpid(); });
    ASSERT_NE(mine, samples->end());
    EXPECT_EQ(mine->path, own);
    // The kernel counts CPU time in clock ticks, so either end of the window may be off by one tick: on a
    // loaded machine, where the spinner gets little time, that is a large part of a small share.
    const double tickShare = 100.0 * 2.0 / double(ProcessTable::clockTicksPerSecond()) / 0.3;
    EXPECT_GT(mine->cpu, 0.5 * spentShare - tickShare) << "spent " << spentShare << " %";
    EXPECT_LT(mine->cpu, 1.5 * spentShare + tickShare + 5.0) << "spent " << spentShare << " %";
    EXPECT_EQ(mine->uid, ::geteuid());
    // Within three seconds the same list serves again without reading.
    EXPECT_EQ(Linux::processSamples(bench.probes(), ProcessTable("/nonexistent"), now + seconds(1), milliseconds(0)).value(),
              *samples);
}

}  // namespace
}  // namespace linuxCheckupReadingsTest
}  // namespace vantry
