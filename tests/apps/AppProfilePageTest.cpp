#include "AppsPagesFixture.h"

#include "RecordingAppsService.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppProfileView.h"
#include "platform/qt/FileManagerReveal.h"
#include "ui/views/StatStrip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace appProfilePageTest {
namespace {

using namespace appspagestest;

// MARK: - An app's profile

AppFootprint footprintOf(const InstalledApp& owner) {
    AppFootprint footprint;
    footprint.bundlePath = owner.bundlePath;
    for (auto [path, bytes, evidence] : std::vector<std::tuple<std::string, std::int64_t, AttributionEvidence>>{
             {"/h/.config/editor", 100, AttributionEvidence::appPrivateName},
             {"/h/.cache/editor", 200, AttributionEvidence::normalizedName},
             {"/h/.var/app/editor", 400, AttributionEvidence::containerMetadata},
             {"/h/.local/state/editor", 50, AttributionEvidence::normalizedName}}) {
        AttributedPath item;
        item.path = path;
        item.sizeBytes = bytes;
        item.evidence = evidence;
        item.domain = "Application Support";
        footprint.paths.push_back(item);
    }
    return footprint;
}

TEST(AppProfile, MissingAppStartsNoSurveyAndHasNoBar) {
    Harness h;
    auto page = h.show(std::make_unique<AppProfileView>("/nowhere.desktop", h.apps, h.power));
    EXPECT_EQ(page->shown(), AppProfileView::Shown::missing);
    EXPECT_TRUE(test::findText(page->body(), QStringLiteral("This app is no longer installed.")));
    EXPECT_FALSE(page->removalBar());
    QTest::qWait(400);
    EXPECT_TRUE(h.appsService.calls.empty());
}

TEST(AppProfile, SurveysThenSeedsSelectsAllAndRemoves) {
    Harness h;
    const auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power));
    QTRY_COMPARE_WITH_TIMEOUT(h.appsService.calls, (std::vector<std::string>{"survey " + editor.id}), 5000);
    h.apps.insertFootprintScanning(editor.id);
    EXPECT_TRUE(page->waitingRow());
    EXPECT_FALSE(page->searchField());

    h.apps.setFootprint(editor.id, footprintOf(editor));
    h.apps.removeFootprintScanning(editor.id);
    // The bundle and the firm matches are ticked.
    EXPECT_EQ(page->selected(), (std::set<std::string>{editor.bundlePath, "/h/.config/editor", "/h/.var/app/editor"}));
    EXPECT_EQ(page->tallyText()->text().toStdString(), "3/5 \u00B7 " + formatByteCount(1500));
    EXPECT_EQ(page->removeButton()->label(), QStringLiteral("Remove 3"));

    page->selectAllButton()->click();
    EXPECT_EQ(page->selected().size(), 5u);
    EXPECT_EQ(page->selectAllButton()->caption(), QStringLiteral("Deselect all"));
    page->selectAllButton()->click();
    EXPECT_TRUE(page->selected().empty());
    EXPECT_EQ(page->tallyText()->text().toStdString(), "0/5 \u00B7 " + formatByteCount(0));
    EXPECT_FALSE(page->removeButton()->isEnabled());

    page->setSelected({"/h/.cache/editor"});
    page->removeSelected();
    EXPECT_EQ(h.appsService.calls.back(), "remove " + editor.id);
    EXPECT_EQ(h.appsService.removed, (std::vector<std::string>{"/h/.cache/editor"}));
    h.apps.setBusy(editor.id, "Removing");
    EXPECT_EQ(page->removeButton()->label(), QStringLiteral("Removing\u2026"));
    EXPECT_FALSE(page->removeButton()->isEnabled());

    // A smaller footprint drops ticks that are gone and adds none.
    h.apps.clearBusy(editor.id);
    page->setSelected({"/h/.cache/editor", "/h/.config/editor"});
    auto smaller = footprintOf(editor);
    smaller.paths.erase(smaller.paths.begin() + 1);
    h.apps.setFootprint(editor.id, smaller);
    EXPECT_EQ(page->selected(), (std::set<std::string>{"/h/.config/editor"}));
}

