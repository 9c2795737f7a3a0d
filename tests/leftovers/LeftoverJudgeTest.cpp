#include "LeftoverFixtures.h"

#include "leftovers/LeftoverJudge.h"
#include "leftovers/LeftoverScan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace vantry {
namespace leftoverJudgeTest {
namespace {

using namespace std::chrono;
using Sets = LeftoverIdentitySets;

using test::kLeftoverNow;
using test::kLeftoverOld;

// A corpus answering from a small table.
struct TableCorpus : LeftoverCorpusLooking {
    std::map<std::pair<LeftoverRoot, std::string>, LeftoverCorpusMatch> rows;
    std::optional<LeftoverCorpusMatch> match(const LeftoverCandidate& c) const override {
        const auto it = rows.find({c.root, c.name});
        return it == rows.end() ? std::nullopt : std::optional(it->second);
    }
};

Sets baseSets() {
    Sets sets;
    sets.installedBundleIDs = {"org.example.installed"};
    sets.installedAppNames = {"Installed"};
    sets.harvestSucceeded = true;
    return sets;
}

LeftoverCandidate candidate(std::string name, LeftoverRoot root = LeftoverRoot::applicationSupport,
                            std::optional<Date> written = kLeftoverOld) {
    LeftoverCandidate c;
    c.path = "/home/a/.config/" + name;
    c.name = std::move(name);
    c.root = root;
    c.sizeBytes = 4096;
    c.newestContentWrite = written;
    return c;
}

std::string describe(const LeftoverVerdict& verdict) {
    if (const auto veto = verdict.veto()) return "kept:" + std::string(rawValue(*veto));
    if (const auto* system = std::get_if<LeftoverVerdict::System>(&verdict.value)) return "system:" + std::string(rawValue(system->evidence));
    if (std::holds_alternative<LeftoverVerdict::Unknown>(verdict.value)) return "unknown";
    const auto* a = verdict.attributed();
    static const char* proofs[] = {"receipt", "bundleIDAbsent", "corpus", "departedAppName", "abandonedScratch", "ledger"};
    return std::string("attributed:") + proofs[a->proof.value.index()] + ":" + a->owner.name;
}

TEST(LeftoverJudge, DecisionsFollowTheOrderedStepsAndVetoes) {
    TableCorpus corpus;
    corpus.rows[{LeftoverRoot::applicationSupport, "Foozle"}] = {"foo-app", "Foozle", false, {"Foo App", "Foozle"}};
    corpus.rows[{LeftoverRoot::applicationSupport, "Shared"}] = {"shared", "Shared Stuff", true, {"Shared Stuff"}};
    corpus.rows[{LeftoverRoot::applicationSupport, "Installedish"}] = {"installed", "Installed Pro", false, {"Installed"}};

    struct Case {
        std::string note;
        std::function<void(Sets&)> setUp;
        LeftoverCandidate input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"installed ancestor", [](Sets& s) { s.installedBundleIDs.insert("com.foo"); },
         candidate("com.foo.bar.plist", LeftoverRoot::preferences), "kept:installedAncestor"},
        {"installed vendor", [](Sets& s) { s.installedBundleIDs.insert("com.foo.other"); },
         candidate("com.foo.bar.plist", LeftoverRoot::preferences), "kept:installedVendor"},
        {"group core claimed", [](Sets& s) { s.installedAppGroupIDs.insert("group.com.foo.shared"); },
         candidate("group.com.foo.shared", LeftoverRoot::groupContainers), "kept:appGroupClaimed"},
        {"team-prefixed group by raw name", [](Sets& s) { s.installedAppGroupIDs.insert("abcde12345.com.foo"); },
         candidate("ABCDE12345.com.foo.shared", LeftoverRoot::groupContainers), "kept:appGroupClaimed"},
        {"apple", [](Sets&) {}, candidate("com.apple.Notes.savedState", LeftoverRoot::savedApplicationState),
         "system:appleBundleID"},
        {"installed before apple", [](Sets& s) { s.installedBundleIDs.insert("com.apple.notes"); },
         candidate("com.apple.Notes.savedState", LeftoverRoot::savedApplicationState), "kept:installedBundleID"},
        {"departed by bundle id",
         [](Sets& s) { s.departed.push_back({"/Applications/Bar.app", "Bar", "com.bar.app", kLeftoverOld}); },
         candidate("com.bar.app", LeftoverRoot::caches), "attributed:ledger:Bar"},
        {"departed by its own identifier while its vendor has another app here",
         [](Sets& s) {
             s.installedBundleIDs.insert("org.example.tinyclock");
             s.departed.push_back({"/home/a/Applications/Sketchpad.AppImage", "Sketchpad", "org.example.Sketchpad", kLeftoverOld});
         },
         candidate("org.example.Sketchpad"), "attributed:ledger:Sketchpad"},
        {"a departed app's helper while its vendor has another app here",
         [](Sets& s) {
             s.installedBundleIDs.insert("org.example.tinyclock");
             s.departed.push_back({"/home/a/Applications/Sketchpad.AppImage", "Sketchpad", "org.example.Sketchpad", kLeftoverOld});
         },
         candidate("org.example.Sketchpad.Helper", LeftoverRoot::caches), "attributed:ledger:Sketchpad"},
        {"the vendor's own name stays kept while the vendor has an app here",
         [](Sets& s) {
             s.installedBundleIDs.insert("com.foo.other");
             s.departed.push_back({"/Applications/Foo.app", "Foo", "com.foo", kLeftoverOld});
         },
         candidate("com.foo", LeftoverRoot::caches), "kept:installedVendor"},
        {"another departed app of the vendor does not free a sibling's folder",
         [](Sets& s) {
             s.installedBundleIDs.insert("com.foo.other");
             s.departed.push_back({"/Applications/Bar.app", "Bar", "com.foo.bar", kLeftoverOld});
         },
         candidate("com.foo.baz", LeftoverRoot::caches), "kept:installedVendor"},
        {"orphaned receipt", [](Sets& s) { s.orphanedReceiptIdentifiers.insert("com.gone"); },
         candidate("com.gone.tool"), "attributed:receipt:Tool"},
        {"absent identifier", [](Sets&) {}, candidate("com.gone.tool"), "attributed:bundleIDAbsent:Tool"},
        {"departed by name with a copy number",
         [](Sets& s) { s.departed.push_back({"key", "foo", std::nullopt, kLeftoverOld}); }, candidate("Foo 2"),
         "attributed:ledger:foo"},
        {"receipt of a removed package by folder name", [](Sets& s) { s.orphanedReceiptIdentifiers.insert("hello"); },
         candidate("hello"), "attributed:receipt:hello"},
        {"scratch of an installed app", [](Sets& s) { s.installedAppNames.insert("Sketchpad"); },
         candidate("Sketchpad-0F4E6C2A-1B3D-4E5F-8A9B-0C1D2E3F4A5B"), "attributed:abandonedScratch:Sketchpad"},
        {"scratch while the app runs",
         [](Sets& s) {
             s.installedAppNames.insert("Sketchpad");
             s.runningAppNames.insert("sketchpad");
         },
         candidate("Sketchpad-0F4E6C2A-1B3D-4E5F-8A9B-0C1D2E3F4A5B"), "kept:openByRunningProcess"},
        {"installed app name", [](Sets& s) { s.installedAppNames.insert("Sketchpad"); }, candidate("Sketchpad-backup"),
         "kept:nameMatchesInstalledApp"},
        {"no boundary", [](Sets& s) { s.installedAppNames.insert("Sketchpad"); }, candidate("Sketchpads"), "unknown"},
        {"system executable", [](Sets& s) { s.systemExecutableNames.insert("pulse"); }, candidate("pulse"),
         "system:systemExecutable"},
        {"corpus", [](Sets&) {}, candidate("Foozle"), "attributed:corpus:Foozle"},
        {"corpus vendor installed", [](Sets&) {}, candidate("Installedish"), "kept:nameMatchesInstalledApp"},
        {"uuid without identifier", [](Sets&) {},
         [] {
             auto c = candidate("0F4E6C2A-1B3D-4E5F-8A9B-0C1D2E3F4A5B", LeftoverRoot::containers);
             c.containerPreferenceNames = {"com.apple.security.plist"};
             return c;
         }(),
         "unknown"},
        {"own data", [](Sets&) {}, candidate("Vantry"), "kept:ownData"},
        {"unusable sets", [](Sets& s) { s.installedAppNames.clear(); }, candidate("com.gone.tool"),
         "kept:identitySetsUnusable"},
        {"unreadable date", [](Sets&) {}, candidate("com.gone.tool", LeftoverRoot::caches, std::nullopt),
         "kept:unreadableDate"},
        {"29 days 23 hours", [](Sets&) {},
         candidate("com.gone.tool", LeftoverRoot::caches, kLeftoverNow - days(30) + hours(1)), "kept:gracePeriod"},
        {"exactly 30 days", [](Sets&) {}, candidate("com.gone.tool", LeftoverRoot::caches, kLeftoverNow - days(30)),
         "attributed:bundleIDAbsent:Tool"},
        {"written in the future", [](Sets&) {}, candidate("com.gone.tool", LeftoverRoot::caches, kLeftoverNow + hours(2)),
         "kept:gracePeriod"},
        {"loaded job inside", [](Sets& s) { s.loadedJobProgramPaths.insert("/home/a/.config/Foozle/bin/agent"); },
         candidate("Foozle"), "kept:loadedLaunchJob"},
        {"loaded job beside", [](Sets& s) { s.loadedJobProgramPaths.insert("/home/a/.config/Foozlebar/agent"); },
         candidate("Foozle"), "attributed:corpus:Foozle"},
        {"open file inside", [](Sets& s) { s.openPaths.insert("/home/a/.config/com.gone.tool/db"); },
         candidate("com.gone.tool"), "kept:openByRunningProcess"},
    };
    for (const auto& c : cases) {
        Sets sets = baseSets();
        c.setUp(sets);
        const auto verdict = LeftoverJudge::verdict(c.input, sets, allLeftoverVetoesInForce(), corpus, kLeftoverNow);
        EXPECT_EQ(describe(verdict), c.expected) << c.note;
    }
}

// Inside the grace period what an app the ledger saw leave left is kept for
// now, with whose it is and until when; anything else the period keeps is
// held back as before. Past it, the proof stands, named as the ledger names
// the app, the package system's receipt where there is one.
TEST(LeftoverJudge, TheGracePeriodKeepsWhatADepartedAppLeftForNowWithItsEnd) {
    TableCorpus corpus;
    const LeftoverDeparture sketch{"/usr/share/applications/sketchpad.desktop", "Sketch Pad", "sketchpad",
                                   kLeftoverNow - days(2)};
    const Date recent = kLeftoverNow - days(3);
    struct Case {
        const char* note;
        std::function<void(Sets&)> setUp;
        LeftoverCandidate input;
        std::string expected;
        std::optional<Date> until;
    };
    const std::vector<Case> cases = {
        {"named as the departed app", [&](Sets& s) { s.departed = {sketch}; }, candidate("Sketch Pad", LeftoverRoot::caches, recent),
         "kept:gracePeriod", recent + days(30)},
        {"its desktop id", [&](Sets& s) { s.departed = {sketch}; }, candidate("sketchpad", LeftoverRoot::caches, recent),
         "kept:gracePeriod", recent + days(30)},
        {"an identifier the ledger knows",
         [](Sets& s) { s.ledgerKeysByBundleID["com.gone.tool"] = "/usr/share/applications/com.gone.tool.desktop"; },
         candidate("com.gone.tool", LeftoverRoot::caches, recent), "kept:gracePeriod", recent + days(30)},
        {"an identifier the ledger never saw", [](Sets&) {}, candidate("com.gone.tool", LeftoverRoot::caches, recent),
         "kept:gracePeriod", std::nullopt},
        {"written in the future", [&](Sets& s) { s.departed = {sketch}; },
         candidate("sketchpad", LeftoverRoot::caches, kLeftoverNow + hours(2)), "kept:gracePeriod", std::nullopt},
        {"past the period", [&](Sets& s) { s.departed = {sketch}; }, candidate("sketchpad"), "attributed:ledger:Sketch Pad",
         std::nullopt},
        {"past it, with a package receipt",
         [&](Sets& s) {
             s.departed = {sketch};
             s.orphanedReceiptIdentifiers = {"sketchpad"};
         },
         candidate("sketchpad"), "attributed:receipt:Sketch Pad", std::nullopt},
        {"a receipt no departure names", [](Sets& s) { s.orphanedReceiptIdentifiers = {"oldtool"}; }, candidate("oldtool"),
         "attributed:receipt:oldtool", std::nullopt},
    };
    for (const auto& c : cases) {
        Sets sets = baseSets();
        c.setUp(sets);
        const auto verdict = LeftoverJudge::verdict(c.input, sets, allLeftoverVetoesInForce(), corpus, kLeftoverNow);
        EXPECT_EQ(describe(verdict), c.expected) << c.note;
        const auto* kept = verdict.keptForNow();
        EXPECT_EQ(kept ? kept->until : std::nullopt, c.until) << c.note;
        if (kept) {
            EXPECT_FALSE(kept->owner->name.empty()) << c.note;
        }
        // The look lists what is kept for now, and drops what is only held back.
        const auto scan = LeftoverSurvey::judge({c.input}, sets, kLeftoverNow, {c.input.root}, {},
                                                allLeftoverVetoesInForce(), corpus);
        const bool listed = !scan.items.empty();
        EXPECT_EQ(listed, c.until.has_value() || verdict.attributed() != nullptr) << c.note;
    }
}

TEST(LeftoverJudge, SharedCorpusAndScratchProofsAreNeverFirm) {
    TableCorpus corpus;
    corpus.rows[{LeftoverRoot::applicationSupport, "Shared"}] = {"shared", "Shared Stuff", true, {"Shared Stuff"}};
    auto sets = baseSets();
    sets.installedAppNames.insert("Sketchpad");
    for (const auto& name : {"Shared", "Sketchpad-0F4E6C2A-1B3D-4E5F-8A9B-0C1D2E3F4A5B"}) {
        const auto verdict = LeftoverJudge::verdict(candidate(name), sets, allLeftoverVetoesInForce(), corpus, kLeftoverNow);
        ASSERT_TRUE(verdict.attributed()) << name;
        EXPECT_FALSE(verdict.attributed()->proof.isFirm()) << name;
    }
}

TEST(LeftoverJudge, WithoutVetoesNothingIsKept) {
    TableCorpus corpus;
    Sets sets;  // empty: would be unusable with vetoes in force
    sets.installedBundleIDs = {"com.foo"};
    sets.installedAppNames = {"Sketchpad"};
    sets.openPaths = {"/home/a/.config/com.foo.bar/x"};
    for (const auto& c : {candidate("com.foo.bar"), candidate("Vantry"), candidate("Sketchpad-x"),
                          candidate("com.foo.bar", LeftoverRoot::caches, std::nullopt)}) {
        const auto verdict = LeftoverJudge::verdict(c, sets, {}, corpus, kLeftoverNow);
        EXPECT_FALSE(verdict.veto().has_value()) << c.name << " " << describe(verdict);
    }
}

TEST(LeftoverJudge, EvidenceTests) {
    Sets sets = baseSets();
    sets.installedAppGroupIDs = {"group.com.foo"};
    sets.loadedJobLabels = {"com.vendor.agent", "org.freedesktop.pipewire."};
    EXPECT_TRUE(LeftoverJudge::appGroupClaimed("group.com.foo.cache", sets));
    EXPECT_FALSE(LeftoverJudge::appGroupClaimed("group.com.foobar", sets));
    EXPECT_FALSE(LeftoverJudge::vendorStillPresent("vendor", sets));
    EXPECT_TRUE(LeftoverJudge::vendorStillPresent("com.vendor", sets));
    EXPECT_EQ(LeftoverJudge::systemEvidence("PipeWire", sets), LeftoverSystemEvidence::loadedSystemJob);
    EXPECT_EQ(LeftoverJudge::systemEvidence("agent", sets), LeftoverSystemEvidence::loadedSystemJob);
    EXPECT_TRUE(LeftoverJudge::namesMatch("Foo-App", "foo"));
    EXPECT_TRUE(LeftoverJudge::namesMatch("Foo App", "fooapp"));
    EXPECT_FALSE(LeftoverJudge::namesMatch("Fo", "F-o"));
}

}  // namespace
}  // namespace leftoverJudgeTest
}  // namespace vantry

