/*
 * Drives the notch panel's Qt widgets with built announcements, simulated mouse input and a
 * stepped clock, then checks what they show and what they report back. Small builders make
 * subjects and offers, which go either into a bare card or into the whole announcement view. Two
 * harnesses own those widgets and collect their callbacks in vectors, so a test can check both
 * that something was reported and how often. Data flows one way: a widget reports a change, and
 * the test hands new inputs, a new selection or a new root back in. The remaining tests cover the
 * list, the expansion, the close button, the icon cache and the panel window's coordinates and
 * lifetime.
 */
#include "NotchFixtures.h"
#include "support/TestEnvironment.h"
#include "ui/KitClock.h"

#include "docket/views/DocketVerb.h"
#include "notch/views/NotchAnnouncementView.h"
#include "notch/views/NotchCard.h"
#include "notch/views/NotchDismiss.h"
#include "notch/views/NotchExpansion.h"
#include "notch/views/NotchLeftoversList.h"
#include "notch/views/NotchPanelWindow.h"
#include "overview/views/WidgetRows.h"
#include "docket/views/DocketDecisions.h"
#include "base/CountWording.h"
#include "ui/ValueFormatting.h"
#include "ui/services/IconCaches.h"
#include "ui/views/Checkbox.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace notchViewsTest {
namespace {

using namespace std::chrono_literals;

using test::notchItem;
using test::notchOffer;
using test::notchSubject;

// Every view needs the one offscreen application.
class NotchViews : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
};
using NotchCardTest = NotchViews;
using NotchLeftoversListTest = NotchViews;
using NotchExpansionTest = NotchViews;
using NotchAnnouncementViewTest = NotchViews;

// The paths double as app ids: the same strings are expected in `appIDs`, as keys of a commit's
// `paths`, and in review outcomes.
const std::string kFoo = "/home/sam/Applications/Foo.AppImage";
const std::string kBar = "/home/sam/Applications/Bar.AppImage";

// Adds up to 170 bytes wherever a size is expected: 100 + 50 + 20. The 900-byte item is built with
// a trailing false, which keeps it out of that sum and out of the rows, so the three counted items
// make two rows, Caches and Logs.
LeftoversSubject foo() {
    return notchSubject(kFoo, "Foo", {notchItem(kFoo, "/f/cache1", 100, "Caches"), notchItem(kFoo, "/f/cache2", 50, "Caches"),
                                      notchItem(kFoo, "/f/log", 20, "Logs"), notchItem(kFoo, "/f/weak", 900, "Caches", false)});
}

// Four items of 10 bytes in four different categories: 40 bytes and four rows, smaller in size
// than Foo but longer as a list.
LeftoversSubject bar() {
    return notchSubject(kBar, "Bar", {notchItem(kBar, "/b/1", 10, "Caches"), notchItem(kBar, "/b/2", 10, "Logs"),
                                      notchItem(kBar, "/b/3", 10, "Preferences"), notchItem(kBar, "/b/4", 10, "Saved State")});
}

// The disposal is stored in the announcement beside the offer, not inside the offer, which is why
// a review plan has to be asked for with `offer->disposal`.
NotchAnnouncement offerOf(std::vector<LeftoversSubject> subjects, bool actionable = true,
                          DisposalPreference disposal = DisposalPreference::trash) {
    return NotchAnnouncement::offer(notchOffer(std::move(subjects), actionable), disposal);
}

// The callbacks capture `this`, so a harness has to stay where it was built; moving it would leave
// them writing into the old object. The vectors are declared before the card, so the card is
// destroyed first and can still report while it goes down.
struct CardHarness {
    std::vector<NotchOutcome> outcomes;
    std::vector<NotchLeftoversCommit> commits;
    std::vector<UninstallSelection> writes;
    std::unique_ptr<NotchCard> card;

    explicit CardHarness(NotchCardInputs inputs) {
        card = std::make_unique<NotchCard>(
            std::move(inputs), [this](const NotchOutcome& o) { outcomes.push_back(o); },
            [this](const NotchLeftoversCommit& c) { commits.push_back(c); },
            [this](const UninstallSelection& s) { writes.push_back(s); });
        // The height comes from the card itself for the same width and expansion it is shown with,
        // so parts that are clicked later have their room in the layout.
        card->resize(340, static_cast<int>(card->heightFor(340, card->inputs().expanded)));
        card->show();
    }
};

// Only an offer gets a plan and a selection; a looking or access announcement leaves both at their
// defaults. A test that wants a partial or empty selection edits the result before building the
// card.
NotchCardInputs inputsFor(NotchAnnouncement announcement, bool expanded = false) {
    NotchCardInputs inputs{announcement};
    if (const auto* offer = announcement.asOffer()) {
        inputs.plan = offer->offer.reviewPlan(offer->disposal);
        // The selection starts with the plan just made, so the plan must be set first: the
        // dereference has nothing to read otherwise.
        inputs.selection.selectAll(*inputs.plan);
    }
    inputs.expanded = expanded;
    return inputs;
}

