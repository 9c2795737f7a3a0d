/*
 * Builds the catalogue's "kit-rows" screen once per colour scheme and inspects the finished page
 * from outside, finding widgets by type and reading their state. The catalogue is the one way in,
 * so a screen renamed or missing there fails before anything is built.
 */
#include "KitTesting.h"

#include "gallery/KitRowsGallery.h"
#include "gallery/ScreenCatalog.h"
#include "ui/views/Checkbox.h"
#include "ui/views/InlineConfirm.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/RescanButton.h"
#include "ui/views/TrailingMetrics.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantry {
namespace kitRowsGalleryTest {
namespace {

TEST(KitRowsGallery, ShowsEverySectionInBothSchemesWithSamplesInTheirStates) {
    test::ensureApp();
    const auto& screens = ScreenCatalog::screens();
    const auto found =
        std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return s.name == "kit-rows"; });
    // Stops here when the screen is not registered, since `found` is dereferenced below and end()
    // must not be.
    ASSERT_NE(found, screens.end());
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(*found, scheme));
        page->show();
        // The visibility checks below need the page on screen: a child of a window not yet shown
        // reports isVisible() as false.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // The search covers the whole widget tree, so samples nested inside other widgets are
        // found too.
        const auto boxes = page->findChildren<Checkbox*>();
        for (CheckState state : {CheckState::off, CheckState::on, CheckState::mixed}) {
            EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [state](auto* b) { return b->state() == state; }));
        }
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](auto* b) { return b->isLocked(); }));
        const auto rescans = page->findChildren<RescanButton*>();
        EXPECT_TRUE(std::any_of(rescans.begin(), rescans.end(), [](auto* b) { return b->isScanning(); }));
        ASSERT_TRUE(page->findChild<InspectorColumn*>());
        EXPECT_TRUE(page->findChild<InspectorColumn*>()->panelFrame()->isVisible());
        EXPECT_TRUE(page->findChild<InlineConfirm*>());
        EXPECT_GE(page->findChildren<TrailingMetrics*>().size(), 4);
        test::expectHeadingsShownAndNothingCutOff(page.get(), KitRowsGallery::sectionTitles());
        test::snapshot(page.get(), QStringLiteral("kit-rows-") + (scheme == ColorScheme::dark ? "dark" : "light"));
    }
}

}  // namespace
}  // namespace kitRowsGalleryTest
}  // namespace vantry
