/*
 * Checks how the output of brew, apt and flatpak becomes the list of app updates, and which
 * commands are run to get it. The parsing tests pass literal text to the parsers and compare whole
 * rows, including the upgrade command each row carries. The scanning tests use a fake runner: a
 * tool exists once its lookup has been answered, and the recorded calls show what was asked.
 * Whether a flatpak installation exists is read from the disk, so those tests point flatpak's
 * environment variables at temporary folders.
 */
#include "apps/AppsFixture.h"
#include "apps/PackageManagerUpdates.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace packageManagerUpdatesTest {
namespace {

using test::answerLocate;
using test::answerLocateSystem;
using test::FakeCommandRunner;
using test::output;
using namespace AppUpdateFeeds;

TEST(PackageNamesTest, IdentifiersOfEachToolAreScreened) {
    // A name that passes ends up as an argument of an upgrade command, so one that begins with a
    // dash must be refused, or the tool would read it as an option. A digit may come first, as in
    // 0ad, but a plus sign may not, and a single letter is too short.
    const std::pair<const char*, bool> debian[] = {
        {"firefox-esr", true}, {"libreoffice-calc", true}, {"g++", true},  {"0ad", true},     {"python3.11", true},
        {"a", false},          {"-y", false},              {"Foo", false}, {"foo bar", false}, {"foo/bar", false},
        {"+x", false},         {"", false},                {"foo_bar", false}};
    for (const auto& [text, ok] : debian) EXPECT_EQ(isDebianPackageName(text), ok) << text;

    // Each part between dots is checked by itself: _0xfeed may begin with an underscore, while
    // 1password fails for its leading digit and -x for its dash. Empty parts fail wherever they
    // stand, at the start, the middle or the end. The heading of flatpak's own table fails too,
    // for its space.
    const std::pair<const char*, bool> flatpak[] = {
        {"org.gnome.Calculator", true},    {"com.github.tchx84.Flatseal", true}, {"io._0xfeed.App", true},
        {"org.example.my-app", true},      {"org", false},                       {"org.", false},
        {".org.x", false},                 {"org..x", false},                    {"org.1password.App", false},
        {"--system", false},               {"org.-x.y", false},                  {"org.ex ample.A", false},
        {"org.example.App/x86_64", false}, {"Application ID", false},
    };
    for (const auto& [text, ok] : flatpak) EXPECT_EQ(isFlatpakID(text), ok) << text;
    // The id is 257 characters long, though each of them is allowed.
    EXPECT_FALSE(isFlatpakID("a." + std::string(255, 'b')));
}

TEST(PackageManagerUpdatesTest, HomebrewCasks) {
    // Seven casks go in and three come out: firefox, it's and odd. An empty name, a name with a
    // leading dash, an entry without a name and a bare number are dropped one by one, without
    // losing the rest. Of several installed versions the first is taken, so firefox shows 120.0
    // and not 119.0.
    auto updates = brewCaskUpdates(R"({"formulae":[],"casks":[
        {"name":"firefox","installed_versions":["120.0","119.0"],"current_version":"121.0"},
        {"name":"it's","installed_versions":[],"current_version":5},
        {"name":""},
        {"name":"-rf"},
        {"token":"no-name"},
        7,
        {"name":"odd","installed_versions":[1]}]})",
                                   "/opt/homebrew/bin/brew");
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0], (AppUpdate{"cask:firefox", "firefox", "120.0", "121.0", "Homebrew", true,
                                     {"/opt/homebrew/bin/brew", "upgrade", "--cask", "firefox"}, std::nullopt}));
    // No installed version, or one that is not a string, shows as a dash; the number 5 as the
    // current version does the same. The cask stays listed, since its name is enough to upgrade
    // it.
    EXPECT_EQ(updates[1].current, "—");
    EXPECT_EQ(updates[1].latest, "—");
    EXPECT_EQ(updates[1].upgrade.back(), "it's");  // one argument, whatever it holds
    EXPECT_EQ(updates[2].current, "—");
    // Text that isn't JSON, or casks that are no array, gives an empty list and no exception.
    EXPECT_TRUE(brewCaskUpdates("Error: not json", "/b").empty());
    EXPECT_TRUE(brewCaskUpdates(R"({"casks":{}})", "/b").empty());
}

