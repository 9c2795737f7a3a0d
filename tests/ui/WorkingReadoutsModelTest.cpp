/*
 * Checks the plain data behind a working screen: a WorkingReadoutsModel whose optional fields
 * decide what is shown. The tests set fields and compare what counts(), progress(), showsTicker()
 * and the label methods derive from them; no widget is needed. Models also come filled from
 * checkup() and from WorkingScreenContent::model(), and there the fields left empty are checked as
 * well as those set. Percent texts depend on a locale and the computer's name on a file under the
 * system root, so the tests that need them put their own in place for a scope.
 */
#include "disk/DiskTestSupport.h"
#include "support/TestEnvironment.h"
#include "ui/WorkingReadoutsModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace vantry {
namespace workingReadoutsModelTest {
namespace {

using test::kNaN;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Sets the three counts and nothing else, so what a case expects follows from them alone.
WorkingReadoutsModel counted(std::optional<double> completed, std::optional<double> working,
                             std::optional<double> total) {
    WorkingReadoutsModel model;
    model.completed = completed;
    model.working = working;
    model.total = total;
    return model;
}

// Done is held to the total, and work in flight to what is left of it: 90 done and 20 working of
// 100 leave room for 10. An unusable done or total makes the counts absent as a whole, while an
// unusable working drops only the share in flight.
TEST(WorkingReadoutsModel, CountsAreHeldWithinTheTotalAndBadOnesAreAbsent) {
    using Progress = WorkingReadoutsModel::Progress;
    const struct {
        const char* name;
        WorkingReadoutsModel model;
        // Absent here means that counts() as a whole is expected to be absent.
        std::optional<double> done;
        // Absent and 0 differ: a working count of 0 gives no share at all, while 5 in flight
        // behind a done held at 100 of 100 is cut to a share of 0.
        std::optional<double> inFlight;
        Progress progress;
    } cases[] = {
        {"done and in flight", counted(90, 20, 100), 90, 10, Progress::counted},
        {"no work in flight", counted(40, 0, 100), 40, std::nullopt, Progress::counted},
        {"working absent", counted(40, std::nullopt, 100), 40, std::nullopt, Progress::counted},
        {"more done than all", counted(140, std::nullopt, 100), 100, std::nullopt, Progress::counted},
        {"more done than all, in flight", counted(140, 5, 100), 100, 0, Progress::counted},
        {"a total of 0 spins", counted(0, std::nullopt, 0), std::nullopt, std::nullopt, Progress::spinner},
        {"negative done is absent", counted(-3, std::nullopt, 100), std::nullopt, std::nullopt, Progress::spinner},
        {"done not a number is absent", counted(kNaN, std::nullopt, 100), std::nullopt, std::nullopt,
         Progress::spinner},
        {"total not finite is absent", counted(3, std::nullopt, kInfinity), std::nullopt, std::nullopt,
         Progress::spinner},
        {"negative working is absent", counted(30, -5, 100), 30, std::nullopt, Progress::counted},
        {"working not a number is absent", counted(30, kNaN, 100), 30, std::nullopt, Progress::counted},
    };
    for (const auto& c : cases) {
        const auto counts = c.model.counts();
        EXPECT_EQ(counts.has_value(), c.done.has_value()) << c.name;
        if (counts) {
            EXPECT_DOUBLE_EQ(counts->done, *c.done) << c.name;
            // Compared as optionals, so an absent share does not pass for a share of 0.
            EXPECT_EQ(counts->inFlight, c.inFlight) << c.name;
            EXPECT_GE(counts->done, 0) << c.name;
            EXPECT_LE(counts->done, counts->total) << c.name;
        }
        EXPECT_EQ(c.model.progress(), c.progress) << c.name;
    }
    // A figure without counts brings no spinner.
    WorkingReadoutsModel figure;
    figure.heroValue.emplace("12");
    EXPECT_EQ(figure.progress(), Progress::none);
    // A total of 0 with no completed count still asks for no progress, where the row with 0 done
    // of 0 spins.
    figure.total = 0;
    EXPECT_EQ(figure.progress(), Progress::none);
}

TEST(WorkingReadoutsModel, FigureTickerAndLabels) {
    WorkingReadoutsModel model;
    model.heroValue.emplace("12");
    EXPECT_FALSE(model.showsFigure());  // a value without a unit
    model.heroUnit.emplace("GB");
    EXPECT_TRUE(model.showsFigure());

    EXPECT_FALSE(model.showsTicker());
    // A ticker that is set but empty counts as none.
    model.ticker.emplace("");
    EXPECT_FALSE(model.showsTicker());
    model.ticker.emplace("~/Library/Caches/thing");
    EXPECT_TRUE(model.showsTicker());
    EXPECT_EQ(model.tickerText(false), "~/Library/Caches/thing");
    // With the flag set, fixed words stand in for the path.
    EXPECT_EQ(model.tickerText(true), "Reading files");
    // The ticker's text is still set here, so it is the place alone that hides it.
    model.place = WorkingPlace{{std::nullopt, "Caches"}, std::nullopt, 0.5, true};
    EXPECT_FALSE(model.showsTicker());  // the place wins

    EXPECT_EQ(model.progressLabel(), "Progress");
    model.progressDescription.emplace("Files read");
    EXPECT_EQ(model.progressLabel(), "Files read");
    EXPECT_EQ(model.stopTitle, "Stop");
    // A model starts without a stop callback, which callers can test for before they call it.
    EXPECT_FALSE(model.onStop);
}

TEST(WorkingPlace, PercentCrumbsAndSpokenLabel) {
    // Pins the locale for the test, so the expected texts do not hang on the machine's own.
    test::ScopedIcuLocale locale("en_US");
    const struct {
        double fraction;
        // The fraction is held between 0 and 1 and then rounded: 0.424 gives 42%, 1.7 gives 100%.
        // Infinity is not held to 1 but gives 0%, as a value that is not a number does.
        const char* text;
    } percents[] = {{-0.2, "0%"}, {0.424, "42%"}, {1.7, "100%"}, {kNaN, "0%"}, {kInfinity, "0%"}};
    for (const auto& p : percents) EXPECT_EQ(WorkingPlace::percentText(p.fraction, "en_US"), p.text) << p.fraction;

    WorkingPlace place{{std::string("Library"), "Caches"}, std::string("index.db"), 0.5, true};
    // The file's name, index.db, appears neither in the crumbs nor in the spoken label.
    EXPECT_EQ(place.crumbsText(), "Library Caches");
    EXPECT_EQ(place.accessibilityLabel("en_US"), "Currently scanning: Library Caches, 50% done");
    // Without a leading crumb no space is left in front of the name.
    place.crumbs.leading.reset();
    EXPECT_EQ(place.crumbsText(), "Caches");
    EXPECT_EQ(WorkingPlace{} == WorkingPlace{}, true);
    // The parentheses keep the macro from splitting the braces at their commas. A fraction of 0.51
    // against 0.5 is enough to make two places differ.
    EXPECT_NE(place, (WorkingPlace{place.crumbs, place.file, 0.51, true}));
}

TEST(CheckupProgress, FillsTheReadoutsFromTheRun) {
    int stops = 0;
    const auto model = WorkingReadoutsModel::checkup(
        CheckCategory::battery, 7, 26, [&stops] { ++stops; }, "Studio");
    EXPECT_EQ(model.title, "Checking Studio");
    EXPECT_EQ(model.heroValue, "7");
    EXPECT_EQ(model.heroUnit, "of 26 checks");
    EXPECT_EQ(model.heroNumber, 7);
    EXPECT_FALSE(model.heroTrailing);
    EXPECT_EQ(model.detail, "Battery");
    EXPECT_EQ(model.completed, 7);
    // Left absent, so a check-up's bar has no share in flight.
    EXPECT_FALSE(model.working);
    EXPECT_EQ(model.total, 26);
    EXPECT_EQ(model.ticker, "Reading Battery");
    EXPECT_FALSE(model.place || model.placeLabel || model.placeFooterLeading || model.placeFooterTrailing ||
                 model.progressDescription);
    EXPECT_EQ(model.stopTitle, "Stop");
    ASSERT_TRUE(model.onStop);
    model.onStop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(model.progress(), WorkingReadoutsModel::Progress::counted);

    // A total of 0 is raised to 1. The counts are then 0 of 1, which draws an empty bar, where 0
    // of 0 would bring the spinner.
    const struct {
        int total;
        double modelTotal;
    } totals[] = {{0, 1}, {1, 1}, {26, 26}};
    for (const auto& t : totals) {
        // With no category there is nothing to name, so both the detail and the ticker stay
        // absent.
        const auto idle = WorkingReadoutsModel::checkup(
            std::nullopt, 0, t.total, [] {}, "Mac");
        EXPECT_EQ(idle.total, t.modelTotal) << t.total;
        EXPECT_FALSE(idle.detail);
        EXPECT_FALSE(idle.ticker);
        EXPECT_EQ(idle.progress(), WorkingReadoutsModel::Progress::counted) << "the empty bar is drawn";
    }
    // An empty name is used as given, which leaves the title ending in a space; only a name left
    // out is looked up.
    EXPECT_EQ(WorkingReadoutsModel::checkup(
                  std::nullopt, 0, 0, [] {}, "")
                  .title,
              "Checking ");
    EXPECT_EQ(WorkingReadoutsModel::checkup(
                  CheckCategory::thermal, 1, 2, [] {}, "x")
                  .detail,
              "Heat & cooling");
}

TEST(CheckupProgress, NamesTheComputerByItsPrettyName) {
    test::TempFolder root;
    root.write("etc/machine-info", "PRETTY_HOSTNAME=\"Ada's Studio\"\n");
    // Declared after the folder, so the system root is put back before the folder goes.
    test::ScopedSystemRoot scoped(root.path());
    // With no name passed, checkup() takes it from etc/machine-info under the scoped root, without
    // the quotes around it.
    EXPECT_EQ(WorkingReadoutsModel::checkup(std::nullopt, 1, 3, [] {}).title, "Checking Ada's Studio");
}

TEST(WorkingScreenContent, PassesItsFieldsAndLeavesTheRestOut) {
    WorkingScreenContent content;
    content.title = "Looking";
    content.heroValue.emplace("3.2");
    content.heroUnit.emplace("GB");
    content.heroNumber = 3.2;
    content.detail.emplace("In Downloads");
    content.completed = 4;
    content.total = 10;
    content.ticker.emplace("~/Downloads/a.zip");
    content.place = WorkingPlace{{std::nullopt, "Downloads"}, std::nullopt, 0.4, true};
    content.stopTitle = "Cancel";
    int stops = 0;
    content.onStop = [&stops] { ++stops; };
    const auto model = content.model();
    EXPECT_EQ(model.title, "Looking");
    EXPECT_EQ(model.heroValue, "3.2");
    EXPECT_EQ(model.heroUnit, "GB");
    EXPECT_EQ(model.heroNumber, 3.2);
    EXPECT_EQ(model.detail, "In Downloads");
    EXPECT_EQ(model.completed, 4);
    EXPECT_EQ(model.total, 10);
    EXPECT_EQ(model.ticker, "~/Downloads/a.zip");
    // The content still holds its place after model(), so making the model does not empty it.
    EXPECT_EQ(model.place, content.place);
    EXPECT_EQ(model.stopTitle, "Cancel");
    // The model carries the callback itself: calling it raises the counter that the content's
    // lambda captured.
    model.onStop();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(model.heroTrailing || model.working || model.placeLabel || model.placeFooterLeading ||
                 model.placeFooterTrailing || model.progressDescription);
    EXPECT_EQ(model.progressLabel(), "Progress");
    // 4 of 10 is a usable pair, so counts() has a value to look into; with no working count set
    // there is no share in flight.
    EXPECT_FALSE(model.counts()->inFlight);  // always the linear bar
}

}  // namespace
}  // namespace workingReadoutsModelTest
}  // namespace vantry