TEST_F(NotchCardTest, VerbPerAnnouncement) {
    LeftoversAccessOffer access;
    access.title = "Foo may have left files behind";
    access.actLabel = "Open Settings";
    access.subjects = {foo()};
    struct Row {
        const char* name;
        NotchAnnouncement announcement;
        QString label;
        DocketVerbTone tone;
        // Serves two checks: whether the verb must be held, and which body the card shows. A held
        // verb goes with `list()` and any other with `expansion()`, so exactly one of the two
        // exists in each row.
        bool holds;
    };
    // The same subject gives four different verbs. The two offers differ only in being actionable:
    // the first is held and quotes 170 bytes, the second is a plain click that names the app and
    // quotes no size.
    const Row rows[] = {
        {"looking", NotchAnnouncement::looking({foo()}), QString::fromUtf8("Looking for what was left behind\u2026"),
         DocketVerbTone::reporting, false},
        {"actionable", offerOf({foo()}), QString::fromStdString("Hold to move " + formatByteCount(170) + " to the Trash"),
         DocketVerbTone::offer, true},
        {"not actionable", offerOf({foo()}, false), "See what Foo left", DocketVerbTone::offer, false},
        {"access", NotchAnnouncement::access(access), "Open Settings", DocketVerbTone::offer, false},
    };
    for (const auto& row : rows) {
        // Built expanded, because the checks below look for the body under the header as well as
        // for the verb.
        CardHarness h(inputsFor(row.announcement, true));
        ASSERT_TRUE(h.card->verb()) << row.name;
        EXPECT_EQ(h.card->verb()->label(), row.label) << row.name;
        EXPECT_EQ(h.card->verb()->tone(), row.tone) << row.name;
        EXPECT_EQ(h.card->verb()->holds(), row.holds) << row.name;
        // Ticks only where the offer can be acted on; the removed apps otherwise.
        EXPECT_EQ(h.card->list() != nullptr, row.holds) << row.name;
        EXPECT_EQ(h.card->expansion() != nullptr, !row.holds) << row.name;
    }
}

TEST_F(NotchCardTest, HeaderAndVerbChoices) {
    LeftoversAccessOffer access;
    access.title = "Foo may have left files behind";
    access.actLabel = "Open Settings";
    access.subjects = {foo(), bar()};
    // Two subjects, so the review outcome has to carry both ids, in the order the access offer
    // lists them.
    CardHarness h(inputsFor(NotchAnnouncement::access(access)));
    QTest::mouseClick(h.card.get(), Qt::LeftButton, {}, h.card->headerRect().center());
    QTest::mouseClick(h.card->verb(), Qt::LeftButton);
    // Comparing the whole vector checks order and count together: one outcome from the header
    // click, then one from the verb click, and nothing else.
    EXPECT_EQ(h.outcomes, (std::vector<NotchOutcome>{NotchOutcome::review({kFoo, kBar}), NotchOutcome::openFullDiskAccess()}));

    CardHarness looking(inputsFor(NotchAnnouncement::looking({foo()})));
    // An empty header rectangle means there is no header area to click while the search is still
    // running.
    EXPECT_TRUE(looking.card->headerRect().isEmpty());
    EXPECT_EQ(looking.card->heroLabel(), "Foo");
}

TEST_F(NotchCardTest, NothingChosenDoesNothing) {
    auto inputs = inputsFor(offerOf({foo()}));
    // Clears the paths but leaves the app ids chosen, so the label has to depend on the files: a
    // chosen app with no chosen file still counts as nothing.
    inputs.selection.paths.clear();
    CardHarness h(inputs);
    EXPECT_EQ(h.card->verb()->label(), "Nothing chosen");
    EXPECT_EQ(h.card->verb()->tone(), DocketVerbTone::reporting);
    QTest::mousePress(h.card->verb(), Qt::LeftButton);
    QTest::mouseRelease(h.card->verb(), Qt::LeftButton);
    EXPECT_TRUE(h.commits.empty());
}