TEST(PackageManagerUpdatesTest, DebianPackagesOfDesktopApps) {
    // Three of the six package lines are kept. Evil fails the name check for its capital, -y for
    // its dash, and the last line has no version. The heading is no package either.
    auto upgrades = parseAptUpgradable(
        "Listing...\n"
        "firefox-esr/stable-security 115.10.0esr-1~deb12u1 amd64 [upgradable from: 115.9.1esr-1~deb12u1]\n"
        "libc6/stable 2.36-9+deb12u7 amd64 [upgradable from: 2.36-9+deb12u4]\n"
        "gimp/stable,now 2.10.34-1 amd64 [upgradable from: 2.10.32-1]\n"
        "Evil/x 1 amd64\n"
        "-y/x 1 amd64\n"
        "short/x\n");
    ASSERT_EQ(upgrades.size(), 3u);
    // The package is what stands before the slash, the old version comes from the brackets, and
    // the security flag from the suite, here stable-security.
    EXPECT_EQ(upgrades[0], (AptUpgrade{"firefox-esr", "115.10.0esr-1~deb12u1", "115.9.1esr-1~deb12u1", true}));
    EXPECT_FALSE(upgrades[1].security);
    EXPECT_EQ(upgrades[2].package, "gimp");
    // A security update is one whose suite the package system names as one.
    const struct {
        std::string_view suites;
        bool security;
    } suites[] = {{"bookworm-security", true},          {"stable-security,now", true},
                  {"bookworm-updates,bookworm-security", true}, {"oldstable/updates", true},
                  {"bookworm-updates", false},           {"stable,now", false},
                  {"security-tools", false},             {"", false}};
    // The suites are a comma-separated list, and one match is enough. The ending decides:
    // bookworm-security counts and security-tools does not. The form with a slash,
    // oldstable/updates, counts as well, but bookworm-updates is an ordinary suite.
    for (const auto& c : suites) EXPECT_EQ(isSecuritySuite(c.suites), c.security) << c.suites;

    // The system's reading of the same lines, as apt's upgradable packages.
    std::vector<PendingUpdate> packages;
    for (const auto& upgrade : upgrades)
        packages.push_back({upgrade.package, upgrade.version, "apt:" + upgrade.package, true, std::nullopt,
                            upgrade.from, upgrade.security});
    // Its id ends in dev, and an installed app below has a package of that name. A match on the
    // id's ending alone would list the firmware as an app's update.
    packages.push_back({"fwupd", "2", "fwupd:dev", false, std::nullopt, std::nullopt, false});  // not a package

    // The paths are built from the package name before it is moved into the app, so the move has
    // to stay last.
    auto installed = [](std::string name, std::string package, AppOwner owner) {
        InstalledApp app("/usr/share/applications/" + package + ".desktop", std::move(name),
                         "/usr/share/applications/" + package + ".desktop", std::nullopt, "1", 0, 0, {}, std::nullopt,
                         std::nullopt, false, false, "", false, std::nullopt);
        app.owner = owner;
        app.package = std::move(package);
        return app;
    };
    const LinuxUpdaters tools{"/usr/bin/pkexec", "/usr/bin/apt-get", "/usr/bin/flatpak"};
    // The join goes by package name, with the architecture left out: firefox-esr:amd64 meets the
    // upgrade for firefox-esr. The owner has to be dpkg, and of two entries from one package the
    // first gives the row its name.
    auto updates = debianUpdates(packages,
                                 {installed("Firefox ESR", "firefox-esr:amd64", AppOwner::dpkg),
                                  installed("GNU Image Manipulation Program", "gimp", AppOwner::dpkg),
                                  installed("GIMP second entry", "gimp", AppOwner::dpkg),
                                  installed("Not dpkg's", "libc6", AppOwner::flatpakUser),
                                  installed("Firmware", "dev", AppOwner::dpkg)},
                                 tools);
    ASSERT_EQ(updates.size(), 2u);  // libc6 is no desktop app of dpkg's; gimp once; firmware no package
    // The command must run without a question, as no terminal is there to answer it. The two dpkg
    // options settle changed configuration files, taking the default action where there is one and
    // otherwise keeping the file in place. With --only-upgrade nothing new is installed for the
    // name, and --no-remove makes apt-get stop instead of removing packages.
    EXPECT_EQ(updates[0], (AppUpdate{"dpkg:firefox-esr", "Firefox ESR", "115.9.1esr-1~deb12u1",
                                     "115.10.0esr-1~deb12u1", "APT", true,
                                     {"/usr/bin/pkexec", "/usr/bin/apt-get", "-o", "Dpkg::Options::=--force-confdef",
                                      "-o", "Dpkg::Options::=--force-confold", "install", "--only-upgrade",
                                      "--no-remove", "-y", "firefox-esr"},
                                     std::nullopt}));
    EXPECT_EQ(updates[1].name, "GNU Image Manipulation Program");
}