TEST(AppProfile, AShortProfileKeepsItsHeaderAtItsOwnHeight) {
    Harness h;
    const auto editor = app("An Editor With A Name Long Enough To Take Two Lines Of The Header", 1000);
    h.apps.setInstalled({editor});
    h.apps.setFootprint(editor.id, footprintOf(editor));
    // Taller than the profile: the spare height goes below it, not into the header.
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power), {900, 1000});
    QApplication::processEvents();
    ASSERT_TRUE(page->facts());
    const QWidget* header = page->facts()->parentWidget()->layout()->itemAt(0)->widget();
    ASSERT_TRUE(header);
    EXPECT_GT(header->heightForWidth(header->width()), 76);  // the name takes two lines
    EXPECT_EQ(header->height(), header->heightForWidth(header->width()));
    EXPECT_EQ(page->facts()->y() - header->geometry().bottom() - 1, 20);
}

// At the page's least width every control of the removal bar keeps its
// whole label, with or without a file manager to show the app in.
TEST(AppProfile, TheRemovalBarKeepsEveryLabelWholeAtTheLeastWidth) {
    struct Restore {
        ~Restore() { setFileManagerProbe([] { return true; }); }
    } restore;
    for (const bool fileManager : {false, true}) {
        SCOPED_TRACE(fileManager ? "a file manager answers" : "no file manager");
        setFileManagerProbe([fileManager] { return fileManager; });
        Harness h;
        const auto editor = app("Editor", 1'234'567'890);
        h.apps.setInstalled({editor});
        h.apps.setFootprint(editor.id, footprintOf(editor));
        // The least window (920) less the sidebar.
        auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power), {696, 680});
        QApplication::processEvents();
        ASSERT_TRUE(page->removalBar());
        const QRect bar(page->removalBar()->mapTo(page.get(), QPoint()), page->removalBar()->size());
        std::vector<const QWidget*> controls{page->selectAllButton(), page->removeButton(), page->tallyText()};
        for (const QAbstractButton* button : page->removalBar()->findChildren<QAbstractButton*>()) {
            if (button->text().startsWith(QStringLiteral("Show in Files"))) controls.push_back(button);
        }
        ASSERT_EQ(controls.size(), 4u);
        for (const QWidget* control : controls) {
            SCOPED_TRACE(control->metaObject()->className());
            EXPECT_GE(control->width(), control->sizeHint().width());
            EXPECT_TRUE(bar.contains(QRect(control->mapTo(page.get(), QPoint()), control->size())));
        }
    }
}

TEST(AppProfile, UninstallOpensAFreshReviewOfTheApp) {
    Harness h;
    const auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    // What an earlier review left must not carry over.
    h.apps.setReviewSelection({{"/Other.app"}, {"/h/.cache/other"}, {"/Other.app"}});
    h.apps.setReviewExpanded({"/Other.app"});
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power));
    ASSERT_TRUE(page->uninstallButton());
    EXPECT_TRUE(page->uninstallButton()->isEnabled());
    QTest::mouseClick(page->uninstallButton(), Qt::LeftButton);
    EXPECT_EQ(h.apps.reviewIDs(), std::optional(std::set<std::string>{editor.id}));
    EXPECT_EQ(h.apps.reviewSelection(), UninstallSelection{});
    EXPECT_TRUE(h.apps.reviewExpanded().empty());
    EXPECT_TRUE(h.appsService.removed.empty());
}

