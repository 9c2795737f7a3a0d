#include "CleanFindings.h"
#include "support/FakeCleanService.h"
#include "support/ArchiveFixtures.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitTesting.h"

#include "clean/views/CleanAboutSheet.h"
#include "clean/views/CleanFooter.h"
#include "clean/views/CleanPreviewSheet.h"
#include "clean/views/CleanReceiptCard.h"
#include "clean/views/CleanSectionCard.h"
#include "clean/views/CleanSectionView.h"
#include "clean/views/PlungeCommitSheet.h"
#include "files/views/CleanInsideList.h"
#include "model/services/AppServices.h"
#include "platform/qt/FileManagerReveal.h"
#include "files/views/QuickLookPanel.h"
#include "ui/views/ChevronLink.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/Checkbox.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/InlineConfirm.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/Spinner.h"
#include "ui/views/VantryButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace vantry {
namespace cleanSheetsTest {
namespace {

using enum CleanTarget;
using test::finding;

CleanScanSnapshot snapshotOf(std::vector<CleanFinding> findings) {
    CleanScanSnapshot snapshot;
    snapshot.findings = std::move(findings);
    return snapshot;
}

void settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
}

class CleanSheetsTest : public ::testing::Test {
protected:
    CleanSheetsTest() {
        test::ensureApp();
        services.clean = &fake;
    }
    test::FakeCleanService fake;
    AppServices services;
    int dismissed = 0;
    std::function<void()> dismiss = [this] { ++dismissed; };
};

// MARK: Preview

TEST_F(CleanSheetsTest, PreviewOfAFolderLoadsItsEntriesAndOpensThemAll) {
    test::TempFolder home;
    for (int i = 0; i < 9; ++i) home.write("Caches/app/entry" + std::to_string(i), std::string(100, 'x'));
    const auto cache = finding(appCaches, home / "Caches/app", 9'000);
    fake.setSnapshot(snapshotOf({cache}));
    CleanPreviewSheet sheet(cache, fake.review(), &fake, dismiss);
    EXPECT_EQ(sheet.windowTitle(), "app");
    sheet.show();
    EXPECT_NE(sheet.spinner(), nullptr);  // while the folder is listed
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isLoaded(); }, 30'000));
    settle();
    ASSERT_NE(sheet.insideList(), nullptr);
    EXPECT_EQ(sheet.insideHeading()->text(), "What's inside");
    EXPECT_TRUE(sheet.insideSummary()->text().startsWith("9 items · "));
    CleanInsideList* list = sheet.insideList();
    EXPECT_EQ(list->model()->rowCount(), 8);
    EXPECT_EQ(list->showAllLabel()->text(), "Show all 9");
    const QString spoken = list->model()->index(0).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(spoken.startsWith("entry")) << spoken.toStdString();
    EXPECT_TRUE(spoken.contains(", ")) << spoken.toStdString();  // "<name>, <size>"
    test::click(list->showAllButton());
    EXPECT_TRUE(sheet.isShowingAll());
    EXPECT_EQ(list->model()->rowCount(), 9);
    EXPECT_EQ(list->showAllLabel()->text(), "Show fewer");
    EXPECT_FALSE(list->hiddenSize()->isVisible());
    test::click(list->showAllButton());
    EXPECT_EQ(list->model()->rowCount(), 8);
}

// In a sheet taller than what it shows, the inside list's rows start at the
// top of their panel and the panel ends under its last row: the spare height
// lies below, never split above and under a lone row.
TEST_F(CleanSheetsTest, TheInsideRowsStartAtTheTopOfTheirPanel) {
    const struct {
        int entries;
        int sheetHeight;
    } cases[] = {{1, 900}, {3, 900}, {9, 1200}, {1, 560}};
    for (const auto& c : cases) {
        test::TempFolder home;
        for (int i = 0; i < c.entries; ++i) home.write("Trash/files/Old Photos/beach" + std::to_string(i) + ".jpg", "x");
        const auto photos = finding(appCaches, home / "Trash/files/Old Photos", 12'000);
        fake.setSnapshot(snapshotOf({photos}));
        CleanPreviewSheet sheet(photos, fake.review(), &fake, dismiss);
        sheet.resize(sheet.sizeHint().width(), c.sheetHeight);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isLoaded(); }, 30'000));
        settle();
        CleanInsideList* list = sheet.insideList();
        ASSERT_NE(list, nullptr) << c.entries;
        EXPECT_EQ(list->rows()->y(), 0) << c.entries << " entries in a sheet " << c.sheetHeight << " high";
        EXPECT_EQ(list->height(), list->sizeHint().height()) << c.entries << " entries";
    }
}

TEST_F(CleanSheetsTest, PreviewOfAnArchiveReadsItsListingAndCountsWhatWasLeftOut) {
    test::TempFolder temp;
    test::ArchiveEntries entries;
    for (int i = 0; i < 50; ++i) entries.emplace_back("f" + std::to_string(i), std::string(10, 'x'));
    const std::string tar = temp / "old.tar.gz";
    ASSERT_TRUE(test::writeTar(tar, entries));
    CleanInsideLoading::Tools tools;
    tools.isDirectory = [](const std::string&) -> std::optional<bool> { return false; };
    const auto backup = finding(largeOldFiles, tar, 500);
    fake.setSnapshot(snapshotOf({backup}));
    CleanPreviewSheet sheet(backup, fake.review(), &fake, dismiss, tools);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isLoaded(); }, 30'000));
    settle();
    EXPECT_EQ(sheet.insideSummary()->text(), "50 items · 500 bytes unpacked");
    ASSERT_NE(sheet.insideList(), nullptr);
    EXPECT_EQ(sheet.insideList()->showAllLabel()->text(), "Show all 40");  // the listing keeps 40
}