TEST(PackageManagerUpdatesTest, FlatpakAppsOfEachInstallation) {
    // The heading and --user are no valid ids and fall away. A line without a tab is still an
    // update, with an empty version.
    auto upgrades = parseFlatpakUpdates(
        "Application ID\tVersion\n"
        "org.gnome.Calculator\t46.1\n"
        "org.example.NoVersion\n"
        "--user\t1\n");
    ASSERT_EQ(upgrades.size(), 2u);
    EXPECT_EQ(upgrades[0], (FlatpakUpgrade{"org.gnome.Calculator", "46.1"}));
    EXPECT_EQ(upgrades[1], (FlatpakUpgrade{"org.example.NoVersion", ""}));

    DesktopApp calculator;
    calculator.entry.name = "Calculator";
    calculator.owner = AppOwner::flatpakSystem;
    calculator.package = "org.gnome.Calculator";
    calculator.version = "45.0";
    LinuxUpdaters tools{"/usr/bin/pkexec", "/usr/bin/apt-get", "/usr/bin/flatpak"};

    // The flag chooses the installation: false is the system's, true the user's. Calculator is
    // found among the installed apps and gets its name and old version from there. The other id
    // has no match, yet it stays in the list under its own id, with a dash for the empty version.
    auto system = flatpakUpdates(upgrades, false, {calculator}, tools);
    ASSERT_EQ(system.size(), 2u);
    EXPECT_EQ(system[0], (AppUpdate{"flatpak:system:org.gnome.Calculator", "Calculator", "45.0", "46.1", "Flatpak",
                                    true, {"/usr/bin/flatpak", "update", "-y", "--system", "org.gnome.Calculator"},
                                    std::nullopt}));
    EXPECT_EQ(system[1].name, "org.example.NoVersion");
    EXPECT_EQ(system[1].latest, "—");
    // The same id in the user's installation is not the system's app.
    auto user = flatpakUpdates(upgrades, true, {calculator}, tools);
    EXPECT_EQ(user[0].id, "flatpak:user:org.gnome.Calculator");
    EXPECT_EQ(user[0].current, "—");
    // The scope is part of the command, so an update listed for the user is not applied to the
    // system's copy.
    EXPECT_EQ(user[0].upgrade[3], "--user");
}

TEST(PackageManagerUpdatesTest, NothingInstalledRunsNoListing) {
    // No lookup is answered, so no tool counts as installed. The inventory is passed as a function
    // so that it can be left unread in this case.
    FakeCommandRunner runner;
    bool inventoryRead = false;
    auto scan = packageManagerUpdates(runner, [&] {
        inventoryRead = true;
        return std::vector<DesktopApp>{};
    });
    EXPECT_TRUE(scan.updates.empty());
    EXPECT_FALSE(inventoryRead);
    for (const auto& call : runner.calls()) EXPECT_EQ(call.executable, "/bin/sh");  // presence checks only
}

