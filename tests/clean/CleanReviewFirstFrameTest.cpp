// The review's layout of a large look is made on the look's worker, ahead of
// the page: while it is made the page goes on painting, and the review's
// first frame then shows it whole, with the rows a layout made on the main
// thread shows.
#include "CleanServiceFixture.h"
#include "support/FakeCleanService.h"

#include "clean/CleanReviewWording.h"
#include "clean/views/CleanCardRowList.h"
#include "clean/views/CleanFindingRow.h"
#include "clean/views/CleanFooter.h"
#include "clean/views/CleanLookStage.h"
#include "clean/views/CleanRevealHeader.h"
#include "clean/views/CleanReviewView.h"
#include "clean/views/CleanSectionCard.h"
#include "clean/views/CleanSectionView.h"
#include "model/services/AppServices.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QApplication>
#include <QScrollArea>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace cleanReviewFirstFrameTest {
namespace {

using namespace cleanservicetest;

void settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
}

// A detector whose look fails: its target is named by the unfinished-look note.
class FailingDetector final : public CleanDetecting {
public:
    explicit FailingDetector(CleanTarget target) : target_(target) {}
    CleanTarget target() const override { return target_; }
    CleanDetection detect(const CleanScanContext&, std::stop_token) const override {
        return std::unexpected(CleanDetectorError::listingFailed("/home/ann/Library/Logs/DiagnosticReports"));
    }

private:
    CleanTarget target_;
};

// Holds the review's layout on its worker until released, at the latest
// when the test ends (before the service goes).
class LayoutGate {
public:
    ~LayoutGate() { release(); }
    std::function<void()> hold() const {
        return [opened = opened_] { opened.wait(); };
    }
    void release() {
        if (released_) return;
        released_ = true;
        open_.set_value();
    }

private:
    std::promise<void> open_;
    std::shared_future<void> opened_ = open_.get_future().share();
    bool released_ = false;
};

// Counts the paints a widget receives.
class Paints final : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

