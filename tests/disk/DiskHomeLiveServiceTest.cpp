#include "DiskScanFixture.h"
#include "disk/DiskServiceFixture.h"
#include "disk/views/DiskDeleteModal.h"
#include "disk/views/DiskHomeView.h"
#include "disk/views/DiskRemovalViews.h"
#include "disk/views/DiskSectionView.h"
#include "model/services/AppServices.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PrimaryPillButton.h"

#include <QAbstractButton>
#include <QApplication>

#include <filesystem>

namespace vantry {
namespace diskHomeLiveServiceTest {
namespace {

// The real scanner over the scan fixture's tree, as the service runs it.
class FixtureScanner final : public DiskScanWorker {
public:
    explicit FixtureScanner(DiskScanner::Environment environment) : scanner_(std::move(environment)) {}
    DiskScanSnapshot scan(const DiskVolume& volume, Date now, const std::function<void(const ScanProgress&)>& onProgress,
                          std::chrono::seconds quietCacheAge, std::chrono::seconds overAYearAge) override {
        return scanner_.scan(volume, now, std::nullopt, onProgress, quietCacheAge, overAYearAge);
    }
    void stop() override { scanner_.stop(); }

private:
    DiskScanner scanner_;
};

class DiskHomeLiveServiceTest : public test::DiskServiceFixture {
protected:
    DiskHomeLiveServiceTest() {
        tree.home.write(".local/share/Trash/files/old.iso", std::string(300'000, 'x'));
        tree.home.write(".local/share/Trash/info/old.iso.trashinfo",
                        "[Trash Info]\nPath=/elsewhere/old.iso\nDeletionDate=2024-01-01T00:00:00\n");
        tree.home.write("Documents/thesis.txt", std::string(40'000, 't'));
        DiskServiceParts& p = parts();
        // No funnel given: the service makes its own from the place table
        // at the first removal, which the review's Delete below is.
        p.places = &tree.places();
        p.funnel.reset();
        p.trashFolders = [this] { return std::vector<std::string>{tree.home / ".local/share/Trash"}; };
        p.makeScanner = [this] { return std::make_shared<FixtureScanner>(tree.environment()); };
        mounted = {test::DiskScanFixture::startupVolume()};
        services.disk = &make();
        make().refreshVolumes();
        EXPECT_TRUE(waitFor([&] { return scan().selectedVolume().has_value(); }));
    }

    ~DiskHomeLiveServiceTest() override {
        page.reset();
        drain();
    }

    DiskSectionView& showPage() {
        page = std::make_unique<DiskSectionView>(scan());
        KitEnvironment::setOverrides(page.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
        page->resize(1100, 900);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return *page;
    }

    test::DiskScanFixture tree;
    AppServices services;
    std::unique_ptr<DiskSectionView> page;
};

TEST_F(DiskHomeLiveServiceTest, AScanOfTheTreeLeadsHomeAndItsReviewDeletesWhatItShowed) {
    DiskSectionView& shown = showPage();
    EXPECT_EQ(shown.shownScreen(), DiskRootScreen::scan);
    make().startScan();
    ASSERT_TRUE(waitFor([&] { return shown.shownScreen() == DiskRootScreen::home; }));
    DiskHomeView* home = shown.home();
    ASSERT_NE(home, nullptr);
    const std::string trashed = tree.home / ".local/share/Trash/files/old.iso";
    EXPECT_GE(home->readout().offerableBytes, 300'000);

    // "Review <size>" opens the review of what can go without loss.
    auto* review = home->findChild<PrimaryPillButton*>("reviewOffer");
    ASSERT_NE(review, nullptr);
    review->click();
    ASSERT_TRUE(scan().reviewPlan().has_value());
    std::vector<std::string> offered;
    for (const auto& file : scan().reviewPlan()->canBeDeleted) offered.push_back(file.candidate.path);
    EXPECT_NE(std::find(offered.begin(), offered.end(), trashed), offered.end());
    EXPECT_TRUE(scan().reviewPlan()->needsYou.empty());

    // The confirmation's Delete removes exactly those files, and the page
    // goes through the removal to what it freed.
    DiskReviewSheet sheet(scan(), [this]() -> DiskServicing* { return &make(); });
    sheet.show();
    ASSERT_NE(sheet.modal(), nullptr);
    sheet.modal()->deleteButton()->click();
    ASSERT_TRUE(waitFor([&] { return shown.shownScreen() == DiskRootScreen::freed; }));
    EXPECT_FALSE(std::filesystem::exists(trashed));
    EXPECT_TRUE(std::filesystem::exists(tree.home / "Documents/thesis.txt"));
    auto* freed = qobject_cast<DiskFreedView*>(shown.rootContent());
    ASSERT_NE(freed, nullptr);
    ASSERT_TRUE(scan().removal().has_value());
    EXPECT_GE(scan().removal()->bytesRemoved, 300'000);
    EXPECT_EQ(static_cast<std::size_t>(scan().removal()->removed), offered.size());

    // Done hands the page back to the home of the same scan.
    scan().setRemoval(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return shown.shownScreen() == DiskRootScreen::home; }));

    // "Scan Again" in the toolbar starts a new scan through the service.
    QWidget* actions = PageChrome::of(&shown)->modifier().actions;
    ASSERT_NE(actions, nullptr);
    auto* again = actions->findChild<QAbstractButton*>("scanAgain");
    if (!again) again = qobject_cast<QAbstractButton*>(actions);
    ASSERT_NE(again, nullptr);
    // A small tree may be scanned again before the click returns: what counts
    // is that the scan left its finished phase and came back to it.
    bool left = false;
    QObject::connect(&scan(), &DiskScanState::phaseChanged, &shown, [&] {
        if (scan().phase().kind != DiskScanState::Phase::Kind::ready) left = true;
    });
    again->click();
    ASSERT_TRUE(waitFor([&] { return left && scan().phase().kind == DiskScanState::Phase::Kind::ready; }));
    EXPECT_EQ(shown.shownScreen(), DiskRootScreen::home);
}

}  // namespace
}  // namespace diskHomeLiveServiceTest
}  // namespace vantry
