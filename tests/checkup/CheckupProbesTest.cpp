#include "ProbeFixtures.h"

#include "checkup/CheckupProbes.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace checkupProbesTest {
namespace {

using namespace std::chrono;
using test::logged;
using test::ProbeBench;
using Probes = CheckupProbes;

TEST(CheckupProbesTest, AMissingToolStartsNothingAndSaysSo) {
    ProbeBench bench;
    Log::clearRecent();
    auto missing = bench.probes().run("/usr/bin/fdesetup", {"status"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), ProbeError::toolMissing("/usr/bin/fdesetup"));
    EXPECT_EQ(missing.error().userMessage(), "/usr/bin/fdesetup is not present on this computer");
    EXPECT_TRUE(bench.runner->calls().empty());
    EXPECT_TRUE(logged(LogLevel::info, "/usr/bin/fdesetup is not present on this computer"));

    // A file that is there but not executable is just as absent.
    ::chmod(bench.root.write("usr/bin/spctl", "").c_str(), 0644);
    EXPECT_EQ(bench.probes().run("/usr/bin/spctl", {}).error().kind, ProbeError::Kind::toolMissing);
}

TEST(CheckupProbesTest, TheRunnerHandsTheLimitAndNamesATimeOut) {
    ProbeBench bench;
    bench.tool("/usr/bin/pmset", {"-g", "therm"}, ShellResult{"", "", -2});
    Log::clearRecent();
    auto slow = bench.probes().run("/usr/bin/pmset", {"-g", "therm"});
    ASSERT_FALSE(slow);
    EXPECT_EQ(slow.error().userMessage(), "/usr/bin/pmset did not answer in time");
    EXPECT_TRUE(logged(LogLevel::error, "/usr/bin/pmset did not answer within 20s"));
    ASSERT_EQ(bench.runner->calls().size(), 1u);
    EXPECT_EQ(bench.runner->calls()[0].executable, bench.located("/usr/bin/pmset"));
    EXPECT_EQ(bench.runner->calls()[0].timeoutSeconds, 20.0);

    // A launch failure (-1) is an answer like any other to `run`.
    bench.tool("/usr/bin/csrutil", {"status"}, ShellResult{"", "exec format error", -1});
    auto failed = bench.probes().run("/usr/bin/csrutil", {"status"});
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->exit, -1);
}

TEST(CheckupProbesTest, ToolOutputWithAndWithoutRequiringSuccess) {
    struct Case {
        ShellResult result;
        bool requireSuccess;
        std::string answer;  // when it answers
        std::string error;   // when it fails
    };
    const std::vector<Case> cases{
        {{"out\n", "err", 0}, true, "out\n", ""},
        {{"", "only on stderr\n", 0}, true, "only on stderr\n", ""},
        {{" \n\t", "", 0}, true, "", "/usr/bin/t printed something this check does not recognise: (no output)"},
        {{"", "first\nsecond\n", 3}, true, "", "/usr/bin/t exited 3 instead of answering: first"},
        {{"stdout line\n", "", 4}, true, "", "/usr/bin/t exited 4 instead of answering: stdout line"},
        {{"still says\n", "", 1}, false, "still says\n", ""},
    };
    for (const auto& [result, requireSuccess, answer, error] : cases) {
        ProbeBench bench;
        bench.tool("/usr/bin/t", {"x"}, result);
        auto output = bench.probes().toolOutput("/usr/bin/t", {"x"}, requireSuccess);
        if (error.empty()) {
            ASSERT_TRUE(output) << output.error().userMessage();
            EXPECT_EQ(*output, answer);
        } else {
            ASSERT_FALSE(output);
            EXPECT_EQ(output.error().userMessage(), error);
        }
    }
}