TEST_F(NotchCardTest, TheHoldCommitsOnlyAfterOnePointFourSeconds) {
    // Time is stepped by hand through `advance`, so the tests can stand just before or exactly on
    // a limit without waiting for it.
    test::KitClock clock;
    CardHarness h(inputsFor(offerOf({foo()}, true, DisposalPreference::permanent)));
    DocketVerb* verb = h.card->verb();
    EXPECT_EQ(verb->label(), QString::fromStdString("Hold to delete " + formatByteCount(170) + " for good"));
    QTest::mousePress(verb, Qt::LeftButton);
    EXPECT_EQ(verb->shownLabel(), "Keep holding to delete");
    // Released at 1300 ms, 100 ms short of the limit. The further 1000 ms brings the time since
    // the press to 2300 ms, so a hold that kept running after the release would commit here and
    // fail the check.
    clock.advance(1300ms);
    QTest::mouseRelease(verb, Qt::LeftButton);
    clock.advance(1000ms);
    EXPECT_TRUE(h.commits.empty());

    // A new press is held for the full 1400 ms. The assertion on the size also protects the
    // `front()` calls that follow, which need at least one commit.
    QTest::mousePress(verb, Qt::LeftButton);
    clock.advance(1400ms);
    ASSERT_EQ(h.commits.size(), 1u);
    // The unsure item, ticked or not, never goes from the panel.
    EXPECT_EQ(h.commits.front().paths.at(kFoo), (std::vector<std::string>{"/f/cache1", "/f/cache2", "/f/log"}));
    // 100 + 50 + 20, the sum of exactly the three paths above.
    EXPECT_EQ(h.commits.front().bytes, 170);
}

// One `inputs` value is changed step by step and handed in again, so `pointerInside` stays true
// from the second step on. What hides the button afterwards is therefore the tail in progress, not
// the pointer leaving.
TEST_F(NotchCardTest, TheCloseButtonFollowsThePointerAndTheTail) {
    auto inputs = inputsFor(offerOf({foo()}));
    CardHarness h(inputs);
    EXPECT_FALSE(h.card->dismiss()->revealed());
    // While hidden, the button also lets mouse events through, so an unseen button does not take
    // clicks meant for what lies under it.
    EXPECT_TRUE(h.card->dismiss()->testAttribute(Qt::WA_TransparentForMouseEvents));
    inputs.pointerInside = true;
    h.card->setInputs(inputs);
    EXPECT_TRUE(h.card->dismiss()->revealed());
    inputs.tail = NotchTail::inProgress(170, DisposalPreference::trash);
    h.card->setInputs(inputs);
    EXPECT_FALSE(h.card->dismiss()->revealed());
    EXPECT_EQ(h.card->verb()->label(), QString::fromStdString("Moving " + formatByteCount(170) + " to the Trash\u2026"));
    // Once a tail is set the tick list is gone; the choice can no longer be changed while the
    // files are being moved.
    EXPECT_FALSE(h.card->list());
    inputs.tail = NotchTail::settledBy({DisposalPreference::trash, 3, 3, 170, 0, 0, false, false});
    h.card->setInputs(inputs);
    EXPECT_TRUE(h.card->dismiss()->revealed());
    QTest::mouseClick(h.card->dismiss(), Qt::LeftButton);
    // Closing by hand reports a skip even after a settled result. The announcement view's own
    // timed withdrawal reports done instead, so the two endings can be told apart.
    EXPECT_EQ(h.outcomes, std::vector<NotchOutcome>{NotchOutcome::skip()});
}

// A positive anchor height is added in full, so 30 makes the card 30 taller. A negative one counts
// as zero: with -20 the height equals the flat card's instead of being 20 less.
TEST_F(NotchCardTest, ANegativeHousingAddsNoTopPadding) {
    auto inputs = inputsFor(NotchAnnouncement::looking({foo()}));
    CardHarness flat(inputs);
    inputs.topAnchorHeight = -20;
    CardHarness negative(inputs);
    inputs.topAnchorHeight = 30;
    CardHarness tall(inputs);
    EXPECT_EQ(negative.card->heightFor(340, false), flat.card->heightFor(340, false));
    EXPECT_EQ(tall.card->heightFor(340, false), flat.card->heightFor(340, false) + 30);
}

TEST_F(NotchCardTest, LookingUnderReduceMotionHasNoBar) {
    // Must be declared before the card that names it as parent. Locals are destroyed in reverse
    // order, so the card goes first and leaves its parent; the other way round the host would
    // delete a child that lives on the stack.
    QWidget host;
    // The override is set on the host before the card exists, so the card takes the setting from
    // its parent while it is being built.
    KitEnvironment::setOverrides(&host, EnvironmentOverrides{.reduceMotion = true});
    NotchCard still(inputsFor(NotchAnnouncement::looking({foo()})), {}, {}, {}, &host);
    EXPECT_FALSE(still.progress());
    CardHarness moving(inputsFor(NotchAnnouncement::looking({foo()})));
    ASSERT_TRUE(moving.card->progress());
    EXPECT_TRUE(moving.card->progress()->isRunning());
}

