#include "DiskTestSupport.h"

#include "disk/services/DiskScanState.h"
#include "disk/views/DiskCategoryBrowser.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskSectionView.h"
#include "files/DiskFormat.h"
#include "model/services/AppServices.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PillButton.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace categoryViewTest {
namespace {

using test::candidate;

class CategoryViewTest : public ::testing::Test {
protected:
    CategoryViewTest() : disk(calls) {
        test::ensureApp();
        host = std::make_unique<QWidget>();
        services.disk = &disk;
        scan.setEverything(shareCandidates(CandidateList{
            candidate("/h/Downloads/a.zip", 4'000, DiskCategoryID::downloads),
            candidate("/h/Downloads/b.dmg", 2'000, DiskCategoryID::downloads),
            candidate("/h/Downloads/c.pdf", 1'000, DiskCategoryID::downloads),
            candidate("/h/Movies/trip.mov", 9'000, DiskCategoryID::movies),
        }));
        scan.setSafeFiles(shareList<EvidencedFile>({}));
        scan.setNeedsYouFiles(shareList<ReviewFile>({}));
        DiskLedger ledger;
        ledger.categories = {{DiskCategoryID::downloads, 7'000, 0, 3}};
        scan.setLedger(ledger);
    }

    std::unique_ptr<DiskCategoryBrowser> page(DiskCategoryID category, bool reduceMotion = true) {
        auto made = std::make_unique<DiskCategoryBrowser>(scan, category);
        KitEnvironment::setOverrides(made.get(), EnvironmentOverrides{.reduceMotion = reduceMotion, .services = &services});
        made->resize(1000, 700);
        return made;
    }

    PillButton* showKeptButton(DiskCategoryBrowser& view) {
        view.applyChrome(host.get());
        QWidget* actions = PageChrome::of(host.get())->modifier().actions;
        return actions ? actions->findChild<PillButton*>() : nullptr;
    }

    std::vector<std::string> calls;
    test::FakeDiskService disk;
    AppServices services;
    DiskScanState scan;
    std::unique_ptr<QWidget> host;
};

TEST_F(CategoryViewTest, TheToolbarSumsUpTheScannedCategory) {
    auto view = page(DiskCategoryID::downloads);
    view->applyChrome(host.get());
    const auto& chrome = PageChrome::of(host.get())->modifier();
    EXPECT_EQ(chrome.subtitle, "3 files · " + diskByteFormatter().string(7'000));
    EXPECT_EQ(chrome.searchPrompt, "Search Downloads");
    ASSERT_TRUE(chrome.search);
    chrome.search->write("zip");
    EXPECT_EQ(view->browser()->resolveKey().query, "zip");
    // No totals for the category, or no ledger at all: no subtitle.
    EXPECT_FALSE(DiskCategoryBrowser::subtitle(scan, DiskCategoryID::movies));
    scan.setLedger(std::nullopt);
    EXPECT_FALSE(DiskCategoryBrowser::subtitle(scan, DiskCategoryID::downloads));
}

TEST_F(CategoryViewTest, KeptFilesLeaveAndComeBackThroughShowKept) {
    // A kept file of another category is not counted here.
    scan.setKeptPaths({"/h/Downloads/a.zip", "/h/Movies/trip.mov"});
    auto view = page(DiskCategoryID::downloads);
    EXPECT_EQ(view->keptHere(), std::set<std::string>{"/h/Downloads/a.zip"});
    PillButton* show = showKeptButton(*view);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), "Show 1 kept");
    EXPECT_EQ(show->toolTip(), "Kept files aren't offered again this session.");

    // Keeping the rest from elsewhere empties the page; its face says so, with the button still there.
    scan.setKeptPaths({"/h/Downloads/a.zip", "/h/Downloads/b.dmg", "/h/Downloads/c.pdf", "/h/Movies/trip.mov"});
    EXPECT_EQ(view->keptHere().size(), 3u);
    ASSERT_NE(view->emptyFace(), nullptr);
    EXPECT_EQ(view->emptyFace()->title()->text(), "This folder is empty");
    EXPECT_EQ(view->emptyFace()->description()->text(), "There's nothing in Downloads on this disk.");
    show = showKeptButton(*view);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), "Show 3 kept");
    show->click();
    EXPECT_EQ(scan.keptPaths(), std::set<std::string>{"/h/Movies/trip.mov"});
    EXPECT_TRUE(view->keptHere().empty());
    EXPECT_EQ(view->emptyFace(), nullptr);
    EXPECT_EQ(showKeptButton(*view), nullptr);
}

TEST_F(CategoryViewTest, KeepingAndShowingKeptMoveTheRowsAndANewScanDoesNot) {
    const SharedCandidates scanned = scan.everything();
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "with motion");
        scan.setEverything(scanned);
        scan.setKeptPaths({});
        auto view = page(DiskCategoryID::downloads, reduceMotion);
        view->show();
        DiskFileBrowser* browser = view->browser();
        const auto rowsShown = [browser](std::size_t count) {
            return QTest::qWaitFor([&] { return browser->hasResolved() && browser->orderedPaths().size() == count; },
                                   60'000);
        };
        ASSERT_TRUE(rowsShown(3));
        const std::optional<AnimationSpec> spring =
            reduceMotion ? std::nullopt : std::optional(tokens::expandSpring);

        // A new scan regroups at once, with or without motion.
        CandidateList found = *scan.everything();
        found.push_back(candidate("/h/Downloads/d.txt", 500, DiskCategoryID::downloads));
        scan.setEverything(shareCandidates(std::move(found)));
        EXPECT_EQ(browser->listMotion().pending(), std::nullopt);
        ASSERT_TRUE(rowsShown(4));
        EXPECT_EQ(browser->rowsArea()->graphicsEffect(), nullptr);

        // Keeping files takes their rows away on the spring.
        scan.setKeptPaths({"/h/Downloads/a.zip", "/h/Downloads/b.dmg"});
        EXPECT_EQ(browser->listMotion().pending(), spring);
        ASSERT_TRUE(rowsShown(2));
        auto* fade = MotionEffect::find(browser->rowsArea());
        if (spring) {
            ASSERT_NE(fade, nullptr);
            EXPECT_EQ(fade->crossfadeAnimation().timing(), *spring);
        } else {
            EXPECT_EQ(fade, nullptr);
        }

        // "Show 2 kept" brings them back the same way.
        PillButton* show = showKeptButton(*view);
        ASSERT_NE(show, nullptr);
        show->click();
        EXPECT_EQ(browser->listMotion().pending(), spring);
        ASSERT_TRUE(rowsShown(4));

        // The empty face comes and goes with the list.
        scan.setKeptPaths({"/h/Downloads/a.zip", "/h/Downloads/b.dmg", "/h/Downloads/c.pdf", "/h/Downloads/d.txt"});
        ContentUnavailableView* face = view->emptyFace();
        ASSERT_NE(face, nullptr);
        MotionEffect* faceMotion = MotionEffect::on(face);
        EXPECT_EQ(faceMotion->isAnimating(), spring.has_value());
        if (spring) {
            EXPECT_EQ(faceMotion->lookAnimation().timing(), *spring);
        }
        const QPointer<ContentUnavailableView> leaving(face);
        showKeptButton(*view)->click();
        EXPECT_EQ(view->emptyFace(), nullptr);
        ASSERT_TRUE(leaving);
        // With motion it fades out before it goes; under Reduce Motion it is gone at once.
        EXPECT_EQ(leaving->isVisible(), spring.has_value());
        EXPECT_TRUE(QTest::qWaitFor([&] { return leaving.isNull(); }, 60'000));
    }
}

TEST_F(CategoryViewTest, ALockedCategorySaysSoEvenWithKeptFiles) {
    scan.setLockedCategories({DiskCategoryID::downloads});
    scan.setKeptPaths({"/h/Downloads/a.zip"});
    auto view = page(DiskCategoryID::downloads);
    ASSERT_NE(view->emptyFace(), nullptr);
    EXPECT_EQ(view->emptyFace()->symbol(), "lock");
    EXPECT_EQ(view->emptyFace()->title()->text(), "Vantry can't look in here");
    auto empty = page(DiskCategoryID::music);
    ASSERT_NE(empty->emptyFace(), nullptr);
    EXPECT_EQ(empty->emptyFace()->symbol(), "folder");
}

TEST_F(CategoryViewTest, TheSectionPutsTheCategoryToolbarUpAndFollowsIt) {
    DiskSectionView section(scan);
    KitEnvironment::setOverrides(&section, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    section.push(DiskRoute::category(DiskCategoryID::downloads));
    auto* view = qobject_cast<DiskCategoryBrowser*>(section.topScreen());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(PageChrome::of(&section)->modifier().subtitle, DiskCategoryBrowser::subtitle(scan, DiskCategoryID::downloads));
    EXPECT_EQ(PageChrome::of(&section)->modifier().actions->findChild<PillButton*>(), nullptr);
    scan.setKeptPaths({"/h/Downloads/b.dmg"});
    auto* show = PageChrome::of(&section)->modifier().actions->findChild<PillButton*>();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), "Show 1 kept");
}

}  // namespace
}  // namespace categoryViewTest
}  // namespace vantry
