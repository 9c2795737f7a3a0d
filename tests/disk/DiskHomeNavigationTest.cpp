/*
 * Drives the disk section through the real widgets and checks what a user would see: the route
 * stack, the toolbar, the sorting piles, the removal screens and the System Data page. Most tests
 * call finishScan, mount a page on the fixture's scan state, push routes or click, then read the
 * result back from routes, shownScreen and the PageChrome modifier. Commands to the service are
 * read as strings from the fixture's calls list, so a test changes the scan state itself when it
 * needs the effect of a command. Smaller tests check wording, bar widths and icons without the
 * fixture.
 */
#include "daemon/CheckupReadingsCollector.h"
#include "helper/HelperReadings.h"
#include "helper/LocalSnapshots.h"
#include "overview/BackupReading.h"
#include "support/FakeCommandRunner.h"
#include "support/PixelContrast.h"
#include "support/SnapshotDisks.h"
#include "support/ViewQueries.h"
#include "DiskHomeFixture.h"
#include "disk/DiskFolderTree.h"
#include "disk/views/DiskAllFilesView.h"
#include "model/BTMItem.h"
#include "disk/views/DiskBrowseControls.h"
#include "platform/SystemRoot.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"

namespace vantry {
namespace diskHomeNavigationTest {
namespace {

using namespace diskhometest;

// MARK: Routes

TEST_F(DiskHomeFixture, SortItOutPushesThePilesAndTheToolbarWalksBackAndForward) {
    // The scan has to be finished first, because the page's root is then the home, which holds the
    // "sortItOut" button clicked below.
    finishScan();
    QWidget window;
    auto* page = new DiskSectionView(scan, nullptr, &window);
    bool windowWentBack = false;
    // The window carries a history of its own, one step back to "Overview". While the page has
    // routes it puts its own history in front of this one, and at the root the window's must show
    // through again, which windowWentBack records.
    NavigationHistoryKey::write(&window, NavigationHistory{"Overview", std::nullopt,
                                                           [&] { windowWentBack = true; }, {}});
    auto holder = std::unique_ptr<QWidget>(&window);
    KitEnvironment::setOverrides(&window, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    window.resize(1100, 900);
    page->resize(1100, 900);
    window.show();
    settle();

    auto* sort = page->findChild<QAbstractButton*>("sortItOut");
    ASSERT_TRUE(sort);
    test::click(sort);
    // The route stack, the widget on top and the toolbar title are three separate results of one
    // push, so each is checked: a route could be recorded without its screen being shown.
    ASSERT_EQ(page->routes(), std::vector<DiskRoute>{DiskRoute::decisionPiles()});
    EXPECT_TRUE(qobject_cast<DiskDecisionPilesView*>(page->topScreen()));
    EXPECT_EQ(PageChrome::of(page)->modifier().title, "Sort It Out");
    auto history = NavigationHistoryKey::read(page);
    ASSERT_TRUE(history);
    // The back title is that of the root beneath the pile page, here the name of the selected
    // disk.
    EXPECT_EQ(history->backTitle, "Work");
    history->goBack();
    EXPECT_TRUE(page->routes().empty());
    EXPECT_EQ(PageChrome::of(page)->modifier().title, "Work");
    // The history is read afresh after the step back, since the one read before was taken while no
    // route had yet been popped and so had nothing to go forward to.
    history = NavigationHistoryKey::read(page);
    ASSERT_TRUE(history && history->goForward);
    EXPECT_EQ(history->forwardTitle, "Sort It Out");
    history->goForward();
    EXPECT_EQ(page->routes().size(), 1u);
    // Going forward moves the route from the forward list to the stack; if it stayed in both,
    // forward could push the same page twice.
    EXPECT_TRUE(page->forwardRoutes().empty());
    // Popping the only route brings the page to its root, which the next check needs: with a route
    // left, goBack would pop that instead of calling the window's closure.
    page->pop();
    // At the root, back is the window's again.
    NavigationHistoryKey::read(page)->goBack();
    EXPECT_TRUE(windowWentBack);
    (void)holder.release();
}

// What clears the stack is the change from no removal to a removal, not each update of one. The
// test walks through all three moments: the start, a change in the middle and the end.
TEST_F(DiskHomeFixture, ADeletionThatStartsClearsTheStackAndOthersLeaveIt) {
    finishScan();
    // Gives the home an earlier cleanup to show, so that the "deletedDoor" button exists and leads
    // to the record of it.
    cleanedWeeksAgo();
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    auto* door = page->findChild<QAbstractButton*>("deletedDoor");
    ASSERT_TRUE(door);
    test::click(door);
    EXPECT_TRUE(qobject_cast<RemovalRecordView*>(page->topScreen()));
    page->push(DiskRoute::decisionPiles());
    EXPECT_EQ(page->routes().size(), 2u);
    // All Files has its page now, pushed like the rest.
    page->push(DiskRoute::allFiles(DiskAllLens::everything));
    EXPECT_EQ(page->routes().size(), 3u);
    EXPECT_TRUE(qobject_cast<DiskAllFilesView*>(page->topScreen()));
    page->pop();
    EXPECT_EQ(page->routes().size(), 2u);

    // Four files to remove and none gone yet, so the root shows the removing screen. It turns to
    // the freed screen when removed reaches total, at 4 of 4 below.
    RemovalProgress run;
    run.total = 4;
    scan.setRemoval(run);
    EXPECT_TRUE(page->routes().empty());
    EXPECT_EQ(page->shownScreen(), DiskRootScreen::removing);
    // A route pushed while files are being deleted gives the later updates something to lose. If
    // every setRemoval cleared the stack, this page would vanish under the user at the next file
    // removed.
    page->push(DiskRoute::decisionPiles());
    run.removed = 1;
    scan.setRemoval(run);  // a change during the run leaves the stack
    EXPECT_EQ(page->routes().size(), 1u);
    run.removed = 4;
    scan.setRemoval(run);  // and so does its end
    EXPECT_EQ(page->routes().size(), 1u);
    EXPECT_EQ(page->shownScreen(), DiskRootScreen::freed);
}

TEST_F(DiskHomeFixture, ACategoryAndAFolderOpenTheFileBrowsersAndASubfolderGoesDeeper) {
    finishScan();
    // The list is copied before the folder is added, and the new one is handed over through
    // setEverything, so that the page sees a changed list and not an edit behind its back.
    CandidateList withFolder = *scan.everything();
    FileCandidate unpacked = candidate("/h/Downloads/unpacked", 1 * GB, DiskCategoryID::downloads);
    // This flag is what makes the entry open as a folder route further down.
    unpacked.isDirectory = true;
    withFolder.push_back(unpacked);
    scan.setEverything(shareCandidates(std::move(withFolder)));
    // The second half needs a folder that exists, because the folder view reads its rows from the
    // disk; "inner" is the row that is opened later.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("inner/deeper"));
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    page->push(DiskRoute::category(DiskCategoryID::downloads));
    ASSERT_EQ(page->routes().size(), 1u);
    auto* category = qobject_cast<DiskCategoryBrowser*>(page->topScreen());
    ASSERT_TRUE(category);
    EXPECT_EQ(DiskSectionView::titleOf(page->routes().back()), "Downloads");
    // A folder among the category's files opens inside it, still under Downloads.
    ASSERT_TRUE(QTest::qWaitFor([&] { return category->browser()->hasResolved() && category->browser()->list(); }, 60'000));
    category->browser()->list()->openSelection({"/h/Downloads/unpacked"});
    ASSERT_EQ(page->routes().size(), 2u);
    // The folder route carries the category it was opened from, so the same path under another
    // category would be a different route and fail here.
    EXPECT_EQ(page->routes().back(), DiskRoute::folder("/h/Downloads/unpacked", DiskCategoryID::downloads));
    page->pop();

    const std::string folder = root.path().toStdString();
    page->push(DiskRoute::folder(folder, DiskCategoryID::other));
    auto* view = qobject_cast<DiskFolderView*>(page->topScreen());
    ASSERT_TRUE(view);
    EXPECT_EQ(DiskSectionView::titleOf(page->routes().back()), QFileInfo(root.path()).fileName());
    // The view resolves its folder after the push returns, and may have no browser or list until
    // then. The order of the tests matters: browser() is checked before it is used, and the list
    // is asked for only once resolved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->browser() && view->browser()->hasResolved() && view->browser()->list(); }, 60'000));
    // The folder fills the section's toolbar: its parent as the subtitle, a
    // search naming it and the layouts; the page itself draws no title.
    const PageChromeModifier& chrome = PageChrome::of(page.get())->modifier();
    EXPECT_EQ(chrome.subtitle, abbreviatingHome(DiskFolderTree::parentPath(folder), homeFolder()));
    EXPECT_EQ(chrome.searchPrompt, "Search " + QFileInfo(root.path()).fileName().toStdString());
    ASSERT_TRUE(chrome.actions);
    EXPECT_TRUE(chrome.actions->findChild<DiskBrowseControls*>());
    for (const KitText* text : view->findChildren<KitText*>())
        EXPECT_NE(text->text(), QFileInfo(root.path()).fileName()) << "the folder's title drawn twice";
    // A row of the folder opens as the next route, under the same category.
    view->browser()->list()->openSelection({folder + "/inner"});
    ASSERT_EQ(page->routes().size(), 3u);
    EXPECT_EQ(page->routes().back(), DiskRoute::folder(folder + "/inner", DiskCategoryID::other));
    EXPECT_TRUE(qobject_cast<DiskFolderView*>(page->topScreen()));
    page->pop();
    // The same widget comes back, not a new one for the same path, so a page under the top one is
    // kept alive while it is covered.
    EXPECT_EQ(page->topScreen(), view);
}

// A folder opened from All Files keeps the toolbar its own while the page
// under it composes again (a scan that ended meanwhile changes its pool).
TEST_F(DiskHomeFixture, APageUnderAFolderLeavesTheToolbarToIt) {
    finishScan();
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("inner"));
    QFile note(root.path() + "/note.txt");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("hello");
    note.close();
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    page->push(DiskRoute::allFiles(DiskAllLens::everything));
    auto* all = qobject_cast<DiskAllFilesView*>(page->topScreen());
    ASSERT_TRUE(all);
    // All Files must have composed once before the folder covers it; otherwise its first
    // composition could be mistaken for the one that the scan change causes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return all->hasComposed(); }, 60'000));
    const std::string folder = root.path().toStdString();
    page->push(DiskRoute::folder(folder, DiskCategoryID::other));
    auto* view = qobject_cast<DiskFolderView*>(page->topScreen());
    ASSERT_TRUE(view);
    // Waits for the sizes as well as the rows, since the subtitle compared below should be the
    // settled one and not one that still changes as folders are measured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isListed() && view->measuring() == 0; }, 60'000));
    // The count is taken before the change, so that the wait below ends only when the covered page
    // has really composed again. Without that proof the test would pass even if nothing had
    // happened underneath.
    const int composed = all->compositionsApplied();
    // An hour ahead of now gives the scan a time it didn't have before, which the page beneath
    // takes as a new scan.
    scan.setLastScanned(std::chrono::system_clock::now() + std::chrono::hours(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return all->compositionsApplied() > composed; }, 60'000));
    // Lets events that the new composition queued run before the toolbar is read, so that a late
    // overwrite by the covered page would be caught.
    for (int round = 0; round < 6; ++round) QApplication::processEvents();
    const PageChromeModifier& chrome = PageChrome::of(page.get())->modifier();
    EXPECT_EQ(chrome.title, QFileInfo(root.path()).fileName().toStdString());
    EXPECT_EQ(chrome.subtitle, view->subtitleText().toStdString());
    // Back on All Files, its own title and summary return.
    page->pop();
    EXPECT_EQ(PageChrome::of(page.get())->modifier().title, all->pageTitle());
}

// Choosing a disk goes to the service, while "All Disks…" runs the menu's own callback. The two
// paths are told apart by the calls list and by the changed counter.
TEST_F(DiskHomeFixture, TheDiskMenuSwitchesDiskOrGoesToEveryDisk) {
    finishScan();
    int changed = 0;
    VolumeMenu menu(scan, [this] { return &disk; }, [&] { ++changed; });
    EXPECT_EQ(menu.accessibleName(), "Disk: Work. Choose another disk");
    std::unique_ptr<QMenu> items(menu.makeMenu());
    QStringList titles;
    for (QAction* action : items->actions()) titles << action->text();
    // The empty title is the separator, which counts as an action too: Travel is at index 1 and
    // "All Disks…" at index 3.
    EXPECT_EQ(titles, (QStringList{"Work", "Travel", "", "All Disks\u2026"}));
    items->actions()[1]->trigger();
    EXPECT_EQ(calls.back(), "disk.selectVolume x");
    items->actions()[3]->trigger();
    // Still 1 after two entries were triggered, so picking Travel didn't run the callback.
    EXPECT_EQ(changed, 1);

    // Without a service a disk is not chosen, yet "All Disks…" still goes.
    calls.clear();
    // The getter returns null here. Triggering Work must then leave calls empty, and only the
    // second trigger raises changed from 1 to 2.
    VolumeMenu lone(scan, [] { return nullptr; }, [&] { ++changed; });
    std::unique_ptr<QMenu> loneItems(lone.makeMenu());
    loneItems->actions()[0]->trigger();
    loneItems->actions()[3]->trigger();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(changed, 2);
}

// The disk menu's drive stands out from the toolbar in dark as in light (a
// theme's full-colour drive scaled down to 14 points is dark on dark).
TEST_F(DiskHomeFixture, TheDiskMenusPictureStandsOutOnTheToolbarInBothSchemes) {
    finishScan();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const ColorToken ground : {tokens::surfacePanel, tokens::surfacePanel2, tokens::surfaceFloor}) {
            SCOPED_TRACE(std::string(scheme == ColorScheme::dark ? "dark on " : "light on ") + std::string(ground.name.name()));
            // Set anew in each of the six rounds, two schemes by three grounds, and undone at the
            // end of each, so the menu is built and drawn under the scheme it is measured in.
            test::ScopedAppOverrides shown({.colorScheme = scheme, .reduceMotion = true});
            QWidget holder;
            holder.setAutoFillBackground(true);
            holder.setPalette(QPalette(toQColor(paletteColor(ground.name, scheme))));
            auto* menu = new VolumeMenu(scan, [this] { return &disk; }, [] {}, &holder);
            // The holder is just as big as the menu, so the picture holds the menu on its ground
            // and nothing else that could lend it contrast.
            holder.resize(menu->sizeHint());
            holder.show();
            QApplication::processEvents();
            const QImage shot = holder.grab().toImage();
            EXPECT_GE(test::strongestContrast(shot, shot.rect(), toQColor(paletteColor(ground.name, scheme))), 3.0);
        }
    }
}

// The button does two things: it asks the service for a fresh list of disks and turns the state to
// the picker, where the page follows.
TEST_F(DiskHomeFixture, TheBackButtonListsTheDisksAgain) {
    finishScan();
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    QWidget* leading = PageChrome::of(page.get())->modifier().leading;
    ASSERT_TRUE(leading);
    auto* back = leading->findChild<QAbstractButton*>("diskBack");
    ASSERT_TRUE(back);
    back->click();
    EXPECT_EQ(calls.back(), "disk.refreshVolumes");
    EXPECT_TRUE(scan.showingPicker());
    EXPECT_EQ(page->shownScreen(), DiskRootScreen::picker);
}

// MARK: Piles

TEST_F(DiskHomeFixture, PilesAreRecomputedForANewScanAndOpenTheirBiggestFileFirst) {
    finishScan();
    auto piles = std::make_unique<DiskDecisionPilesView>(scan, [this] { return &disk; });
    ASSERT_EQ(piles->piles().size(), 2u);
    EXPECT_EQ(piles->piles()[0].id, DiskCategoryID::movies);
    EXPECT_EQ(piles->piles()[0].bytes, 14 * GB);

    piles->openPile(DiskCategoryID::movies);
    ASSERT_TRUE(scan.quickLook());
    // The order is part of the check: trip.mov, at 9 GB, comes before cut.mov, at 5 GB, which
    // together make the pile's 14 GB.
    EXPECT_EQ(scan.quickLook()->walk.paths, (std::vector<std::string>{"/h/Movies/trip.mov", "/h/Movies/cut.mov"}));
    EXPECT_EQ(scan.quickLook()->category, DiskCategoryID::movies);

    // Same counts, new scan: the rows follow it.
    std::vector<FileCandidate> everything(scan.everything()->begin(), scan.everything()->end());
    // Item 3 is the 9 GB film. At 1 GB the pile becomes 14 - 9 + 1 = 6 GB while the number of
    // files stays the same, so rows refreshed only on a changed count would still say 14.
    everything[3].bytes = 1 * GB;
    scan.setEverything(shareCandidates(CandidateList(everything)));
    EXPECT_EQ(piles->piles()[0].bytes, 6 * GB);

    // Everything decided: nothing to sort.
    scan.setEverything(shareCandidates(CandidateList{candidate("/h/Downloads/a.dmg", 4 * GB, DiskCategoryID::downloads)}));
    // Files in Downloads make no pile of their own, so a list that holds only one of them leaves
    // the page empty.
    EXPECT_TRUE(piles->piles().empty());
    EXPECT_TRUE(holdsText(piles.get(), "Nothing left to sort"));

    // Without the service nothing opens.
    scan.setQuickLook(std::nullopt);
    // Brings the films back after the list was cut to a single download. Without them openPile
    // would have nothing to show anyway, and the check for the absent service would prove nothing.
    finishScan();
    DiskDecisionPilesView lone(scan, [] { return nullptr; });
    lone.openPile(DiskCategoryID::movies);
    EXPECT_FALSE(scan.quickLook());
}

// MARK: Removal screens

TEST(DiskRemovalWords, TheFreedDetailSaysWhatHappenedToEveryFile) {
    // This test has no fixture to set up the application, so it does so itself.
    test::ensureApp();
    RemovalProgress one;
    one.total = 1;
    one.removed = 1;
    EXPECT_EQ(removalDetail(one, 0, false), "1 file removed.");
    // Of 10 files 3 were removed, 1 failed and 1 was already gone, which accounts for 5. The other
    // 5 were never reached, and that is why the sentence about stopping appears.
    RemovalProgress stopped;
    stopped.total = 10;
    stopped.removed = 3;
    stopped.stopped = true;
    stopped.failures = {"/h/locked"};
    stopped.alreadyGone = {"/h/gone"};
    // The second argument is the number of files the user was unsure about. It fills the last
    // sentence, which is left out when it is 0, as in the one-file case above.
    EXPECT_EQ(removalDetail(stopped, 2, false),
              "3 files removed. 1 was already gone. You stopped after 3; the rest are untouched. 1 couldn't be "
              "deleted and is still on the disk. None of them is somewhere Vantry could reach with more permission. "
              "The 2 you weren't sure about are untouched.");
    // A second failure switches the verb and noun to the plural; the rest of the run stays as it
    // was.
    RemovalProgress twoLocked = stopped;
    twoLocked.failures.push_back("/h/locked too");
    EXPECT_TRUE(removalDetail(twoLocked, 0, false).contains("2 couldn't be deleted and are still on the disk."));
    RemovalProgress nothingLeft = stopped;
    nothingLeft.removed = 8;  // 8 + 1 + 1 = 10: no "You stopped after"
    EXPECT_FALSE(removalDetail(nothingLeft, 0, false).contains("You stopped"));
    RemovalProgress none;
    EXPECT_EQ(removalDetail(none, 0, false), "0 files removed.");
}

// The hint counts the paths that lie inside a caches folder the helper may clean. The folder
// itself doesn't count, only what is below it.
TEST(DiskRemovalWords, TheHelperHintFollowsTheSharedRuleOfWhatTheHelperMayRemove) {
    test::ensureApp();
    // Approval is decided before the paths are looked at: this one would be within the helper's
    // reach, yet the hint offers nothing more to permit.
    EXPECT_EQ(helperHint({"/Library/Caches/com.x"}, true),
              "Vantry's background helper is already approved, so more permission won't free these.");
    EXPECT_EQ(helperHint({"/Library/Caches"}, false),
              "None of them is somewhere Vantry could reach with more permission.");
    // Two paths, one hit: "/Library/Caches" is the folder itself and is passed over,
    // "/Library/Caches/com.x" is below it. In the next case both are below such a folder, hence "2
    // of them are".
    EXPECT_TRUE(helperHint({"/Library/Caches", "/Library/Caches/com.x"}, false).startsWith("1 of them is in a folder"));
    EXPECT_TRUE(helperHint({"/Library/Caches/a", "/System/Library/Caches/b"}, false).startsWith("2 of them are"));
}

TEST_F(DiskHomeFixture, TheRemovalScreensCountOffTheRunAndDoneHandsBack) {
    finishScan();
    RemovalProgress run;
    run.total = 4;
    run.removed = 1;
    run.bytesRemoved = 2 * GB;
    run.currentPath = homeFolder() + "/Downloads/a.dmg";
    // The removal is set before the page is made, so the page must read the state it finds when
    // built and not only react to changes.
    scan.setRemoval(run);
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    auto* removing = qobject_cast<DiskRemovingView*>(page->rootContent());
    ASSERT_TRUE(removing);
    EXPECT_EQ(removing->title()->text(), "Deleting 4 files");
    EXPECT_EQ(removing->accessibleName(), "Deleting, 1 of 4 files removed");
    EXPECT_EQ(DiskRemovingView::pathLine(run.currentPath), "~/Downloads/a.dmg");
    // An empty path, as before the first file is known, becomes one space and not an empty text.
    EXPECT_EQ(DiskRemovingView::pathLine(""), " ");
    test::click(removing->stopButton());
    EXPECT_EQ(calls.back(), "disk.stopDeleting");

    run.removed = 4;
    run.bytesRemoved = 6 * GB;
    scan.setRemoval(run);
    settle();
    // The root content is asked for again, because the removing view gave way to another widget
    // when the run reached 4 of 4.
    auto* freed = qobject_cast<DiskFreedView*>(page->rootContent());
    ASSERT_TRUE(freed);
    EXPECT_EQ(freed->headline()->accessibleName(), "6 GB deleted");
    // The headline takes the focus as the screen appears.
    EXPECT_EQ(freed->window()->focusWidget(), freed->headline());
    EXPECT_TRUE(freed->announcement().startsWith("6 GB deleted. 4 files removed."));
    EXPECT_EQ(freed->footer()->text(), "200 GB available");
    // Return works as the Done button without a click: it clears the removal from the state, and
    // the page goes back to the home.
    QTest::keyClick(page->window(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(scan.removal());
    EXPECT_EQ(page->shownScreen(), DiskRootScreen::home);
}

// MARK: System Data

// Snapper's snapshots of the system's disk, as the helper reads them for
// the Checkup: counted on System Data, never offered, and no backup.
TEST_F(DiskHomeFixture, SnapshotsTheHelperCountsShowOnSystemDataAndAreNoBackup) {
    test::SnapshotDisks disks("btrfs");
    disks.snapper({1, 2});
    daemon::DaemonTools tools;
    tools.btrfs = {disks.root / "missing-btrfs", false};  // snapper's own records answer
    HelperReadings readings([&] { return std::expected<CheckupReadings, std::string>(daemon::collectCheckupReadings(tools, disks.path())); });
    const auto counted = LocalSnapshots::count(readings);
    // Also guards the dereference of counted further down, which is valid only when the helper's
    // readings gave a number.
    ASSERT_EQ(counted, 2);

    finishScan();
    SystemDataBreakdown breakdown;
    breakdown.entries = {{SystemDataItem::swap, 2 * GB, 1}};
    breakdown.localSnapshotCount = *counted;
    scan.setSystemData(breakdown);
    // The view gets no service, which is enough here since the card only has to show its texts and
    // offers no button.
    DiskSystemDataView view(scan, [] { return nullptr; });
    view.resize(1000, 800);
    view.show();
    auto* card = view.findChild<QWidget*>("snapshots");
    ASSERT_TRUE(card);
    const auto texts = test::shownTexts(card);
    EXPECT_TRUE(texts.contains("The system is holding 2 snapshots of this disk")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Size not reported"));
    EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty()) << "snapshots are never offered";

    // The backup reading looks at the same disks as the snapshot count, with a command runner that
    // has been given no answers. Snapshots on the disk they came from must yield no backup at all.
    test::FakeCommandRunner noDejaDup;
    RepeatingFailure failures;
    EXPECT_EQ(BackupReading::read(noDejaDup, failures, disks.path()), std::nullopt);
}


TEST_F(DiskHomeFixture, SystemDataOpensFromItsRowAndReviewsWhatCanGo) {
    finishScan();
    SystemDataBreakdown breakdown;
    // Only the quiet caches can go, so the page's offer is 3 GB although the four entries hold 6.5
    // GB. The ledger row below has 54 files, the sum 10 + 1 + 40 + 3.
    breakdown.entries = {{SystemDataItem::quietCaches, 3 * GB, 10}, {SystemDataItem::swap, 2 * GB, 1},
                         {SystemDataItem::logs, GB, 40}, {SystemDataItem::liveCaches, GB / 2, 3}};
    scan.setSystemData(breakdown);
    // The ledger can only be read through the state, so it is copied, given the System Data row
    // and set as a whole.
    DiskLedger withSystem = *scan.ledger();
    withSystem.categories.push_back({DiskCategoryID::systemData, 6 * GB, 3 * GB, 54});
    scan.setLedger(withSystem);
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    QAbstractButton* row = nullptr;
    for (auto* button : page->findChildren<DiskRowButton*>())
        if (button->text().startsWith("System Data, ")) row = button;
    ASSERT_TRUE(row);
    test::click(row);
    auto* view = qobject_cast<DiskSystemDataView*>(page->topScreen());
    ASSERT_TRUE(view);
    EXPECT_EQ(PageChrome::of(page.get())->modifier().title, "System Data");
    // On this page the toolbar's actions widget is the pill itself, not a container to search, so
    // it is cast directly.
    auto* pill = qobject_cast<PrimaryPillButton*>(PageChrome::of(page.get())->modifier().actions.data());
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->text(), "Review 3 GB");
    pill->click();
    EXPECT_EQ(calls.back(), "disk.reviewSystemData");
    // The button on a single card names its item in the call, whereas the pill's call above has no
    // item and covers everything that can go.
    auto* itemReview = view->findChild<QWidget*>("quietCaches")->findChild<QAbstractButton*>("reviewItem");
    ASSERT_TRUE(itemReview);
    itemReview->click();
    EXPECT_EQ(calls.back(), "disk.reviewSystemData quietCaches");
    for (const char* kept : {"swap", "logs", "liveCaches"})
        EXPECT_FALSE(view->findChild<QWidget*>(kept)->findChild<QAbstractButton*>("reviewItem")) << kept;
    EXPECT_EQ(systemDataTreatment(SystemDataItem::swap), "Required by the system");
    EXPECT_EQ(systemDataTreatment(SystemDataItem::logs), "Not included");

    std::unique_ptr<QMenu> quiet(view->makeQuietDaysMenu());
    quiet->actions()[1]->trigger();  // the value it holds: nothing
    // Index 3 is the entry for 365 days. Only this choice, which differs from the held value, may
    // reach the service.
    quiet->actions()[3]->trigger();
    EXPECT_EQ(calls.back(), "disk.setCacheQuietDays 365");

    // Read again: Stop in the pill's place.
    scan.setPhase(DiskScanState::Phase::scanning());
    settle();
    // A new reading keeps the user on the System Data page: going to the scanning phase must not
    // pop the route.
    EXPECT_EQ(page->routes().size(), 1u);
    auto* stop = qobject_cast<QAbstractButton*>(PageChrome::of(page.get())->modifier().actions.data());
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->objectName(), "stopRereading");
    stop->click();
    EXPECT_EQ(calls.back(), "disk.stopScan");
}

TEST(DiskSystemDataBand, TheBarSplitsTheWidthAroundItsGap) {
    // The numbers fit each side taking its share of the width less 1, half of a gap of 2: 202 × 50
    // / 100 - 1 = 100 for both.
    EXPECT_EQ(DiskSystemDataBand::barWidths(50, 100, 202), (std::pair<double, double>{100, 100}));
    // With the whole in the first part, the second ends at 0 and not at a negative width.
    EXPECT_EQ(DiskSystemDataBand::barWidths(100, 100, 200), (std::pair<double, double>{199, 0}));
    // A total of 0 must not lead to a division by zero, nor give the whole width to the second
    // part.
    EXPECT_EQ(DiskSystemDataBand::barWidths(0, 0, 200), (std::pair<double, double>{0, 0}));
}

TEST(DiskGroupHeader, AHeaderInACardStandsOnItsOwnGroundAndOneOutsideHasNone) {
    test::ensureApp();
    // Keeps one sampled pixel for each case, so that the two can be compared after the loop has
    // destroyed both headers.
    std::map<bool, QColor> edge;
    for (const bool inCard : {true, false}) {
        QWidget holder;
        auto* header = new DiskGroupHeader("Locked folders", "3 locations", inCard, tokens::inkLabel, &holder);
        holder.resize(400, 60);
        header->setGeometry(0, 0, 400, header->sizeHint().height());
        holder.show();
        settle();
        // Inside a card the title starts 12 in and sits 8 below the ground's top.
        EXPECT_EQ(header->titleText()->geometry().left(), inCard ? 12 : 0);
        EXPECT_GE(header->titleText()->geometry().top(), inCard ? 8 : 0);
        EXPECT_LT(header->statText()->geometry().left(), 200);  // right after the title, not pushed to the end
        const QImage drawn = header->grab().toImage();
        // At 3 from the left the sample lies before a card title that starts at 12, so it picks up
        // the ground and not a letter.
        edge[inCard] = drawn.pixelColor(3, drawn.height() / 2);
    }
    // Only the header in a card lays a ground under its leading edge.
    EXPECT_NE(edge[true], edge[false]);
}

// A category's picture: its own app where the system has one, else the
// theme's picture of the place, else the folder icon.
TEST(DiskCategoryIconTest, TheCategorysAppThenTheThemeThenTheFolder) {
    test::ensureApp();
    test::TempFolder root;
    // Points system paths at an empty temporary folder, so the result doesn't depend on which apps
    // the machine has.
    test::ScopedSystemRoot scoped(root.path());
    // The source names the app's path even though nothing is there yet; whether it exists matters
    // only when the picture is drawn.
    EXPECT_EQ(DiskCategoryIcon::source(DiskCategoryID::photos).value, root / "System/Applications/Photos.app");
    EXPECT_EQ(DiskCategoryIcon::source(DiskCategoryID::downloads).value, homeFolder() + "/Downloads");
    EXPECT_EQ(DiskCategoryIcon::source(DiskCategoryID::trash).kind, SystemArtwork::Source::Kind::named);

    // No Photos app here: the theme's picture of pictures (or the folder).
    const QIcon without = DiskCategoryIcon::image(DiskCategoryID::photos);
    EXPECT_FALSE(without.isNull());
    const auto themed = namedImage("folder-pictures");
    // Equal cache keys mean that two icons share the same data, which is stricter than looking
    // alike. Either outcome is accepted because the theme in use may have no "folder-pictures".
    EXPECT_EQ(without.cacheKey(), themed ? themed->cacheKey() : iconForContentType("inode/directory").cacheKey());

    // With one, its own icon.
    const std::string bundle = root / "System/Applications/Photos.app";
    // A plain magenta square can't be confused with a theme's icon, so one pixel in the middle of
    // the drawn picture is enough to tell its origin.
    QImage magenta(64, 64, QImage::Format_ARGB32);
    magenta.fill(Qt::magenta);
    std::filesystem::create_directories(bundle + "/Contents/Resources");
    ASSERT_TRUE(magenta.save(QString::fromStdString(bundle + "/Contents/Resources/AppIcon.png")));
    // The bundle needs both parts: the image under Contents/Resources and this key, which names
    // it.
    PropertyValue::Dictionary info{{"CFBundleIconFile", std::string("AppIcon.png")}};
    ASSERT_TRUE(writePropertyListFile(bundle + "/Contents/Info.plist", PropertyValue(info)));
    // The same category was asked for before the app existed. The picture must now change, so the
    // earlier fallback may not be remembered as the final answer.
    const QImage drawn = DiskCategoryIcon::image(DiskCategoryID::photos).pixmap(22, 22).toImage();
    EXPECT_EQ(drawn.pixelColor(11, 11), QColor(Qt::magenta));

    // Every category draws something, and the widget is as big as it was asked.
    for (int raw = 0; raw <= static_cast<int>(DiskCategoryID::other); ++raw)
        EXPECT_FALSE(DiskCategoryIcon::image(static_cast<DiskCategoryID>(raw)).isNull()) << raw;
    EXPECT_EQ(DiskCategoryIcon(DiskCategoryID::music, 22).sizeHint(), QSize(22, 22));
}

}  // namespace
}  // namespace diskHomeNavigationTest
}  // namespace vantry
