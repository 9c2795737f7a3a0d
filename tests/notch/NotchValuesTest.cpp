/*
 * Checks the value types behind the notch panel without a window or a controller: announcements,
 * result lines, placement, silence reasons, leftovers rows and pointer engagement. Most tests are
 * tables or small plans that compare whole values, so a changed field shows up as a failed
 * comparison. The leftovers tests build a review plan from an offer, derive rows and groups from
 * it, and combine it with a selection to get the commit and its summary. Items marked unsure are
 * in the plan but must stay out of the rows, the commit and its bytes.
 */
#include "NotchFixtures.h"

#include "notch/NotchAnchor.h"
#include "notch/NotchAnnouncement.h"
#include "notch/NotchLeftoversRows.h"
#include "notch/NotchSilence.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

namespace vantry {
namespace notchValuesTest {
namespace {

using test::notchItem;
using test::notchOffer;
using test::notchSubject;

TEST(NotchAnnouncementTest, EqualityIdsAndLabels) {
    const auto offer = notchOffer({notchSubject("/Applications/Foo.app", "Foo")});
    // The disposal is part of equality, so the same apps offered for the Trash and for deletion
    // count as two different announcements.
    EXPECT_NE(NotchAnnouncement::offer(offer, DisposalPreference::trash),
              NotchAnnouncement::offer(offer, DisposalPreference::permanent));
    EXPECT_EQ(NotchAnnouncement::offer(offer, DisposalPreference::trash),
              NotchAnnouncement::offer(offer, DisposalPreference::trash));

    const auto empty = NotchAnnouncement::looking({});
    EXPECT_TRUE(empty.subjectIDs().empty());
    EXPECT_FALSE(empty.concernsAny({"/Applications/Foo.app"}));

    // Ids come back in the order of the subjects. One shared id is enough for concernsAny, and an
    // empty list concerns nothing.
    const auto looking = NotchAnnouncement::looking({notchSubject("a", "A"), notchSubject("b", "B")});
    EXPECT_EQ(looking.subjectIDs(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(looking.concernsAny({"x", "b"}));
    EXPECT_FALSE(looking.concernsAny({}));
    EXPECT_FALSE(looking.concernsAny({"x"}));

    LeftoversAccessOffer access;
    access.subjects = {notchSubject("c", "C")};
    EXPECT_EQ(looking.logLabel(), "looking");
    EXPECT_EQ(NotchAnnouncement::offer(offer, DisposalPreference::trash).logLabel(), "offering");
    EXPECT_EQ(NotchAnnouncement::access(access).logLabel(), "asking for access to every folder");
    EXPECT_EQ(NotchAnnouncement::access(access).subjectIDs(), std::vector<std::string>{"c"});

    // Order counts in an outcome: the same ids turned round are not equal.
    EXPECT_NE(NotchOutcome::review({"a", "b"}), NotchOutcome::review({"b", "a"}));
}

TEST(NotchTailTest, LinesAndGlyphs) {
    // Built with the formatter the result lines are expected to use, so the table does not depend
    // on how bytes are written out.
    const std::string mb = formatByteCount(12'000'000);
    struct Row {
        // Filled by position: the disposal, files asked for, files gone, bytes gone, files
        // refused, apps failed, then the flag for missing permission ahead of a last flag that is
        // false throughout.
        NotchLeftoversReceipt receipt;
        std::string line;
        std::string glyph;
    };
    using D = DisposalPreference;
    // Nothing gone gives a warning, with its own wording when permission is missing. Otherwise a
    // clean result gets the checkmark. Three asked and two gone reads as 1 kept back, while three
    // asked and three gone with a failed app still warns, with 0 kept back.
    const Row rows[] = {
        {{D::trash, 0, 0, 0, 0, 0, true, false}, "Nothing moved \u2014 Vantry needs permission", "exclamationmark.triangle"},
        {{D::trash, 3, 0, 0, 3, 0, false, false}, "Nothing moved", "exclamationmark.triangle"},
        {{D::trash, 0, 0, 0, 0, 0, false, false}, "Nothing moved", "exclamationmark.triangle"},
        {{D::trash, 3, 3, 12'000'000, 0, 0, false, false}, mb + " is in the Trash", "checkmark"},
        {{D::permanent, 3, 3, 12'000'000, 0, 0, false, false}, mb + " deleted", "checkmark"},
        {{D::trash, 3, 2, 12'000'000, 1, 0, false, false}, mb + " in the Trash \u00b7 1 kept back", "exclamationmark.triangle"},
        {{D::permanent, 3, 3, 12'000'000, 0, 1, false, false}, mb + " deleted \u00b7 0 kept back", "exclamationmark.triangle"},
        // More gone than asked and no failure: no kept-back part.
        {{D::trash, 2, 4, 12'000'000, 0, 0, false, false}, mb + " is in the Trash", "checkmark"},
        // More gone than asked with a failure: the kept count never goes negative.
        {{D::trash, 2, 4, 12'000'000, 0, 1, false, false}, mb + " in the Trash \u00b7 0 kept back", "exclamationmark.triangle"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NotchTail::resultLine(row.receipt), row.line);
        // The settled tail carries the same line as resultLine, and its last field is true. The
        // tails for work in progress below have false there and no glyph.
        EXPECT_EQ(NotchTail::settledBy(row.receipt), (NotchTail{row.line, row.glyph, true}));
    }
    EXPECT_EQ(NotchTail::inProgress(12'000'000, D::permanent), (NotchTail{"Deleting " + mb + "\u2026", {}, false}));
    EXPECT_EQ(NotchTail::inProgress(12'000'000, D::trash).line, "Moving " + mb + " to the Trash\u2026");
    // With no disposal known, the wording falls back to the Trash and does not claim a deletion.
    EXPECT_EQ(NotchTail::inProgress(12'000'000, std::nullopt).line, "Moving " + mb + " to the Trash\u2026");
}

TEST(NotchAnchorTest, PlacementTable) {
    struct Row {
        const char* name;
        // The whole screen and the part left free by bars. Coordinates grow upwards, so the top
        // edge is y + height.
        NotchRect frame, visible;
        double safeTop;
        // The areas beside the camera housing. Only a gap between them makes a notch: 600 to 800
        // gives a housing 200 wide, while 700 against 700 gives none.
        std::optional<NotchRect> left, right;
        NotchPoint topLeft;
        // The width the panel may use and the size of the housing. Without a notch, the housing
        // width is the thickness of the top bar, with a floor of 12, and its height is 0.
        double maxWidth, housingWidth, housingHeight;
    };
    // The panel is centred on the screen or the housing, then kept 12 inside the edges. For the
    // right edge, the middle is (900 + 960) / 2 = 930, so x would be 760, but 1000 - 12 - 340 =
    // 648 wins. On the 220 wide screen, 220 - 24 = 196 is raised to the least width of 200, and
    // the centred x of 10 becomes 12. Half points round up: x 330.5 becomes 331 and the top 775.5
    // becomes 776, while the bar's 24.5 stays as it is.
    const Row rows[] = {
        // An external display with a 24 thick bar: hangs under it, centred.
        {"top bar", {0, 0, 1920, 1080}, {0, 0, 1920, 1056}, 0, {}, {}, {790, 1056}, 340, 24, 0},
        // A bottom panel only (or none): the top of the frame, the least housing.
        {"no top bar", {0, 0, 1920, 1080}, {0, 40, 1920, 1040}, 0, {}, {}, {790, 1080}, 340, 12, 0},
        // A second screen to the right, 1440 wide, above the origin.
        {"second screen", {1920, 200, 1440, 900}, {1920, 200, 1440, 873}, 0, {}, {}, {2470, 1073}, 340, 27, 0},
        // A notch off-centre: the middle of the housing, the frame's top.
        {"notch", {0, 0, 1512, 982}, {0, 0, 1512, 950}, 32, NotchRect{0, 950, 600, 32}, NotchRect{800, 950, 712, 32},
         {530, 982}, 340, 200, 32},
        // Areas that touch: no notch.
        {"touching areas", {0, 0, 1512, 982}, {0, 0, 1512, 958}, 0, NotchRect{0, 958, 700, 24},
         NotchRect{700, 958, 812, 24}, {586, 958}, 340, 24, 0},
        {"300 wide", {0, 0, 300, 600}, {0, 0, 300, 576}, 0, {}, {}, {12, 576}, 276, 24, 0},
        {"220 wide", {0, 0, 220, 600}, {0, 0, 220, 576}, 0, {}, {}, {12, 576}, 200, 24, 0},
        // A housing near the right edge: clamped 12 inside.
        {"right edge", {0, 0, 1000, 800}, {0, 0, 1000, 770}, 30, NotchRect{0, 770, 900, 30}, NotchRect{960, 770, 40, 30},
         {648, 800}, 340, 60, 30},
        {"half point", {0, 0, 1001, 800}, {0, 0, 1001, 775.5}, 0, {}, {}, {331, 776}, 340, 24.5, 0},
    };
    for (const auto& row : rows) {
        const auto anchor = NotchAnchor::place(row.frame, row.visible, row.safeTop, row.left, row.right, 340);
        EXPECT_EQ(anchor.topLeft, row.topLeft) << row.name << " x " << anchor.topLeft.x << " y " << anchor.topLeft.y;
        EXPECT_EQ(anchor.maxWidth, row.maxWidth) << row.name;
        EXPECT_EQ(anchor.topAnchorWidth, row.housingWidth) << row.name;
        EXPECT_EQ(anchor.topAnchorHeight, row.housingHeight) << row.name;
        EXPECT_EQ(anchor.screenFrame, row.frame) << row.name;
    }
    auto a = NotchAnchor::place({0, 0, 1920, 1080}, {0, 0, 1920, 1056}, 0, {}, {}, 340);
    auto b = a;
    // Equality is exact, so even a quarter point counts as a new position.
    b.topLeft.x += 0.25;
    EXPECT_NE(a, b);
    // The frame hangs from the anchor's top edge: 1056 - 90 = 966.
    EXPECT_EQ(a.panelFrame(90), (NotchRect{790, 966, 340, 90}));
}

TEST(NotchSilenceTest, ReasonsInOrder) {
    struct Row {
        NotchFacts facts;
        std::optional<NotchSilence> silence;
    };
    // Several rows set more than one fact to fix which reason wins: the switched-off panel comes
    // before Focus, Focus before the popover, and a claimed screen before a missing top bar. Facts
    // left at their defaults give no reason to stay silent.
    const Row rows[] = {
        {{}, std::nullopt},
        {{.panelEnabled = false, .focus = true, .popoverOpen = true}, NotchSilence::panelOff},
        {{.focus = true, .popoverOpen = true}, NotchSilence::focusOn},
        {{.focus = false}, std::nullopt},
        // An unread Focus never silences; the open popover does.
        {{.focus = std::nullopt, .popoverOpen = true}, NotchSilence::popoverOpen},
        {{.screenClaimed = true, .hasMenuBarScreen = false}, NotchSilence::screenClaimed},
        {{.screenMirrored = true}, NotchSilence::screenClaimed},
        {{.hasMenuBarScreen = false}, NotchSilence::noMenuBarScreen},
    };
    for (const auto& row : rows) EXPECT_EQ(row.facts.silence(), row.silence);
    EXPECT_EQ(notchSilenceLine(NotchSilence::screenClaimed),
              "saying nothing on the notch \u2014 the screen is claimed or mirrored");
}

// Builds the plan through an offer, so the rows are tested on the plan that an offer produces.
UninstallReviewPlan planOf(std::vector<LeftoversSubject> subjects) {
    return notchOffer(std::move(subjects)).reviewPlan(DisposalPreference::trash);
}

TEST(NotchLeftoversRowsTest, RowsPerCategoryAndOrder) {
    const auto plan = planOf({notchSubject("foo", "Foo",
                                           {notchItem("foo", "/c1", 10, "Caches"), notchItem("foo", "/l1", 30, "Logs"),
                                            notchItem("foo", "/c2", 20, "Caches"), notchItem("foo", "/s1", 5, "Preferences"),
                                            notchItem("foo", "/w", 99, "Caches", false)})});
    // The five items become three rows, one for each category. Caches add up to 10 + 20 = 30 and
    // tie with the logs at 30, and preferences come last with 5. The unsure 99 would have made
    // caches 129.
    const auto rows = NotchLeftoversRow::rows(plan.apps.front(), plan.items);
    ASSERT_EQ(rows.size(), 3u);
    // Equal sizes: caches before logs by declaration order; the unsure item shows nowhere.
    EXPECT_EQ(rows[0], (NotchLeftoversRow{"foo", "Foo", FootprintCategory::caches, {"/c1", "/c2"}, 30}));
    EXPECT_EQ(rows[1].category, FootprintCategory::logs);
    EXPECT_EQ(rows[2].category, FootprintCategory::preferences);
    // The literal is split on purpose: written as one, the hex escape would also swallow the c and
    // a of caches, which are hex digits. The separator keeps the app id and the category apart in
    // the id.
    EXPECT_EQ(rows[0].id(), std::string("foo\x1f") + "caches");
    EXPECT_NE(rows[0].id(), rows[1].id());
}

TEST(NotchLeftoversRowsTest, GroupsSortAndSkipAppsWithoutSureItems) {
    const auto plan = planOf({
        notchSubject("a", "apple", {notchItem("a", "/a", 50, "Caches")}),
        notchSubject("z", "Zebra", {notchItem("z", "/z", 50, "Caches")}),
        notchSubject("big", "Big", {notchItem("big", "/b", 70, "Logs")}),
        notchSubject("weak", "Weak", {notchItem("weak", "/w", 500, "Caches", false)}),
    });
    // Groups go by size first, so Big with 70 leads, and the two with 50 are ordered by name. Weak
    // has only an unsure item, so it gets no group in spite of its 500.
    const auto groups = NotchLeftoversGroup::groups(plan.apps, plan.items);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].appID, "big");
    // Plain comparison: a capital Z before a small a.
    EXPECT_EQ(groups[1].appID, "z");
    EXPECT_EQ(groups[2].appID, "a");
    // What the groups leave out is still counted here, one item and 500 bytes.
    EXPECT_EQ(NotchLeftovers::heldBack(plan.items), (UninstallSelection::Kept{1, 500}));
}

TEST(NotchLeftoversRowsTest, AllUnsureGivesNothingToTick) {
    const auto plan = planOf({notchSubject("a", "A", {notchItem("a", "/1", 5, "Caches", false),
                                                      notchItem("a", "/2", 7, "Logs", false)})});
    EXPECT_TRUE(NotchLeftoversGroup::groups(plan.apps, plan.items).empty());
    EXPECT_EQ(NotchLeftovers::heldBack(plan.items), (UninstallSelection::Kept{2, 12}));
    // An empty selection gives a commit equal to a default one, with no subjects and no paths.
    EXPECT_EQ(NotchLeftovers::commit(plan, UninstallSelection{}), NotchLeftoversCommit{});
}

TEST(NotchLeftoversRowsTest, CoverageAndToggles) {
    const std::set<std::string> picked{"/b"};
    // An empty row counts as none, although it could be said that all of its paths are picked;
    // otherwise a row without files would look ticked.
    EXPECT_EQ(notchCoverage({}, picked), NotchLeftoversCoverage::none);
    EXPECT_EQ(notchCoverage({"/a"}, picked), NotchLeftoversCoverage::none);
    EXPECT_EQ(notchCoverage({"/a", "/b", "/c"}, picked), NotchLeftoversCoverage::some);
    // Repeated paths do not upset the count: both entries are picked, so the row is fully covered.
    EXPECT_EQ(notchCoverage({"/b", "/b"}, picked), NotchLeftoversCoverage::all);

    const auto plan = planOf({notchSubject("a", "A", {notchItem("a", "/a", 1, "Caches"), notchItem("a", "/b", 1, "Caches"),
                                                      notchItem("a", "/c", 1, "Caches")}),
                              notchSubject("x", "X", {notchItem("x", "/x", 1, "Caches")})});
    UninstallSelection selection;
    // Only app a is chosen. Toggling works on paths of chosen apps, which is why /x is refused
    // further down.
    selection.appIDs = {"a"};
    selection.paths = {"/b"};
    const std::vector<std::string> row{"/a", "/b", "/c"};
    // A partly ticked row fills up first: with only /b picked, the toggle adds /a and /c. The next
    // toggle finds all three picked and clears them.
    toggleNotchPaths(row, plan, selection);
    EXPECT_EQ(selection.paths, (std::set<std::string>{"/a", "/b", "/c"}));
    toggleNotchPaths(row, plan, selection);
    EXPECT_TRUE(selection.paths.empty());
    // An app that is not chosen: nothing changes.
    toggleNotchPaths({"/x"}, plan, selection);
    EXPECT_TRUE(selection.paths.empty());
    EXPECT_EQ(notchCoverage({"/x"}, selection.paths), NotchLeftoversCoverage::none);
}

TEST(NotchLeftoversRowsTest, CommitTakesOnlyShownTickedPaths) {
    auto plan = planOf({notchSubject("a", "A", {notchItem("a", "/a1", 10, "Caches"), notchItem("a", "/a2", 20, "Logs"),
                                                notchItem("a", "/weak", 1000, "Caches", false)}),
                        notchSubject("b", "B", {notchItem("b", "/b1", 1, "Caches"), notchItem("b", "/b2", 2, "Caches"),
                                                notchItem("b", "/b3", 3, "Logs")}),
                        notchSubject("c", "C", {notchItem("c", "/c1", 4, "Caches")})});
    UninstallSelection selection;
    selection.selectAll(plan);
    // A ticked item that needs a closer look stays out of the move, its bytes and its count.
    selection.paths.insert("/weak");
    // Removes the only path of app c while its id is left alone, so c has to drop out of the
    // commit for want of files.
    selection.paths.erase("/c1");
    const auto commit = NotchLeftovers::commit(plan, selection);
    EXPECT_EQ(commit.subjectIDs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(commit.paths.at("a"), (std::vector<std::string>{"/a1", "/a2"}));
    EXPECT_EQ(commit.paths.at("b"), (std::vector<std::string>{"/b1", "/b2", "/b3"}));
    EXPECT_EQ(commit.fileCount(), 5);
    // 10 + 20 from a and 1 + 2 + 3 from b make 36. Counting /weak would give 1036, and /c1 would
    // add 4.
    EXPECT_EQ(commit.bytes, 36);

    // The summary has to agree with the commit, because its label tells the reader how much the
    // held button will move.
    const auto summary = NotchLeftovers::summary(plan, selection);
    EXPECT_EQ(summary.appCount, 2);
    EXPECT_TRUE(summary.leftoversOnly);
    EXPECT_EQ(summary.leftoverBytes, 36);
    EXPECT_EQ(summary.holdLabel(), "Hold to move " + formatByteCount(36) + " to the Trash");
    // Only the plan's disposal changes, and the label follows it with the same 36 bytes.
    plan.disposal = DisposalPreference::permanent;
    EXPECT_EQ(NotchLeftovers::summary(plan, selection).holdLabel(), "Hold to delete " + formatByteCount(36) + " for good");
}

TEST(NotchEngagementTest, LatchesOnlyWhenItMay) {
    // Without latching, being open simply follows the pointer.
    NotchEngagement loose;
    loose.pointer(true);
    EXPECT_TRUE(loose.open());
    loose.pointer(false);
    EXPECT_FALSE(loose.open());

    // Allowing the latch does not open anything by itself. The first visit of the pointer sets it,
    // and from then on leaving no longer closes.
    NotchEngagement sticky{.latches = true};
    EXPECT_FALSE(sticky.open());
    sticky.pointer(true);
    sticky.pointer(false);
    EXPECT_TRUE(sticky.open());
    EXPECT_TRUE(sticky.latched);
}

}  // namespace
}  // namespace notchValuesTest
}  // namespace vantry
