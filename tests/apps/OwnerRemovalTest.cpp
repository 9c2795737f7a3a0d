#include "apps/OwnerRemoval.h"
#include "apps/UninstallFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <mutex>

namespace vantry {
namespace ownerRemovalTest {
namespace {

using Kind = OwnerRemoval::Outcome::Kind;

// Answers each (program, arguments) from its own script, one answer per run,
// the last one repeated; anything unscripted fails to start.
class ScriptedRunner final : public CommandRunner {
public:
    void script(const std::string& program, std::vector<std::string> arguments, std::vector<ShellResult> answers) {
        scripts_[{program, std::move(arguments)}] = {answers.begin(), answers.end()};
    }
    ShellResult run(const std::string& program, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        std::lock_guard lock(mutex_);
        calls.push_back(program);
        for (const auto& argument : arguments) calls.back() += " " + argument;
        auto found = scripts_.find({program, arguments});
        if (found == scripts_.end() || found->second.empty()) return {"", "No such file or directory", -1};
        ShellResult answer = found->second.front();
        if (found->second.size() > 1) found->second.pop_front();
        return answer;
    }
    bool ran(const std::string& prefix) const {
        for (const auto& call : calls) {
            if (call.starts_with(prefix)) return true;
        }
        return false;
    }
    std::vector<std::string> calls;

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::vector<std::string>>, std::deque<ShellResult>> scripts_;
};

OwnerRemoval::Tools debianTools() {
    OwnerRemoval::Tools tools;
    tools.dpkgQuery = "/usr/bin/dpkg-query";
    tools.aptGet = "/usr/bin/apt-get";
    tools.pkexec = "/usr/bin/pkexec";
    tools.flatpak = "/usr/bin/flatpak";
    tools.snap = "/usr/bin/snap";
    tools.brew = "/opt/brew/bin/brew";
    return tools;
}

constexpr const char* kStatus = "${db:Status-Abbrev}\\n${Conffiles}\\n";

OwnerRemoval::Outcome stoppedBy(vantry::Outcome said) {
    OwnerRemoval::Outcome outcome{Kind::stopped, ""};
    outcome.said = std::move(said);
    return outcome;
}
// What a removal is expected to come to: its kind, its sentence, and
// whether the package system keeps the settings.
struct Expected {
    Kind kind;
    std::string sentence;
    bool settingsKept = false;
};
Expected said(const std::string& sentence) { return {Kind::stopped, sentence}; }
Expected expectedOf(const OwnerRemoval::Outcome& outcome) {
    return {outcome.kind, outcome.sentence(), outcome.settingsKept};
}

std::string simulation(const std::vector<std::string>& removed) {
    std::string out = "Reading package lists...\nBuilding dependency tree...\n";
    for (const auto& name : removed) out += "Remv " + name + " [1.0-1]\n";
    return out;
}

TEST(OwnerRemovalTest, ADebianPackageGoesOnlyWhenItGoesAlone) {
    struct Case {
        std::string name;
        std::string simulated;   // apt-get -s remove's output
        int simulationExit;
        std::string essential;   // dpkg-query's ${Essential}
        ShellResult removal;     // pkexec apt-get remove -y
        std::string after;       // the status afterwards
        Expected outcome;
        bool asked;              // the administrator prompt came up
    };
    const std::vector<Case> cases = {
        {"alone, settings kept", simulation({"tinyapp"}), 0, "no", {"", "", 0}, "rc ", {Kind::removed, "", true}, true},
        {"purged by someone else", simulation({"tinyapp"}), 0, "no", {"", "", 0}, "", {Kind::removed, ""}, true},
        {"others go too", simulation({"tinyapp", "libtiny", "tiny-data"}), 0, "no", {"", "", 0}, "rc ",
         {Kind::refused, "Removing Tiny would also remove: libtiny, tiny-data."}, false},
        {"essential", simulation({"tinyapp"}), 0, "yes", {"", "", 0}, "rc ",
         {Kind::refused, "Tiny is an essential part of the system, so it stays."}, false},
        {"unreadable simulation", "Something else entirely\n", 0, "no", {"", "", 0}, "rc ",
         expectedOf(stoppedBy(vantry::Outcome::unread("what removing Tiny would do"))), false},
        {"simulation fails", "", 100, "no", {"", "", 0}, "rc ",
         said("apt-get could not plan the removal of Tiny, so nothing was removed."), false},
        {"prompt dismissed", simulation({"tinyapp"}), 0, "no", {"", "", 126}, "ii ",
         expectedOf(stoppedBy(vantry::Outcome::refusedBy(Refusal::dismissed))), true},
        {"no authority", simulation({"tinyapp"}), 0, "no",
         {"", "Error getting authority: Error initializing authority: Could not connect: No such file or directory\n", 127},
         "ii ",
         expectedOf(stoppedBy(vantry::Outcome::refusedBy(Refusal::noWayToAsk))), true},
        {"no agent", simulation({"tinyapp"}), 0, "no",
         {"", "Error executing command as another user: No authentication agent found.\n", 127}, "ii ",
         expectedOf(stoppedBy(vantry::Outcome::refusedBy(Refusal::noWayToAsk))), true},
        {"not authorized", simulation({"tinyapp"}), 0, "no",
         {"", "Error executing command as another user: Not authorized\n", 127}, "ii ",
         expectedOf(stoppedBy(vantry::Outcome::refusedBy(Refusal::notPermitted))), true},
        {"the lock held", simulation({"tinyapp"}), 0, "no", {"", "W: x\nE: Could not get lock /var/lib/dpkg/lock\n", 100},
         "ii ", said("Another install is running, so nothing was removed."), true},
        {"apt fails after it ran", simulation({"tinyapp"}), 0, "no",
         {"Reading package lists...\n", "E: Sub-process /usr/bin/dpkg returned an error code (1)\n", 100}, "ii ",
         said("apt-get could not remove Tiny, so nothing was removed."), true},
        {"the prompt ended by a signal", simulation({"tinyapp"}), 0, "no", {"", "", 15, 15}, "ii ",
         said("The administrator prompt was closed before anything ran, so nothing was removed."), true},
        {"gone though apt complained", simulation({"tinyapp"}), 0, "no",
         {"Removing tinyapp\n", "E: trigger failed\n", 100}, "rc ", {Kind::removed, "", true}, true},
        {"stays", simulation({"tinyapp"}), 0, "no", {"Reading package lists...\n", "", 0}, "ii ",
         {Kind::failed, "apt-get finished, but the package database still lists Tiny as installed."}, true},
        // Nothing on the output: apt-get never ran behind the prompt.
        {"the prompt complains and exits 0", simulation({"tinyapp"}), 0, "no",
         {"", "Error executing command as another user: Not authorized\n", 0}, "ii ",
         said("The administrator prompt failed before anything ran, so nothing was removed."), true},
        {"killed after dpkg began removing", simulation({"tinyapp"}), 0, "no",
         {"Removing tinyapp (1.0) ...\n", "", 9, 9}, "rH ",
         {Kind::partlyRemoved, "apt-get was stopped, and Tiny was only partly removed: dpkg now lists it as half-installed."},
         true},
    };
    const auto tools = debianTools();
    for (const auto& test : cases) {
        ScriptedRunner runner;
        runner.script(tools.dpkgQuery, {"-W", "-f", kStatus, "tinyapp"},
                      {{"ii \n", "", 0}, test.after.empty() ? ShellResult{"", "dpkg-query: no packages found matching tinyapp", 1}
                                                          : ShellResult{test.after + "\n /etc/tiny.conf 0a1b\n", "", 0}});
        runner.script(tools.dpkgQuery, {"-W", "-f", "${Essential}", "tinyapp"}, {{test.essential, "", 0}});
        runner.script(tools.aptGet, {"-s", "autoremove"}, {{simulation({}), "", 0}});
        for (const std::vector<std::string>& planning : {std::vector<std::string>{"-s", "remove", "--autoremove", "tinyapp"},
                                                         std::vector<std::string>{"-s", "remove", "tinyapp"}}) {
            runner.script(tools.aptGet, planning,
                          {{test.simulated, test.simulationExit ? "E: Unable to locate package" : "", test.simulationExit}});
        }
        runner.script(tools.pkexec, {tools.aptGet, "remove", "-y", "tinyapp"}, {test.removal});

        const auto outcome = OwnerRemoval::removeDebianPackage(runner, tools, "tinyapp", "Tiny");
        EXPECT_EQ(outcome.kind, test.outcome.kind) << test.name;
        EXPECT_EQ(outcome.sentence(), test.outcome.sentence) << test.name;
        EXPECT_EQ(outcome.settingsKept, test.outcome.settingsKept) << test.name;
        EXPECT_EQ(runner.ran(tools.pkexec), test.asked) << test.name;
        EXPECT_FALSE(runner.ran(tools.pkexec + " " + tools.aptGet + " purge")) << "configuration stays for the leftovers";
    }
}

TEST(OwnerRemovalTest, ADebianPackageGoesWithTheDependenciesNothingElseNeeds) {
    const auto tools = debianTools();
    ScriptedRunner runner;
    runner.script(tools.dpkgQuery, {"-W", "-f", kStatus, "tinyapp"}, {{"ii \n", "", 0}, {"rc \n", "", 0}});
    runner.script(tools.dpkgQuery, {"-W", "-f", "${Essential}", "tinyapp"}, {{"no", "", 0}});
    for (const char* name : {"tinyapp", "libtiny"}) runner.script(tools.dpkgQuery, {"-L", name}, {{"", "", 0}});
    // libold was auto-removable before: it goes with no app.
    runner.script(tools.aptGet, {"-s", "autoremove"}, {{simulation({"libold"}), "", 0}});
    runner.script(tools.aptGet, {"-s", "remove", "--autoremove", "tinyapp"},
                  {{simulation({"libold", "tinyapp", "libtiny"}), "", 0}});
    runner.script(tools.aptGet, {"-s", "remove", "tinyapp"}, {{simulation({"tinyapp"}), "", 0}});
    runner.script(tools.aptGet, {"-s", "remove", "tinyapp", "libtiny"}, {{simulation({"tinyapp", "libtiny"}), "", 0}});
    runner.script(tools.pkexec, {tools.aptGet, "remove", "-y", "tinyapp", "libtiny"}, {{"Removing tinyapp\n", "", 0}});

    const auto outcome = OwnerRemoval::removeDebianPackage(runner, tools, "tinyapp", "Tiny");
    EXPECT_EQ(outcome.kind, Kind::removed) << outcome.sentence();
    EXPECT_TRUE(runner.ran(tools.pkexec + " " + tools.aptGet + " remove -y tinyapp libtiny"));
    EXPECT_FALSE(runner.ran(tools.pkexec + " " + tools.aptGet + " remove -y tinyapp libtiny libold"));

    // A simulation of what the plan names that takes more refuses, naming it.
    ScriptedRunner more;
    more.script(tools.dpkgQuery, {"-W", "-f", kStatus, "tinyapp"}, {{"ii \n", "", 0}});
    more.script(tools.dpkgQuery, {"-W", "-f", "${Essential}", "tinyapp"}, {{"no", "", 0}});
    more.script(tools.aptGet, {"-s", "autoremove"}, {{simulation({}), "", 0}});
    more.script(tools.aptGet, {"-s", "remove", "--autoremove", "tinyapp"}, {{simulation({"tinyapp"}), "", 0}});
    more.script(tools.aptGet, {"-s", "remove", "tinyapp"}, {{simulation({"tinyapp", "tiny-extras"}), "", 0}});
    const auto refused = OwnerRemoval::removeDebianPackage(more, tools, "tinyapp", "Tiny");
    EXPECT_EQ(refused.kind, Kind::refused);
    EXPECT_EQ(refused.sentence(), "Removing Tiny would also remove: tiny-extras.");
    EXPECT_FALSE(more.ran(tools.pkexec));
}

TEST(OwnerRemovalTest, IdsOfTheWrongFormNeverReachATool) {
    const auto tools = debianTools();
    ScriptedRunner runner;
    struct Case {
        std::function<OwnerRemoval::Outcome()> remove;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {[&] { return OwnerRemoval::removeDebianPackage(runner, tools, "tiny;rm -rf ~", "Tiny"); }, Kind::refused},
        {[&] { return OwnerRemoval::removeDebianPackage(runner, tools, "-oDebug=1", "Tiny"); }, Kind::refused},
        {[&] { return OwnerRemoval::removeFlatpak(runner, tools, "--system", true); }, Kind::refused},
        {[&] { return OwnerRemoval::removeFlatpak(runner, tools, "org.example.Tiny/../x", true); }, Kind::refused},
        {[&] { return OwnerRemoval::removeSnap(runner, tools, "Tiny"); }, Kind::refused},
        {[&] { return OwnerRemoval::removeSnap(runner, tools, "-tiny"); }, Kind::refused},
        {[&] {
             return OwnerRemoval::removeCask(runner, tools, "tiny'; rm -rf ~ #", test::installedApp("/Applications/T.app"));
         },
         Kind::refused},
    };
    for (const auto& test : cases) EXPECT_EQ(test.remove().kind, test.kind);
    EXPECT_TRUE(runner.calls.empty()) << runner.calls.front();

    EXPECT_TRUE(OwnerRemoval::isCaskToken("font-fira-code@3.2+x_y"));
    EXPECT_FALSE(OwnerRemoval::isCaskToken("Tiny"));
    EXPECT_TRUE(OwnerRemoval::isSnapName("tiny-2"));
    EXPECT_FALSE(OwnerRemoval::isSnapName("12"));
}

TEST(OwnerRemovalTest, FlatpaksAndSnapsByTheirOwnTools) {
    const auto tools = debianTools();
    struct Case {
        std::string name;
        AppOwner owner;
        std::string package;
        std::vector<std::string> removal;
        ShellResult removed;
        std::vector<std::string> check;
        int checkExit;
        Expected outcome;
    };
    const std::vector<Case> cases = {
        {"user flatpak", AppOwner::flatpakUser, "org.example.Tiny",
         {"uninstall", "--user", "--noninteractive", "org.example.Tiny"}, {"", "", 0},
         {"info", "--user", "org.example.Tiny"}, 1, {Kind::removed, ""}},
        {"system flatpak refused by polkit", AppOwner::flatpakSystem, "org.example.Tiny",
         {"uninstall", "--system", "--noninteractive", "org.example.Tiny"},
         {"", "Uninstalling…\nerror: Not authorized\n", 1}, {"info", "--system", "org.example.Tiny"}, 0,
         said("That isn't permitted here, so nothing was removed.")},
        {"flatpak that stays", AppOwner::flatpakUser, "org.example.Tiny",
         {"uninstall", "--user", "--noninteractive", "org.example.Tiny"}, {"", "", 0},
         {"info", "--user", "org.example.Tiny"}, 0,
         {Kind::failed, "flatpak finished, but it still lists org.example.Tiny as installed."}},
        {"flatpak holding its lock", AppOwner::flatpakUser, "org.example.Tiny",
         {"uninstall", "--user", "--noninteractive", "org.example.Tiny"},
         {"", "error: Failed to lock the installation: it is locked\n", 1}, {"info", "--user", "org.example.Tiny"}, 0,
         said("Another install is running, so nothing was removed.")},
        {"snap", AppOwner::snap, "tiny", {"remove", "tiny"}, {"tiny removed\n", "", 0}, {"list", "tiny"}, 1,
         {Kind::removed, ""}},
        {"snap fails", AppOwner::snap, "tiny", {"remove", "tiny"}, {"", "error: snap \"tiny\" has running apps\n", 1},
         {"list", "tiny"}, 0, said("snap could not remove tiny, so nothing was removed.")},
        {"snap busy with a change", AppOwner::snap, "tiny", {"remove", "tiny"},
         {"", "error: snap \"tiny\" has \"refresh-snap\" change in progress\n", 10}, {"list", "tiny"}, 0,
         said("Another install is running, so nothing was removed.")},
    };
    for (const auto& test : cases) {
        ScriptedRunner runner;
        const std::string program = test.owner == AppOwner::snap ? tools.snap : tools.flatpak;
        runner.script(program, test.removal, {test.removed});
        runner.script(program, test.check, {{"", "", test.checkExit}});
        auto app = test::installedApp("/usr/share/applications/tiny.desktop");
        app.owner = test.owner;
        app.package = test.package;
        const auto outcome = OwnerRemoval::removeByOwner(runner, tools, app);
        EXPECT_EQ(outcome.kind, test.outcome.kind) << test.name;
        EXPECT_EQ(outcome.sentence(), test.outcome.sentence) << test.name;
    }

    // A tool that is not on this machine is named, and nothing runs.
    ScriptedRunner runner;
    auto app = test::installedApp("/usr/share/applications/tiny.desktop");
    app.owner = AppOwner::snap;
    app.package = "tiny";
    EXPECT_EQ(OwnerRemoval::removeByOwner(runner, OwnerRemoval::Tools{}, app).said.kind, OutcomeKind::unavailable);
    EXPECT_EQ(OwnerRemoval::removeByOwner(runner, OwnerRemoval::Tools{}, app).sentence(),
              "The package tool snap is missing, so nothing was removed.");
    EXPECT_TRUE(runner.calls.empty());
}

TEST(OwnerRemovalTest, ACaskIsRemovedWhenItsBundleIsGone) {
    test::TempFolder temp;
    const auto tools = debianTools();
    const auto app = test::installedApp(temp.mkdir("Applications/Tiny.app"), 10, false, "tiny");
    ScriptedRunner runner;
    runner.script(tools.brew, {"uninstall", "--cask", "tiny"}, {{"", "Error: Cask 'tiny' is busy\n", 1}});
    const auto kept = OwnerRemoval::removeCask(runner, tools, "tiny", app);
    EXPECT_EQ(kept.sentence(), "brew could not uninstall Tiny, so nothing was removed.");
    EXPECT_EQ(kept.said.detail, "Error: Cask 'tiny' is busy") << "Homebrew's words stay for Details";
    EXPECT_EQ(runner.calls, std::vector<std::string>{tools.brew + " uninstall --cask tiny"}) << "never through a shell";

    std::filesystem::remove_all(app.bundlePath);
    EXPECT_EQ(OwnerRemoval::removeCask(runner, tools, "tiny", app).kind, Kind::removed) << "warnings do not matter";
    EXPECT_EQ(OwnerRemoval::removeCask(runner, OwnerRemoval::Tools{}, "tiny", app).sentence(),
              "Homebrew is missing, so nothing was removed.");
}

}  // namespace
}  // namespace ownerRemovalTest
}  // namespace vantry
