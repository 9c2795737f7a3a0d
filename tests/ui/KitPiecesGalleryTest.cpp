#include "KitTesting.h"

#include "gallery/KitPiecesGallery.h"
#include "gallery/KitWorkingGallery.h"
#include "gallery/ScreenCatalog.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/CapacityLegend.h"
#include "ui/views/CircularProgress.h"
#include "ui/views/CountUpGB.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/RisingBubbles.h"
#include "ui/views/SelectChip.h"
#include "ui/views/WorkingProgressBar.h"
#include "ui/views/WorkingReadouts.h"
#include "ui/views/WorkingScreen.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace vantry {
namespace kitPiecesGalleryTest {
namespace {

const Screen& screen(const QString& name) {
    const auto& screens = ScreenCatalog::screens();
    const auto found =
        std::find_if(screens.begin(), screens.end(), [&name](const Screen& s) { return s.name == name; });
    EXPECT_NE(found, screens.end()) << name.toStdString();
    return *found;
}

// Everything of these pages that moves by itself, and whether it moves now.
std::vector<bool> galleryMotion(QWidget* page) {
    std::vector<bool> found;
    for (auto* loop : page->findChildren<LoopEffect*>()) found.push_back(loop->isLooping());
    for (auto* ring : page->findChildren<CircularProgress*>()) {
        if (!ring->fraction()) found.push_back(ring->isSpinning());
    }
    for (auto* bubbles : page->findChildren<RisingBubbles*>()) found.push_back(bubbles->isLive());
    for (auto* bar : page->findChildren<WorkingProgressBar*>()) {
        if (!KitEnvironment::of(bar).reduceMotion) found.push_back(bar->breathMoves());
    }
    return found;
}

void checkPage(const QString& name, const QStringList& titles, const std::function<void(QWidget*)>& states) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(screen(name), scheme));
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        QCoreApplication::processEvents();
        test::expectHeadingsShownAndNothingCutOff(page.get(), titles);
        states(page.get());
        test::snapshot(page.get(), name + (scheme == ColorScheme::dark ? "-dark" : "-light"));

        const auto shown = galleryMotion(page.get());
        EXPECT_FALSE(shown.empty());
        for (bool moving : shown) EXPECT_TRUE(moving);
        page->hide();
        for (bool moving : galleryMotion(page.get())) EXPECT_FALSE(moving) << "hidden";
    }
}

TEST(KitPiecesGallery, ShowsEverySectionInBothSchemes) {
    test::ensureApp();
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    checkPage("kit-pieces", KitPiecesGallery::sectionTitles(), [](QWidget* page) {
        const auto chips = page->findChildren<SelectChip*>();
        EXPECT_EQ(std::count_if(chips.begin(), chips.end(), [](auto* c) { return c->isSelected(); }), 1);
        const auto figures = page->findChildren<CountUpGB*>();
        ASSERT_FALSE(figures.isEmpty());
        EXPECT_EQ(figures.front()->shownText(), CountUpGB::figureText(3.27));
    });
}

TEST(KitWorkingGallery, ShowsEverySectionInBothSchemes) {
    test::ensureApp();
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    checkPage("kit-working", KitWorkingGallery::sectionTitles(), [](QWidget* page) {
        EXPECT_GE(page->findChildren<CapacityBar*>().size(), 3);
        const auto legends = page->findChildren<CapacityLegend*>();
        EXPECT_TRUE(std::any_of(legends.begin(), legends.end(), [](auto* l) { return !l->actingRows().empty(); }));
        const auto readouts = page->findChildren<WorkingReadouts*>();
        EXPECT_TRUE(std::any_of(readouts.begin(), readouts.end(),
                                [](auto* r) { return r->model().title == "Checking Ada's Studio"; }));
        EXPECT_EQ(page->findChildren<WorkingScreen*>().size(), 1);
    });
}

}  // namespace
}  // namespace kitPiecesGalleryTest
}  // namespace vantry
