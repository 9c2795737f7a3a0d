#include "overview/LinuxSoftwareUpdates.h"
#include "support/FakeCommandRunner.h"
#include "support/OwnAptLists.h"
#include "support/TestEnvironment.h"
#include "system/LogLines.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <atomic>
#include <chrono>
#include <thread>

namespace vantry {
namespace softwareUpdateReadingTest {
namespace {

using namespace std::chrono;

constexpr const char* kAptList = R"(Listing...
apt/oldstable-security 2.6.2 amd64 [upgradable from: 2.6.1]
base-files/oldstable 12.4+deb12u15 amd64 [upgradable from: 12.4+deb12u11]
libgtk-4-1/oldstable 4.8.3+ds-2+deb12u1 amd64 [upgradable from: 4.8.3+ds-2]
)";

constexpr const char* kAptCache = R"(Package: apt
Version: 2.6.2
Installed-Size: 4156
Size: 1373116

Package: base-files
Version: 12.4+deb12u15
Size: 70936

Package: libgtk-4-1
Version: 4.8.3+ds-1
Size: 3000000
)";

TEST(LinuxSoftwareUpdatesTest, PackagesAndFirmware) {
    test::OwnAptLists lists;
    auto runner = std::make_shared<test::FakeCommandRunner>();
    std::optional<std::vector<FirmwareUpgrade>> firmware;
    LinuxSoftwareUpdates::Parts parts;
    parts.runner = runner;
    parts.firmware = [&] { return firmware; };
    LinuxSoftwareUpdates source(parts);

    // Neither apt nor fwupd answers: no reading at all.
    EXPECT_FALSE(source.read());

    runner->answer(LinuxSoftwareUpdates::kApt, {"list", "--upgradable"}, {kAptList, "WARNING: apt does not have a stable CLI interface.", 0});
    firmware = std::vector<FirmwareUpgrade>{{"6a1f", "System Firmware", "1.2.3", 31'000'000}};
    auto reading = source.read();
    ASSERT_TRUE(reading);
    ASSERT_EQ(reading->updates.size(), 4u);
    // From a security suite: the package system marks it a security update.
    EXPECT_EQ(reading->updates[0], (PendingUpdate{"apt", "2.6.2", "apt:apt", true, std::nullopt, "2.6.1", true}));
    EXPECT_FALSE(reading->updates[1].security);
    EXPECT_EQ(reading->updates[3], (PendingUpdate{"System Firmware", "1.2.3", "fwupd:6a1f", false, 31'000'000}));
    EXPECT_EQ(runner->calls().back().timeoutSeconds, 45.0);

    // Sizes of the candidates; a version apt-cache shows otherwise is not taken.
    runner->answer(LinuxSoftwareUpdates::kAptCache, {"show", "--no-all-versions", "apt", "base-files", "libgtk-4-1"},
                   {kAptCache, "", 0});
    auto sized = source.withSizes(*reading);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->updates[0].sizeBytes, 1'373'116);
    EXPECT_EQ(sized->updates[1].sizeBytes, 70'936);
    EXPECT_FALSE(sized->updates[2].sizeBytes);
    EXPECT_EQ(sized->updates[3].sizeBytes, 31'000'000);

    // apt-cache cut short or failing, with no size known from before: the
    // list stays as it was.
    runner->answer(LinuxSoftwareUpdates::kAptCache, {"show", "--no-all-versions", "apt", "base-files", "libgtk-4-1"},
                   {"Package: apt\nVersion: 2.6", "", 100});
    EXPECT_EQ(LinuxSoftwareUpdates(parts).withSizes(*reading), reading);
    runner->answer(LinuxSoftwareUpdates::kAptCache, {"show", "--no-all-versions", "apt", "base-files", "libgtk-4-1"},
                   {"", "", -2});
    EXPECT_EQ(LinuxSoftwareUpdates(parts).withSizes(*reading), reading);

    // fwupd alone, apt failing.
    runner->answer(LinuxSoftwareUpdates::kApt, {"list", "--upgradable"}, {"", "E: Could not open lock file", 100});
    auto firmwareOnly = source.read();
    ASSERT_TRUE(firmwareOnly);
    EXPECT_EQ(firmwareOnly->updates.size(), 1u);
    ASSERT_TRUE(firmwareOnly->packagesUnread) << "a failed listing is never read as no packages";
    EXPECT_EQ(firmwareOnly->packagesUnread->tool, "apt");
    EXPECT_FALSE(reading->packagesUnread);
}

// A size apt-cache gave stands for as long as the upgrade keeps its version:
// another package run that leaves it as it was asks apt-cache only for the
// upgrades new to it, and one that cannot answer keeps the sizes known.
TEST(LinuxSoftwareUpdatesTest, AnUpgradeWhoseVersionStandsKeepsItsSizeUnasked) {
    auto runner = std::make_shared<test::FakeCommandRunner>();
    LinuxSoftwareUpdates::Parts parts;
    parts.runner = runner;
    LinuxSoftwareUpdates source(parts);
    const auto upgrade = [](const std::string& package, const std::string& version) {
        return PendingUpdate{package, version, "apt:" + package, true, std::nullopt, std::nullopt, false};
    };
    const auto shows = [&](std::vector<std::string> packages, std::string text, int exit = 0) {
        packages.insert(packages.begin(), {"show", "--no-all-versions"});
        runner->answer(LinuxSoftwareUpdates::kAptCache, packages, {std::move(text), "", exit});
    };
    const auto sizesOf = [](const std::optional<SoftwareUpdateReading>& reading) {
        std::vector<std::optional<std::int64_t>> sizes;
        for (const auto& update : reading->updates) sizes.push_back(update.sizeBytes);
        return sizes;
    };
    using Sizes = std::vector<std::optional<std::int64_t>>;

    SoftwareUpdateReading first;
    first.updates = {upgrade("apt", "2.6.2"), upgrade("base-files", "12.4+deb12u15"), upgrade("libgtk-4-1", "4.8.3+ds-2+deb12u1")};
    shows({"apt", "base-files", "libgtk-4-1"}, kAptCache);
    EXPECT_EQ(sizesOf(source.withSizes(first)), (Sizes{1'373'116, 70'936, std::nullopt}));

    struct Round {
        const char* what;
        std::vector<PendingUpdate> updates;
        std::vector<std::string> asked;  // empty: apt-cache is not run
        std::string answer;
        int exit;
        Sizes sizes;
    };
    const std::vector<Round> rounds{
        // libgtk-4-1's candidate was shown at another version: never kept, so asked again.
        {"the same upgrades", first.updates, {"libgtk-4-1"}, "Package: libgtk-4-1\nVersion: 4.8.3+ds-2+deb12u1\nSize: 500\n",
         0, {1'373'116, 70'936, 500}},
        {"the same upgrades again", first.updates, {}, "", 0, {1'373'116, 70'936, 500}},
        {"apt at a newer version and a new upgrade",
         {upgrade("apt", "2.6.3"), upgrade("base-files", "12.4+deb12u15"), upgrade("curl", "7.88.1-10")},
         {"apt", "curl"}, "Package: apt\nVersion: 2.6.3\nSize: 1400000\n\nPackage: curl\nVersion: 7.88.1-10\nSize: 315000\n",
         0, {1'400'000, 70'936, 315'000}},
        {"apt-cache past its time", {upgrade("apt", "2.6.3"), upgrade("base-files", "12.4+deb12u16")},
         {"base-files"}, "", -2, {1'400'000, std::nullopt}},
        {"apt-cache failing", {upgrade("apt", "2.6.3"), upgrade("dpkg", "1.21.23")}, {"dpkg"}, "", 100,
         {1'400'000, std::nullopt}},
        // Only the last reading's sizes are kept: curl left it, and is asked again.
        {"an upgrade that came back", {upgrade("curl", "7.88.1-10")}, {"curl"},
         "Package: curl\nVersion: 7.88.1-10\nSize: 315000\n", 0, {315'000}},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.what);
        if (!round.asked.empty()) shows(round.asked, round.answer, round.exit);
        const std::size_t before = runner->calls().size();
        SoftwareUpdateReading reading;
        reading.updates = round.updates;
        EXPECT_EQ(sizesOf(source.withSizes(reading)), round.sizes);
        ASSERT_EQ(runner->calls().size() - before, round.asked.empty() ? 0u : 1u);
        if (round.asked.empty()) continue;
        std::vector<std::string> expected{"show", "--no-all-versions"};
        expected.insert(expected.end(), round.asked.begin(), round.asked.end());
        EXPECT_EQ(runner->calls().back().arguments, expected);
    }
}

// With the package state kept, apt is asked only when its lists or dpkg's
// status changed since it last answered; a start with nothing changed (a
// new memo over the same kept file) asks nothing.
TEST(LinuxSoftwareUpdatesTest, AptIsAskedOnlyWhenThePackageStateChanged) {
    test::TempFolder temp;
    test::ScopedSystemRoot root(temp.mkdir("root"));
    auto stamped = [&](const std::string& relative, const std::string& text, long seconds) {
        const std::string path = temp.write(relative + ".new", text);
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        std::rename(path.c_str(), (temp / relative).c_str());
    };
    stamped("root/var/lib/apt/lists/deb_bookworm_main_Packages", "Package: apt\n", 1'700'000'000);
    stamped("root/var/lib/dpkg/status", "Package: apt\n", 1'700'000'000);
    auto runner = std::make_shared<test::FakeCommandRunner>();
    // apt reads the system root's package state.
    const auto rooted = [](std::vector<std::string> words) {
        std::vector<std::string> arguments = aptRootOptions();
        arguments.insert(arguments.end(), words.begin(), words.end());
        return arguments;
    };
    ASSERT_EQ(aptRootOptions(), (std::vector<std::string>{"-o", "Dir=" + temp.path() + "/root/"}));
    runner->answer(LinuxSoftwareUpdates::kApt, rooted({"list", "--upgradable"}), {kAptList, "", 0});
    runner->answer(LinuxSoftwareUpdates::kAptGet, rooted(LinuxSoftwareUpdates::indexTargetArguments()), {"", "", 0});
    runner->answer(LinuxSoftwareUpdates::kAptCache, rooted({"show", "--no-all-versions", "apt", "base-files", "libgtk-4-1"}),
                   {kAptCache, "", 0});
    const std::string kept = temp / "own/package-state.json";
    LinuxSoftwareUpdates::Parts parts;
    parts.runner = runner;
    parts.packageState = std::make_shared<PackageStateMemo>(kept);
    std::optional<SoftwareUpdateReading> first;
    auto readAll = [&] {
        LinuxSoftwareUpdates source(parts);
        auto listed = source.read();
        return listed ? source.withSizes(*listed) : std::nullopt;
    };
    first = readAll();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->updates[0].sizeBytes, 1'373'116);
    EXPECT_EQ(runner->calls().size(), 3u);

    struct Step {
        const char* what;
        std::function<void()> change;
        std::size_t runs;  // of apt's listing, its index targets and apt-cache
    };
    const std::vector<Step> steps{
        {"read again", [] {}, 0},
        {"a new start with nothing changed", [&] { parts.packageState = std::make_shared<PackageStateMemo>(kept); }, 0},
        {"a package installed", [&] { stamped("root/var/lib/dpkg/status", "Package: apt\n\nPackage: b\n", 1'700'000'100); },
         3},
        {"nothing more", [] {}, 0},
        {"a new list fetched",
         [&] { stamped("root/var/lib/apt/lists/deb_bookworm-updates_main_Packages", "Package: b\n", 1'700'000'200); }, 3},
        {"a list rewritten in place", [&] {
             const timespec times[2] = {{1'700'000'300, 0}, {1'700'000'300, 0}};
             ::utimensat(AT_FDCWD, (temp / "root/var/lib/apt/lists/deb_bookworm_main_Packages").c_str(), times, 0);
         }, 3},
        {"a source added", [&] { stamped("root/etc/apt/sources.list", "deb http://x.invalid stable main\n", 1'700'000'350); },
         3},
        {"a new start over a kept file that does not read",
         [&] {
             std::ofstream(kept) << "{not json";
             parts.packageState = std::make_shared<PackageStateMemo>(kept);
         },
         3},
        {"and the start after it", [&] { parts.packageState = std::make_shared<PackageStateMemo>(kept); }, 0},
    };
    for (const Step& step : steps) {
        step.change();
        const std::size_t before = runner->calls().size();
        const auto reading = readAll();
        ASSERT_TRUE(reading) << step.what;
        EXPECT_EQ(reading->updates, first->updates) << step.what;
        EXPECT_EQ(runner->calls().size() - before, step.runs) << step.what;
    }

    // A failed answer is never kept, and is said as the failure it is.
    runner->answer(LinuxSoftwareUpdates::kApt, rooted({"list", "--upgradable"}), {"", "E: Could not open lock file", 100});
    stamped("root/var/lib/dpkg/status", "Package: apt\n", 1'700'000'400);
    const std::size_t before = runner->calls().size();
    for (int round = 0; round < 2; ++round) {
        const auto failed = readAll();
        ASSERT_TRUE(failed);
        EXPECT_TRUE(failed->updates.empty());
        ASSERT_TRUE(failed->packagesUnread);
        EXPECT_TRUE(failed->packagesUnread->isFailure());
        EXPECT_NE(failed->packagesUnread->detail.find("E: Could not open lock file"), std::string::npos);
    }
    EXPECT_EQ(runner->calls().size() - before, 2u);
}

TEST(LinuxSoftwareUpdatesTest, AptCacheStanzas) {
    auto sizes = LinuxSoftwareUpdates::parseAptCacheSizes(
        "Package: a\nVersion: 1\nSize: 10\n\nPackage: b\nSize: lots\n\nPackage: c\nSize: 0\n\n"
        "Package: d\nVersion: 2\nSize: 20\nPackage: e\nSize: 5");
    EXPECT_EQ(sizes, (std::map<std::string, LinuxSoftwareUpdates::PackageSize>{
                         {"a", {"1", 10}}, {"d", {"2", 20}}, {"e", {"", 5}}}));
    EXPECT_TRUE(LinuxSoftwareUpdates::parseAptCacheSizes("").empty());
}


// The package query the Overview's reading and the app check both make at
// start runs once: the second asker waits for the first run's answer.
class SlowApt final : public CommandRunner {
public:
    std::atomic<int> runs{0};
    ShellResult run(const std::string&, const std::vector<std::string>&, std::optional<double>) override {
        ++runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return {kAptList, "", 0};
    }
};

TEST(LinuxSoftwareUpdatesTest, ReadersAskingAtOnceRunThePackageQueryOnce) {
    test::OwnAptLists lists;
    auto apt = std::make_shared<SlowApt>();
    const PackageStateStamp stamp{1, 2, 3, 4, 5};
    auto memo = std::make_shared<PackageStateMemo>("", [stamp] { return std::optional(stamp); });
    LinuxSoftwareUpdates::Parts parts;
    parts.runner = apt;
    parts.packageState = memo;
    std::optional<SoftwareUpdateReading> overview, appCheck;
    std::thread first([&] { overview = LinuxSoftwareUpdates(parts).read(); });
    std::thread second([&] { appCheck = LinuxSoftwareUpdates(parts).read(); });
    first.join();
    second.join();
    // The listing once, and the lists apt expects once.
    EXPECT_EQ(apt->runs.load(), 2);
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview, appCheck);
    // Another question is its own run.
    EXPECT_TRUE(memo->run(*apt, "/usr/bin/apt", {"list", "--installed"}, 5).succeeded());
    EXPECT_EQ(apt->runs.load(), 3);
}

}  // namespace
}  // namespace softwareUpdateReadingTest
}  // namespace vantry
