#include "AppsPagesFixture.h"

#include "RecordingAppsService.h"
#include "apps/views/UpdatesListView.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace updatesPageTest {
namespace {

using namespace appspagestest;

// MARK: - Updates

TEST(UpdatesPage, RowButtonsAndMenuReachTheServices) {
    Harness h;
    h.apps.setInstalled({app("gimp"), app("Atlas")});
    h.apps.setUpdates({pending("gimp", true)});
    auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
    ASSERT_EQ(page->sections().size(), 2u);
    EXPECT_TRUE(page->updateAllButton());
    QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(QStringLiteral("apt:gimp")), 5000);
    QWidget* row = page->browser()->itemFrame(QStringLiteral("apt:gimp"));
    test::findButton(row, QStringLiteral("Ignore Updates"))->click();
    test::findButton(row, QStringLiteral("Update"))->click();
    EXPECT_EQ(h.appsService.calls, (std::vector<std::string>{"ignore apt:gimp", "update apt:gimp"}));

    QMenu menu;
    page->fillMenu(page->sections()[0].entries[0], menu);
    EXPECT_EQ(menuTexts(menu), (QStringList{"Update", "Ignore Updates", "Show in Files", "Copy Name"}));
    menuAction(menu, QStringLiteral("Show in Files"))->trigger();
    EXPECT_EQ(h.diskCalls, (std::vector<std::string>{"disk.revealInFinder " + app("gimp").bundlePath}));

    // A running update shows its word instead of the button.
    h.apps.setBusy("apt:gimp", "Updating");
    QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(QStringLiteral("apt:gimp")) &&
                                 test::findText(page->browser()->itemFrame(QStringLiteral("apt:gimp")),
                                                QStringLiteral("Updating\u2026")),
                             5000);
}

TEST(UpdatesPage, CheckingLineAndEmptyNote) {
    Harness h;
    h.apps.setUpdatesChecking(true);
    auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
    EXPECT_TRUE(page->messageText().startsWith(QStringLiteral("Checking")));
    EXPECT_FALSE(page->updateAllButton());
    h.apps.setUpdatesChecking(false);
    EXPECT_EQ(page->messageText(), QStringLiteral("Everything Vantry can verify is up to date."));
    page->checkButton()->click();
    EXPECT_EQ(h.appsService.calls, (std::vector<std::string>{"check"}));
}

}  // namespace
}  // namespace updatesPageTest
}  // namespace vantry