TEST_F(NotchLeftoversListTest, LinesHeadingsAndHeights) {
    struct Row {
        std::vector<LeftoversSubject> subjects;
        int lines;
        int scroll;
        bool indented;
    };
    // Each line accounts for 28 in height: 2 lines give 56 and 3 give 84. The two-app row has a
    // heading and 2 rows, then a heading and 4 rows, 8 lines in all; that would be 224, but the
    // scroll area stops at 140, the height of five lines. Headings and indents appear only with
    // more than one app. With no line at all the height is still 28.
    const Row rows[] = {
        {{foo()}, 2, 56, false},
        {{notchSubject(kFoo, "Foo", {notchItem(kFoo, "/1", 1, "Caches"), notchItem(kFoo, "/2", 1, "Logs"),
                                     notchItem(kFoo, "/3", 1, "Preferences")})},
         3, 84, false},
        {{notchSubject(kFoo, "Foo", {notchItem(kFoo, "/1", 5, "Caches"), notchItem(kFoo, "/2", 5, "Logs")}), bar()},
         8, 140, true},
        {{notchSubject(kFoo, "Foo", {notchItem(kFoo, "/w", 5, "Caches", false)})}, 0, 28, false},
    };
    for (const auto& row : rows) {
        const auto plan = notchOffer(row.subjects).reviewPlan(DisposalPreference::trash);
        NotchLeftoversList list(plan, {}, {});
        list.resize(312, list.heightForWidth(312));
        EXPECT_EQ(list.lineCount(), row.lines);
        EXPECT_EQ(list.scrollHeight(), row.scroll);
        EXPECT_EQ(static_cast<int>(list.lines().size()), row.lines);
        // An empty list has no last line, and `back()` on an empty vector is undefined, so the
        // indent is checked only where lines exist.
        if (row.lines > 0) {
            EXPECT_EQ(list.lines().back()->indent() > 0, row.indented);
        }
    }
}

TEST_F(NotchLeftoversListTest, AHeadingTicksAndClearsItsApp) {
    const auto plan = notchOffer({foo(), bar()}).reviewPlan(DisposalPreference::trash);
    UninstallSelection selection;
    selection.appIDs = {kFoo, kBar};
    // One of Foo's three listed paths, which is what makes its heading mixed while its Logs row,
    // whose only file this is, counts as fully selected.
    selection.paths = {"/f/log"};
    std::vector<UninstallSelection> writes;
    // The list does not keep a click to itself: it sends the new selection out through this
    // callback, and the test passes it back with `setSelection`, as an owner would.
    NotchLeftoversList list(plan, selection, [&](const UninstallSelection& s) { writes.push_back(s); });
    list.resize(312, list.heightForWidth(312));
    // Foo (170 bytes) leads: its heading, then its caches and logs rows.
    NotchTickLine* heading = list.lines()[0];
    EXPECT_EQ(heading->accessibleLabel(), QString::fromStdString("Foo, " + formatByteCount(170)));
    EXPECT_EQ(heading->checkbox()->state(), CheckState::mixed);
    EXPECT_EQ(heading->accessibleValue(), "Partially selected");
    EXPECT_EQ(list.lines()[2]->accessibleValue(), "Selected");
    QTest::mouseClick(heading, Qt::LeftButton);
    ASSERT_EQ(writes.size(), 1u);
    // Clicking a mixed heading ticks the rest instead of clearing it. The weak path is not among
    // those written, and neither is anything of Bar's.
    EXPECT_EQ(writes.back().paths, (std::set<std::string>{"/f/cache1", "/f/cache2", "/f/log"}));
    list.setSelection(writes.back());
    EXPECT_EQ(list.lines()[0]->checkbox()->state(), CheckState::on);
    // The line is fetched again instead of reusing `heading`, so nothing here depends on the old
    // line surviving `setSelection`. From the fully ticked state the accessible action clears, and
    // as Bar had no path chosen the whole set ends up empty.
    list.lines()[0]->doAccessibleAction("Toggle");
    EXPECT_TRUE(writes.back().paths.empty());
}

TEST_F(NotchLeftoversListTest, TheTailSaysWhatWaitsForACloserLook) {
    NotchLeftoversTail none({0, 0}, {});
    EXPECT_FALSE(none.closerLook());
    // Takes the accessible name if there is one and the text otherwise, so the check holds
    // whichever of the two carries the wording.
    EXPECT_EQ(none.button()->accessibleName().isEmpty() ? none.button()->text() : none.button()->accessibleName(),
              "Open in Vantry");
    int reviewed = 0;
    NotchLeftoversTail some({2, 900}, [&] { ++reviewed; });
    some.resize(312, some.sizeHint().height());
    ASSERT_TRUE(some.closerLook());
    EXPECT_EQ(NotchLeftoversTail::closerLookText(900), QString::fromStdString(formatByteCount(900) + " more needs a closer look"));
    QTest::mouseClick(some.button(), Qt::LeftButton);
    EXPECT_EQ(reviewed, 1);
}

