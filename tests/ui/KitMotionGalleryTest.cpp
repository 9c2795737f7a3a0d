#include "KitClock.h"
#include "KitTesting.h"

#include "gallery/KitMotionGallery.h"
#include "gallery/ScreenCatalog.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/MorphActionButton.h"
#include "ui/views/OrbitingFilesArtwork.h"
#include "ui/views/ProgressPlate.h"
#include "ui/views/Shimmer.h"
#include "ui/views/Spinner.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantry {
namespace kitMotionGalleryTest {
namespace {

// Everything in the page that moves by itself, and whether it moves now.
std::vector<std::pair<std::string, bool>> motion(QWidget* page) {
    std::vector<std::pair<std::string, bool>> found;
    for (auto* loop : page->findChildren<LoopEffect*>()) found.emplace_back("loop", loop->isLooping());
    for (auto* shimmer : page->findChildren<Shimmer*>()) found.emplace_back("shimmer", shimmer->isSweeping());
    for (auto* spinner : page->findChildren<Spinner*>()) {
        if (spinner->isVisibleTo(page)) found.emplace_back("spinner", spinner->isTurning());
    }
    for (auto* icons : page->findChildren<OrbitingIcons*>()) {
        if (icons->isActive()) found.emplace_back("orbit", icons->isTicking());
    }
    for (auto* plate : page->findChildren<ProgressPlate*>()) {
        if (plate->isWorking()) found.emplace_back("plate", plate->isTicking());
    }
    return found;
}

TEST(KitMotionGallery, ShowsEverySectionAndStopsEveryLoopWhenHidden) {
    test::ensureApp();
    test::KitClock clock;
    const auto& screens = ScreenCatalog::screens();
    const auto found =
        std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return s.name == "kit-motion"; });
    ASSERT_NE(found, screens.end());
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(*found, scheme));
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        test::expectHeadingsShownAndNothingCutOff(page.get(), KitMotionGallery::sectionTitles());
        const auto morphs = page->findChildren<MorphActionButton*>();
        EXPECT_TRUE(std::any_of(morphs.begin(), morphs.end(), [](auto* b) { return b->isRunning(); }));
        test::snapshot(page.get(), QStringLiteral("kit-motion-") + (scheme == ColorScheme::dark ? "dark" : "light"));

        // Shown, every endless motion runs; each kind is there.
        const auto shown = motion(page.get());
        for (const char* kind : {"loop", "shimmer", "spinner", "orbit", "plate"}) {
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [kind](const auto& m) { return m.first == kind; }))
                << kind;
        }
        for (const auto& [kind, moving] : shown) EXPECT_TRUE(moving) << kind;

        // Minimised or hidden, none does.
        page->setWindowState(Qt::WindowMinimized);
        for (const auto& [kind, moving] : motion(page.get())) EXPECT_FALSE(moving) << "minimised " << kind;
        page->setWindowState(Qt::WindowNoState);
        page->hide();
        for (const auto& [kind, moving] : motion(page.get())) EXPECT_FALSE(moving) << "hidden " << kind;
    }
}

}  // namespace
}  // namespace kitMotionGalleryTest
}  // namespace vantry
