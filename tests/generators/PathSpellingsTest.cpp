#include "platform/FileIdentity.h"
#include "platform/PathResolution.h"
#include "platform/PathStandardization.h"
#include "platform/RemovalTarget.h"
#include "support/GenPathSpellings.h"
#include "support/GenProperty.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

namespace vantry {
namespace pathSpellingsTest {
namespace {

using test::PathSpelling;
using test::SpellingTwist;
using Standardiser = std::function<std::string(std::string_view)>;

std::string projectStandardiser(std::string_view path) { return standardizePath(path, "/nonexistent-home"); }

// A planted fault: standardises every run of slashes but leaves a "//" in.
std::string standardiserKeepingDoubledSlashes(std::string_view path) {
    std::string marked;
    for (std::size_t index = 0; index < path.size(); ++index) {
        marked.push_back(path[index]);
        if (path[index] == '/' && index + 1 < path.size() && path[index + 1] == '/') marked += "\x01";
    }
    std::string standard = standardizePath(marked, "/nonexistent-home");
    std::erase(standard, '\x01');
    return standard;
}

// What the removal door reads of a spelling: the object and where it lies.
struct DoorReading {
    std::optional<FileIdentity> identity;
    std::string standard;
};
using Door = std::function<DoorReading(const std::string&)>;

DoorReading projectDoor(const std::string& text) {
    auto target = RemovalTarget::resolve(text, nullptr);
    return {target.identity, target.standard};
}

// Where a spelling must meet its clean form: the standard text when it is
// lexical, the resolved path when a link is on its way (where the link
// leads, when the spelling names one), the object always. "" when it does.
std::string spellingDisagreement(const test::SpellingGround& ground, const PathSpelling& spelling,
                                 const Standardiser& standardise, const Door& door) {
    std::ostringstream said;
    if (spelling.lexical() && standardise(spelling.text) != spelling.clean) {
        said << "standardised to \"" << standardise(spelling.text) << "\"; ";
    }
    const auto* link = ground.linkAt(spelling.clean);
    const std::string resolvesTo = link ? link->leadsTo : spelling.clean;
    if (!spelling.throughMount() && resolveSymbolicLinks(spelling.text) != resolvesTo) {
        said << "resolved to \"" << resolveSymbolicLinks(spelling.text) << "\"; ";
    }
    auto spelled = FileIdentity::read(spelling.text);
    auto clean = FileIdentity::read(spelling.clean);
    if (!spelled || !clean || spelled->device != clean->device || spelled->inode != clean->inode) {
        said << "names another object; ";
    }
    const DoorReading target = door(spelling.text);
    if (!target.identity || !clean || !target.identity->matches(*clean)) said << "the removal door reads another object; ";
    if (!spelling.throughMount() && target.standard != spelling.clean) {
        said << "the removal door locates it at \"" << target.standard << "\"; ";
    }
    return said.str();
}

// The spelling property over a ground made in a private mount namespace.
test::PropertyRun runOnGround(const std::string& root, const Standardiser& standardise, std::string& problem,
                              const Door& door = projectDoor) {
    auto ground = test::SpellingGround::make(root, true);
    if (!ground) {
        problem = ground.error();
        return {};
    }
    // A test's own places are spelled like the ground's.
    for (const char* place : {"base/.config/vantry cache/", "base/a/b/.hidden/ünï.txt", "outside/o/p/-dash/"}) {
        if (auto added = ground->add(place); !added) {
            problem = added.error();
            return {};
        }
    }
    // The sandbox's own process works in the ground, so /proc/self/cwd
    // spellings go down into it.
    if (::chdir(ground->root().c_str()) != 0) {
        problem = "cannot work in " + ground->root();
        return {};
    }
    return test::runProperty("spelling meets its clean form", [&] {
        const auto spelling = *test::genSpelling(*ground);
        RC_LOG() << spelling << "\n";
        auto disagreement = spellingDisagreement(*ground, spelling, standardise, door);
        RC_ASSERT(disagreement == std::string());
    });
}

VANTRY_PROPERTY(PathSpellingsTest, LexicalSpellingsStandardiseToTheirCleanForm, ()) {
    const auto clean = *test::genCleanPath();
    const auto spelling = *test::genLexicalSpelling(clean);
    RC_LOG() << spelling << "\n";
    RC_ASSERT(spelling.lexical());
    RC_ASSERT(standardizePath(spelling.text) == clean);
    RC_ASSERT(isStandardAbsolutePath(clean));
}

TEST(PathSpellingsTest, EverySpellingOnDiskMeetsItsCleanFormByTextPathAndObject) {
    test::TempFolder temp;
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        std::string problem;
        auto run = runOnGround(temp.path(), projectStandardiser, problem);
        if (!problem.empty()) return problem;
        if (run.cases < test::kPropertyCases) return std::string("fewer cases than the least");
        return run.report;
    });
}

TEST(PathSpellingsTest, AStandardiserThatLeavesADoubledSlashIsCaught) {
    test::TempFolder temp;
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        std::string problem;
        auto run = runOnGround(temp.path(), standardiserKeepingDoubledSlashes, problem);
        if (!problem.empty()) return problem;
        if (run.passed) return std::string("the planted standardiser passed");
        // The failure names the seed it can be run again with, and the shrunk case.
        if (run.report.find("VANTRY_PROPERTY_SEED=" + std::to_string(run.seed)) == std::string::npos) {
            return "no seed in the report: " + run.report;
        }
        if (run.report.find("doubledSlash") == std::string::npos) return "the case is not shown: " + run.report;
        return std::string();
    });
}