TEST(PackageManagerUpdatesTest, EveryInstalledToolIsAskedInOrder) {
    // The user's own flatpak installation is there.
    test::TempFolder data;
    data.mkdir("flatpak/repo");
    test::ScopedEnv userDir("FLATPAK_USER_DIR", data / "flatpak");
    FakeCommandRunner runner;
    answerLocate(runner, "brew", "/home/linuxbrew/.linuxbrew/bin/brew");
    answerLocate(runner, "apt", "/usr/bin/apt");
    answerLocate(runner, "flatpak", "/usr/bin/flatpak");
    runner.answer("/home/linuxbrew/.linuxbrew/bin/brew", {"outdated", "--cask", "--json=v2"},
                  output(R"({"casks":[{"name":"zed","installed_versions":["1"],"current_version":"2"}]})"));
    runner.answer("/usr/bin/flatpak",
                  {"remote-ls", "--user", "--updates", "--app", "--columns=application,version"},
                  output("org.gnome.Calculator\t46.1\n"));
    // A listing that fails adds no rows and does not cost the other tools theirs.
    runner.answer("/usr/bin/flatpak",
                  {"remote-ls", "--system", "--updates", "--app", "--columns=application,version"},
                  ShellResult{"", "error: No remote", 1});

    auto scan = packageManagerUpdates(runner, [&] { return std::vector<DesktopApp>{}; });
    std::vector<std::string> ids;
    for (const auto& update : scan.updates) ids.push_back(update.id);
    // The order of the rows is fixed, Homebrew before flatpak, and with an empty inventory the
    // updates are still listed.
    EXPECT_EQ(ids, (std::vector<std::string>{"cask:zed", "flatpak:user:org.gnome.Calculator"}));
    for (const auto& call : runner.calls()) {
        // apt's listing is the system's one reading, never asked again here.
        EXPECT_NE(call.executable, "/usr/bin/apt");
        // Each real listing carries a limit of 120 seconds, so a tool that hangs can't hold the
        // scan for good. The shell calls that look for the tools are left out of this check.
        if (call.executable != "/bin/sh") {
            EXPECT_EQ(call.timeoutSeconds, std::optional<double>(120));
        }
    }
}

// flatpak's remote-ls and list make an installation when it is not there:
// each is asked of an installation only where that has its repo/ (the
// user's at $FLATPAK_USER_DIR or under $XDG_DATA_HOME, the system's at
// $FLATPAK_SYSTEM_DIR), and nothing is made.
TEST(PackageManagerUpdatesTest, AnInstallationIsAskedOnlyWhereItIs) {
    test::TempFolder data;
    test::TempFolder system;
    test::ScopedEnv dataHome("XDG_DATA_HOME", data.path());
    test::ScopedEnv noUserDir("FLATPAK_USER_DIR", "");
    test::ScopedEnv systemDir("FLATPAK_SYSTEM_DIR", system / "flatpak");
    struct Case {
        const char* made;  // what of the installation is there, "" for nothing
        bool asked;
    };
    for (bool user : {true, false}) {
        // base is the installation under test. The other one has its repo in each case, which
        // shows that a missing installation doesn't stop the one that exists from being asked.
        const test::TempFolder& base = user ? data : system;
        const test::TempFolder& other = user ? system : data;
        std::filesystem::create_directories(other / "flatpak/repo");
        // The middle case matters most: a flatpak folder without repo inside does not count as an
        // installation.
        for (const Case c : {Case{"", false}, Case{"flatpak", false}, Case{"flatpak/repo", true}}) {
            SCOPED_TRACE(std::string(user ? "user: " : "system: ") + c.made);
            std::error_code ignored;
            // Clears what the last case left. In the second outer round this also removes the repo
            // that the first round had made for the system as the other installation.
            std::filesystem::remove_all(base / "flatpak", ignored);
            if (*c.made) std::filesystem::create_directories(base / c.made);
            FakeCommandRunner runner;
            answerLocate(runner, "flatpak", "/usr/bin/flatpak");
            // Both installations have an answer ready, each with a different app, so a question
            // that should not be asked would show as an extra row.
            runner.answer("/usr/bin/flatpak",
                          {"remote-ls", "--user", "--updates", "--app", "--columns=application,version"},
                          output("org.gnome.Calculator\t46.1\n"));
            runner.answer("/usr/bin/flatpak",
                          {"remote-ls", "--system", "--updates", "--app", "--columns=application,version"},
                          output("org.gnome.Maps\t47\n"));
            const auto scan = packageManagerUpdates(runner, [] { return std::vector<DesktopApp>{}; });
            bool asked = false;
            // The first argument is the subcommand, and the second one names the installation.
            for (const auto& call : runner.calls())
                asked = asked || (call.executable == "/usr/bin/flatpak" && call.arguments.at(1) == (user ? "--user" : "--system"));
            EXPECT_EQ(asked, c.asked);
            EXPECT_EQ(scan.updates.size(), c.asked ? 2u : 1u) << "the other installation is asked either way";
            EXPECT_EQ(std::filesystem::exists(base / "flatpak/repo"), c.asked) << "nothing is made";
            if (!c.asked) {
                // An empty list is an answer, that there are no updates; it is not the same as
                // nullopt, which says that nothing could be learned.
                EXPECT_EQ(followedFlatpakUpdates(runner, user, {}, {}), std::optional(std::vector<AppUpdate>{}))
                    << "an installation not made has no updates to follow";
            }
            EXPECT_EQ(std::filesystem::exists(base / "flatpak/repo"), c.asked) << "nothing is made by a follow";
        }
    }
}

