/*
 * Covers the Keep Awake options from data to screen: the rows built for a given time, the panel
 * that draws them and turns presses into calls, and the sheet that applies a choice. Panel tests
 * record the ids of performed rows. Sheet tests click real rows, then compare three results: the
 * configuration stored in the model, the calls that reached the recording tools, and how often the
 * sheet asked to be dismissed. Colour scheme and reduced motion are fixed for both fixtures.
 */
#include "model/services/AppServices.h"
#include "app/services/VantryModel.h"
#include "quicktools/QuickToolOptions.h"
#include "support/RecordingQuickTools.h"
#include "quicktools/views/QuickToolOptionsPanel.h"
#include "model/services/QuickToolsState.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "quicktools/views/AwakeOptionsView.h"
#include "ui/KitClock.h"
#include "ui/KitTesting.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TextFit.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleActionInterface>
#include <QTest>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

namespace vantry {
namespace awakeOptionsTest {
namespace {

using Row = QuickToolOptionRow;

// A fixed GMT zone keeps end times such as 11:00 the same whatever zone the machine is set to.
std::unique_ptr<icu::Calendar> utcCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), status);
    return calendar;
}

// The time is counted in UTC, matching utcCalendar(), so at(10, 0) plus one hour reads as 11:00.
Date at(int hour, int minute) {
    using namespace std::chrono;
    return sys_days{year{2026} / June / 10} + hours(hour) + minutes(minute);
}

TEST(AwakeOptions, RowsMarksAndEndTimes) {
    auto calendar = utcCalendar();
    auto options = QuickToolOptions::awake(true, AwakeDuration::hour, at(10, 0), *calendar, "en_GB");
    EXPECT_EQ(options.title, "Keep awake for");
    EXPECT_EQ(options.footnote, "The screen still sleeps. Press again to let it all sleep.");
    // Stops the test here on a wrong count, because the loop below indexes four rows without
    // checking.
    ASSERT_EQ(options.rows.size(), 4u);
    // The duration marks exclude one another, while the screen mark is independent: here both
    // "hour" and "screen" are chosen. Only durations with a known end carry a detail.
    const struct {
        const char* id;
        const char* title;
        std::optional<std::string> detail;
        Row::Role role;
        bool chosen;
    } expected[] = {
        {"indefinite", "Until I turn it off", std::nullopt, Row::Role::plainPress, false},
        {"hour", "One hour", "11:00", Row::Role::subject, true},
        {"restOfDay", "Rest of the day", "23:00", Row::Role::subject, false},
        {"screen", "Keep the screen on too", std::nullopt, Row::Role::modifier, true},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const Row& row = options.rows[i];
        EXPECT_EQ(row.id, expected[i].id);
        EXPECT_EQ(row.title, expected[i].title);
        EXPECT_EQ(row.detail, expected[i].detail) << row.id;
        EXPECT_EQ(row.role, expected[i].role);
        EXPECT_EQ(row.isChosen(), expected[i].chosen) << row.id;
        EXPECT_FALSE(row.holds);
        EXPECT_FALSE(row.unavailable);
    }
    // After 23:00 the rest of the day runs to the start of the next one.
    auto late = QuickToolOptions::awake(false, AwakeDuration::indefinite, at(23, 30), *calendar, "en_GB");
    EXPECT_EQ(late.rows[2].detail, "00:00");
    EXPECT_TRUE(late.rows[0].isChosen());
    EXPECT_FALSE(late.rows[3].isChosen());
}

// Fixture for panels built from hand-made rows. The perform callback appends the row's id, so a
// test can check both the order of actions and that none ran twice.
class OptionsPanel : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    std::vector<std::string> performed;
    std::function<void(const Row&)> perform = [this](const Row& row) { performed.push_back(row.id); };
};

// Title and detail derive from the id, so expected spoken labels can be written down directly. The
// mark is a glyph, not a chosen state.
Row row(std::string id, Row::Role role, bool holds = false, std::optional<std::string> unavailable = {}) {
    return Row{id, id, std::string("detail of ") + id, role, Row::Glyph{"powerplug"}, holds, unavailable};
}