// Five is the limit and not yet too many: six subjects give five rows and "and 1 more", exactly
// five give five rows and no extra line. No subjects give no rows, but still a height above zero.
TEST_F(NotchExpansionTest, FiveRowsThenAndMore) {
    std::vector<LeftoversSubject> subjects;
    for (int i = 0; i < 6; ++i) subjects.push_back(notchSubject("/a" + std::to_string(i), "App " + std::to_string(i)));
    NotchExpansion six(subjects, false);
    EXPECT_EQ(six.rows().size(), 5u);
    ASSERT_TRUE(six.moreLine());
    EXPECT_EQ(six.moreLine()->text(), "and 1 more");
    subjects.pop_back();
    NotchExpansion five(subjects, true);
    EXPECT_EQ(five.rows().size(), 5u);
    EXPECT_FALSE(five.moreLine());
    NotchExpansion empty({}, true);
    EXPECT_TRUE(empty.rows().empty());
    EXPECT_GT(empty.heightForWidth(300), 0);
    // Without a size to quote, no row shows one.
    NotchExpansion quiet({foo()}, false);
    EXPECT_EQ(quiet.rows().front()->accessibleLabel(), "Foo");
    NotchExpansion sized({foo()}, true);
    EXPECT_NE(sized.rows().front()->accessibleLabel(), "Foo");
}

// Keeps the same two rules as the card harness: the callbacks point into this object, so it must
// not be moved, and the recording vectors come before the view so that they outlive it.
struct ViewHarness {
    std::vector<double> heights;
    std::vector<bool> pointers;
    int retracted = 0;
    std::vector<NotchOutcome> outcomes;
    std::vector<NotchLeftoversCommit> commits;
    std::unique_ptr<NotchAnnouncementView> view;

    // Fills a root with recording callbacks. The constructor uses it once; later tests copy
    // `view->root()` instead, which brings these callbacks along, and change only the field they
    // are about.
    NotchPanelRoot root(NotchAnnouncement announcement) {
        NotchPanelRoot r;
        r.announcement = std::move(announcement);
        r.topAnchorWidth = 24;
        r.maxWidth = 340;
        r.onHeight = [this](double h) { heights.push_back(h); };
        r.onPointerInside = [this](bool inside) { pointers.push_back(inside); };
        r.onRetracted = [this] { ++retracted; };
        r.act = [this](const NotchOutcome& o) { outcomes.push_back(o); };
        r.commit = [this](const NotchLeftoversCommit& c) { commits.push_back(c); };
        return r;
    }
    explicit ViewHarness(NotchAnnouncement announcement) {
        view = std::make_unique<NotchAnnouncementView>(root(std::move(announcement)));
        // The override needs an existing widget, so it comes after construction, but before the
        // view is shown. With motion reduced, tests read the new size and radius directly after
        // `pointer()` without stepping a clock.
        KitEnvironment::setOverrides(view.get(), EnvironmentOverrides{.reduceMotion = true});
        view->resize(340, 400);
        view->show();
    }
};

TEST_F(NotchAnnouncementViewTest, ArrivesAndReportsOnlyDistinctOpenHeights) {
    ViewHarness h(offerOf({foo()}));
    EXPECT_TRUE(h.view->arrived());
    ASSERT_EQ(h.heights.size(), 1u);
    // The height reported is the open one, although the card is still drawn at its smaller glance
    // height.
    EXPECT_EQ(h.heights.front(), h.view->fullHeight());
    EXPECT_GT(h.view->fullHeight(), h.view->glanceHeight());
    EXPECT_EQ(h.view->drawnSize(), QSizeF(340, h.view->glanceHeight()));
    EXPECT_EQ(h.view->drawnRadius(), 16);
    h.view->pointer(true);
    EXPECT_EQ(h.view->drawnSize().height(), h.view->fullHeight());
    EXPECT_EQ(h.view->drawnRadius(), 18);
    // Opening changes the drawn height from glance to full, but the open height is the same number
    // as before, so it is not reported a second time.
    EXPECT_EQ(h.heights.size(), 1u);
    EXPECT_EQ(h.pointers, std::vector<bool>{true});
}

// Pointer in and out again is the same for both views. The actionable offer stays open afterwards,
// while the looking announcement falls back to its glance height.
TEST_F(NotchAnnouncementViewTest, OnlyAnActionableOfferLatches) {
    ViewHarness offer(offerOf({foo()}));
    offer.view->pointer(true);
    offer.view->pointer(false);
    EXPECT_TRUE(offer.view->engagement().open());

    ViewHarness looking(NotchAnnouncement::looking({foo()}));
    looking.view->pointer(true);
    looking.view->pointer(false);
    EXPECT_FALSE(looking.view->engagement().open());
    EXPECT_EQ(looking.view->drawnSize().height(), looking.view->glanceHeight());
}

