// What a Debian-packaged app's removal takes, from apt-get's answers as it
// gives them: the app's package, the program's package where an entry sits in
// a "-common" package, the dependencies left needed by nothing (not those
// auto-removable before), refused where another package would go; and
// apt-get's figure for it, and each package's share of it as dpkg states it.
#include "apps/DebianRemovalPlanning.h"

#include <gtest/gtest.h>

#include <map>

namespace vantry {
namespace debianRemovalPlanTest {
namespace {

using namespace DebianRemovalPlanning;
using Names = std::vector<std::string>;

std::string simulation(const Names& removed) {
    std::string out = "NOTE: This is only a simulation!\nReading package lists...\nBuilding dependency tree...\n";
    for (const auto& name : removed) out += "Remv " + name + " [2:9.0.1378-2]\n";
    return out;
}

const Tools kTools{"/usr/bin/apt-get", "/usr/bin/dpkg-query", "/usr/bin/env", 120};

ToolStep planning() {
    ToolStep words;
    words.tool = "apt-get";
    words.doing = "plan the removal of Vim";
    words.family = ToolFamily::packages;
    return words;
}

// apt-get's and dpkg-query's answers by their arguments; the questions asked, in order.
struct Answers {
    std::map<Names, ShellResult> byArguments;
    Names asked;
    Ask ask() {
        return [this](const std::string& program, const Names& arguments, double) {
            std::string line = program;
            for (const auto& argument : arguments) line += " " + argument;
            asked.push_back(line);
            auto found = byArguments.find(arguments);
            return found == byArguments.end() ? ShellResult{"", "E: unexpected", 100} : found->second;
        };
    }
};

TEST(DebianRemovalPlanTest, WhatGoesWithAnAppAsAptAnswersIt) {
    struct Case {
        const char* name;
        std::string package;
        std::string program;
        Names autoremovable;       // apt-get -s autoremove
        Names withAutoremove;      // apt-get -s remove --autoremove <package>
        std::optional<Names> alone;  // apt-get -s remove <package>, when asked
        std::string owner;         // dpkg-query -S <program>
        DebianRemovalPlan plan;
    };
    const std::vector<Case> cases = {
        {"alone", "gnome-calculator", "/usr/bin/gnome-calculator", {}, {"gnome-calculator"}, std::nullopt, "",
         {{"gnome-calculator"}, {}, 1}},
        {"with the runtime only it needs, not what was auto-removable before", "tiled", "/usr/bin/tiled",
         {"libold1", "libold2"}, {"libold1", "tiled", "libtiled1", "libold2", "tiled-data"}, Names{"tiled"}, "",
         {{"tiled", "libtiled1", "tiled-data"}, {}, 1}},
        {"an entry of a -common package, its program's package and what they leave", "vim-common", "/usr/bin/vim.basic",
         {"libc++1-14"}, {"libc++1-14", "vim", "libsodium23", "vim-common", "vim-runtime", "xxd"},
         Names{"vim", "vim-common"}, "vim: /usr/bin/vim.basic\n",
         {{"vim-common", "vim", "libsodium23", "vim-runtime", "xxd"}, {}, 2}},
        {"an entry of a -common package another program's package needs too", "vim-common", "/usr/bin/vim.basic", {},
         {"vim", "vim-gtk3", "vim-common", "vim-runtime"}, Names{"vim", "vim-gtk3", "vim-common"},
         "vim: /usr/bin/vim.basic\n", {{"vim-common", "vim"}, {"vim-gtk3"}, 2}},
        {"another package depends on it", "tinyapp", "", {}, {"tinyapp", "tiny-plugins", "libtiny"},
         Names{"tinyapp", "tiny-plugins"}, "", {{"tinyapp"}, {"tiny-plugins"}, 1}},
        {"a foreign architecture's dependency keeps its name", "steam-launcher", "/usr/bin/steam", {},
         {"steam-launcher", "libgl1:i386"}, Names{"steam-launcher"}, "", {{"steam-launcher", "libgl1:i386"}, {}, 1}},
        {"not installed", "gone-app", "", {}, {}, std::nullopt, "", {{}, {}, 0}},
    };
    for (const auto& test : cases) {
        Answers answers;
        answers.byArguments[{"-s", "autoremove"}] = {simulation(test.autoremovable), "", 0};
        answers.byArguments[{"-s", "remove", "--autoremove", test.package}] = {simulation(test.withAutoremove), "", 0};
        if (test.alone) answers.byArguments[{"-s", "remove", test.package}] = {simulation(*test.alone), "", 0};
        if (!test.owner.empty()) answers.byArguments[{"-S", test.program}] = {test.owner, "", 0};
        const auto plan = DebianRemovalPlanning::plan(answers.ask(), kTools, test.package, test.program, planning());
        ASSERT_TRUE(plan) << test.name << ": " << plan.error().detail;
        EXPECT_EQ(*plan, test.plan) << test.name;
        // The removal alone is asked only when something more would go.
        const bool askedAlone = std::ranges::find(answers.asked, "/usr/bin/apt-get -s remove " + test.package) !=
                                answers.asked.end();
        EXPECT_EQ(askedAlone, test.alone.has_value()) << test.name;
    }
}

TEST(DebianRemovalPlanTest, APlanThatCannotBeAskedSaysHowTheStepEnded) {
    Answers answers;
    answers.byArguments[{"-s", "autoremove"}] = {simulation({}), "", 0};
    answers.byArguments[{"-s", "remove", "--autoremove", "vim"}] = {"", "E: Could not get lock /var/lib/dpkg/lock\n", 100};
    auto plan = DebianRemovalPlanning::plan(answers.ask(), kTools, "vim", "", planning());
    ASSERT_FALSE(plan);
    EXPECT_EQ(plan.error().kind, OutcomeKind::busy) << plan.error().detail;

    answers.byArguments[{"-s", "remove", "--autoremove", "vim"}] = {"Remv \n", "", 0};
    plan = DebianRemovalPlanning::plan(answers.ask(), kTools, "vim", "", planning());
    ASSERT_FALSE(plan);
    EXPECT_EQ(plan.error().kind, OutcomeKind::couldNotRead);
}

TEST(DebianRemovalPlanTest, AptsFigureIsReadFromItsOwnLine) {
    struct Case {
        std::string output;
        std::optional<std::int64_t> bytes;
    };
    const std::vector<Case> cases = {
        {"0 upgraded, 0 newly installed, 1 to remove and 158 not upgraded.\n"
         "After this operation, 3738 kB disk space will be freed.\n",
         3'738'000},
        {"After this operation, 41.8 MB disk space will be freed.\n", 41'800'000},
        {"After this operation, 1,024 kB disk space will be freed.\n", std::nullopt},
        {"After this operation, 512 B disk space will be freed.\n", 512},
        {"After this operation, 2.05 GB disk space will be freed.\n", 2'050'000'000},
        {"After this operation, 12.0 MB of additional disk space will be used.\n", std::nullopt},
        {"Nach dieser Operation werden 41,8 MB Plattenplatz freigegeben.\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& test : cases) EXPECT_EQ(freedBytes(test.output), test.bytes) << test.output;

    Answers answers;
    answers.byArguments[{"LC_ALL=C", "/usr/bin/apt-get", "--print-uris", "remove", "vim", "vim-runtime"}] = {
        "The following packages will be REMOVED:\n  vim vim-runtime\nAfter this operation, 41.0 MB disk space will be "
        "freed.\n",
        "", 0};
    const auto freed = removalFreedBytes(answers.ask(), kTools, {"vim", "vim-runtime"}, planning());
    ASSERT_TRUE(freed);
    EXPECT_EQ(*freed, 41'000'000);
    EXPECT_EQ(answers.asked, Names{"/usr/bin/env LC_ALL=C /usr/bin/apt-get --print-uris remove vim vim-runtime"});
    EXPECT_EQ(removalFreedBytes(answers.ask(), kTools, {}, planning()), 0) << "nothing goes, nothing asked";
    EXPECT_EQ(answers.asked.size(), 1u);
}

TEST(DebianRemovalPlanTest, RemvLinesAndPathOwners) {
    EXPECT_EQ(removedPackages(simulation({"tinyapp", "libtiny:i386"})), (Names{"tinyapp", "libtiny:i386"}));
    EXPECT_EQ(removedPackages("Reading package lists...\n0 upgraded, 0 newly installed, 0 to remove\n"), Names{});
    EXPECT_EQ(removedPackages("Remv \n"), std::nullopt);

    EXPECT_EQ(pathOwners("vim: /usr/bin/vim.basic\n", "/usr/bin/vim.basic"), Names{"vim"});
    EXPECT_EQ(pathOwners("diversion by dash from: /bin/sh\ndiversion by dash to: /bin/sh.distrib\ndash: /bin/sh\n",
                         "/bin/sh"),
              Names{"dash"});
    EXPECT_EQ(pathOwners("libc6:amd64, libc6:i386: /usr/share/doc/libc6\n", "/usr/share/doc/libc6"),
              (Names{"libc6:amd64", "libc6:i386"}));
    EXPECT_EQ(pathOwners("vim: /usr/bin/vim.basic\n", "/usr/bin/vim"), Names{});
}

TEST(DebianRemovalPlanTest, EachPackagesShareIsDpkgsInstalledSizeByTheNameAptGivesIt) {
    struct Case {
        const char* name;
        std::string listed;  // dpkg-query -W -f '${binary:Package}\t${Installed-Size}\n'
        Names packages;
        std::map<std::string, std::int64_t> sizes;
    };
    const std::vector<Case> cases = {
        {"plain names", "vim\t3650\nvim-runtime\t36406\n", {"vim", "vim-runtime"},
         {{"vim", 3650 * 1024}, {"vim-runtime", 36406 * 1024}}},
        {"a foreign architecture's package by its qualified name", "libgl1:i386\t120\nsteam-launcher\t4000\n",
         {"steam-launcher", "libgl1:i386"}, {{"steam-launcher", 4000 * 1024}, {"libgl1:i386", 120 * 1024}}},
        {"a shared library of two architectures: the bare name is the one no qualified name takes",
         "libc6:amd64\t12000\nlibc6:i386\t11000\n", {"libc6", "libc6:i386"},
         {{"libc6", 12000 * 1024}, {"libc6:i386", 11000 * 1024}}},
        {"a bare name two lines could be is left without a size", "libx:amd64\t10\nlibx:i386\t11\n", {"libx"}, {}},
        {"a package stating no size, or what is no size, is left out", "tiny\t\nodd\tlots\nneg\t-4\nfine\t0\n",
         {"tiny", "odd", "neg", "fine"}, {{"fine", 0}}},
        {"a package dpkg did not list", "vim\t3650\n", {"vim", "gone"}, {{"vim", 3650 * 1024}}},
    };
    for (const auto& test : cases) EXPECT_EQ(statedBytes(test.listed, test.packages), test.sizes) << test.name;

    // Asked of dpkg-query in one run; one it does not know (exit 1) is no failure.
    Answers answers;
    const Names format{"-W", "-f", "${binary:Package}\t${Installed-Size}\n"};
    Names asked = format;
    asked.insert(asked.end(), {"vim", "gone"});
    answers.byArguments[asked] = {"vim\t3650\n", "dpkg-query: no packages found matching gone\n", 1};
    auto sizes = packageBytes(answers.ask(), kTools, {"vim", "gone"}, planning());
    ASSERT_TRUE(sizes) << sizes.error().detail;
    EXPECT_EQ(*sizes, (std::map<std::string, std::int64_t>{{"vim", 3650 * 1024}}));
    EXPECT_EQ(answers.asked.size(), 1u);
    // A run that ended otherwise says how.
    asked = format;
    asked.push_back("vim");
    answers.byArguments[asked] = {"", "dpkg-query: error: cannot access archive\n", 2};
    sizes = packageBytes(answers.ask(), kTools, {"vim"}, planning());
    ASSERT_FALSE(sizes);
    EXPECT_EQ(sizes.error().kind, OutcomeKind::failed) << sizes.error().detail;
}

}  // namespace
}  // namespace debianRemovalPlanTest
}  // namespace vantry
