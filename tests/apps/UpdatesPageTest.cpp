/*
 * Runs the Updates page against a Harness whose services log each call, so clicks and menu actions
 * can be checked as plain strings. Each test fills h.apps, shows an UpdatesListView on it, then
 * reads the page back through its sections, row widgets, message and PageChrome subtitle. Two
 * answers reach the page separately, setUpdates and setSystemUpdates, and it goes on saying that
 * it is checking until both are in. Row widgets need turns of the event loop, so tests wait for
 * itemFrame before they use a row.
 */
#include "AppsPagesFixture.h"

#include "RecordingAppsService.h"
#include "apps/UpdateEntries.h"
#include "apps/views/AppCells.h"
#include "apps/views/UpdatesListView.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/PageChrome.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantry {
namespace updatesPageTest {
namespace {

using namespace appspagestest;

// MARK: - Updates

TEST(UpdatesPage, RowButtonsAndMenuReachTheServices) {
    Harness h;
    h.apps.setInstalled({app("gimp"), app("Atlas")});
    // An empty list is still an answer. Without this call the package system would count as not
    // having replied.
    h.apps.updatesWaiting().setSystemUpdates({});
    h.apps.setUpdates({pending("gimp", true)});
    auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
    ASSERT_EQ(page->sections().size(), 2u);
    EXPECT_TRUE(page->updateAllButton());
    // The macro runs the event loop until the frame exists and leaves the test after 5 seconds
    // without one, so row is not null below.
    QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(QStringLiteral("apt:gimp")), 5000);
    QWidget* row = page->browser()->itemFrame(QStringLiteral("apt:gimp"));
    test::findButton(row, QStringLiteral("Ignore Updates"))->click();
    test::findButton(row, QStringLiteral("Update"))->click();
    // The whole log is compared, so an extra call or a swapped order fails too.
    EXPECT_EQ(h.appsService.calls, (std::vector<std::string>{"ignore apt:gimp", "update apt:gimp"}));

    QMenu menu;
    page->fillMenu(page->sections()[0].entries[0], menu);
    EXPECT_EQ(menuTexts(menu), (QStringList{"Update", "Ignore Updates", "Show in Files", "Copy Name"}));
    menuAction(menu, QStringLiteral("Show in Files"))->trigger();
    // The path comes from a second app("gimp"), which relies on the helper giving one name the
    // same path each time.
    EXPECT_EQ(h.diskCalls, (std::vector<std::string>{"disk.revealInFinder " + app("gimp").bundlePath}));

    // A running update shows its word instead of the button.
    h.apps.setBusy("apt:gimp", "Updating");
    // The frame is looked up afresh at each poll instead of through row, since a busy change may
    // rebuild the widget. The null check has to come before the text search.
    QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(QStringLiteral("apt:gimp")) &&
                                 test::findText(page->browser()->itemFrame(QStringLiteral("apt:gimp")),
                                                QStringLiteral("Updating\u2026")),
                             5000);
}