TEST(CheckupProbesTest, FirstLineAndPhrases) {
    EXPECT_EQ(Probes::firstLine("\n\nthird\nfourth"), "third");
    EXPECT_EQ(Probes::firstLine(""), "(no output)");
    const Probes::PhraseTable table{{"status: disabled", false}, {"status: enabled", true}};
    EXPECT_EQ(Probes::matchPhrases("csrutil", "Authenticated Root STATUS: Enabled.", table), true);
    EXPECT_EQ(Probes::matchPhrases("csrutil", "status: disabled (status: enabled before)", table), false);
    auto unknown = Probes::matchPhrases("csrutil", "\nStatut : activé\n", table);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), ProbeError::unrecognisedOutput("csrutil", "Statut : activé"));
    // Full case folding, beyond ASCII.
    EXPECT_TRUE(Probes::containsIgnoringCase("GROSSE STRASSE", "straße"));
    EXPECT_TRUE(Probes::containsIgnoringCase("ÄRGER", "ärger"));
    EXPECT_FALSE(Probes::containsIgnoringCase("ARGER", "ärger"));
}

TEST(CheckupProbesTest, ThermalAnswers) {
    using Reading = Probes::ThermalReading;
    struct Case {
        const char* answer;
        std::optional<Reading> reading;  // nothing: unrecognised
    };
    const std::vector<Case> cases{
        {"Note: No thermal warning level has been recorded\nNote: No performance warning level has been recorded\n"
         "Note: No CPU power status has been recorded\n",
         Reading{}},
        {"Note: A thermal warning level has been recorded\n", Reading{std::nullopt, 1}},
        {"  CPU_Speed_Limit \t= 80\n", Reading{80, std::nullopt}},
        {"CPU_Scheduler_Limit = 100\nCPU_Speed_Limit = 100\nCPU_Speed_Limit = 70\n", Reading{70, std::nullopt}},
        {"Thermal warning level = 2\nThermal warning level = 1\n", Reading{std::nullopt, 2}},
        {"CPU_Speed_Limit = \n", std::nullopt},        // cut short
        {"CPU_Speed_Limit = 8O\n", std::nullopt},      // garbled
        {"Limite de vitesse = 80\n", std::nullopt},    // another language
        {"", std::nullopt},
    };
    for (const auto& [answer, reading] : cases) {
        auto parsed = Probes::thermalReading(answer);
        if (reading) {
            ASSERT_TRUE(parsed) << answer;
            EXPECT_EQ(*parsed, *reading) << answer;
        } else {
            ASSERT_FALSE(parsed) << answer;
            EXPECT_EQ(parsed.error().subject, "pmset -g therm");
        }
    }
}

TEST(CheckupProbesTest, SmartStatusAnswers) {
    struct Case {
        const char* answer;
        std::optional<bool> failing;
        const char* text;  // the unrecognised output
    };
    const std::vector<Case> cases{
        {"   Device Node: /dev/disk3s1\n   SMART Status:             VeRiFiEd\n", false, ""},
        {"   SMART Status:  Failing\n", true, ""},
        {"   SMART Status:\n   SMART Status: Verified\n", false, ""},
        {"   SMART Status:  Not Supported\n", std::nullopt, "SMART Status: Not Supported"},
        {"   smart status: Verified\n", std::nullopt, "no SMART Status line"},
        {"", std::nullopt, "no SMART Status line"},
    };
    for (const auto& [answer, failing, text] : cases) {
        auto parsed = Probes::smartStatusFailing(answer);
        if (failing) {
            ASSERT_TRUE(parsed) << answer;
            EXPECT_EQ(*parsed, *failing);
        } else {
            ASSERT_FALSE(parsed) << answer;
            EXPECT_EQ(parsed.error(), ProbeError::unrecognisedOutput("diskutil info /", text));
        }
    }
}

// Fixed-format dates read in the current time zone; the test pins it.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) : saved_(icu::TimeZone::createDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
    }
    ~ZoneGuard() { icu::TimeZone::adoptDefault(saved_); }

private:
    icu::TimeZone* saved_;
};