TEST(AppProfile, SearchFiltersTheListAndClears) {
    Harness h;
    const auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    h.apps.setFootprint(editor.id, footprintOf(editor));
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power));
    ASSERT_TRUE(page->searchField());
    EXPECT_FALSE(page->clearSearchButton()->isVisibleTo(page.get()));
    // The capsule hugs its 160-point field at the header's trailing edge
    // rather than sharing the header's spare width.
    const QWidget* capsule = page->searchField()->parentWidget();
    EXPECT_EQ(page->searchField()->width(), 160);
    EXPECT_LE(capsule->width(), capsule->sizeHint().width());
    EXPECT_LE(page->searchField()->x(), 12 + 16 + 4);
    EXPECT_NEAR(capsule->mapTo(page.get(), QPoint(capsule->width(), 0)).x(),
                capsule->parentWidget()->mapTo(page.get(), QPoint(capsule->parentWidget()->width(), 0)).x(), 1);
    QTest::keyClicks(page->searchField(), QStringLiteral("cache"));
    EXPECT_EQ(page->fileList()->query(), "cache");
    EXPECT_TRUE(page->clearSearchButton()->isVisibleTo(page.get()));
    test::click(page->clearSearchButton());
    EXPECT_EQ(page->fileQuery(), "");
    EXPECT_FALSE(page->clearSearchButton()->isVisibleTo(page.get()));
}

TEST(AppProfile, OutOfReachSectionIsSingularOrPlural) {
    Harness h;
    auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    auto footprint = footprintOf(editor);
    for (std::string path : {"/var/lib/editor", "/var/lib/editor-2"}) {
        AttributedPath item;
        item.path = path;
        item.sizeBytes = 10;
        item.domain = "Locked";
        item.requiresPrivilege = true;
        footprint.paths.push_back(item);
    }
    h.apps.setFootprint(editor.id, footprint);
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power));
    page->setOutOfReachDomains({});
    EXPECT_FALSE(page->outOfReachSection());
    page->setOutOfReachDomains({"Locked"});
    ASSERT_TRUE(page->outOfReachNote());
    EXPECT_TRUE(page->outOfReachNote()->text().startsWith(QStringLiteral("The system keeps these")));
    footprint.paths.pop_back();
    h.apps.setFootprint(editor.id, footprint);
    ASSERT_TRUE(page->outOfReachNote());
    EXPECT_TRUE(page->outOfReachNote()->text().startsWith(QStringLiteral("The system keeps this")));
}

TEST(AppProfile, ReceiptTellsWhatTheServiceFreedAndCloses) {
    Harness h;
    const auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    bool closed = false;
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power, [&closed] { closed = true; }));
    auto departed = [](std::int64_t gone, std::int64_t trashed) {
        DepartureSums sums;
        if (gone) sums.addGone(gone);
        if (trashed) sums.addTrashed(trashed);
        return sums;
    };
    struct Case {
        const char* what;
        DepartureSums sums;
        bool throughOwner;
        std::string receipt;
    };
    const std::vector<Case> cases{
        {"to the Trash", departed(0, 4242), false,
         "Moved " + formatByteCount(4242) + " to the Trash. You can put it back in Files until you empty it."},
        // The app through its owner, its settings folder in the Trash.
        {"through its owner, settings in the Trash", departed(1000, 24'576), true,
         "Deleted " + formatByteCount(1000) + " for good \u00b7 moved " + formatByteCount(24'576) +
             " to the Trash. You can put it back in Files until you empty it."},
        {"for good", departed(1000, 0), true, "Deleted " + formatByteCount(1000) + " for good. It can't be put back."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.apps.setLastRemoval(AppsState::RemovalOutcome{editor.id, c.sums, c.throughOwner});
        h.apps.setInstalled({});
        EXPECT_EQ(page->shown(), AppProfileView::Shown::departed);
        EXPECT_FALSE(page->removalBar());
        EXPECT_EQ(page->receiptText().toStdString(), c.receipt);
    }
    test::findButton(page->body(), QStringLiteral("Done"))->click();
    EXPECT_TRUE(closed);
}

TEST(AppProfile, UpdateBannerOpensTheUpdate) {
    Harness h;
    auto maker = app("Tile Maker", 1000);
    h.apps.setInstalled({maker});
    h.apps.setUpdates({pending("tile-maker", true)});
    auto page = h.show(std::make_unique<AppProfileView>(maker.id, h.apps, h.power));
    ASSERT_TRUE(page->updateBanner());
    test::findButton(page->updateBanner(), QStringLiteral("Update"))->click();
    EXPECT_EQ(h.appsService.calls.back(), "update apt:tile-maker");
}

}  // namespace
}  // namespace appProfilePageTest
}  // namespace vantry