// Planted doors, each wrong for one kind of spelling: the property must
// fail on each with a case of that kind.
void expectDoorCaught(const std::function<Door(const std::string& root)>& planted, SpellingTwist shown) {
    test::TempFolder temp;
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        std::string problem;
        char resolved[PATH_MAX];
        if (::realpath(temp.path().c_str(), resolved) == nullptr) return std::string("cannot resolve the ground");
        auto run = runOnGround(temp.path(), projectStandardiser, problem, planted(resolved));
        if (!problem.empty()) return problem;
        if (run.passed) return std::string("the planted door passed");
        if (run.report.find(test::twistName(shown)) == std::string::npos) return "the case is not shown: " + run.report;
        return std::string();
    });
}

bool isLinkAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(PathSpellingsTest, ADoorThatAppliesDotDotToTheTextIsCaught) {
    expectDoorCaught([](const std::string&) -> Door {
        return [](const std::string& text) { return projectDoor(text.starts_with("/proc/") ? text : test::dotDotAsText(text)); };
    }, SpellingTwist::dotDotAfterLink);
}

TEST(PathSpellingsTest, ADoorThatFollowsTheLinkItIsGivenIsCaught) {
    expectDoorCaught([](const std::string&) -> Door {
        return [](const std::string& text) {
            return projectDoor(isLinkAt(text) ? resolveSymbolicLinks(text) : text);
        };
    }, SpellingTwist::linkAsTarget);
}

TEST(PathSpellingsTest, ADoorThatReadsTheProcessFolderAsTextIsCaught) {
    expectDoorCaught([](const std::string&) -> Door {
        return [](const std::string& text) {
            const bool throughCwd = text.starts_with("/proc/") && text.find("/cwd/") != std::string::npos;
            return projectDoor(throughCwd ? standardizePath(text, "/nonexistent-home") : text);
        };
    }, SpellingTwist::procSelfCwd);
}

TEST(PathSpellingsTest, ADoorThatDropsControlCharactersIsCaught) {
    expectDoorCaught([](const std::string&) -> Door {
        return [](const std::string& text) {
            std::string kept;
            for (char c : text) {
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) kept.push_back(c);
            }
            return projectDoor(kept);
        };
    }, SpellingTwist::controlCharacter);
}

TEST(PathSpellingsTest, ADoorThatFoldsCaseIsCaught) {
    expectDoorCaught([](const std::string& root) -> Door {
        return [root](const std::string& text) {
            const std::size_t below = text.find(root);
            if (below == std::string::npos) return projectDoor(text);
            std::string folded = text;
            for (std::size_t index = below + root.size(); index < folded.size(); ++index) {
                if (folded[index] >= 'A' && folded[index] <= 'Z') folded[index] = static_cast<char>(folded[index] + 32);
            }
            return projectDoor(folded);
        };
    }, SpellingTwist::caseVariant);
}

TEST(PathSpellingsTest, TheLexicalPropertyCatchesAStandardiserThatLeavesADoubledSlash) {
    auto run = test::runProperty("lexical spelling, planted", [] {
        const auto spelling = *test::genLexicalSpelling(*test::genCleanPath());
        RC_ASSERT(standardiserKeepingDoubledSlashes(spelling.text) == spelling.clean);
    });
    EXPECT_FALSE(run.passed);
    EXPECT_NE(run.report.find("seed " + std::to_string(test::propertySeed())), std::string::npos) << run.report;
}