TEST(CheckupProbesTest, DatesOfBackupsAndOfMalwareDefinitions) {
    ZoneGuard zone("UTC");
    const Date at = sys_days{year{2025} / April / 7} + hours{9} + minutes{30};
    EXPECT_EQ(Probes::latestBackupDate("/Volumes/Backups/2025-04-07-093015\n").value(), at + seconds{15});
    EXPECT_EQ(Probes::latestBackupDate("2025-04-07-0930").value(), at);
    auto unnamed = Probes::latestBackupDate("\nNo machine directory found\n");
    ASSERT_FALSE(unnamed);
    EXPECT_EQ(unnamed.error(),
              ProbeError::unrecognisedOutput("/usr/bin/tmutil latestbackup", "No machine directory found"));
    EXPECT_FALSE(Probes::latestBackupDate("2025-04-07-09"));  // cut short

    ProbeBench bench;
    bench.tool("/usr/bin/xprotect", {"version"},
               ShellResult{"Version: 5293\nInstalled: 2025-04-01 10:00:00 +0200\nExtra: yes\n", "", 0});
    auto version = bench.probes().xprotectVersion();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->version, "5293");
    EXPECT_EQ(version->installed, sys_days{year{2025} / April / 1} + hours{8});

    bench.tool("/usr/bin/xprotect", {"version"}, ShellResult{"version: 12 Installed: soon\n", "", 0});
    version = bench.probes().xprotectVersion();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->version, "12");
    EXPECT_EQ(version->installed, std::nullopt);

    bench.tool("/usr/bin/xprotect", {"version"}, ShellResult{"Versión 12\n", "", 0});
    EXPECT_EQ(bench.probes().xprotectVersion().error(), ProbeError::unrecognisedOutput("xprotect", "Versión 12"));
}

TEST(CheckupProbesTest, ProcessRowsAndTheirThreeSecondCache) {
    auto rows = Probes::parseProcessRows(
        "  %CPU COMM\n 12.5 /usr/libexec/a daemon\n\n   0.0 /bin/zsh\nnot-a-number /x\nlonely\n");
    EXPECT_EQ(rows, (std::vector<Probes::ProcessSample>{{12.5, "/usr/libexec/a daemon"}, {0.0, "/bin/zsh"}}));

    ProbeBench bench;
    bench.tool("/bin/ps", {"-Ao", "pcpu,comm", "-r"}, ShellResult{"%CPU COMM\n 9.0 /usr/sbin/cupsd\n", "", 0});
    const auto probes = bench.probes();
    const Date start = sys_days{year{2025} / April / 7};
    ASSERT_TRUE(probes.processSamples(start));
    EXPECT_TRUE(probes.processSamples(start + seconds{2}));
    EXPECT_EQ(bench.runner->calls().size(), 1u);
    EXPECT_TRUE(probes.processSamples(start + seconds{3}));
    EXPECT_EQ(bench.runner->calls().size(), 2u);
    EXPECT_TRUE(probes.processSamples(start + seconds{1}));  // earlier than the held sample
    EXPECT_EQ(bench.runner->calls().size(), 3u);
    EXPECT_EQ(bench.cache->reads(), 3);

    ProbeBench headerOnly;
    headerOnly.tool("/bin/ps", {"-Ao", "pcpu,comm", "-r"}, ShellResult{"%CPU COMM\n", "", 0});
    EXPECT_EQ(headerOnly.probes().processSamples(start).error(), ProbeError::unrecognisedOutput("ps", "no process rows"));
}

TEST(CheckupProbesTest, ListeningProgramsFromLsof) {
    auto reading = Probes::parseListening(
        "p100\ncsshd\nn*:22\nn127.0.0.1:631\np200\ncpostgres\nn[::1]:5432\nn127.0.0.1:5432\n"
        "p300\ncweb server\nn192.168.1.4:8080\nf7\np400\nnno-name:1\n");
    EXPECT_EQ(reading.reachablePrograms, (std::vector<std::string>{"sshd", "web server"}));
    EXPECT_EQ(reading.loopbackOnlyPrograms, (std::vector<std::string>{"postgres"}));
    EXPECT_TRUE(Probes::isLoopbackEndpoint("[fe80::1%lo0]:88"));
    EXPECT_FALSE(Probes::isLoopbackEndpoint("127.0.0.1"));

    const std::vector<std::string> arguments{"-nP", "-iTCP", "-sTCP:LISTEN", "+c", "0", "-F", "pcn"};
    ProbeBench bench;
    bench.tool("/usr/sbin/lsof", arguments, ShellResult{"", "", 1});
    EXPECT_EQ(bench.probes().listeningPrograms().value(), Probes::ListeningReading{});
    bench.tool("/usr/sbin/lsof", arguments, ShellResult{"", "lsof: WARNING: can't stat()\nmore\n", 1});
    EXPECT_EQ(bench.probes().listeningPrograms().error(),
              ProbeError::toolFailed("lsof", 1, "lsof: WARNING: can't stat()"));
}

