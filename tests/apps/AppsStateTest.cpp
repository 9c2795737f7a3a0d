/*
 * Runs one AppsState through a table of assignments and counts, with a QSignalSpy for each step,
 * how often the matching change signal fires. The steps share that object and run in order, so an
 * expected count depends on what earlier steps left behind. Afterwards a spy on each signal that
 * AppsState itself declares shows that writing updatesAutoChecked raises none of them.
 */
#include "apps/services/AppsState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vantry {
namespace appsStateTest {
namespace {

// Which assignments tell the views: an equal value is stored quietly, any
// other value and every change in place once.
TEST(AppsState, EqualValuesAreStoredQuietlyAndEveryOtherChangeNotifiesOnce) {
    test::ensureApp();
    AppsState state;
    EXPECT_FALSE(state.reviewIDs().has_value()) << "no review is open at first";
    EXPECT_EQ(state.reviewSelection(), UninstallSelection{});
    EXPECT_EQ(state.reviewDrive().total, 0);
    EXPECT_EQ(state.reviewDrive().free, 0);

    const std::vector<DockTileRef> tiles{{"org.example.Sketchpad", std::nullopt, "Sketchpad"}};
    const UninstallSelection chosen{{"a"}, {"/x"}, {"a"}};
    struct Step {
        const char* name;
        std::function<void()> assign;
        // Only this signal is counted during the step; a different signal fired by the same
        // assignment would go unnoticed here.
        void (AppsState::*signal)();
        int notifications;
    };
    // The order of the rows matters. The second tiles row expects 0 because the first already
    // stored the same list, and the second insert of "a" still expects 1 because a change in place
    // is not compared with what was there.
    const std::vector<Step> steps = {
        {"new dock tiles", [&] { state.setPinnedDockTiles(tiles); }, &AppsState::pinnedDockTilesChanged, 1},
        {"the same dock tiles", [&] { state.setPinnedDockTiles(tiles); }, &AppsState::pinnedDockTilesChanged, 0},
        {"scanning as it is", [&] { state.setScanning(false); }, &AppsState::scanningChanged, 0},
        {"scanning starts", [&] { state.setScanning(true); }, &AppsState::scanningChanged, 1},
        {"an id into the footprints being looked for", [&] { state.insertFootprintScanning("a"); },
         &AppsState::footprintScanningChanged, 1},
        {"the same id again, in place", [&] { state.insertFootprintScanning("a"); },
         &AppsState::footprintScanningChanged, 1},
        {"no review to an empty one", [&] { state.setReviewIDs(std::set<std::string>{}); }, &AppsState::reviewChanged,
         1},
        {"an empty review to an empty one", [&] { state.setReviewIDs(std::set<std::string>{}); },
         &AppsState::reviewChanged, 0},
        {"a selection", [&] { state.setReviewSelection(chosen); }, &AppsState::reviewChanged, 1},
        {"the same three sets", [&] { state.setReviewSelection(UninstallSelection{{"a"}, {"/x"}, {"a"}}); },
         &AppsState::reviewChanged, 0},
    };
    for (const auto& step : steps) {
        // Made anew for each step and before assign(), because a spy records only what is emitted
        // while it exists.
        QSignalSpy spy(&state, step.signal);
        step.assign();
        EXPECT_EQ(spy.count(), step.notifications) << step.name;
    }
    EXPECT_TRUE(state.footprintScanning().contains("a"));
    EXPECT_EQ(state.reviewSelection(), chosen);

    // Whether updates were checked by themselves is read when a page is
    // made, never a reason to draw one again.
    std::vector<QSignalSpy*> spies;
    const QMetaObject& meta = AppsState::staticMetaObject;
    // Starting at methodOffset() leaves out the signals inherited from QObject, such as destroyed.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
        if (meta.method(index).methodType() == QMetaMethod::Signal) {
            spies.push_back(new QSignalSpy(&state, meta.method(index)));
        }
    }
    // With no spies the loop below would pass without checking anything.
    ASSERT_FALSE(spies.empty());
    state.updatesAutoChecked = true;
    for (QSignalSpy* spy : spies) {
        EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
        delete spy;
    }
}

}  // namespace
}  // namespace appsStateTest
}  // namespace vantry