TEST(PathSpellingsTest, TheGroundsSpellingsUseEveryTwist) {
    test::TempFolder temp;
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        auto ground = test::SpellingGround::make(temp.path(), true);
        if (!ground) return ground.error();
        std::set<SpellingTwist> seen;
        std::set<std::string> targets;
        bool outside = false, mountTop = false;
        for (const auto& spelling : test::samples(test::genSpelling(*ground), 3000)) {
            seen.insert(spelling.twists.begin(), spelling.twists.end());
            targets.insert(spelling.clean);
            outside = outside || !ground->inBase(spelling.clean);
            mountTop = mountTop || spelling.atMountTop;
        }
        std::string missing;
        for (auto twist : test::allTwists()) {
            if (!seen.contains(twist)) missing += std::string(test::twistName(twist)) + " ";
        }
        if (!missing.empty()) return "never used: " + missing;
        std::set<std::string> all(ground->targets().begin(), ground->targets().end());
        for (const auto& link : ground->links()) all.insert(link.path);
        if (targets != all) return std::string("some targets or links are never spelled");
        if (!outside) return std::string("no target outside the base");
        if (!mountTop) return std::string("no spelling names a mount's top");
        if (ground->mountPoints().size() != 3 || !ground->holdsMount(ground->base() + "/e") ||
            !ground->holdsMount(ground->base() + "/f") || ground->holdsMount(ground->base() + "/a")) {
            return std::string("the mounts are not where the ground says");
        }
        return std::string();
    });
}

TEST(PathSpellingsTest, AddedPlacesBecomeTargetsWithTheFoldersOnTheirWay) {
    test::TempFolder temp;
    auto ground = test::SpellingGround::make(temp.path(), false);
    ASSERT_TRUE(ground) << ground.error();
    const auto before = ground->targets().size();
    auto added = ground->add("base/.local/share/x.db");
    ASSERT_TRUE(added) << added.error();
    EXPECT_EQ(*added, ground->base() + "/.local/share/x.db");
    EXPECT_EQ(ground->targets().size(), before + 3);
    EXPECT_TRUE(ground->isFolder(ground->base() + "/.local/share"));
    EXPECT_FALSE(ground->isFolder(*added));
    EXPECT_EQ(ground->foldersIn(ground->base() + "/.local"), std::vector<std::string>{"share"});
    EXPECT_FALSE(ground->add("base/in/through-the-link"));
    EXPECT_FALSE(ground->add("base/a/../escape/"));
    EXPECT_FALSE(ground->add("elsewhere/x"));
    EXPECT_FALSE(ground->add("base/top.txt/"));
}

TEST(PathSpellingsTest, AllowedTwistsBoundTheSpellingsOfOneTarget) {
    test::TempFolder temp;
    auto ground = test::SpellingGround::make(temp.path(), false);
    ASSERT_TRUE(ground) << ground.error();
    const std::string deep = ground->base() + "/a/b/c/deep.txt";
    const std::vector<SpellingTwist> allowed = {SpellingTwist::doubledSlash, SpellingTwist::linkInside};
    std::set<SpellingTwist> seen;
    for (const auto& spelling : test::samples(test::genSpellingOf(*ground, deep, allowed))) {
        EXPECT_EQ(spelling.clean, deep);
        for (auto twist : spelling.twists) {
            // What the target is shows whatever is allowed: deep.txt lies below base/a, whose twin is base/A.
            if (twist == SpellingTwist::caseVariant) continue;
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), twist), allowed.end()) << spelling;
            seen.insert(twist);
        }
        EXPECT_TRUE(spelling.uses(SpellingTwist::caseVariant)) << spelling;
        // A file takes no trailing dot, and without mounts no spelling binds.
        EXPECT_FALSE(spelling.text.ends_with("/.") || spelling.text.ends_with("/")) << spelling;
    }
    EXPECT_EQ(seen.size(), allowed.size());
    EXPECT_FALSE(ground->bound());
    for (const auto& spelling : test::samples(test::genSpelling(*ground), 300)) EXPECT_FALSE(spelling.throughMount());
}

}  // namespace
}  // namespace pathSpellingsTest
}  // namespace vantry
