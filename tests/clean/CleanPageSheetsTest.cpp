#include "CleanPageFixture.h"

namespace vantry {
namespace cleanPageSheetsTest {
namespace {

// The fixture's names: its targets, findings and stages.
using namespace cleanPageFixture;
using CleanPageSheetsTest = CleanPageFixture;

TEST_F(CleanPageSheetsTest, ReceiptStageOffersTheWayBackOnlyWhileFindingsRemain) {
    CleanReceipt receipt;
    receipt.freed = {1'500'000'000, 0};
    fake.setReceipt(receipt);
    CleanSectionView& view = page();
    auto* card = qobject_cast<CleanReceiptCard*>(view.receiptCard());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->headline()->text(), "1.5 GB freed");
    EXPECT_EQ(card->seeWhatsLeft(), nullptr);
    test::click(card->lookAgainButton());
    EXPECT_EQ(fake.scansStarted, 1);

    fake.setSnapshot(snapshotOf({finding(appCaches, "/c/a")}));
    card = qobject_cast<CleanReceiptCard*>(view.receiptCard());
    ASSERT_NE(card->seeWhatsLeft(), nullptr);
    test::click(card->seeWhatsLeft());
    settle();
    EXPECT_EQ(fake.receiptsDismissed, 1);
    EXPECT_EQ(view.stage(), Stage::review);
}

// A folder emptied down to a mount inside it: the receipt credits what left
// and says the mount point kept it, never an app holding it, and the look
// after it no longer offers the folder, so there is nothing left to see.
TEST_F(CleanPageSheetsTest, AFolderKeptForAMountInsideItIsCreditedAndSaidAsTheMount) {
    CleanReceipt receipt;
    receipt.freed = {300'000, 0};
    receipt.failures = {CleanFailure{"app-a", CleanTarget::appCaches, "app-a", CleanFailureReason::keptMountPoint}};
    fake.setReceipt(receipt);
    CleanSectionView& view = page();
    auto* card = qobject_cast<CleanReceiptCard*>(view.receiptCard());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->headline()->text(), "300 kB freed");
    const QString said = card->qualifierTexts().join('\n');
    EXPECT_TRUE(said.contains("Another disk or folder is mounted inside it.")) << said.toStdString();
    EXPECT_FALSE(said.contains("Quit that app")) << said.toStdString();
    EXPECT_EQ(card->seeWhatsLeft(), nullptr);
}

TEST_F(CleanPageSheetsTest, OneSheetAtATimeByPriorityAndASystemDismissalClearsEverySource) {
    fake.setSnapshot(snapshotOf({finding(appLogs, "/h/logs/one", 1'000)}));
    CleanSectionView& view = page();
    std::vector<std::string> made;
    for (auto kind : {CleanSheet::Kind::preview, CleanSheet::Kind::about, CleanSheet::Kind::record}) {
        view.setSheetMaker(kind, [&made](const CleanSheet& sheet, std::function<void()> dismiss) {
            made.push_back(sheet.id());
            auto* content = new QPushButton(QString::fromStdString(sheet.id()));
            content->setWindowTitle(QString::fromStdString(sheet.id()));
            QObject::connect(content, &QPushButton::clicked, content, [dismiss] { dismiss(); });
            return content;
        });
    }
    fake.review().setPreviewing(finding(appLogs, "/h/logs/one", 1'000));
    fake.review().setAboutSection(fake.review().bands().front().sections.front());
    ASSERT_NE(view.sheetDialog(), nullptr);
    EXPECT_EQ(made.back(), "about:appLogs");  // about wins over preview
    EXPECT_EQ(view.sheetDialog()->accessibleName(), "about:appLogs");
    test::click(view.sheetDialog()->content());  // its own dismissal clears only the about
    EXPECT_EQ(made.back(), "preview:appLogs:/h/logs/one");
    view.showRecord();
    EXPECT_EQ(made.back(), "record");
    QTest::keyClick(view.sheetDialog(), Qt::Key_Escape);  // by the system: every source
    settle();
    EXPECT_FALSE(view.isShowingRecord());
    EXPECT_FALSE(fake.review().previewing());
    EXPECT_FALSE(fake.review().aboutSection());
    EXPECT_FALSE(view.sheet());
}

TEST_F(CleanPageSheetsTest, TheRecordButtonOpensTheRecordReadAfreshFromTheLedgers) {
    CleanSectionView& view = page();
    CleanRecord record;
    record.id = UUID::random();
    record.finishedAt = std::chrono::system_clock::now() - std::chrono::days(40);
    record.fileCount = 12;
    record.bytesRemoved = 3'000'000;
    record.categories = {DiskCategoryID::downloads};
    fake.storedHistory.records = {record};
    auto* button = PageChrome::of(&view)->modifier().trailing->findChild<QToolButton*>("record");
    ASSERT_NE(button, nullptr);
    test::click(button);
    settle();
    EXPECT_EQ(fake.historyReloads, 1);
    ASSERT_NE(view.sheetDialog(), nullptr);
    auto* shown = qobject_cast<RemovalRecordView*>(view.sheetDialog()->content());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->rowTexts().size(), 1);
    EXPECT_TRUE(shown->rowTexts().front().contains("12 files from Downloads")) << shown->rowTexts().front().toStdString();
    auto* close = test::findButton(shown, QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    test::click(close);
    settle();
    EXPECT_FALSE(view.isShowingRecord());
    EXPECT_FALSE(view.sheet());
}

}  // namespace
}  // namespace cleanPageSheetsTest
}  // namespace vantry