TEST(CheckupProbesTest, BackupActivityAndSnapshotsAndIndexing) {
    auto activity = Probes::backupActivity(
        "Backup session status:\n{\n    BackupPhase = Copying;\n    Percent = \"0.42\";\n    Running = 1;\n}\n");
    EXPECT_EQ(activity, (Probes::BackupActivity{true, "Copying", 0.42}));
    EXPECT_EQ(Probes::backupActivity("    Percent = \"-1\";\n    Running = 0;\n"), Probes::BackupActivity{});
    EXPECT_EQ(Probes::backupActivity("    Percent = abc;\n").percent, std::nullopt);

    ProbeBench bench;
    bench.tool("/usr/bin/tmutil", {"listlocalsnapshots", "/"},
               ShellResult{"Snapshots for disk /:\ncom.apple.TimeMachine.2025-04-07-093015.local\n"
                           "com.apple.os.update-1\nsomething.else\n",
                           "", 0});
    EXPECT_EQ(bench.probes().localSnapshotCount().value(), 2);
    bench.tool("/usr/bin/mdutil", {"-s", "/"}, ShellResult{"/:\n\tIndexing disabled.\n", "", 0});
    EXPECT_EQ(bench.probes().spotlightIndexingEnabled("/").value(), false);
    bench.tool("/usr/bin/mdutil", {"-s", "/"}, ShellResult{"/:\n\tError: unknown indexing state.\n", "", 0});
    EXPECT_EQ(bench.probes().spotlightIndexingEnabled("/").error().subject, "mdutil");
}

TEST(CheckupProbesTest, DarkWakesOverTheWindow) {
    const Date now = sys_days{year{2025} / April / 7} + hours{12};
    auto line = [](const char* when, const char* type) {
        return std::string(when) + " +0000 " + type + std::string(" \tfrom sleep\n");
    };
    ProbeBench bench;
    bench.tool("/usr/bin/pmset", {"-g", "log"},
               ShellResult{line("2025-04-06 06:00:00", "Sleep   ") + line("2025-04-06 11:00:00", "DarkWake") +
                               line("2025-04-06 13:00:00", "DarkWake") + line("2025-04-07 10:00:00", "DarkWake"),
                           "", 0});
    auto wakes = bench.probes().darkWakes(now, 86400);
    ASSERT_TRUE(wakes);
    EXPECT_EQ(*wakes, (Probes::DarkWakes{2, 24}));

    bench.tool("/usr/bin/pmset", {"-g", "log"}, ShellResult{line("2025-04-07 10:30:00", "Sleep   "), "", 0});
    EXPECT_EQ(bench.probes().darkWakes(now, 86400).value(), (Probes::DarkWakes{0, 1}));

    bench.tool("/usr/bin/pmset", {"-g", "log"}, ShellResult{"no dates here\n", "", 0});
    EXPECT_EQ(bench.probes().darkWakes(now, 86400).error(),
              ProbeError::unrecognisedOutput("pmset -g log", "no dated lines this build understands"));
}