// What a follow tells without flatpak's answer: flatpak gone, no updates it
// could apply; flatpak not saying what is installed, the list as it was.
TEST(PackageManagerUpdatesTest, AFollowWithoutFlatpaksAnswer) {
    // FLATPAK_USER_DIR names the installation itself, so repo lies directly in it, with no flatpak
    // folder between. The installation exists in both halves of the test, and what differs is
    // whether flatpak does.
    test::TempFolder user;
    user.mkdir("repo");
    test::ScopedEnv userDir("FLATPAK_USER_DIR", user.path());
    AppUpdate listed;
    listed.id = "flatpak:user:org.gnome.Maps";
    listed.installedBuild = "0a1b2c3d4e5f";
    FakeCommandRunner gone;
    EXPECT_EQ(followedFlatpakUpdates(gone, true, {listed}, {}), std::optional(std::vector<AppUpdate>{}));
    FakeCommandRunner silent;
    answerLocate(silent, "flatpak", "/usr/bin/flatpak");
    // flatpak is found, but its list has no answer. Returning an empty list here would drop an
    // update that may still be due, so nullopt tells the caller to keep what it had.
    EXPECT_EQ(followedFlatpakUpdates(silent, true, {listed}, {}), std::nullopt);
    for (const auto& call : silent.calls())
        EXPECT_TRUE(call.executable == "/bin/sh" || call.arguments.front() == "list") << "nothing fetched or read past it";
}

TEST(PackageManagerUpdatesTest, DebianUpdatesNeedTheProgramsThatApplyThemFromTheSystemsFolders) {
    // Adds one program at a time and checks after each step, so every refusal has a known cause.
    // One helper answers for the search path and the other for the system's folders, and only the
    // second kind may supply apt-get and pkexec.
    FakeCommandRunner runner;
    EXPECT_FALSE(debianUpdaters(runner)) << "no apt, no Debian updates";
    answerLocate(runner, "apt", "/usr/bin/apt");
    answerLocateSystem(runner, "apt-get", "/usr/bin/apt-get");
    EXPECT_FALSE(debianUpdaters(runner)) << "no pkexec to run apt-get behind";

    // A folder of the user's own early on the search path never supplies
    // what the administrator prompt runs.
    answerLocate(runner, "apt-get", "/home/u/.local/bin/apt-get");
    answerLocate(runner, "pkexec", "/home/u/.local/bin/pkexec");
    EXPECT_FALSE(debianUpdaters(runner));
    answerLocateSystem(runner, "pkexec", "/usr/bin/pkexec");
    const auto tools = debianUpdaters(runner);
    ASSERT_TRUE(tools);
    // The search path still offers both programs from the home folder; the paths returned are the
    // system's.
    EXPECT_EQ(tools->pkexec, "/usr/bin/pkexec");
    EXPECT_EQ(tools->aptGet, "/usr/bin/apt-get");
}

}  // namespace
}  // namespace packageManagerUpdatesTest
}  // namespace vantry