TEST_F(CleanSheetsTest, PreviewTicksKeepsAndClosesAndSaysWhatCannotBeOffered) {
    const auto movie = finding(largeOldFiles, "/h/Movies/old.mov", 2'000);
    const auto purgeable = finding(purgeableSpace, "/p", 5'000);
    fake.setSnapshot(snapshotOf({movie, purgeable}));

    CleanPreviewSheet sheet(movie, fake.review(), &fake, dismiss);
    sheet.show();
    QApplication::setActiveWindow(&sheet);  // the keys go to the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_EQ(sheet.verdictHeadline()->text(), "Select to clean");
    test::click(sheet.checkbox());
    EXPECT_EQ(sheet.verdictHeadline()->text(), "Ticked to clean");
    EXPECT_TRUE(fake.review().selection.optedIn.contains(movie.id()));
    QTest::keyClick(&sheet, Qt::Key_Return);  // Close is the default
    EXPECT_EQ(dismissed, 1);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 2);
    test::click(sheet.neverButton());
    ASSERT_EQ(fake.kept.size(), 1u);
    EXPECT_EQ(fake.kept[0].front().id(), movie.id());
    EXPECT_EQ(dismissed, 3);

    CleanPreviewSheet shown(purgeable, fake.review(), &fake, dismiss);
    EXPECT_EQ(shown.verdictHeadline()->text(), "Not offered for cleaning");
    EXPECT_EQ(shown.checkbox(), nullptr);
    EXPECT_EQ(shown.neverButton(), nullptr);
    EXPECT_EQ(shown.effect()->text(), "Nothing here is removed. This one is shown, not offered.");
}

// With no file manager, Show in Files stays, held, under its own short name,
// and a line under the actions says why: every action keeps the room it asks
// for inside the sheet (the reason in the pill once pushed the row past it).
TEST_F(CleanSheetsTest, PreviewWithoutAFileManagerSaysWhyUnderItsActions) {
    const auto movie = finding(largeOldFiles, "/h/Movies/old.mov", 2'000);
    fake.setSnapshot(snapshotOf({movie}));
    struct Restore {
        ~Restore() { setFileManagerProbe([] { return true; }); }
    } restore;
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "a file manager answers" : "no file manager");
        setFileManagerProbe([answers] { return answers; });
        CleanPreviewSheet sheet(movie, fake.review(), &fake, dismiss);
        sheet.show();
        settle();
        QAbstractButton* reveal = sheet.showInFiles();
        ASSERT_TRUE(reveal);
        EXPECT_EQ(reveal->text(), "Show in Files");
        EXPECT_EQ(reveal->isEnabled(), answers);
        if (answers) {
            EXPECT_EQ(sheet.revealNote(), nullptr);
        } else {
            ASSERT_TRUE(sheet.revealNote());
            EXPECT_TRUE(sheet.revealNote()->isVisible());
            EXPECT_EQ(sheet.revealNote()->text(), "No file manager is installed, so Files can't show it.");
        }
        for (QAbstractButton* action : {sheet.quickLook(), reveal, sheet.neverButton()}) {
            ASSERT_TRUE(action);
            const QRect at(action->mapTo(&sheet, QPoint()), action->size());
            EXPECT_TRUE(sheet.rect().contains(at)) << action->text().toStdString();
            EXPECT_GE(action->width(), action->sizeHint().width()) << action->text().toStdString() << " is cut";
        }
    }
}

