#include "DelegateHarness.h"

#include "app/services/LaunchPhases.h"
#include "app/services/StatusItemControlling.h"
#include "model/AppDefaults.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace {

using test::DelegateHarness;

struct CountedStatusItem final : StatusItemControlling {
    explicit CountedStatusItem(int& panels) : panels_(panels) {}
    bool isAvailable() const override { return true; }
    bool isPopoverShown() const override { return false; }
    void togglePopover() override {}
    void closePopover() override {}
    void showPanel() override { ++panels_; }
    int& panels_;
};

// Whether this process still waits for its first frame: the launch's
// deferred work only waits while it does (a test run of the whole program
// in one process may have passed it already).
bool firstFrameAwaited() {
    LaunchPhases::shared().printAtFirstFrame();
    auto ranAtOnce = std::make_shared<bool>(false);
    LaunchPhases::shared().afterFirstFrame([ranAtOnce] { *ranAtOnce = true; });
    return !*ranAtOnce;
}

// The status item waits for the window's first frame when a window shows
// at launch; a menu bar only app makes it at once (without it no window
// would be left to show), and a panel asked for before the frame makes it
// then and shows.
TEST(LaunchFirstFrame, TheStatusItemComesAfterTheFirstFrameOrWhenItIsAskedFor) {
    test::ensureApp();
    if (!firstFrameAwaited()) GTEST_SKIP() << "this process has shown its first frame already";
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);
    const struct {
        const char* name;
        bool menuBarOnly;
        bool panelAsked;
        bool madeAtLaunch;
        int panelsShown;
    } cases[] = {
        {"menu bar only", true, false, true, 0},
        {"a window shows, the panel is asked for first", false, true, false, 1},
    };
    // A delegate whose status items are counted as made and as shown.
    const auto countedHarness = [](int& made, int& panels) {
        return std::make_unique<DelegateHarness>(false, false,
                                                 [&](VantryAppDelegate&) -> std::unique_ptr<StatusItemControlling> {
                                                     ++made;
                                                     return std::make_unique<CountedStatusItem>(panels);
                                                 });
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        AppDefaults::store().set("vantry.menuBarOnly", entry.menuBarOnly);
        int made = 0;
        int panels = 0;
        auto owned = countedHarness(made, panels);
        DelegateHarness& harness = *owned;
        harness.launch();
        EXPECT_EQ(made, entry.madeAtLaunch ? 1 : 0);
        if (entry.panelAsked) harness.delegate->handleRoute(AppRoute::panel);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(panels, entry.panelsShown);
        harness.delegate->willTerminate();
    }

    // A window shows: the item is made once the window is on screen.
    AppDefaults::store().set("vantry.menuBarOnly", false);
    int made = 0;
    int panels = 0;
    auto owned = countedHarness(made, panels);
    DelegateHarness& harness = *owned;
    harness.launch();
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(harness.delegate->statusItemController());
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return made == 1; }, 2000));
    EXPECT_TRUE(harness.delegate->statusItemController());
    harness.delegate->willTerminate();
    AppDefaults::store().removeAll();
}

}  // namespace
}  // namespace vantry
