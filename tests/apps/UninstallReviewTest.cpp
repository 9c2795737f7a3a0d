#include "UninstallReviewFixture.h"

namespace vantry {
namespace uninstallReviewTest {
namespace {

using namespace uninstallreviewtest;

// MARK: - Wording

TEST(UninstallModalWording, TitleAndSubtitleFollowThePhase) {
    const auto a = uapp("/A.app", "A");
    const auto b = uapp("/B.app", "B");
    const auto goneFoo = uapp("/Foo.app", "Foo", 0, true);
    const auto gone2 = uapp("/G2.app", "G2", 0, true);
    const auto gone3 = uapp("/G3.app", "G3", 0, true);
    const std::vector<UninstallItem> two{uitem("/A.app", "/x", 5, AttributionEvidence::bundleIDAnchored),
                                         uitem("/B.app", "/y", 5, AttributionEvidence::normalizedName)};
    struct Case {
        const char* name;
        UninstallReviewPlan plan;
        int reviewApps;
        int scanned;
        UninstallRun run;
        std::string title;
        std::string subtitle;
    };
    const std::vector<Case> cases{
        {"empty review", planOf({}), 0, 0, {}, "Uninstall 0 Apps", "Nothing has been removed yet."},
        {"one departed", planOf({goneFoo}), 1, 1, {}, "What Foo Left Behind", "Foo is already gone."},
        {"three departed", planOf({goneFoo, gone2, gone3}), 3, 3, {}, "What 3 Apps Left Behind",
         "These apps are already gone."},
        {"mixed with files", planOf({a, goneFoo}, two), 2, 2, {}, "Uninstall 2 Apps",
         "2 related files. Nothing has been removed yet."},
        {"still looking", planOf({a, b}, two), 2, 1, {}, "Uninstall 2 Apps", "Looking for related files\u2026"},
        {"running on B", planOf({a, b}), 2, 2,
         runOf({a, b}, {UninstallStage::done("ok"), UninstallStage::working("Removing")}, true), "Uninstalling 2 Apps",
         "B \u00B7 2 of 2"},
        {"running, none working", planOf({a, b}), 2, 2,
         runOf({a, b}, {UninstallStage::waiting(), UninstallStage::waiting()}, true), "Uninstalling 2 Apps", "1 of 2"},
        {"departed running", planOf({goneFoo}), 1, 1, runOf({goneFoo}, {UninstallStage::waiting()}, true),
         "Clearing Up After 1 App", "1 of 1"},
        {"all done", planOf({a, b}), 2, 2,
         runOf({a, b}, {UninstallStage::done("ok"), UninstallStage::done("ok")}, false, DisposalPreference::permanent,
               2'000'000),
         "2 Apps Uninstalled", "Couldn't read where the removed files went"},
        {"one failed", planOf({a, b}), 2, 2,
         runOf({a, b}, {UninstallStage::failed("no"), UninstallStage::done("ok")}, true), "1 of 2 Apps Uninstalled",
         "Nothing moved to the Trash"},
        {"all failed", planOf({a, b}), 2, 2,
         runOf({a, b}, {UninstallStage::failed("no"), UninstallStage::failed("no")}, false), "No Apps Were Uninstalled",
         "Nothing was removed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto figures = UninstallModalFigures::of(c.plan, c.reviewApps, c.scanned, {}, c.run);
        EXPECT_EQ(UninstallWording::modalTitle(c.plan, figures, c.run), c.title);
        EXPECT_EQ(UninstallWording::modalSubtitle(c.plan, figures, c.run), c.subtitle);
    }
}

TEST(UninstallModalWording, DerivedValues) {
    const auto a = uapp("/A.app", "A");
    const auto plan = planOf({a});
    struct Case {
        const char* name;
        int scanned;
        UninstallSelection selection;
        UninstallRun run;
        bool finished, showsRun, canCommit;
    };
    const std::vector<Case> cases{
        {"looking", 0, chosen({"/A.app"}), {}, false, false, false},
        {"nothing chosen", 1, {}, {}, false, false, false},
        {"ready", 1, chosen({"/A.app"}), {}, false, false, true},
        {"running", 1, chosen({"/A.app"}), runOf({a}, {UninstallStage::working("x")}, true), false, true, true},
        {"finished before the flag clears", 1, chosen({"/A.app"}), runOf({a}, {UninstallStage::done("x")}, true), true,
         true, true},
        {"an empty run never finishes", 1, chosen({"/A.app"}), UninstallRun{}, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto figures = UninstallModalFigures::of(plan, 1, c.scanned, c.selection, c.run);
        EXPECT_EQ(figures.finished, c.finished);
        EXPECT_EQ(figures.showsRun, c.showsRun);
        EXPECT_EQ(figures.canCommit, c.canCommit);
    }
}

TEST(UninstallModalWording, CommitLabelSymbolAndNotes) {
    const auto plain = uapp("/A.app", "A");
    const auto running = uapp("/R.app", "R", 1000, false, true);
    const auto cask = uapp("/C.app", "C", 1000, false, false, true);
    const auto deb = uapp("/usr/share/applications/gimp.desktop", "GIMP");
    const auto gone = uapp("/G.app", "G", 0, true);
    const std::set<std::string> packaged{deb.id};
    struct Case {
        const char* name;
        UninstallReviewPlan plan;
        UninstallSelection selection;
        std::string label;
        std::string symbol;
        bool toTrash;
        std::vector<std::string> notes;
    };
    const std::vector<Case> cases{
        {"a running app to the Trash", planOf({running}), chosen({running.id}), "Quit and Move 1 App to Trash", "trash",
         true, {}},
        {"permanent", planOf({plain, running}, {}, DisposalPreference::permanent), chosen({plain.id}),
         "Delete 1 App Permanently", "xmark.bin.fill", false, {}},
        {"a cask among them", planOf({plain, cask}), chosen({plain.id, cask.id}), "Uninstall 2 Apps", "trash", true,
         {"1 app was installed with Homebrew"}},
        {"casks only", planOf({cask}), chosen({cask.id}), "Uninstall 1 App", "xmark.bin.fill", false,
         {"1 app was installed with Homebrew"}},
        {"a Debian package never goes to the Trash", planOf({deb}), chosen({deb.id}), "Uninstall 1 App",
         "xmark.bin.fill", false, {"1 app leaves through its package manager"}},
        {"leftovers only", planOf({gone}, {uitem(gone.id, "/g", 2'000'000, AttributionEvidence::bundleIDAnchored)}),
         chosen({gone.id}, {"/g"}), "move " + formatByteCount(2'000'000) + " to the Trash", "trash", true, {}},
        {"leftovers only, none chosen", planOf({gone}), chosen({gone.id}), "move none to the Trash", "trash", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto commit = uninstallCommit(c.plan, c.selection, packaged);
        EXPECT_EQ(commit.leftoversOnly ? commit.phrase() : commit.title(), c.label);
        EXPECT_EQ(UninstallWording::commitSymbol(commit, c.plan.disposal), c.symbol);
        EXPECT_EQ(commit.kinds.empty() || commit.kinds.contains(RemovalKind::trash), c.toTrash);
        std::vector<std::string> notes;
        for (const auto& note : UninstallWording::reviewNotes(c.plan, packaged)) notes.push_back(note.text);
        EXPECT_EQ(notes, c.notes);
    }
}

TEST(UninstallModalWording, BarSummaryAndCaptions) {
    const auto a = uapp("/A.app", "A", 1000);
    const auto gone = uapp("/G.app", "G", 0, true);
    const auto weak = uitem(a.id, "/w", 10, AttributionEvidence::normalizedName);
    const auto firm = uitem(a.id, "/f", 20, AttributionEvidence::bundleIDAnchored);
    const auto plan = planOf({a}, {firm, weak});
    auto summary = [](const UninstallReviewPlan& p, const UninstallSelection& s, const UninstallRun& run = {}) {
        const auto figures = UninstallModalFigures::of(p, static_cast<int>(p.apps.size()),
                                                       static_cast<int>(p.apps.size()), s, run);
        return UninstallWording::barSummary(p, s, figures, run);
    };
    EXPECT_EQ(summary(plan, {}), "Select at least one app to uninstall.");
    EXPECT_EQ(summary(planOf({gone}), {}), "Select what to move to the Trash.");
    EXPECT_EQ(summary(plan, chosen({a.id}, {"/f"})), "1 app and 1 related file \u00B7 " + formatByteCount(1020));
    EXPECT_EQ(summary(planOf({gone}), chosen({gone.id})), "0 files \u00B7 none");
    EXPECT_EQ(summary(plan, chosen({a.id}), runOf({a}, {UninstallStage::working("x")}, true)), "0 of 1 removed");
    EXPECT_EQ(summary(plan, chosen({a.id}), runOf({a}, {UninstallStage::failed("x")}, false)),
              "This App Couldn't Be Uninstalled");

    // The weak item was never chosen, so files stayed; once chosen, only Done remains.
    EXPECT_TRUE(UninstallWording::filesStayed(plan, chosen({a.id}, {"/f"})));
    EXPECT_FALSE(UninstallWording::filesStayed(plan, chosen({a.id}, {"/f", "/w"})));

    const auto figures = UninstallModalFigures::of(plan, 1, 1, {}, runOf({a}, {UninstallStage::working("x")}, true));
    const auto run = runOf({a}, {UninstallStage::working("x")}, true);
    EXPECT_EQ(UninstallWording::runCaption(plan, figures, run, {}), "Moving to Trash. You can put them back in Files.");
    EXPECT_EQ(UninstallWording::runCaption(plan, figures, run, {a.id}),
              "Removing through the package manager. You can't undo this.");
    EXPECT_EQ(UninstallWording::runCaption(planOf({a}, {}, DisposalPreference::permanent), figures, run, {}),
              "Deleting permanently. You can't undo this.");
}

TEST(UninstallResultWording, SubtitleAndCaption) {
    const auto a = uapp("/A.app", "A");
    const auto b = uapp("/B.app", "B");
    const auto c = uapp("/C.app", "C");
    const std::string gb = formatByteCount(2'000'000'000);
    auto done = UninstallStage::done("ok");
    auto failed = UninstallStage::failed("no");
    struct Case {
        const char* name;
        UninstallRun run;
        int tiles;
        std::string subtitle;
        std::string caption;
    };
    std::vector<Case> cases{
        // Bytes counted but nothing read of where they went: that is said, never a guess.
        {"trash with tiles", runOf({a}, {done}, false, DisposalPreference::trash, 2'000'000'000), 3,
         "Couldn't read where the removed files went \u00B7 3 dock or panel tiles",
         "Couldn't read where the removed files went."},
        {"permanent, nothing", runOf({a}, {done}, false, DisposalPreference::permanent), 0, "No space freed",
         "These apps are no longer installed."},
        {"permanent, unread", runOf({a}, {done}, false, DisposalPreference::permanent, 2'000'000'000), 0,
         "Couldn't read where the removed files went", "Couldn't read where the removed files went."},
        {"one failed", runOf({a, b}, {failed, done}, false), 0, "Nothing moved to the Trash", "A could not be removed."},
        {"two failed", runOf({a, b}, {failed, failed}, false), 0, "Nothing was removed",
         "A and B could not be removed."},
        {"three failed", runOf({a, b, c}, {failed, failed, failed}, false), 1, "Nothing was removed \u00B7 1 dock or panel tile",
         "A and B and 1 more could not be removed."},
    };
    // What the run read back of where its bytes went, in the result's words.
    const std::string mb = formatByteCount(40'000'000);
    auto trashed = runOf({a}, {done}, false, DisposalPreference::trash, 2'000'000'000);
    trashed.departed.addTrashed(2'000'000'000, 3);
    cases.push_back({"trashed with tiles", trashed, 3, gb + " moved to the Trash \u00B7 3 dock or panel tiles",
                     gb + " moved to the Trash. That space is freed when you empty the Trash."});
    auto deleted = runOf({a}, {done}, false, DisposalPreference::permanent, 2'000'000'000);
    deleted.departed.addGone(2'000'000'000, 3);
    cases.push_back({"deleted for good", deleted, 0, gb + " freed", gb + " freed."});
    // A package's removal leaves for good beside leftovers in the Trash.
    auto both = runOf({a}, {done}, false, DisposalPreference::trash, 2'040'000'000);
    both.departed.addGone(2'000'000'000, 1);
    both.departed.addTrashed(40'000'000, 2);
    cases.push_back({"freed and trashed", both, 1, gb + " freed \u00B7 " + mb + " moved to the Trash \u00B7 1 dock or panel tile",
                     gb + " freed and " + mb + " moved to the Trash. That space is freed when you empty the Trash."});
    // An app the run has no name for is named by its id.
    UninstallRun unnamed = runOf({a}, {failed}, false);
    unnamed.processed.clear();
    cases.push_back({"unnamed", unnamed, 0, "Nothing was removed", "/A.app could not be removed."});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run.dock.verifiedGone = c.tiles;
        EXPECT_EQ(UninstallWording::resultSubtitle(c.run), c.subtitle);
        EXPECT_EQ(UninstallWording::resultCaption(c.run), c.caption);
    }
}

TEST(UninstallHeroWording, SentencesWarningAndFreeSpace) {
    struct Case {
        bool allDeparted;
        int apps, files;
        DisposalPreference disposal;
        std::string sentence;
    };
    const std::vector<Case> cases{
        {true, 0, 1, DisposalPreference::trash, "1 file will be moved to the Trash."},
        {true, 2, 3, DisposalPreference::trash, "3 files will be moved to the Trash."},
        // Departed apps' files deleted for good are not promised the Trash.
        {true, 1, 1, DisposalPreference::permanent, "1 file will be deleted for good."},
        {false, 1, 1, DisposalPreference::trash, "1 app and 1 related file will be removed."},
        {false, 1, 0, DisposalPreference::trash, "1 app will be removed."},
        {false, 1, 2, DisposalPreference::trash, "1 app and 2 related files will be removed."},
        {false, 2, 1, DisposalPreference::trash, "2 apps and 1 related file will be removed."},
        {false, 0, 0, DisposalPreference::permanent, "0 apps will be removed."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UninstallWording::heroSentence(c.allDeparted, c.apps, c.files, c.disposal), c.sentence);
    }
    // The figure's words: the Trash keeps what it is given, so only what leaves for good is "freed".
    const struct {
        const char* name;
        std::vector<UninstallApp> apps;
        DisposalPreference disposal;
        const char* after;
        const char* legend;
    } reclaims[] = {
        {"to the Trash", {uapp("/A.app", "A")}, DisposalPreference::trash, "will be moved to the Trash", "To the Trash"},
        {"leftovers of a departed app", {uapp("/G.app", "G", 0, true)}, DisposalPreference::trash,
         "will be moved to the Trash", "To the Trash"},
        {"for good", {uapp("/A.app", "A")}, DisposalPreference::permanent, "will be freed", "Will be freed"},
        {"a cask beside an app", {uapp("/A.app", "A"), uapp("/C.app", "C", 5, false, false, true)},
         DisposalPreference::trash, "will be removed", "To be removed"},
        {"a cask for good", {uapp("/C.app", "C", 5, false, false, true)}, DisposalPreference::permanent, "will be freed",
         "Will be freed"},
    };
    for (const auto& c : reclaims) {
        SCOPED_TRACE(c.name);
        const auto words = UninstallWording::heroReclaimWords(UninstallCommit::make(c.apps, c.disposal, 10), c.disposal);
        EXPECT_EQ(words.after, c.after);
        EXPECT_EQ(words.legend, c.legend);
    }
    EXPECT_FALSE(UninstallWording::heroWarning(0, 500));
    EXPECT_EQ(*UninstallWording::heroWarning(2, 4'000'000),
              "2 files won't be removed. Review to free another " + formatByteCount(4'000'000) + ".");
    // A disk's free space as every page writes it; zero is a number.
    EXPECT_EQ(UninstallWording::freeSpaceLine(0, 3'000'000), "0 bytes free now \u2192 3 MB after");
    EXPECT_EQ(UninstallWording::freeSpaceLine(100'000'000'000, 2'500'000'000'000), "100 GB free now \u2192 2.5 TB after");
}

// Only what leaves the disk for good adds to the free space after: under the
// Trash choice that is the apps their owner removes, never the leftovers.
TEST(UninstallHeroWording, WhatLeavesForGood) {
    const auto plain = uapp("/A.app", "A", 1'000);
    const auto cask = uapp("/C.app", "C", 20'000, false, false, true);
    const auto packaged = uapp("/P.app", "P", 300'000);
    const auto departed = uapp("/G.app", "G", 0, true);
    const std::vector<UninstallItem> items{uitem("/A.app", "/h/a-cache", 4, AttributionEvidence::bundleIDAnchored),
                                           uitem("/C.app", "/h/c-cache", 50, AttributionEvidence::bundleIDAnchored),
                                           uitem("/P.app", "/h/p-cache", 600, AttributionEvidence::bundleIDAnchored),
                                           uitem("/G.app", "/h/g-cache", 7'000, AttributionEvidence::bundleIDAnchored)};
    const std::set<std::string> everyPath{"/h/a-cache", "/h/c-cache", "/h/p-cache", "/h/g-cache"};
    const struct {
        const char* name;
        std::set<std::string> apps;
        DisposalPreference disposal;
        std::int64_t leaving;
    } cases[] = {
        {"an app to the Trash", {"/A.app"}, DisposalPreference::trash, 0},
        {"an app for good", {"/A.app"}, DisposalPreference::permanent, 1'004},
        {"a cask beside an app", {"/A.app", "/C.app"}, DisposalPreference::trash, 20'000},
        {"a package", {"/P.app"}, DisposalPreference::trash, 300'000},
        {"a gone app's leftovers", {"/G.app"}, DisposalPreference::trash, 0},
        {"a gone app's leftovers for good", {"/G.app"}, DisposalPreference::permanent, 7'000},
        {"nothing chosen", {}, DisposalPreference::permanent, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = planOf({plain, cask, packaged, departed}, items, c.disposal);
        const auto selection = chosen(c.apps, everyPath);
        EXPECT_EQ(UninstallWording::bytesLeavingForGood(plan, selection, {"/P.app", "/G.app"}, selection.tally(plan)),
                  c.leaving);
    }
}

TEST(UninstallDriveSegments, ReclaimNeverExceedsWhatIsInUse) {
    using Style = CapacitySegment::Style;
    struct Case {
        UninstallBarPhase phase;
        std::int64_t total, free, amount;
        double staying, reclaim, freeWeight;
        Style style;
        std::string text;
    };
    const std::int64_t G = 1'000'000'000;
    const std::vector<Case> cases{
        {UninstallBarPhase::review, 100 * G, 40 * G, 10 * G, 50e9, 10e9, 40e9, Style::proposed,
         "40 GB available of 100 GB, 50 GB free after removing 10 GB"},
        {UninstallBarPhase::review, 100 * G, 40 * G, 90 * G, 0, 60e9, 40e9, Style::proposed,
         "40 GB available of 100 GB, 100 GB free after removing 60 GB"},
        {UninstallBarPhase::removing, 100 * G, 40 * G, 10 * G, 50e9, 10e9, 40e9, Style::solid,
         "40 GB available of 100 GB, 10 GB still to free"},
        {UninstallBarPhase::finished, 100 * G, 40 * G, 10 * G, 50e9, 10e9, 40e9, Style::settled,
         "40 GB available of 100 GB, 10 GB just freed"},
        {UninstallBarPhase::review, 0, 0, 10 * G, 0, 0, 0, Style::proposed, "none available of none"},
    };
    for (const auto& c : cases) {
        const auto segments = uninstallDriveSegments(c.phase, "Will be freed", "Available", c.total, c.free, c.amount);
        ASSERT_EQ(segments.size(), 3u);
        EXPECT_EQ(segments[0].id, "staying");
        EXPECT_DOUBLE_EQ(segments[0].weight, c.staying);
        EXPECT_DOUBLE_EQ(segments[1].weight, c.reclaim);
        EXPECT_EQ(segments[1].style, c.style);
        EXPECT_TRUE(segments[2].hollow);
        EXPECT_DOUBLE_EQ(segments[2].weight, c.freeWeight);
        EXPECT_EQ(reviewDriveText(c.phase, c.total, c.free, c.amount), c.text);
    }
}

TEST(UninstallReviewFigures, OrderSummaryAndSelectAll) {
    // Equal sizes sort by name in plain text order: upper-case Z before lower-case a.
    const auto plan = planOf({uapp("/a.app", "alpha", 10), uapp("/Z.app", "Zed", 10), uapp("/big.app", "Big", 99)});
    std::vector<std::string> names;
    for (const auto& app : UninstallReviewFigures::orderedApps(plan)) names.push_back(app.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Big", "Zed", "alpha"}));

    using E = AttributionEvidence;
    const std::vector<UninstallItem> five{
        uitem("x", "/1", 50, E::bundleIDAnchored, "Caches"), uitem("x", "/2", 40, E::bundleIDAnchored, "Logs"),
        uitem("x", "/3", 30, E::bundleIDAnchored, "Preferences"), uitem("x", "/4", 20, E::bundleIDAnchored, "Cookies"),
        uitem("x", "/5", 10, E::bundleIDAnchored, "Saved State"), uitem("x", "/6", 5, E::bundleIDAnchored, "Caches")};
    EXPECT_EQ(UninstallWording::leftoverSummary(five),
              "Temporary files \u00B7 Logs & crash reports \u00B7 Its settings +2 more");
    EXPECT_EQ(UninstallWording::leftoverSummary({}), "");
    EXPECT_EQ(UninstallWording::appRowDetail(0, 0, ""), "No related files");
    EXPECT_EQ(UninstallWording::appRowDetail(0, 0, "Its settings"), "No related files \u00B7 Its settings");
    EXPECT_EQ(UninstallWording::appRowDetail(3, 12, ""), "3 of 12 related files");
    EXPECT_EQ(UninstallWording::leftBehindText(0, 0, true, OwnerKeeps::nothing), "Nothing kept back");
    EXPECT_EQ(UninstallWording::leftBehindText(0, 0, false, OwnerKeeps::nothing), "Nothing left behind");

    // An app with no default items is fully covered once chosen.
    const auto onlyWeak = planOf({uapp("/A.app", "A"), uapp("/B.app", "B")},
                                 {uitem("/A.app", "/w", 5, E::normalizedName), uitem("/B.app", "/f", 5, E::bundleIDAnchored)});
    EXPECT_EQ(UninstallReviewFigures::selectAllExtent(onlyWeak, chosen({"/A.app", "/B.app"}, {"/f"})), SelectionExtent::all);
    EXPECT_EQ(UninstallReviewFigures::selectAllExtent(onlyWeak, chosen({"/A.app"})), SelectionExtent::some);
    EXPECT_EQ(UninstallReviewFigures::selectAllExtent(onlyWeak, chosen({"/B.app"})), SelectionExtent::none);
    EXPECT_EQ(UninstallReviewFigures::heldReviewItems(onlyWeak, chosen({"/A.app", "/B.app"}, {"/f"})).size(), 1u);
}

TEST(UninstallSelectionTally, AnswersAsEachQuestionDoes) {
    using E = AttributionEvidence;
    const auto plan = planOf({uapp("/A.app", "A", 100), uapp("/B.app", "B", 50), uapp("/C.app", "C", 7)},
                             {uitem("/A.app", "/a1", 10, E::bundleIDAnchored), uitem("/A.app", "/a2", 20, E::normalizedName),
                              uitem("/A.app", "/a3", 40, E::bundleIDAnchored, "Caches", true, false),
                              uitem("/B.app", "/b1", 5, E::bundleIDAnchored), uitem("/B.app", "/b2", 6, E::bundleIDAnchored)});
    struct Case {
        const char* name;
        UninstallSelection selection;
    };
    const std::vector<Case> cases{
        {"nothing", {}},
        {"apps without files", chosen({"/A.app", "/B.app", "/C.app"})},
        {"defaults", chosen({"/A.app", "/B.app", "/C.app"}, {"/a1", "/b1", "/b2"})},
        {"a weak match taken, one default left", chosen({"/A.app", "/B.app"}, {"/a1", "/a2", "/b2"})},
        {"ticks of an app not chosen count for nothing", chosen({"/B.app"}, {"/a1", "/a2", "/b1"})},
        {"a path outside the plan", chosen({"/A.app"}, {"/elsewhere", "/a1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tally = c.selection.tally(plan);
        for (const auto& app : plan.apps) {
            SCOPED_TRACE(app.id);
            const auto one = tally.app(app.id);
            EXPECT_EQ(one.extent, c.selection.extentForApp(app.id, plan.items));
            EXPECT_EQ(one.counts, c.selection.tickCounts(app.id, plan.items));
            EXPECT_EQ(one.selectedBytes, c.selection.selectedBytesForApp(app.id, plan));
            EXPECT_EQ(one.kept, c.selection.keptForApp(app.id, plan.items));
        }
        EXPECT_EQ(tally.selectAll, UninstallReviewFigures::selectAllExtent(plan, c.selection));
        EXPECT_EQ(tally.selectedFiles, static_cast<int>(c.selection.selectedItems(plan.items).size()));
        EXPECT_EQ(tally.selectedBytes, c.selection.selectedBytes(plan));
        EXPECT_EQ(tally.kept.bytes, c.selection.keptBytes(plan.items));
        EXPECT_EQ(tally.heldForReview, static_cast<int>(UninstallReviewFigures::heldReviewItems(plan, c.selection).size()));
    }
    EXPECT_EQ(UninstallSelection{}.tally(plan).app("/Nowhere.app"), UninstallSelection::AppTally{});
}

TEST(UninstallRunWording, StageOrderNotesAndFreeSpace) {
    const auto a = uapp("/A.app", "A");
    const auto b = uapp("/B.app", "B");
    auto run = runOf({a, b}, {UninstallStage::done("ok"), UninstallStage::failed("no")}, false);
    std::vector<std::string> order;
    for (const auto& app : UninstallWording::runStageOrder(run)) order.push_back(app.id);
    EXPECT_EQ(order, (std::vector<std::string>{"/B.app", "/A.app"}));
    auto notes = UninstallWording::runNotes(run);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, "1 app couldn't be removed");
    EXPECT_EQ(notes[0].trailing, "It's still installed");

    // A retry reopens the run: run order again, no ledger or failure note.
    run.stages["/B.app"] = UninstallStage::waiting();
    run.isRunning = true;
    order.clear();
    for (const auto& app : UninstallWording::runStageOrder(run)) order.push_back(app.id);
    EXPECT_EQ(order, (std::vector<std::string>{"/A.app", "/B.app"}));
    EXPECT_TRUE(UninstallWording::runNotes(run).empty());

    auto trash = runOf({a}, {UninstallStage::done("ok")}, false, DisposalPreference::trash, 3'000'000);
    trash.startedFreeBytes = 10'000'000;
    EXPECT_EQ(UninstallWording::runFreeNow(trash), 10'000'000);
    // Nothing read of where the bytes went: no sentence claims the Trash.
    EXPECT_FALSE(UninstallWording::runTitleSubtitle(trash));
    trash.departed.addTrashed(3'000'000);
    EXPECT_EQ(UninstallWording::runTitleSubtitle(trash), formatByteCount(3'000'000) + " is in the Trash");
    EXPECT_EQ(UninstallWording::runReclaimLabel(trash), "Moved to the Trash");
    trash.freedBytes = 0;
    EXPECT_FALSE(UninstallWording::runTitleSubtitle(trash));
    auto deleting = runOf({a}, {UninstallStage::working("x")}, true, DisposalPreference::permanent, 3'000'000);
    deleting.startedFreeBytes = 10'000'000;
    EXPECT_EQ(UninstallWording::runFreeNow(deleting), 13'000'000);
    EXPECT_EQ(UninstallWording::runReclaimLabel(deleting), "Being freed");
    EXPECT_EQ(UninstallWording::runNotes(deleting).size(), 0u);
    // An app done with nothing read of how it left has no ledger line.
    EXPECT_TRUE(UninstallWording::runNotes(runOf({a}, {UninstallStage::done("ok")}, false)).empty());
}

}  // namespace
}  // namespace uninstallReviewTest
}  // namespace vantry
