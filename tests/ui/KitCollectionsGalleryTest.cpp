#include "KitTesting.h"

#include "gallery/KitCollectionsGallery.h"
#include "gallery/ScreenCatalog.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionItemFrame.h"
#include "ui/views/ConfirmModalFrame.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/KitText.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantry {
namespace kitCollectionsGalleryTest {
namespace {

TEST(KitCollectionsGallery, ShowsEverySectionInBothSchemesWithItsPiecesInPlace) {
    test::ensureApp();
    const auto& screens = ScreenCatalog::screens();
    const auto found =
        std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return s.name == "kit-collections"; });
    ASSERT_NE(found, screens.end());
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(*found, scheme));
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        const auto browsers = page->findChildren<CollectionBrowser*>();
        ASSERT_EQ(browsers.size(), 2);
        for (CollectionBrowser* browser : browsers) EXPECT_FALSE(browser->liveItems().isEmpty());
        auto* panel = page->findChild<DetailSheetPanel*>();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isVisible());
        // Every wrapped text of the open sheet has the height its lines need.
        for (KitText* text : panel->findChildren<KitText*>()) {
            if (!text->isVisible() || !text->hasHeightForWidth()) continue;
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString();
        }
        EXPECT_TRUE(page->findChild<ConfirmModalFrame*>());
        test::expectHeadingsShownAndNothingCutOff(page.get(), KitCollectionsGallery::sectionTitles());
        test::snapshot(page.get(),
                       QStringLiteral("kit-collections-") + (scheme == ColorScheme::dark ? "dark" : "light"));
    }
}

}  // namespace
}  // namespace kitCollectionsGalleryTest
}  // namespace vantry