namespace vantry {
namespace leftoverJudgeTest {
namespace {

// The bundle index answers from a reading it keeps a while: an app Vantry
// recorded leaving since is installed only when the live register lists it,
// while an id no departure names stays installed by the index alone. A snap's
// folder is never its namesake's: no display name, departed or installed,
// speaks for it.
TEST(LeftoverJudge, TheIndexsKeptAnswerNeverOutvotesARecordedDepartureAndASnapHasNoNamesake) {
    TableCorpus corpus;
    const auto& vetoes = allLeftoverVetoesInForce();
    Sets sets = baseSets();
    sets.bundleIDsOnDisk = {"org.example.doodle", "org.example.stillhere"};
    sets.departed = {{"/apps/doodle", "Doodle", "org.example.Doodle", kLeftoverOld}};
    struct Case {
        LeftoverCandidate candidate;
        std::string expected;
    };
    LeftoverCandidate snap = candidate("doodle", LeftoverRoot::containers);
    snap.path = "/home/a/snap/doodle";
    const std::vector<Case> cases{
        {candidate("org.example.Doodle"), "attributed:ledger:Doodle"},
        {candidate("org.example.StillHere"), "kept:installedBundleID"},
        {snap, "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(LeftoverJudge::verdict(c.candidate, sets, vetoes, corpus, kLeftoverNow)), c.expected)
            << c.candidate.path;
    }
    // Once the live register lists it again, it is installed.
    sets.installedBundleIDs.insert("org.example.doodle");
    EXPECT_EQ(describe(LeftoverJudge::verdict(candidate("org.example.Doodle"), sets, vetoes, corpus, kLeftoverNow)),
              "kept:installedBundleID");
    // A snap tool that no longer lists it: the snap's own receipt, not the departure's name.
    sets.orphanedReceiptIdentifiers = {"doodle"};
    EXPECT_EQ(describe(LeftoverJudge::verdict(snap, sets, vetoes, corpus, kLeftoverNow)), "attributed:receipt:doodle");
}

}  // namespace
}  // namespace leftoverJudgeTest
}  // namespace vantry
