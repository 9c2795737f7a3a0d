#include "KitClock.h"
#include "KitTesting.h"

#include "gallery/KitControlsGallery.h"
#include "gallery/ScreenCatalog.h"
#include "ui/services/KitTimers.h"
#include "ui/views/ActionButton.h"
#include "ui/views/HoldToConfirmButton.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantry {
namespace kitControlsGalleryTest {
namespace {

TEST(KitControlsGallery, ShowsEverySectionInBothSchemesWithSamplesInTheirStates) {
    test::ensureApp();
    test::KitClock clock;
    const auto& screens = ScreenCatalog::screens();
    const auto found =
        std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return s.name == "kit-controls"; });
    ASSERT_NE(found, screens.end());
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(*found, scheme));
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // The samples stop in the states they show.
        std::vector<ActionPhase> phases;
        for (auto* button : page->findChildren<ActionButton*>()) phases.push_back(button->phase());
        for (ActionPhase phase : {ActionPhase::idle, ActionPhase::working, ActionPhase::succeeded, ActionPhase::failed})
            EXPECT_NE(std::find(phases.begin(), phases.end(), phase), phases.end());
        const auto holds = page->findChildren<HoldToConfirmButton*>();
        EXPECT_TRUE(std::any_of(holds.begin(), holds.end(), [](auto* b) { return b->isTaught(); }));
        test::expectHeadingsShownAndNothingCutOff(page.get(), KitControlsGallery::sectionTitles());
        test::snapshot(page.get(), QStringLiteral("kit-controls-") + (scheme == ColorScheme::dark ? "dark" : "light"));
    }
    // Making the samples leaves the kit on the timers it had.
    EXPECT_EQ(&KitTimers::timers(), static_cast<SchedulerTimers*>(&clock.timers));
}

}  // namespace
}  // namespace kitControlsGalleryTest
}  // namespace vantry