std::unique_ptr<CleanSectionView> pageOver(AppServices& services) {
    auto page = std::make_unique<CleanSectionView>();
    KitEnvironment::setOverrides(page.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
    page->resize(1000, 800);
    page->show();
    return page;
}

// What a review page shows: its bands, their cards and each card's rows made now.
struct Shown {
    std::vector<std::string> bands;
    std::vector<std::vector<CleanFinding>> sections;
    std::vector<std::vector<std::string>> rows;

    friend bool operator==(const Shown&, const Shown&) = default;
};

Shown shownOn(const CleanSectionView& page) {
    Shown shown;
    const CleanReviewView* review = page.review();
    if (!review) return shown;
    for (const CleanSectionBand* band : review->bands()) shown.bands.push_back(band->bandID());
    for (const CleanReviewBand& band : page.service()->review().bands()) {
        for (const CleanReviewSection& section : band.sections) {
            const CleanSectionCard* card = review->card(section.id);
            if (!card) continue;
            shown.sections.push_back(card->section().findings);
            std::vector<std::string> rows;
            if (card->rows()) {
                for (const auto& [index, row] : card->rows()->liveRows()) {
                    if (row->isVisible()) rows.push_back(row->finding().path);
                }
            }
            shown.rows.push_back(std::move(rows));
        }
    }
    return shown;
}

class CleanReviewFirstFrameTest : public CleanServiceTest {
protected:
    // 6,000 findings: enough to be laid out off the main thread.
    void useALargeLook() {
        use(CleanTarget::appCaches, many(CleanTarget::appCaches, homeDirectory + "/.cache/app", 3'000, 1'000));
        use(CleanTarget::appLogs, many(CleanTarget::appLogs, homeDirectory + "/.local/state/app", 2'000, 500));
        std::vector<CleanFinding> movies;
        for (int index = 0; index < 1'000; ++index) {
            movies.push_back(finding(CleanTarget::largeOldFiles,
                                     homeDirectory + "/Movies/clip" + std::to_string(index) + (index % 2 ? ".mov" : ".jpg"),
                                     9'000'000 + index));
        }
        use(CleanTarget::largeOldFiles, std::move(movies));
        fleet.push_back(std::make_shared<FailingDetector>(CleanTarget::crashReports));
    }

    // Each layout begun is counted, then held at the gate (set before the service is made).
    void holdLayouts() {
        beforeReviewLayout = [begun = layoutsBegun, hold = gate.hold()] {
            ++*begun;
            hold();
        };
    }
    int begun() const { return layoutsBegun->load(); }

    std::shared_ptr<std::atomic<int>> layoutsBegun = std::make_shared<std::atomic<int>>(0);
    LayoutGate gate;
};

TEST_F(CleanReviewFirstFrameTest, ThePageGoesOnPaintingWhileTheLayoutIsMadeAndItsFirstFrameShowsItWhole) {
    useALargeLook();
    holdLayouts();
    AppServices services;
    services.clean = &service();
    auto page = pageOver(services);
    settle();

    // What the review shows when the stage turns to it, before any event.
    Shown atTheTurn;
    QObject::connect(&service(), &CleanService::stageChanged, page.get(), [&] {
        if (page->stage() == CleanSectionView::Stage::review) atTheTurn = shownOn(*page);
    });
    service().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return begun() > 0; }, 30'000));
    // The layout is held: the look's stage is still up, and it paints.
    EXPECT_EQ(page->stage(), CleanSectionView::Stage::firstLook);
    ASSERT_NE(page->lookStage(), nullptr);
    Paints paints;
    page->lookStage()->installEventFilter(&paints);
    page->lookStage()->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 10'000));
    EXPECT_TRUE(service().isScanning());
    EXPECT_EQ(page->review(), nullptr);

    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->stage() == CleanSectionView::Stage::review; }, 30'000));
    settle();
    ASSERT_FALSE(atTheTurn.bands.empty()) << "the bands were there when the review came up";
    CleanReviewView* review = page->review();
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->unfinishedNote()->isVisible());
    // The caches and the logs, ticked by default; the movies wait for the user.
    EXPECT_EQ(service().review().plan(), (CleanPlan{4'000'000, 0, 5'000}));
    EXPECT_EQ(page->footer()->headline()->text().toStdString(),
              CleanReviewWording::footerHeadline(service().review().plan()));

    // The same page as one whose look was laid out on the main thread.
    test::FakeCleanService atOnce;
    atOnce.capacity = service().diskCapacityBytes();
    atOnce.comparisons = service().snapshotComparisons();
    atOnce.setSnapshot(service().snapshot());
    AppServices others;
    others.clean = &atOnce;
    auto reference = pageOver(others);
    settle();
    const Shown shown = shownOn(*page);
    const Shown expected = shownOn(*reference);
    ASSERT_FALSE(expected.rows.empty());
    EXPECT_FALSE(expected.rows.front().empty()) << "the first card's rows are on screen";
    EXPECT_EQ(atTheTurn.bands, expected.bands);
    EXPECT_EQ(atTheTurn.sections, expected.sections);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(review->revealHeader()->figure()->text(), reference->review()->revealHeader()->figure()->text());
    EXPECT_EQ(review->revealHeader()->pickedLine()->text()->text(),
              reference->review()->revealHeader()->pickedLine()->text()->text());
}

TEST_F(CleanReviewFirstFrameTest, AFilterTypedWhileTheLayoutIsMadeHoldsWhenTheReviewComesUp) {
    useALargeLook();
    holdLayouts();
    AppServices services;
    services.clean = &service();
    auto page = pageOver(services);
    service().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return begun() > 0; }, 30'000));
    CleanSelectionStore& store = service().review();
    store.setQuery("clip1");

    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->stage() == CleanSectionView::Stage::review; }, 30'000));
    settle();
    CleanSelectionStore atOnce;
    atOnce.setQuery("clip1");
    atOnce.apply(service().snapshot());
    EXPECT_EQ(store.bands(), atOnce.bands());
    ASSERT_EQ(store.bands().size(), 1u);
    for (const CleanReviewSection& section : store.bands()[0].sections) {
        for (const CleanFinding& finding : section.findings) {
            EXPECT_NE(finding.path.find("clip1"), std::string::npos) << finding.path;
        }
    }
    EXPECT_EQ(store.allBands(), atOnce.allBands()) << "the whole layout keeps every finding";
    EXPECT_EQ(store.plan(), atOnce.plan());
}

}  // namespace
}  // namespace cleanReviewFirstFrameTest
}  // namespace vantry