TEST_F(NotchAnnouncementViewTest, CommitOnceThenTheResultWithdrawsAfterItsTime) {
    test::KitClock clock;
    ViewHarness h(offerOf({foo()}));
    h.view->pointer(true);
    NotchCard* card = h.view->card();
    QTest::mousePress(card->verb(), Qt::LeftButton);
    clock.advance(1400ms);
    ASSERT_EQ(h.commits.size(), 1u);
    ASSERT_TRUE(h.view->tail());
    // The view puts up this unsettled tail by itself at the commit; no report has been handed in
    // yet.
    EXPECT_FALSE(h.view->tail()->settled);
    // A second hold while the tail stands does nothing.
    QTest::mousePress(h.view->card()->verb(), Qt::LeftButton);
    clock.advance(1400ms);
    EXPECT_EQ(h.commits.size(), 1u);
    // An unsettled tail never withdraws, however often the pointer leaves.
    h.view->pointer(false);
    clock.advance(10s);
    EXPECT_TRUE(h.outcomes.empty());

    auto root = h.view->root();
    root.report = NotchLeftoversReceipt{DisposalPreference::trash, 3, 3, 170, 0, 0, false, false};
    // The pointer goes in before the report arrives, so it is already on the card when the
    // result's time starts to run. That is the case in which the first 2.5 s end without a
    // withdrawal.
    h.view->pointer(true);
    h.view->setRoot(root);
    EXPECT_EQ(h.view->tail()->glyph, "checkmark");
    // The pointer on the card at 2.5 s buys one more 2.5 s, then it goes anyway.
    clock.advance(2500ms);
    EXPECT_TRUE(h.outcomes.empty());
    clock.advance(2500ms);
    // 5 s after the report the view gives one done outcome although the pointer never left, so
    // resting on the card delays the withdrawal once and not for ever.
    EXPECT_EQ(h.outcomes, std::vector<NotchOutcome>{NotchOutcome::done()});
}

TEST_F(NotchAnnouncementViewTest, LeavingCancelsTheWithdrawalAndReportsOnce) {
    test::KitClock clock;
    ViewHarness h(offerOf({foo()}));
    auto root = h.view->root();
    // A report can settle the view without a hold before it. The numbers differ from the
    // successful receipt used earlier, and so does the glyph: a warning triangle in place of the
    // checkmark.
    root.report = NotchLeftoversReceipt{DisposalPreference::trash, 3, 0, 0, 3, 0, false, false};
    h.view->setRoot(root);
    EXPECT_EQ(h.view->tail()->glyph, "exclamationmark.triangle");
    EXPECT_TRUE(h.view->withdrawalPending());
    // `root` is a copy kept by the test, so it still carries the report when `leaving` is added;
    // the view sees the same result, now on its way out.
    root.leaving = true;
    h.view->setRoot(root);
    EXPECT_FALSE(h.view->withdrawalPending());
    EXPECT_EQ(h.retracted, 1);
    // 10 s is well past both 2.5 s stretches, so a withdrawal that had survived would have shown
    // up as an outcome by now.
    clock.advance(10s);
    EXPECT_TRUE(h.outcomes.empty());
    // Handing in the same leaving root again must not report a second retraction; the count stays
    // at 1.
    h.view->setRoot(root);
    EXPECT_EQ(h.retracted, 1);
}

TEST_F(NotchAnnouncementViewTest, ANewAnnouncementStartsOver) {
    ViewHarness h(offerOf({foo()}));
    h.view->pointer(true);
    h.view->pointer(false);
    auto root = h.view->root();
    // The new offer shares no app with the old one, so the view drops the latch and chooses only
    // Bar. In the second half Foo is still among the subjects: the latch stays, and the added app
    // is chosen as well.
    root.announcement = offerOf({bar()});
    h.view->setRoot(root);
    EXPECT_FALSE(h.view->engagement().latched);
    EXPECT_EQ(h.view->selection().appIDs, std::set<std::string>{kBar});

    // An offer that grows in place to one more app keeps the card the reader opened.
    ViewHarness g(offerOf({foo()}));
    g.view->pointer(true);
    g.view->pointer(false);
    ASSERT_TRUE(g.view->engagement().latched);
    auto grown = g.view->root();
    grown.announcement = offerOf({foo(), bar()});
    g.view->setRoot(grown);
    EXPECT_TRUE(g.view->engagement().latched);
    EXPECT_EQ(g.view->selection().appIDs, (std::set<std::string>{kFoo, kBar}));
}