TEST(CheckupProbesTest, HostsFileRedirects) {
    using Redirect = Probes::HostsRedirect;
    using Redirects = std::vector<Redirect>;
    ProbeBench bench;
    EXPECT_EQ(bench.probes().hostsRedirects().error().kind, ProbeError::Kind::pathUnreadable);

    struct Case {
        const char* what;
        std::string hosts;
        std::vector<std::string> own;
        Redirects redirected;
    };
    const std::vector<Case> cases{
        {"stock Debian table",
         "127.0.0.1\tlocalhost\n127.0.1.1\tvm.example.lan vm\n\n"
         "# The following lines are desirable for IPv6 capable hosts\n"
         "::1     localhost ip6-localhost ip6-loopback\nff02::1 ip6-allnodes\nff02::2 ip6-allrouters\n",
         {"vm"},
         {}},
        {"own full name on the machine's own line",
         "192.168.1.20 vm.example.lan vm\n", {"vm"}, {}},
        {"own full name from the resolver, on a line without the short name",
         "10.1.1.4 vm.corp.example\n", {"vm", "vm.corp.example"}, {}},
        {"another name on the own line is still a redirect",
         "192.168.1.20 vm.example.lan vm bank.example\n", {"vm"}, {Redirect{"bank.example", "192.168.1.20"}}},
        {"a name that only starts like the machine's is a redirect",
         "192.168.1.20 vmware.example.lan vm\n", {"vm"}, {Redirect{"vmware.example.lan", "192.168.1.20"}}},
        {"the short name's domain without the short name on the line",
         "10.0.0.8 vm.example.lan\n", {"vm"}, {Redirect{"vm.example.lan", "10.0.0.8"}}},
        {"odd spacing, comments, names without dots",
         "# comment.example\n127.0.0.1\tlocalhost local.example\n0.0.0.0 ads.example\n"
         "  10.0.0.5   intranet.example  printer  other.example\n::1 ip6-localhost\n192.168.1.1 router\n"
         "10.0.0.6 web.example # moved from old.example\n10.0.0.7 # only.example\n",
         {},
         {Redirect{"intranet.example", "10.0.0.5"}, Redirect{"other.example", "10.0.0.5"},
          Redirect{"web.example", "10.0.0.6"}}},
        {"own names in another case",
         "127.0.1.1\tstudio.example.lan studio\n10.0.0.9 STUDIO.example.lan\n",
         {"studio.example.lan", "studio"}, {}},
    };
    for (const auto& [what, hosts, own, redirected] : cases) {
        bench.root.write("etc/hosts", hosts);
        EXPECT_EQ(bench.probes().hostsRedirects(own).value(), redirected) << what;
    }
}

TEST(CheckupProbesTest, FoldersPlistsReportsAndCapacity) {
    ProbeBench bench;
    const auto probes = bench.probes();
    EXPECT_EQ(probes.listDirectory(bench.root / "nowhere").value(), std::vector<Probes::FolderEntry>{});

    bench.root.write("home/Library/LaunchAgents/com.user.agent.plist");
    bench.root.write("home/Library/LaunchAgents/notes.txt");
    bench.root.write("home/Library/LaunchAgents/.plist");
    bench.root.write("Library/LaunchDaemons/com.example.daemon.plist");
    auto plists = probes.launchPlists();
    ASSERT_TRUE(plists);
    EXPECT_EQ(plists->user, (std::vector<std::string>{bench.root / "home/Library/LaunchAgents/com.user.agent.plist"}));
    EXPECT_EQ(plists->system, (std::vector<std::string>{bench.root / "Library/LaunchDaemons/com.example.daemon.plist"}));

    bench.root.write("home/Library/Logs/DiagnosticReports/Kernel-2025.panic");
    auto reports = probes.diagnosticReports();
    ASSERT_TRUE(reports);
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_TRUE(reports->front().modified.has_value());

    if (::geteuid() != 0) {
        std::string locked = bench.root.mkdir("Library/Logs/DiagnosticReports");
        ::chmod(locked.c_str(), 0);
        auto refused = probes.diagnosticReports();
        ::chmod(locked.c_str(), 0755);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind, ProbeError::Kind::pathUnreadable);
        EXPECT_EQ(refused.error().subject, locked);
    }

    EXPECT_EQ(probes.startupVolumeCapacity().error(),
              ProbeError::unrecognisedOutput("URLResourceValues", "the volume withheld a capacity key"));
    bench.capacity = VolumeCapacity{500'000, 120'000, 100'000};
    EXPECT_EQ(bench.probes().startupVolumeCapacity().value(), (Probes::VolumeFigures{100'000, 500'000, 0}));
}

}  // namespace
}  // namespace checkupProbesTest
}  // namespace vantry