// Scrolled to its end, the list leaves room below its last row.
TEST(UpdatesPage, TheListEndsWithRoomBelowItsLastRow) {
    Harness h;
    std::vector<InstalledApp> installed;
    // Numbers run from 10 to 49, all two digits, so text order and number order agree and
    // installed.back() is the last row. With 0 to 39, text order would end on Tool9.
    for (int i = 0; i < 40; ++i) installed.push_back(app("Tool" + std::to_string(10 + i)));
    h.apps.setInstalled(installed);
    h.apps.updatesWaiting().setSystemUpdates({});
    h.apps.setUpdates({});
    auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
    CollectionBrowser* browser = page->browser();
    // The scroll range is settled by layout, so events run before maximum() is read, and again
    // after scrolling, before the row is measured.
    QApplication::processEvents();
    browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QString last = QString::fromStdString(installed.back().id);
    // If all rows fitted without scrolling, the space below the last one would prove nothing.
    ASSERT_GT(browser->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(browser->viewport()->height() - browser->itemRectInView(last).bottom(), 24);
}

TEST(UpdatesPage, CheckingLineAndEmptyNote) {
    Harness h;
    h.apps.setUpdatesChecking(true);
    auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
    EXPECT_TRUE(page->messageText().startsWith(QStringLiteral("Checking")));
    EXPECT_FALSE(page->updateAllButton());
    // The same page is read after each change and no events run in between, so its message and
    // subtitle must follow the state at once.
    h.apps.setUpdates({});
    h.apps.setUpdatesChecking(false);
    // The app check answered, the package system not yet: nothing is up to date before it has.
    EXPECT_TRUE(page->messageText().startsWith(QStringLiteral("Checking"))) << page->messageText().toStdString();
    ASSERT_TRUE(PageChrome::of(page.get())->modifier().subtitle);
    EXPECT_TRUE(PageChrome::of(page.get())->modifier().subtitle->starts_with("Checking"));
    h.apps.updatesWaiting().setSystemUpdates({});
    EXPECT_EQ(page->messageText(), QStringLiteral("Everything Vantry can verify is up to date."));
    EXPECT_TRUE(PageChrome::of(page.get())->modifier().subtitle->starts_with("0 available"));
    page->checkButton()->click();
    // The log holds the click alone, which also shows that opening the page starts no check by
    // itself.
    EXPECT_EQ(h.appsService.calls, (std::vector<std::string>{"check"}));
}

// The sources the page names are the state's answer, asked at each showing,
// never this machine's own tools.
TEST(UpdatesPage, NamesTheSourcesItsStateAnswers) {
    Harness h;
    std::vector<UpdateSource> sources{UpdateSource::snap, UpdateSource::homebrew};
    // Captured by reference, so assigning sources below changes what the next call answers.
    h.apps.updateSources = [&sources] { return sources; };
    h.apps.setUpdatesChecking(true);
    auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
    EXPECT_EQ(page->messageText(), QStringLiteral("Checking Snap & Homebrew\u2026"));
    // Changed before the state moves on; a page that kept its first answer would still name Snap
    // and Homebrew.
    sources = {UpdateSource::flatpak};
    h.apps.updatesWaiting().setSystemUpdates({});
    h.apps.setUpdates({});
    h.apps.setUpdatesChecking(false);
    const auto& subtitle = PageChrome::of(page.get())->modifier().subtitle;
    ASSERT_TRUE(subtitle);
    // The expected text comes from updatesSubtitle itself, so this checks which sources and count
    // reach it, not the wording.
    EXPECT_EQ(*subtitle, updatesSubtitle(0, {UpdateSource::flatpak}));
    EXPECT_EQ(subtitle->find("APT"), std::string::npos) << *subtitle;
}

// Two desktop entries of one package: the second is counted with the
// first on Updates as on Installed, and shows no size of its own.
TEST(UpdatesPage, APackagesSecondEntryIsCountedWithItsFirst) {
    Harness h;
    InstalledApp tint = app("Tint2", 1'000'000);
    InstalledApp settings = app("Tint2 Settings", 1'000'000);
    // The link is the first entry's name, and the second row prints that name where its size would
    // stand, though both entries carry 1,000,000.
    settings.sizeCountedWith = "Tint2";
    h.apps.setInstalled({tint, settings});
    h.apps.updatesWaiting().setSystemUpdates({});
    h.apps.setUpdates({});
    auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
    page->setLayout(CollectionLayout::list);
    QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(QString::fromStdString(settings.id)), 5000);
    QWidget* second = page->browser()->itemFrame(QString::fromStdString(settings.id));
    EXPECT_TRUE(test::findText(second, QStringLiteral("1.0 \u00B7 counted with Tint2")));
    QWidget* first = page->browser()->itemFrame(QString::fromStdString(tint.id));
    ASSERT_TRUE(first);
    EXPECT_TRUE(test::findText(first, QStringLiteral("1.0 \u00B7 ") + AppCellText::footprint(tint)));
}

}  // namespace
}  // namespace updatesPageTest
}  // namespace vantry
