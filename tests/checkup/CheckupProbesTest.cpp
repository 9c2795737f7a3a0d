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
    bench.tool("/usr/sbin/smartctl", {"--scan"}, ShellResult{"", "", -2});
    Log::clearRecent();
    auto slow = bench.probes().run("/usr/sbin/smartctl", {"--scan"});
    ASSERT_FALSE(slow);
    EXPECT_EQ(slow.error().userMessage(), "/usr/sbin/smartctl did not answer in time");
    EXPECT_TRUE(logged(LogLevel::error, "/usr/sbin/smartctl did not answer within 20s"));
    ASSERT_EQ(bench.runner->calls().size(), 1u);
    EXPECT_EQ(bench.runner->calls()[0].executable, bench.located("/usr/sbin/smartctl"));
    EXPECT_EQ(bench.runner->calls()[0].timeoutSeconds, 20.0);

    // A launch failure (-1) is an answer like any other to `run`.
    bench.tool("/usr/bin/systemctl", {"--failed"}, ShellResult{"", "exec format error", -1});
    auto failed = bench.probes().run("/usr/bin/systemctl", {"--failed"});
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

TEST(CheckupProbesTest, FirstLineAndCaseFolding) {
    EXPECT_EQ(Probes::firstLine("\n\nthird\nfourth"), "third");
    EXPECT_EQ(Probes::firstLine(""), "(no output)");
    // Full case folding, beyond ASCII.
    EXPECT_TRUE(Probes::containsIgnoringCase("GROSSE STRASSE", "straße"));
    EXPECT_TRUE(Probes::containsIgnoringCase("ÄRGER", "ärger"));
    EXPECT_FALSE(Probes::containsIgnoringCase("ARGER", "ärger"));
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
              ProbeError::unrecognisedOutput("statvfs", "the volume withheld a capacity key"));
    bench.capacity = VolumeCapacity{500'000, 120'000, 100'000};
    EXPECT_EQ(bench.probes().startupVolumeCapacity().value(), (Probes::VolumeFigures{100'000, 500'000, 0}));
}

}  // namespace
}  // namespace checkupProbesTest
}  // namespace vantry
