#include "app/services/VantryModel.h"
#include "disk/services/DiskState.h"
#include "model/AppDefaults.h"
#include "app/views/FirstClearOverlay.h"
#include "support/TestEnvironment.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/KitText.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace firstClearOverlayTest {
namespace {

void setClearable(VantryModel& model, double gigabytes) {
    DiskCategory caches;
    caches.ruleId = "caches";
    caches.sizeGB = gigabytes;
    DiskCategory kept;
    kept.ruleId = "kept";
    kept.sizeGB = 50;
    kept.isProtected = true;
    model.disk().setCategories({caches, kept});
}

struct Host {
    Host() {
        test::ensureApp();
        AppDefaults::store().remove("vantry.firstClearShown");
        model.setNeedsOnboarding(false);
        window.resize(1000, 700);
        overlay = new FirstClearOverlay(model, &window);
        window.show();
    }
    bool showing() {
        QApplication::processEvents();
        return overlay->isVisible() && overlay->shouldShow();
    }

    // The application before any widget.
    bool appReady = (test::ensureApp(), true);
    VantryModel model;
    QWidget window;
    FirstClearOverlay* overlay;
};

TEST(FirstClearOverlay, ShowsOnlyWhenRaisedAfterOnboardingWithAGigabyteToClear) {
    EXPECT_TRUE(FirstClearOverlay::isShown(true, false, 1.0));
    EXPECT_FALSE(FirstClearOverlay::isShown(true, false, 0.9));
    EXPECT_FALSE(FirstClearOverlay::isShown(true, true, 5));
    EXPECT_FALSE(FirstClearOverlay::isShown(false, false, 5));

    Host host;
    host.model.setShowFirstClearCard(true);
    setClearable(host.model, 0.9);
    EXPECT_FALSE(host.showing());
    // A later disk reading brings it to 1 GB: the card comes.
    setClearable(host.model, 1.0);
    EXPECT_TRUE(host.showing());
    EXPECT_EQ(host.overlay->headlineText()->text(),
              "There's " + QString::fromStdString(formatSizeGB(1.0)) + " on this computer you can clear");
    host.overlay->place(host.window.rect());
    const QRect card = host.overlay->card()->geometry().translated(host.overlay->pos());
    EXPECT_EQ(card.bottom() + 1, host.window.height() - FirstClearOverlay::kBottomInset);
    EXPECT_LE(card.width(), FirstClearOverlay::kMaximumWidth);
    EXPECT_EQ(card.center().x(), host.window.rect().center().x());
    // The detail takes every line it needs at the card's width, never cut.
    KitText* detail = host.overlay->detail();
    QApplication::processEvents();
    EXPECT_EQ(detail->text(), FirstClearOverlay::detailText());
    EXPECT_GT(detail->heightForWidth(detail->width()), 2 * QFontMetrics(detail->font()).lineSpacing());
    EXPECT_GE(detail->height(), detail->heightForWidth(detail->width()));
    EXPECT_LE(card.bottom(), host.window.height());
}

TEST(FirstClearOverlay, HeadlineWritesTerabytesWithTwoDecimals) {
    test::ensureApp();
    EXPECT_EQ(FirstClearOverlay::headline(1500),
              "There's " + QString::fromStdString(formatSizeGB(1500)) + " on this computer you can clear");
    EXPECT_NE(formatSizeGB(1500).find("TB"), std::string::npos);
}

TEST(FirstClearOverlay, ShowMeOpensTheDiskPageAndNotNowKeepsThePage) {
    {
        Host host;
        host.model.setShowFirstClearCard(true);
        setClearable(host.model, 12);
        ASSERT_TRUE(host.showing());
        host.overlay->showMeButton()->click();
        EXPECT_EQ(host.model.desktopSection(), DesktopSection::disk);
        EXPECT_EQ(host.model.backStack(), std::vector<DesktopSection>{DesktopSection::dashboard});
        EXPECT_FALSE(host.model.showFirstClearCard());
        EXPECT_EQ(AppDefaults::store().object("vantry.firstClearShown")->boolReading(), true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !host.overlay->isVisible(); }, 5000));
    }
    Host host;
    host.model.setShowFirstClearCard(true);
    setClearable(host.model, 12);
    ASSERT_TRUE(host.showing());
    host.overlay->notNowButton()->click();
    EXPECT_EQ(host.model.desktopSection(), DesktopSection::dashboard);
    EXPECT_FALSE(host.model.showFirstClearCard());
    EXPECT_EQ(AppDefaults::store().object("vantry.firstClearShown")->boolReading(), true);
}

}  // namespace
}  // namespace firstClearOverlayTest
}  // namespace vantry
