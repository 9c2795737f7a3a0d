#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"

#include "clean/CleanLedgerStore.h"
#include "clean/services/CleanService.h"
#include "clean/views/CleanCardRowList.h"
#include "clean/views/CleanFindingIcon.h"
#include "clean/views/CleanFindingRow.h"
#include "clean/views/CleanFooter.h"
#include "clean/views/CleanLookStage.h"
#include "clean/views/CleanReceiptCard.h"
#include "clean/views/CleanReviewView.h"
#include "clean/views/CleanSectionCard.h"
#include "clean/views/CleanSectionView.h"
#include "model/services/AppServices.h"
#include "platform/PreferenceDomain.h"
#include "platform/qt/UserNotifications.h"
#include "removal/DisposalFunnel.h"
#include "ui/views/Checkbox.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/ScanLaunch.h"
#include "ui/views/ScanStage.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace cleanPageLiveTest {
namespace {

namespace fs = std::filesystem;

class NoNotifications final : public UserNotifying {
public:
    void post(const QString&, const QString&, const QString&) override {}
    void requestAuthorization() override {}
    bool isAvailable() const override { return false; }
};

// The page over the real clean service and its real detectors, on a home
// folder that holds one app's cache. Only what lies in that cache can ever be
// removed: the funnel refuses anything else the look may find on this system.
TEST(CleanPageLiveTest, LooksReviewsAndCleansAFixtureHomeThroughTheRealService) {
    test::ensureApp();
    const fs::path home = std::getenv("HOME");
    const fs::path cache = home / ".cache" / "vantrypagefixtureapp";
    fs::create_directories(cache / "blobs");
    std::ofstream(cache / "blobs" / "one.bin", std::ios::binary) << std::string(300'000, 'x');
    std::ofstream(cache / "index.db", std::ios::binary) << std::string(40'000, 'y');

    CleanServiceParts parts;
    auto domain = std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.cleanpagelivetest");
    domain->removeAll();
    parts.ledgers = std::make_shared<CleanLedgerStore>(domain, [] { return std::int64_t{500'000'000'000}; });
    parts.notifications = std::make_shared<NoNotifications>();
    parts.readsOtherAppData = [] { return true; };
    parts.helperApproved = [] { return false; };
    parts.recordScanDurations = [](const auto&) {};
    parts.homeDirectory = home.string();
    std::atomic<int> refused = 0;
    parts.dispose = [cache, &refused](const DisposalFunnel::Request& request) {
        if (!request.path.starts_with(cache.string())) {
            ++refused;
            return DisposalFunnel::Disposal{DisposalFunnel::Refused{DisposalFunnel::Refusal::noConstantRoot}, 0,
                                            DisposalFunnel::ByteBasis::unknown};
        }
        return DisposalFunnel::dispose(request);
    };
    CleanService service(std::move(parts));
    AppServices services;
    services.clean = &service;

    CleanSectionView page;
    KitEnvironment::setOverrides(&page, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    page.resize(1000, 900);
    page.show();
    QApplication::processEvents();
    ASSERT_EQ(page.stage(), CleanSectionView::Stage::firstLook);

    test::click(page.lookStage()->stage()->actions()->button());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.stage() == CleanSectionView::Stage::review; }, 60'000));
    CleanSectionCard* caches = page.review()->card("appCaches");
    ASSERT_NE(caches, nullptr);
    caches->setExpanded(true);
    QApplication::processEvents();
    CleanFindingRow* fixture = nullptr;
    for (const auto& [index, row] : caches->rows()->liveRows()) {
        if (row->finding().path == cache.string()) fixture = row;
    }
    ASSERT_NE(fixture, nullptr);
    EXPECT_GE(fixture->finding().bytes, 340'000);

    // Only the fixture's cache stays ticked.
    CleanSelectionStore& review = service.review();
    review.selection.setTicked(review.selectableFindings(), false);
    review.resync();
    test::click(fixture->checkbox());
    EXPECT_EQ(page.footer()->headline()->text(), "1 selected");

    QPointer<HoldToConfirmButton> commit = page.footer()->commitButton();
    QTest::mousePress(commit, Qt::LeftButton, {}, commit->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.stage() == CleanSectionView::Stage::receipt; }, 30'000));
    // The footer goes with the review.
    EXPECT_EQ(page.footer(), nullptr);
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_EQ(refused.load(), 0);
    auto* receipt = qobject_cast<CleanReceiptCard*>(page.receiptCard());
    ASSERT_NE(receipt, nullptr);
    EXPECT_TRUE(receipt->headline()->text().endsWith(" freed")) << receipt->headline()->text().toStdString();
    fs::remove_all(cache);
}

// A finding's picture is worked out away from the main thread, once: the
// second view of the same finding takes it from the cache.
TEST(CleanFindingIconTest, ResolvesOffTheMainThreadOnceAndUpdatesTheView) {
    test::ensureApp();
    // From the process's cache empty: an earlier run of this test chose the same finding's picture.
    CleanFindingIcon::cache().clear();
    std::atomic<int> probes = 0;
    std::atomic<bool> onMain = false;
    QThread* main = QThread::currentThread();
    CleanFindingIcon::setProbeMaker([&, main] {
        ++probes;
        if (QThread::currentThread() == main) onMain = true;
        CleanFindingArtwork::Probe probe;
        probe.iconForAppName = [](const std::string& name) -> std::optional<std::string> {
            if (name == "examplefindingiconapp") return std::string("folder-music");
            return std::nullopt;
        };
        return probe;
    });
    CleanFinding finding;
    finding.target = CleanTarget::appCaches;
    finding.path = "/nowhere/.cache/ExampleFindingIconApp";
    finding.displayName = "ExampleFindingIconApp";

    CleanFindingIcon first(finding, 24);
    QSignalSpy changed(&first, &CleanFindingIcon::pictureChanged);
    first.show();
    EXPECT_TRUE(first.icon().isNull());  // the folder stands in meanwhile
    ASSERT_TRUE(changed.wait(5'000));
    EXPECT_FALSE(onMain.load());
    EXPECT_EQ(probes.load(), 1);
    EXPECT_FALSE(first.icon().isNull());

    CleanFindingIcon second(finding, 24);
    second.show();
    EXPECT_FALSE(second.icon().isNull());  // at once, from the cache
    QTest::qWait(50);
    EXPECT_EQ(probes.load(), 1);
    CleanFindingIcon::setProbeMaker({});
}

}  // namespace
}  // namespace cleanPageLiveTest
}  // namespace vantry