TEST_F(OptionsPanel, RulesStandBeforeTheFirstModifierAfterOtherRowsAndBeforeTheFootnote) {
    // A rule stands where a modifier follows another kind of row, and one more stands before a
    // footnote. The last case alternates twice and has a footnote, so 2 + 1 = 3. Neighbouring
    // modifiers share one rule, and a leading modifier gets none.
    const struct {
        std::vector<Row::Role> roles;
        bool footnote;
        int rules;
    } cases[] = {
        {{Row::Role::plainPress, Row::Role::subject, Row::Role::modifier, Row::Role::modifier}, false, 1},
        {{Row::Role::modifier, Row::Role::subject}, false, 0},
        {{Row::Role::subject}, true, 1},
        {{Row::Role::subject, Row::Role::modifier, Row::Role::subject, Row::Role::modifier}, true, 3},
    };
    for (const auto& c : cases) {
        QuickToolOptions options;
        for (std::size_t i = 0; i < c.roles.size(); ++i) options.rows.push_back(row("r" + std::to_string(i), c.roles[i]));
        if (c.footnote) options.footnote = "Note.";
        QuickToolOptionsPanel panel(options, perform);
        EXPECT_EQ(panel.ruleCount(), c.rules);
    }
}

TEST_F(OptionsPanel, ClicksActHoldsWaitUnavailableRowsRest) {
    // Holds are timed by this clock, so advance() moves them along without real waiting.
    test::KitClock clock;
    QuickToolOptions options;
    options.rows = {row("plain", Row::Role::plainPress), row("held", Row::Role::subject, true),
                    row("busy", Row::Role::subject, false, std::string("in use by Finder"))};
    QuickToolOptionsPanel panel(options, perform);
    panel.show();
    auto* plain = panel.rows()[0];
    auto* held = panel.rows()[1];
    auto* busy = panel.rows()[2];
    test::click(plain);
    test::click(busy);
    EXPECT_EQ(performed, (std::vector<std::string>{"plain"}));

    // A click on a row that holds performs nothing; a hold of 1.4 s performs once.
    test::click(held);
    // Going well past the hold length after the release shows that the click left no hold running.
    clock.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(performed.size(), 1u);
    // The button stays down throughout: 1399 ms is not enough, the next millisecond completes
    // 1400, and neither a further 2000 ms nor the release performs the row again.
    QTest::mousePress(held, Qt::LeftButton, {}, held->rect().center());
    clock.advance(std::chrono::milliseconds(1399));
    EXPECT_EQ(performed.size(), 1u);
    clock.advance(std::chrono::milliseconds(1));
    clock.advance(std::chrono::milliseconds(2000));
    QTest::mouseRelease(held, Qt::LeftButton, {}, held->rect().center());
    EXPECT_EQ(performed, (std::vector<std::string>{"plain", "held"}));

    // The reason for being unavailable takes the place of the detail in the spoken label.
    EXPECT_EQ(busy->spokenLabel(), "busy, in use by Finder");
    EXPECT_EQ(plain->spokenLabel(), "plain, detail of plain");
    // Assistive technology acts at once on a row that holds, never on an unavailable one.
    QAccessible::queryAccessibleInterface(held)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    busy->doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(performed, (std::vector<std::string>{"plain", "held", "held"}));
}

// Keeps every value passed to setKeepAwake, so an empty list means the tools were not asked at
// all, which differs from being asked for false.
class RecordingQuickTools final : public test::RecordingQuickTools {
public:
    std::vector<bool> keepAwake;
    void setKeepAwake(bool on) override { keepAwake.push_back(on); }
};

class AwakeSheet : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    // Tests that need a particular starting state set it in the model before calling this. Without
    // services the sheet has no route to the recording tools, though the model is still passed in.
    void open(bool withServices) {
        sheet = std::make_unique<AwakeOptionsView>(model.quickTools(), [this] { ++dismissed; });
        if (withServices) KitEnvironment::setOverrides(sheet.get(), {.services = &services});
        sheet->show();
    }
    // Looks the row up afresh on each call, so no view is kept across a model change. Returns null
    // for an id the panel lacks, and callers use the result unchecked.
    QuickToolOptionRowView* rowView(const std::string& id) {
        for (auto* view : sheet->panel()->rows())
            if (view->row().id == id) return view;
        return nullptr;
    }

    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    VantryModel model;
    RecordingQuickTools tools;
    AppServices services{.quickTools = &tools};
    // Declared after the model, tools and services, so it is destroyed before the objects it
    // refers to.
    std::unique_ptr<AwakeOptionsView> sheet;
    int dismissed = 0;
};

TEST_F(AwakeSheet, ADurationIsStoredTurnsAwakeOnAndCloses) {
    open(true);
    test::click(rowView("hour"));
    EXPECT_EQ(model.quickTools().awakeConfig().duration, AwakeDuration::hour);
    // Keep Awake was off, so choosing a duration is enough to turn it on.
    EXPECT_EQ(tools.keepAwake, (std::vector<bool>{true}));
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AwakeSheet, TheScreenRowTogglesItsMarkAndLeavesTheSheetOpen) {
    open(true);
    EXPECT_FALSE(rowView("screen")->row().isChosen());
    test::click(rowView("screen"));
    EXPECT_TRUE(model.quickTools().awakeConfig().display);
    EXPECT_TRUE(rowView("screen")->row().isChosen());
    EXPECT_TRUE(tools.keepAwake.empty());  // Keep Awake is off: nothing to restart
    // This changes the model only. The single true recorded below comes from the next click, which
    // asks for Keep Awake again so that the new screen setting takes effect.
    model.quickTools().setAwakeEnabled(true);
    test::click(rowView("screen"));
    EXPECT_FALSE(model.quickTools().awakeConfig().display);
    EXPECT_EQ(tools.keepAwake, (std::vector<bool>{true}));
    EXPECT_EQ(dismissed, 0);
}

