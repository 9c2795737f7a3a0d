// apt's lists are read where apt keeps them: the folder apt's configuration
// names (an APT_CONFIG file of the test's own here, which also keeps the
// machine's apt.conf.d out), as the real apt-config gives it, is the folder
// the updates' date, the package-state stamp and the checkup's age read.
#include "apps/PackageStateMemo.h"
#include "checkup/LinuxCheckupReadings.h"
#include "overview/LinuxSoftwareUpdates.h"
#include "platform/PackageFolders.h"
#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

namespace vantry {
namespace aptListsFolderTest {
namespace {

using namespace std::chrono;

// An apt configuration of the test's own: it names the lists folder (when
// given, as written) and points apt's other configuration files into the
// temporary folder, so nothing of the machine's /etc/apt is read.
std::string writeConfig(test::TempFolder& temp, const std::string& name, const std::optional<std::string>& lists) {
    temp.mkdir("apt.conf.d");
    std::string text = "Dir::Etc::Parts \"" + temp / "apt.conf.d" + "\";\nDir::Etc::Main \"" + temp / "apt.conf" +
                       "\";\n";
    if (lists) text += "Dir::State::lists \"" + *lists + "\";\n";
    return temp.write(name, text);
}

bool haveAptConfig() { return ::access("/usr/bin/apt-config", X_OK) == 0; }

void stampTime(const std::string& path, long seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TEST(AptListsFolderTest, TheFolderIsTheOneAptsConfigurationNames) {
    if (!haveAptConfig()) GTEST_SKIP() << "apt is not installed";
    test::TempFolder temp;
    std::atomic<int> made = 0;
    auto run = test::runProperty(
        "apt's lists folder is the one its configuration names",
        [&] {
            // Names with spaces and quotes: apt-config writes a ' as '\''.
            const std::string name = *rc::gen::nonEmpty(rc::gen::container<std::string>(
                rc::gen::elementOf(std::string("abcxyz019 ._-'"))));
            RC_PRE(name != "." && name != ".." && name.find_first_not_of(' ') != std::string::npos);
            const std::string folder = temp / ("lists-" + name);
            const bool slash = *rc::gen::arbitrary<bool>();
            const std::string config =
                writeConfig(temp, "case-" + std::to_string(++made) + ".conf", folder + (slash ? "/" : ""));
            test::ScopedEnv aptConfig("APT_CONFIG", config);
            RC_ASSERT(aptListsFolder() == folder);
        },
        500);
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(AptListsFolderTest, WithoutAFolderNamedItIsTheSystemRootsOwn) {
    if (!haveAptConfig()) GTEST_SKIP() << "apt is not installed";
    test::TempFolder temp;
    struct Case {
        const char* what;
        std::optional<std::string> lists;  // as the configuration writes it
        std::string expected;              // below the system root
    };
    const std::vector<Case> cases{
        {"no lists folder named", std::nullopt, "/var/lib/apt/lists"},
        {"a folder under apt's state folder", "elsewhere/lists/", "/var/lib/apt/elsewhere/lists"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string root = temp.mkdir("root-" + std::to_string(++index));
        test::ScopedSystemRoot scoped(root);
        test::ScopedEnv aptConfig("APT_CONFIG", writeConfig(temp, "root-" + std::to_string(index) + ".conf", c.lists));
        EXPECT_EQ(aptListsFolder(), root + c.expected) << c.what;
    }
}

// Every reader of the lists reads the configured folder, not the one at
// apt's default place, which holds lists of its own here.
TEST(AptListsFolderTest, TheListsReadersReadTheConfiguredFolder) {
    if (!haveAptConfig()) GTEST_SKIP() << "apt is not installed";
    test::TempFolder temp;
    const std::string root = temp.mkdir("root");
    test::ScopedSystemRoot scoped(root);
    const std::string elsewhere = temp.mkdir("elsewhere");
    test::ScopedEnv aptConfig("APT_CONFIG", writeConfig(temp, "apt.conf.test", elsewhere + "/"));
    const std::string defaultList = temp.write("root/var/lib/apt/lists/default_dists_stable_Packages", "x");
    stampTime(defaultList, 1'800'000'000);
    stampTime(temp / "root/var/lib/apt/lists", 1'800'000'000);
    const std::string list = temp.write("elsewhere/deb_dists_stable_main_Packages", "Package: apt\n");
    stampTime(list, 1'700'000'000);
    stampTime(elsewhere, 1'700'000'000);

    // The checkup's age of the lists.
    const auto fetched = LinuxCheckupReadings::packageListsFetched(root, aptListsFolder());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(*fetched, Date(seconds(1'700'000'000)));

    // The updates' date.
    auto runner = std::make_shared<test::FakeCommandRunner>();
    std::vector<std::string> listing = aptRootOptions();
    listing.insert(listing.end(), {"list", "--upgradable"});
    runner->answer(LinuxSoftwareUpdates::kApt, listing, {"Listing...\n", "", 0});
    LinuxSoftwareUpdates::Parts parts;
    parts.runner = runner;
    LinuxSoftwareUpdates source(parts);
    const auto reading = source.read();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->checkedAt, Date(seconds(1'700'000'000)));

    // The package state: a list fetched where apt keeps them changes it, a
    // file written at the default place does not.
    const auto before = PackageStateStamp::read();
    ASSERT_TRUE(before);
    temp.write("root/var/lib/apt/lists/default_dists_updates_Packages", "y");
    EXPECT_EQ(PackageStateStamp::read(), before);
    const std::string fetchedList = temp.write("elsewhere/deb_dists_updates_main_Packages", "Package: b\n");
    stampTime(fetchedList, 1'700'000'500);
    EXPECT_NE(PackageStateStamp::read(), before);
}

}  // namespace
}  // namespace aptListsFolderTest
}  // namespace vantry
