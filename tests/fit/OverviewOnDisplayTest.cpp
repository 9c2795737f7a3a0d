// The digest at the top of Overview on a real X display, in a window 1080 px
// wide, with the disk nearly full: the verdict that grows to two lines when
// the readings land pushes the cards down instead of lying under them, and
// the disk task's verb reads whole.
#include "docket/DocketReadings.h"
#include "docket/services/DocketState.h"
#include "docket/views/DocketBand.h"
#include "docket/views/DocketPageHeader.h"
#include "docket/views/DocketRail.h"
#include "docket/views/DocketVerb.h"
#include "support/OnRealDisplay.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TextFit.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

namespace vantry::fit {
namespace overviewOnDisplayTest {
namespace {

constexpr int kWidth = 1080;

// The verdict of a nearly full disk, long enough for two lines at 1080 px.
DocketHeaderWords words(const Docket& docket) {
    if (!docket.looked) return {"Good morning", "Friday 18 December", "Looking things over", {}};
    return {"Good morning",
            "Friday 18 December",
            "Your disk is nearly full, and three other things on this computer are worth doing before the day is out",
            {"Your disk is nearly full"},
            true};
}

std::vector<DocketTask> nearlyFull() {
    DocketInputs inputs;
    inputs.diskTotalGB = 271;
    inputs.diskFreeGB = 4.2;
    inputs.micMuted = true;
    inputs.hasOverviewReadings = true;
    return DocketReadings::buildTasks(inputs, std::chrono::system_clock::now());
}

TEST(OverviewOnDisplay, DISABLED_TheVerdictAndTheDiskVerbFitAt1080) {
    test::ensureApp();
    test::failOnPaintWarnings();
    KitEnvironment::shared().setAppOverrides(EnvironmentOverrides{.reduceMotion = true});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    DocketState state;
    DocketBandContext context;
    context.words = words;
    context.waitingPhrase = [](int) { return std::string("three things are worth doing"); };
    context.lastCleaned = [] { return std::optional<std::string>(); };
    context.cleaning = [] { return false; };
    auto* page = new DocketPage(state, std::move(context));
    column->addWidget(page);
    window.resize(kWidth, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);

    const int oneLine = page->band()->header()->height();
    // The readings land after the page is on screen, as they do at launch.
    Docket docket;
    docket.looked = true;
    docket.tasks = nearlyFull();
    ASSERT_FALSE(docket.tasks.empty());
    state.setDocket(docket);
    TextFit::clearMisfits();
    QTest::qWait(400);
    window.repaint();
    QTest::qWait(100);

    DocketPageHeader* header = page->band()->header();
    ASSERT_TRUE(header);
    // The verdict takes two lines here, and its box holds them.
    EXPECT_GT(header->heightForWidth(header->width()), oneLine);
    EXPECT_GE(header->height(), header->heightForWidth(header->width()));
    // The rail's cards start below the header.
    auto* rail = page->findChild<DocketRail*>();
    ASSERT_TRUE(rail);
    const int headerBottom = header->mapTo(&window, QPoint(0, header->height())).y();
    const int cardsTop = rail->mapTo(&window, QPoint(0, static_cast<int>(DocketRail::kTop))).y();
    EXPECT_LE(headerBottom, cardsTop) << "the verdict's second line lies under the cards";

    bool sawVerb = false;
    for (DocketVerb* verb : page->findChildren<DocketVerb*>()) {
        if (!verb->isVisible() || verb->label() != QStringLiteral("See what is taking the space")) continue;
        sawVerb = true;
    }
    EXPECT_TRUE(sawVerb);
    // Read whole: nothing of its label was cut.
    for (const TextMisfit& misfit : TextFit::misfits())
        EXPECT_NE(misfit.text, QStringLiteral("See what is taking the space")) << "drawn as " << misfit.shown.toStdString();
}

TEST(OverviewOnDisplay, TheVerdictAndTheDiskVerbFitOnARealDisplay) {
    test::runOnRealDisplay("OverviewOnDisplay.DISABLED_TheVerdictAndTheDiskVerbFitAt1080");
}

}  // namespace
}  // namespace overviewOnDisplayTest
}  // namespace vantry::fit
