/*
 * Builds the gallery's recorded overview board in the light and the dark scheme, shows it in a
 * real window and inspects the widgets found in it. The window must be exposed before anything is
 * measured, so that the layout has given the cards their final geometry.
 */
#include "gallery/OverviewBoardGallery.h"
#include "gallery/ScreenCatalog.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetUnavailable.h"
#include "overview/views/WidgetText.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantry {
namespace overviewBoardGalleryTest {
namespace {

TEST(OverviewBoardGalleryTest, TheRecordedBoardPacksWithoutOverlapInBothSchemes) {
    test::ensureApp();
    const auto& screens = ScreenCatalog::screens();
    const auto found = std::find_if(screens.begin(), screens.end(),
                                    [](const Screen& s) { return s.name == QStringLiteral("overview-board"); });
    // Has to stop the test here, since found is dereferenced below.
    ASSERT_NE(found, screens.end());
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(*found, scheme));
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        const auto cards = page->findChildren<WidgetCard*>();
        ASSERT_GE(cards.size(), 12);
        for (int i = 0; i < cards.size(); ++i) {
            // Starting at i + 1 compares each pair once, 66 pairs for twelve cards. Rectangles
            // that merely touch don't count as intersecting.
            for (int j = i + 1; j < cards.size(); ++j) {
                EXPECT_FALSE(cards[i]->geometry().intersects(cards[j]->geometry()))
                    << rawValue(cards[i]->widget()) << " and " << rawValue(cards[j]->widget());
            }
        }
        // The browsers are still being listed; the Trash would not open.
        const auto unavailable = page->findChildren<WidgetUnavailable*>();
        // Exactly one is required before front() is used.
        ASSERT_EQ(unavailable.size(), 1);
        EXPECT_EQ(unavailable.front()->widget(), BentoWidget::bin);
        EXPECT_EQ(unavailable.front()->line()->text(), QStringLiteral("Couldn't look in the Trash just now"));
        EXPECT_EQ(page->findChildren<WidgetBones*>().size(), 1);
        // The unavailable card's lines stay inside it.
        const QRect inside = unavailable.front()->rect();
        // A child's geometry is in its parent's coordinates, so it is compared with the card's
        // rect(), which starts at 0,0, and not with its geometry().
        EXPECT_TRUE(inside.contains(unavailable.front()->note()->geometry())) << "retry note cut off";
    }
}

}  // namespace
}  // namespace overviewBoardGalleryTest
}  // namespace vantry
