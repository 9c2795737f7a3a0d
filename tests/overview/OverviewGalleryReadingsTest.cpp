// The gallery's Overview is a picture of the gallery computer: its strip of
// running apps names them from that computer's desktop entries, never from
// the desktop entries and process table of the machine the picture is drawn on.
#include "gallery/GalleryMachine.h"
#include "gallery/ScreenCatalog.h"
#include "monitoring/views/ConsumerStripe.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace vantry {
namespace overviewGalleryReadingsTest {
namespace {

TEST(OverviewGalleryReadings, TheStripShowsTheGalleryComputersAppsByTheirDesktopNames) {
    test::ensureApp();
    const GalleryMachine& machine = GalleryMachine::shared();
    // The apps the gallery computer's own desktop entries name among its processes.
    std::set<std::string> bundles;
    const ProcessAppLookup lookup = machine.appLookup();
    for (const TrackedProcess& process : machine.running().processes())
        if (auto app = lookup(process)) bundles.insert(app->bundlePath);
    ASSERT_FALSE(bundles.empty());

    const auto& screens = ScreenCatalog::screens();
    const auto found = std::find_if(screens.begin(), screens.end(),
                                    [](const Screen& s) { return s.name == QStringLiteral("overview"); });
    ASSERT_NE(found, screens.end());
    std::unique_ptr<QWidget> page(ScreenCatalog::build(*found, ColorScheme::light));
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto* stripe = page->findChild<ConsumerStripe*>();
    ASSERT_NE(stripe, nullptr);
    ASSERT_FALSE(stripe->shownTiles().empty());
    for (const AppTile& tile : stripe->shownTiles())
        EXPECT_TRUE(bundles.contains(tile.app.bundlePath))
            << tile.app.name << " (" << tile.app.bundlePath << ") is no app of the gallery computer";
}

}  // namespace
}  // namespace overviewGalleryReadingsTest
}  // namespace vantry