TEST_F(CleanSheetsTest, PreviewQuickLookOpensTheSharedPreviewOnTheFinding) {
    const auto movie = finding(largeOldFiles, "/h/Movies/old.mov", 2'000);
    fake.setSnapshot(snapshotOf({movie}));
    CleanPreviewSheet sheet(movie, fake.review(), &fake, dismiss);
    sheet.show();
    ASSERT_TRUE(sheet.quickLook());
    EXPECT_EQ(sheet.quickLook()->toolTip(), "Open this in the preview window. Changes nothing.");
    test::click(sheet.quickLook());
    ASSERT_TRUE(QuickLookPanel::window());
    EXPECT_TRUE(QuickLookPanel::window()->isVisible());
    EXPECT_EQ(QuickLookPanel::shownPath(), "/h/Movies/old.mov");
    EXPECT_TRUE(fake.revealed.empty());  // looking is not revealing
    EXPECT_EQ(dismissed, 0);
}

// MARK: About

TEST_F(CleanSheetsTest, AboutSheetAnswersAndAsksBeforeNeverOfferingTheSection) {
    const auto a = finding(appLogs, "/h/logs/a", 1'000);
    const auto b = finding(appLogs, "/h/logs/b", 2'000);
    fake.setSnapshot(snapshotOf({a, b}));
    fake.review().setQuery("a");  // the card's hidden finding is still the section's
    const CleanReviewSection section = fake.review().bands().front().sections.front();
    CleanAboutSheet sheet(section, fake.review(), &fake, dismiss);
    EXPECT_EQ(sheet.windowTitle(), QString::fromStdString(section.title));
    EXPECT_EQ(sheet.subtitle()->text(), "2 items · 3 kB");
    const QStringList answers = sheet.answers();
    ASSERT_EQ(answers.size(), 4);
    EXPECT_TRUE(answers[0].startsWith("What it is: "));
    EXPECT_TRUE(answers[3].startsWith("Does it come back: Apps start writing again"));
    EXPECT_EQ(sheet.trashLink(), nullptr);  // deleted outright, nothing to open

    test::click(sheet.neverButton());
    ASSERT_TRUE(sheet.isConfirmingNever());
    EXPECT_TRUE(fake.kept.empty());
    sheet.cancelNever();
    EXPECT_FALSE(sheet.isConfirmingNever());
    sheet.askNever();
    sheet.confirmNever();
    ASSERT_EQ(fake.kept.size(), 1u);
    EXPECT_EQ(fake.kept[0].size(), 2u);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(CleanSheetsTest, AboutSheetOffersTheTrashOnlyForWhatGoesThereWhenTheTrashExists) {
    const auto movie = finding(largeOldFiles, "/h/Movies/old.mov", 2'000);
    fake.setSnapshot(snapshotOf({movie}));
    const CleanReviewSection section = fake.review().bands().front().sections.front();
    const std::filesystem::path trash = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Trash" / "files";
    std::filesystem::remove_all(trash);
    EXPECT_EQ(CleanAboutSheet(section, fake.review(), &fake, dismiss).trashLink(), nullptr);
    std::filesystem::create_directories(trash);
    std::vector<std::string> opened;
    CleanAboutSheet sheet(section, fake.review(), &fake, dismiss,
                          [&opened](const std::string& folder) { opened.push_back(folder); });
    ASSERT_NE(sheet.trashLink(), nullptr);
    EXPECT_EQ(sheet.subtitle()->text(), "1 item · 2 kB");
    test::click(sheet.trashLink());
    EXPECT_EQ(opened, (std::vector<std::string>{trash.string()}));
    std::filesystem::remove_all(trash);
}

// Every answer, the one with the Trash link too, uses the sheet's width
// beside a label column that lines up with the others.
TEST_F(CleanSheetsTest, AboutSheetAnswersShareOneColumnWhateverTheirDetail) {
    const std::filesystem::path trash = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Trash" / "files";
    std::filesystem::create_directories(trash);
    for (const CleanTarget target : {largeOldFiles, appLogs}) {
        SCOPED_TRACE(std::string(rawValue(target)));
        fake.setSnapshot(snapshotOf({finding(target, "/h/Movies/old.mov", 2'000)}));
        const CleanReviewSection section = fake.review().bands().front().sections.front();
        CleanAboutSheet sheet(section, fake.review(), &fake, dismiss);
        sheet.show();
        settle();
        test::snapshot(&sheet, QStringLiteral("clean-about-") + QString::fromLatin1(rawValue(target).data()));
        const auto facts = sheet.findChildren<DetailSheetFact*>();
        ASSERT_EQ(facts.size(), 4);
        std::optional<QRect> label;
        std::optional<QRect> answer;
        for (DetailSheetFact* fact : facts) {
            SCOPED_TRACE(fact->objectName().toStdString());
            const auto texts = fact->findChildren<KitText*>(Qt::FindDirectChildrenOnly);
            ASSERT_GE(texts.size(), 2);
            const QRect name = texts[0]->geometry();
            const QRect said = texts[1]->geometry();
            if (!label) label = name;
            if (!answer) answer = said;
            EXPECT_EQ(name.left(), label->left());
            EXPECT_EQ(name.width(), label->width());
            EXPECT_EQ(said.left(), answer->left());
            EXPECT_EQ(said.width(), answer->width());
            EXPECT_EQ(said.left(), name.right() + 1 + DetailSheetFact::kSpacing);
            EXPECT_GE(said.right(), fact->width() - 8) << "the answer stops short of the sheet's width";
        }
    }
    std::filesystem::remove_all(trash);
}

// MARK: Receipt

TEST_F(CleanSheetsTest, ReceiptCardTellsTheFailuresAndWhatIsLeft) {
    CleanReceipt receipt;
    receipt.freed = {800'000'000, 0};
    receipt.failures = {{"1", appCaches, "a", CleanFailureReason::inUse},
                        {"2", appCaches, "b", CleanFailureReason::inUse},
                        {"3", appCaches, "c", CleanFailureReason::notPermitted}};
    int again = 0;
    int back = 0;
    CleanReceiptCard card(receipt, {CleanComparison{CleanComparison::PercentOfThisMac{1}}}, [&back] { ++back; },
                          [&again] { ++again; }, {finding(appCaches, "/c/x", 5'000)});
    EXPECT_EQ(card.headline()->text(), "800 MB freed");
    const QStringList lines = card.qualifierTexts();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("2 things are still on your computer. "));
    EXPECT_TRUE(lines[1].startsWith("One thing is still on your computer. "));
    EXPECT_EQ(card.leftoverTexts(), (QStringList{"x, 5 kB"}));
    test::click(card.seeWhatsLeft());
    test::click(card.lookAgainButton());
    EXPECT_EQ(back, 1);
    EXPECT_EQ(again, 1);
}

// MARK: Plunge

class PlungeSheetTest : public CleanSheetsTest {
protected:
    std::unique_ptr<PlungeCommitSheet> open(double freeGB = 0) {
        auto sheet = std::make_unique<PlungeCommitSheet>([freeGB] { return freeGB; }, dismiss);
        KitEnvironment::setOverrides(sheet.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
        sheet->show();
        settle();
        return sheet;
    }
};

TEST_F(PlungeSheetTest, ListsOnlyTheEnabledGroupsWithTicksOfItsOwn) {
    fake.setSnapshot(snapshotOf({finding(appCaches, "/c/a"), finding(chromeFamilyCaches, "/b/chrome"),
                                 finding(largeOldFiles, "/h/a.mov"), finding(systemCaches, "/var/cache/x")}));
    fake.ledger.groups = std::set<SmartPlungeGroup>{SmartPlungeGroup::browsers};
    auto sheet = open();
    EXPECT_EQ(sheet->review().findings().size(), 1u);
    EXPECT_NE(sheet->card("chromeFamilyCaches"), nullptr);
    EXPECT_EQ(sheet->card("appCaches"), nullptr);
    sheet->review().toggle(finding(chromeFamilyCaches, "/b/chrome"));
    EXPECT_TRUE(fake.review().selection.unticked.empty());  // the Clean page's ticks are untouched

    fake.ledger.groups.reset();  // every group
    auto all = open();
    EXPECT_EQ(all->review().findings().size(), 2u);
}

TEST_F(PlungeSheetTest, TheHoldCleansAndOnlyANewReceiptShowsAsDone) {
    fake.setSnapshot(snapshotOf({finding(appCaches, "/c/a", 3'000), finding(appLogs, "/l/b", 2'000)}));
    CleanReceipt stale;
    stale.freed = {1'000, 0};
    stale.finishedAt = Date(std::chrono::seconds(1'000));
    fake.setReceipt(stale);  // left from an earlier clean
    auto sheet = open();
    EXPECT_EQ(sheet->stage(), PlungeCommitRules::Stage::review);  // not committed: the old receipt is no result
    HoldToConfirmButton* commit = sheet->footer()->commitButton();
    QTest::mousePress(commit, Qt::LeftButton, {}, commit->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.cleans.empty(); }, 3'000));
    QTest::mouseRelease(commit, Qt::LeftButton, {}, commit->rect().center());
    EXPECT_EQ(fake.cleans[0].size(), 2u);
    settle();
    EXPECT_TRUE(sheet->isCommitted());
    EXPECT_EQ(sheet->stage(), PlungeCommitRules::Stage::review);  // the stale receipt is still all there is

    fake.setCleaning(true, 1, 2);
    EXPECT_EQ(sheet->stage(), PlungeCommitRules::Stage::cleaning);
    ASSERT_NE(sheet->workingScreen(), nullptr);
    CleanReceipt fresh;
    fresh.freed = {5'000, 0};
    fresh.finishedAt = Date(std::chrono::seconds(2'000));
    fake.setCleaning(false);
    fake.setReceipt(fresh);
    EXPECT_EQ(sheet->stage(), PlungeCommitRules::Stage::done);
    EXPECT_EQ(sheet->title(), "Done");
    EXPECT_EQ(sheet->detail(), "5 kB cleared");  // no free-space reading
    ASSERT_NE(sheet->receiptCard(), nullptr);
    EXPECT_EQ(sheet->receiptCard()->seeWhatsLeft(), nullptr);
    test::click(sheet->receiptCard()->lookAgainButton());
    EXPECT_EQ(fake.scansStarted, 1);
    EXPECT_EQ(dismissed, 1);
}

}  // namespace
}  // namespace cleanSheetsTest
}  // namespace vantry
