// The tools state's starting values and when its setters notify.
#include "developer/services/ToolsState.h"
#include "model/AppDefaults.h"
#include "model/SettingsPersistence.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace vantry {
namespace toolsStateTest {
namespace {

TEST(ToolsStateTest, AFreshStateIsEmptyWithHomebrewAssumedInstalled) {
    ToolsState state;
    EXPECT_TRUE(state.brewInstalled());
    // The flags are joined into one condition, so a failure here tells that some flag starts out
    // true but not which one.
    EXPECT_FALSE(state.brewScanning() || state.brewSearching() || state.dockerAvailable() || state.dockerRunning() ||
                 state.dockerScanning() || state.cliChecking() || state.toolPackagesLoading());
    EXPECT_TRUE(state.brewItems().empty() && state.busy().empty() && state.globalPackages().empty() &&
                state.globalsBusy().empty() && state.pkgBusy().empty() && state.toolPackages().empty() &&
                state.containerImages().empty() && state.containers().empty());
    EXPECT_FALSE(state.confirmingCLI() || state.pendingToolchain());
    EXPECT_EQ(state.preferredEditor(), "");
}

TEST(ToolsStateTest, TheChosenEditorIsReadWhenTheStateIsMade) {
    auto& defaults = AppDefaults::store();
    // The store is shared by the whole process, so the key is removed when the test ends, however
    // it ends. Otherwise a later test expecting an empty editor would read "Zed".
    struct Restore {
        ~Restore() { AppDefaults::store().remove("vantry.editor"); }
    } restore;
    defaults.set("vantry.editor", PropertyValue("Zed"));
    // Each check makes a new state, because a stored value is picked up at construction.
    EXPECT_EQ(ToolsState().preferredEditor(), "Zed");
    // "System default" is stored as the empty text, not as a missing key.
    SettingsPersistence::setPreferredEditor("");
    EXPECT_TRUE(defaults.hasObject("vantry.editor"));
    EXPECT_EQ(ToolsState().preferredEditor(), "");
    // A value that is not text reads as no choice, the same as the empty text.
    defaults.set("vantry.editor", PropertyValue(3));
    EXPECT_EQ(ToolsState().preferredEditor(), "");
}

// Flags, optionals, name lists, sets and busy maps are compared before they are stored. Item
// lists, the toolchain map and in-place changes are not, so they notify even when nothing differs.
TEST(ToolsStateTest, EqualValuesNotifyNobodyWhileListsAndInPlaceChangesAlwaysDo) {
    ToolsState state;
    struct Case {
        const char* what;
        std::function<void()> write;
        bool notifies;
    };
    QSignalSpy brew(&state, &ToolsState::brewChanged);
    QSignalSpy search(&state, &ToolsState::brewSearchChanged);
    QSignalSpy busy(&state, &ToolsState::busyChanged);
    QSignalSpy globals(&state, &ToolsState::globalsChanged);
    QSignalSpy packages(&state, &ToolsState::toolPackagesChanged);
    QSignalSpy pending(&state, &ToolsState::pendingToolchainChanged);
    // Adds up all six signals, so a case needs to say only whether a write notifies, not through
    // which signal.
    auto total = [&] {
        return brew.count() + search.count() + busy.count() + globals.count() + packages.count() +
               pending.count();
    };
    // The cases share one state and run in order. "same optional" is equal only because "new
    // optional" stored "nvm" just before, and "names reordered" needs "a", "b" already in place to
    // show that order counts as a change.
    const std::vector<Case> cases{
        {"equal flag", [&] { state.setBrewInstalled(true); }, false},
        {"new flag", [&] { state.setCliChecking(true); }, true},
        {"equal optional", [&] { state.setPendingToolchain(std::nullopt); }, false},
        {"new optional", [&] { state.setPendingToolchain("nvm"); }, true},
        {"same optional", [&] { state.setPendingToolchain("nvm"); }, false},
        {"equal names", [&] { state.setBrewSearchResults({}); }, false},
        {"names", [&] { state.setBrewSearchResults({"a", "b"}); }, true},
        {"names reordered", [&] { state.setBrewSearchResults({"b", "a"}); }, true},
        {"equal set", [&] { state.setBrewSearchCasks({}); }, false},
        {"equal map", [&] { state.setBusy({}); }, false},
        {"map", [&] { state.setPkgBusy({{"x", "Removing"}}); }, true},
        {"equal list", [&] { state.setBrewItems({}); }, true},
        {"equal toolchain map", [&] { state.setToolPackages({}); }, true},
        {"in place, nothing removed", [&] { state.changeBusy([](auto& map) { map.erase("missing"); }); }, true},
    };
    for (const auto& c : cases) {
        const int before = total();
        c.write();
        EXPECT_EQ(total() > before, c.notifies) << c.what;
        // One write may emit at most one signal in total. A setter that emitted two would still
        // pass the check above, but would make views refresh twice.
        EXPECT_LE(total() - before, 1) << c.what;
    }
}

}  // namespace
}  // namespace toolsStateTest
}  // namespace vantry