// The panel's headline, its list and its hold label all read one value,
// whatever the offer handed in, and a departure mid-show replaces it whole.
TEST_F(NotchAnnouncementViewTest, TheHeadlineTheListAndTheHoldTellOneStory) {
    const std::string kBaz = "/home/sam/Applications/Baz.AppImage";
    // Only items that need a closer look: no row on the panel.
    const auto baz = notchSubject(kBaz, "Baz", {notchItem(kBaz, "/z/guess", 70'000, "Caches", false)});
    const std::string kPkg = "/usr/share/applications/pkg.desktop";
    const auto pkg = notchSubject(kPkg, "Pkg", {notchItem(kPkg, "/p/conf", 4096, "Preferences")});
    // `listed` gives the expected group order and, through its length, the wording of the
    // headline; `bytes` is the one size that headline and hold label both have to show.
    struct Row {
        const char* name;
        std::vector<LeftoversSubject> shown;
        std::vector<LeftoversSubject> thenArrives;  // a departure while the panel is up; empty: none
        std::vector<std::string> listed;
        std::int64_t bytes;
    };
    // The sums leave out what is not listed: 170 + 40 = 210 for two apps, and 4096 for Baz beside
    // Pkg, without Baz's 70,000. In the last row 4096 + 170 = 4266, and Pkg is listed before Foo
    // although Foo is handed in first, as the larger app leads.
    const Row rows[] = {
        {"one app", {foo()}, {}, {kFoo}, 170},
        {"two apps", {foo(), bar()}, {}, {kFoo, kBar}, 210},
        {"an app with nothing to list beside one with rows", {baz, pkg}, {}, {kPkg}, 4096},
        {"a departure mid-show", {foo()}, {foo(), pkg}, {kPkg, kFoo}, 4266},
    };
    for (const auto& row : rows) {
        ViewHarness h(offerOf(row.shown));
        if (!row.thenArrives.empty()) {
            // The card is opened before the larger offer arrives, so the replacement happens under
            // a panel that is already in use.
            h.view->pointer(true);
            auto root = h.view->root();
            root.announcement = offerOf(row.thenArrives);
            h.view->setRoot(root);
        }
        h.view->pointer(true);
        // Fetched only after the root was replaced and the card opened, so the checks read the
        // card that now stands.
        NotchCard* card = h.view->card();
        const auto* offer = h.view->root().announcement.asOffer();
        ASSERT_TRUE(offer) << row.name;
        const std::string size = formatByteCount(row.bytes);
        // One listed app is named, several are counted in words: two give "Two apps left",
        // followed by the size.
        const std::string headline = row.listed.size() == 1
                                         ? offer->offer.subjects.front().name + " left " + size + " behind."
                                         : capitalizingFirstLetter(spelledCount(static_cast<std::int64_t>(row.listed.size()))) +
                                               " apps left " + size + " behind.";
        EXPECT_EQ(card->sentences().lede, headline) << row.name;
        std::vector<std::string> groups;
        for (const auto& group : NotchLeftoversGroup::groups(offer->offer.reviewPlan(offer->disposal).apps,
                                                              offer->offer.reviewPlan(offer->disposal).removableItems()))
            groups.push_back(group.appID);
        EXPECT_EQ(groups, row.listed) << row.name;
        ASSERT_TRUE(card->list()) << row.name;
        ASSERT_TRUE(card->verb()) << row.name;
        EXPECT_EQ(card->verb()->label(), QString::fromStdString("Hold to move " + size + " to the Trash")) << row.name;
    }
}

TEST_F(NotchAnnouncementViewTest, IconDataIsSeededOnlyWhereNothingIsKnown) {
    auto withIcon = foo();
    // The cache is shared and outlasts the test's own objects, so these ids differ from the ones
    // used by the other tests.
    withIcon.id = "/seed/test.AppImage";
    withIcon.iconPNG = std::vector<std::uint8_t>{1, 2, 3};
    auto known = bar();
    known.id = "/seed/known.AppImage";
    known.iconPNG = std::vector<std::uint8_t>{9};
    // Stored before seeding, so this app has both a cached value and icon bytes of its own. The
    // cached "kept" has to win over the 9.
    rememberedIconDataCache().insert(QByteArray("kept"), known.id);
    auto none = notchSubject("/seed/none.AppImage", "None");
    seedRememberedIcons(NotchAnnouncement::looking({withIcon, known, none}));
    EXPECT_EQ(rememberedIconDataCache().value(withIcon.id), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(rememberedIconDataCache().value(known.id), QByteArray("kept"));
    // A subject without icon bytes leaves no entry behind, not even an empty one.
    EXPECT_FALSE(rememberedIconDataCache().value(none.id));
}

}  // namespace
}  // namespace notchViewsTest
}  // namespace vantry

namespace vantry {
namespace notchViewsTest {
namespace {

using NotchPanelWindowTest = NotchViews;

// Only y changes: it becomes the given height minus the rectangle's y and its height. So 1080 -
// (26 + 120) = 934, and for the screen that starts above the main one 1080 - (-200 + 900) = 380.
// The same sum undoes itself, so each row is checked in both directions.
TEST_F(NotchPanelWindowTest, YUpRectanglesTurnIntoScreenOnes) {
    struct Row {
        QRect screen;
        NotchRect up;
    };
    const Row rows[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{0, 26, 1920, 1054}, {0, 0, 1920, 1054}},
        {{790, 26, 340, 120}, {790, 934, 340, 120}},
        {{1920, -200, 1440, 900}, {1920, 380, 1440, 900}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NotchPanelWindow::toYUp(row.screen, 1080), row.up);
        EXPECT_EQ(NotchPanelWindow::fromYUp(row.up, 1080), row.screen);
    }
}

TEST_F(NotchPanelWindowTest, TheSchemeFollowsTheSettingAndAnotherLanguageStartsOver) {
    NotchPanelWindow window;
    const auto screen = window.menuBarScreen();
    ASSERT_TRUE(screen);
    NotchPanelRoot root;
    root.announcement = offerOf({foo()});
    root.maxWidth = 340;
    root.scheme = AppearanceMode::dark;
    // The rectangle is in y-up coordinates: its lower edge is 200 below the top of the screen and
    // it is 200 high, so its upper edge touches the top. That is why the window's corner is
    // expected at (0, 0).
    window.open(root, {0, screen->frame.top() - 200, 340, 200});
    ASSERT_TRUE(window.window() && window.view());
    // The panel must not take keyboard focus from the window in use, and the next flag keeps the
    // window manager from placing or decorating it.
    EXPECT_TRUE(window.window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window.window()->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
    EXPECT_EQ(window.window()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(KitEnvironment::of(window.view()).colorScheme, ColorScheme::dark);
    root.scheme = AppearanceMode::light;
    window.replaceRoot(root);
    EXPECT_EQ(KitEnvironment::of(window.view()).colorScheme, ColorScheme::light);

    // Remembered after the scheme change. An equal root keeps this very view, while another
    // language has to produce a different one.
    NotchAnnouncementView* first = window.view();
    window.replaceRoot(root);
    EXPECT_EQ(window.view(), first);
    root.language = "de";
    window.replaceRoot(root);
    EXPECT_NE(window.view(), first);
    window.close();
    EXPECT_FALSE(window.window());
}

}  // namespace
}  // namespace notchViewsTest
}  // namespace vantry

namespace vantry {
namespace notchViewsTest {
namespace {

using NotchDismissTest = NotchViews;

TEST_F(NotchDismissTest, HoverDarkensTheDiscOnlyWhenRevealed) {
    QWidget host;
    KitEnvironment::setOverrides(&host, EnvironmentOverrides{.reduceMotion = true});
    int clicks = 0;
    // The host owns the button through the parent link and deletes it; the test must not.
    auto* dismiss = new NotchDismiss([&] { ++clicks; }, WidgetGround::ink, &host);
    host.resize(100, 100);
    host.show();
    const double rest = dismiss->discColor().alphaF();
    // Sent by hand, as no real pointer crosses an offscreen widget. The first one arrives while
    // the button is hidden and is ignored, so the same event has to be sent again once it is
    // revealed.
    QEnterEvent enter(QPointF(12, 12), QPointF(12, 12), QPointF(12, 12));
    QApplication::sendEvent(dismiss, &enter);
    EXPECT_FALSE(dismiss->hovering());
    EXPECT_EQ(dismiss->drawnOpacity(), 0);
    QTest::mouseClick(dismiss, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);

    dismiss->setRevealed(true);
    EXPECT_EQ(dismiss->drawnOpacity(), 1);
    QApplication::sendEvent(dismiss, &enter);
    EXPECT_TRUE(dismiss->hovering());
    // The disc goes from 0.09 at rest to 0.16 under the pointer. The gap of 0.07 is far wider than
    // the tolerance of 0.01, so one state cannot pass for the other.
    EXPECT_NEAR(rest, 0.09, 0.01);
    EXPECT_NEAR(dismiss->discColor().alphaF(), 0.16, 0.01);
    EXPECT_NEAR(dismiss->glyphColor().alphaF(), 1.0, 0.01);
    QTest::mouseClick(dismiss, Qt::LeftButton);
    // Two clicks were made, but only the one after the reveal counts.
    EXPECT_EQ(clicks, 1);
}

TEST_F(NotchAnnouncementViewTest, BeforeArrivalTheCardIsTheHousingsSize) {
    NotchPanelRoot root;
    root.announcement = NotchAnnouncement::looking({foo()});
    root.topAnchorWidth = 8;
    root.topAnchorHeight = 0;
    root.maxWidth = 340;
    // Built directly and never shown, unlike in the harness, so the view stays in its state before
    // arrival. The anchor is only 8 wide and 0 high, yet the card measures 12 by 12: both sides
    // have a lower bound of 12.
    NotchAnnouncementView view(root);
    EXPECT_FALSE(view.arrived());
    EXPECT_EQ(view.drawnSize(), QSizeF(12, 12));
    EXPECT_EQ(view.drawnRadius(), 12);
    EXPECT_EQ(view.drawnOpacity(), 0);
}

}  // namespace
}  // namespace notchViewsTest
}  // namespace vantry