TEST_F(AwakeSheet, WhereTheScreenCannotStayOnItsRowIsUnavailable) {
    // Keep Awake is on first because a screen change would then reach the tools; the empty list
    // below therefore proves the click did nothing.
    model.quickTools().setAwakeEnabled(true);
    model.quickTools().setAwakeScreenAvailable(false);
    open(true);
    ASSERT_TRUE(rowView("screen")->row().unavailable);
    test::click(rowView("screen"));
    EXPECT_FALSE(model.quickTools().awakeConfig().display);
    EXPECT_TRUE(tools.keepAwake.empty());
    // The durations stay available.
    EXPECT_FALSE(rowView("hour")->row().unavailable);
    // The sheet follows when the portal comes back.
    model.quickTools().setAwakeScreenAvailable(true);
    // Lets the event loop run so the sheet can take up the change before the row is looked up
    // again.
    QTest::qWait(10);
    EXPECT_FALSE(rowView("screen")->row().unavailable);
}

TEST_F(AwakeSheet, WithoutServicesTheChoiceIsStoredAndTheSheetCloses) {
    open(false);
    // The fixture's tools still exist but were not handed to the sheet, so the choice reaches only
    // the model.
    test::click(rowView("restOfDay"));
    EXPECT_EQ(model.quickTools().awakeConfig().duration, AwakeDuration::restOfDay);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(tools.keepAwake.empty());
}

TEST_F(AwakeSheet, AnUnavailableRowIsNotAppliedButANonModifierStillCloses) {
    open(true);
    // Passed straight to choose(), since a click on an unavailable row would not get that far. The
    // id matches a real, available row, so the refusal must come from the reason carried by the
    // row passed in.
    Row blocked{"hour", "One hour", std::nullopt, Row::Role::subject, Row::Chosen{}, false, std::string("not now")};
    sheet->choose(blocked);
    Row blockedScreen{"screen", "Screen", std::nullopt, Row::Role::modifier, Row::Chosen{}, false, std::string("no")};
    sheet->choose(blockedScreen);
    EXPECT_EQ(model.quickTools().awakeConfig(), AwakeConfig{});
    EXPECT_TRUE(tools.keepAwake.empty());
    // The one dismissal belongs to the blocked duration; the blocked modifier leaves the count
    // alone.
    EXPECT_EQ(dismissed, 1);
}


// A row whose title and reason do not fit one line together takes two, so
// neither is cut ("Keep the sc\u2026 this desktop \u2026" once); a short pair keeps one.
TEST_F(OptionsPanel, ATitleAndAReasonTooLongForOneLineTakeTwo) {
    // The first two cases share a title, so the reason alone forces the second line; the third
    // shows that a short reason does not.
    const struct {
        const char* title;
        std::optional<std::string> unavailable;
        bool underTheTitle;
    } cases[] = {
        {"Keep the screen on too", "this desktop can't keep the screen on", true},
        {"Keep the screen on too", std::nullopt, false},
        {"Screen", "not here", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QuickToolOptions options;
        Row made{"screen", c.title, std::nullopt, Row::Role::modifier, Row::Chosen{false}, false, c.unavailable};
        options.rows.push_back(made);
        QuickToolOptionsPanel panel(options, perform);
        panel.show();
        // Pending layout work has to run before the row's height and line count are read.
        QApplication::processEvents();
        auto rows = panel.findChildren<QuickToolOptionRowView*>();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]->twoLines(), c.underTheTitle);
        if (c.underTheTitle) EXPECT_GT(rows[0]->height(), QuickToolOptionRowView::kHeight);
        else EXPECT_EQ(rows[0]->height(), QuickToolOptionRowView::kHeight);
        // Clearing first drops misfits left by earlier painting. grab() then paints the row, so
        // any misfit found afterwards is text cut in this case.
        TextFit::clearMisfits();
        rows[0]->grab();
        for (const TextMisfit& misfit : TextFit::misfits())
            ADD_FAILURE() << misfit.text.toStdString() << " was cut to " << misfit.shown.toStdString();
    }
}

}  // namespace
}  // namespace awakeOptionsTest
}  // namespace vantry
