#include "DiskBrowserFixture.h"

#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileColumns.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskSelectionInspector.h"
#include "ui/views/PaneSplitter.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include "disk/views/DiskFileInfoPanel.h"
#include "files/views/QuickActionsButton.h"

#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vantry {
namespace diskFileBrowserTest {
namespace {

using namespace diskbrowsertest;

// MARK: The browser on screen

std::vector<DiskFileSection> downloads() {
    return {section("recent", {fileRow("/Users/someone/Downloads/a.zip", 300'000),
                               fileRow("/Users/someone/Downloads/b.dmg", 200'000),
                               fileRow("/Users/someone/Downloads/c.pdf", 100'000, true)}),
            section("old", {fileRow("/Users/someone/Documents", 50'000, false, std::nullopt, true),
                            fileRow("/Users/someone/Downloads/d.txt", 10'000)},
                    std::nullopt)};
}

TEST(DiskFileBrowserViewTest, ClicksSelectAndAStructureFolderNeverDoes) {
    test::ensureApp();
    BrowserHarness harness(downloads());
    harness.selection.paths = {"/elsewhere/kept"};
    harness.browser->selectionChanged();
    harness.click("/Users/someone/Downloads/a.zip");
    EXPECT_EQ(harness.selection.paths,
              (std::set<std::string>{"/elsewhere/kept", "/Users/someone/Downloads/a.zip"}));
    harness.click("/Users/someone/Downloads/c.pdf", Qt::ControlModifier);
    EXPECT_EQ(harness.selection.paths.size(), 3u);
    harness.click("/Users/someone/Downloads/d.txt", Qt::ShiftModifier);
    // The shift range crosses the account's Documents folder, which stays out.
    EXPECT_TRUE(harness.selection.paths.contains("/Users/someone/Downloads/d.txt"));
    EXPECT_FALSE(harness.selection.paths.contains("/Users/someone/Documents"));
    EXPECT_FALSE(harness.browser->list()->tableSelection().contains("/Users/someone/Documents"));
    QTest::keyClick(harness.table(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(harness.selection.paths,
              (std::set<std::string>{"/elsewhere/kept", "/Users/someone/Downloads/a.zip", "/Users/someone/Downloads/b.dmg",
                                     "/Users/someone/Downloads/c.pdf", "/Users/someone/Downloads/d.txt"}));
    EXPECT_EQ(harness.browser->status().selected, 4);
    EXPECT_TRUE(harness.browser->status().unmeasured);
    EXPECT_EQ(harness.browser->statusBar()->summary()->text().toStdString(),
              "5 items \u00b7 4 selected \u00b7 610 kB so far");
}

TEST(DiskFileBrowserViewTest, KeysMenuAndHeaderSort) {
    test::ensureApp();
    BrowserHarness harness(downloads());
    // Nothing chosen: every key passes on.
    EXPECT_FALSE(harness.browser->list()->handleKey(Qt::Key_Space, {}));
    EXPECT_FALSE(harness.browser->list()->handleKey(Qt::Key_Backspace, Qt::ControlModifier));
    harness.click("/Users/someone/Downloads/b.dmg");
    harness.click("/Users/someone/Downloads/a.zip", Qt::ControlModifier);
    QTest::keyClick(harness.table(), Qt::Key_Space);
    ASSERT_EQ(harness.looks.size(), 1u);
    EXPECT_EQ(harness.looks[0].second, "/Users/someone/Downloads/a.zip");
    EXPECT_EQ(harness.looks[0].first.size(), 2u);
    QTest::keyClick(harness.table(), Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_EQ(harness.reviews.size(), 1u);
    EXPECT_EQ(harness.reviews[0].size(), 2u);
    EXPECT_FALSE(harness.browser->list()->handleKey(Qt::Key_Backspace, {}));

    // The menu acts on the clicked row unless it is selected.
    const QPoint selectedRow = harness.rowPoint("/Users/someone/Downloads/a.zip");
    const QPoint otherRow = harness.rowPoint("/Users/someone/Downloads/c.pdf");
    EXPECT_EQ(harness.browser->list()->menuItemsAt(selectedRow).size(), 2u);
    EXPECT_EQ(harness.browser->list()->menuItemsAt(otherRow),
              (std::set<std::string>{"/Users/someone/Downloads/c.pdf"}));
    QMenu several;
    harness.browser->list()->fillMenu(several, harness.browser->list()->menuItemsAt(selectedRow));
    QStringList titles;
    for (QAction* action : several.actions()) titles << (action->isSeparator() ? "|" : action->text());
    EXPECT_EQ(titles, (QStringList{"Preview 2 Files", "|", "Keep 2 Files"}));
    QMenu one;
    harness.browser->list()->fillMenu(one, {"/Users/someone/Downloads/c.pdf"});
    titles.clear();
    for (QAction* action : one.actions()) titles << (action->isSeparator() ? "|" : action->text());
    EXPECT_EQ(titles, (QStringList{"Preview", "Show in Files", "|", "Keep"}));

    // A header click sorts through the binding and resolves again.
    const int applied = harness.browser->resolutionsApplied();
    QHeaderView* header = harness.table()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(DiskFileListModel::size) + 10, header->height() / 2));
    EXPECT_EQ(harness.sort, (DiskFileSortOrder{{DiskFileSortKey::bytes, true}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.browser->resolutionsApplied() > applied; }, 60'000));
    EXPECT_EQ(harness.browser->orderedPaths().front(), "/Users/someone/Downloads/c.pdf");
}

TEST(DiskFileBrowserViewTest, NewInputsCancelTheRunningResolutionAndOldRowsStay) {
    test::ensureApp();
    BrowserHarness harness(downloads());
    const auto before = harness.browser->orderedPaths();
    harness.browser->setQuery("zip");
    harness.browser->setQuery("pdf");
    // Until the result for "pdf" applies, the rows on screen are the old ones.
    EXPECT_EQ(harness.browser->orderedPaths(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.browser->orderedPaths().size() == 1; }, 60'000));
    QTest::qWait(50);
    EXPECT_EQ(harness.browser->orderedPaths(), (std::vector<std::string>{"/Users/someone/Downloads/c.pdf"}));
    EXPECT_EQ(harness.browser->resolutionsApplied(), 2);
    harness.browser->setQuery("nothing-like-this");
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.browser->orderedPaths().empty(); }, 60'000));
    EXPECT_TRUE(harness.browser->noResults()->isVisible());
    EXPECT_EQ(statusSummary(harness.browser->status()), "0 of 5 items");
}

TEST(DiskFileBrowserViewTest, TheInspectorsMoreMenuActsOnTheChosenFile) {
    test::ensureApp();
    const std::vector<CategoryFile> files{categoryFile("/Users/someone/Downloads/a.zip", 300'000)};
    BrowserHarness harness(downloads(), DiskBrowseView::list, DiskBrowserInspector{files, true, true});
    harness.click("/Users/someone/Downloads/a.zip");
    auto* inspector = qobject_cast<DiskSelectionInspector*>(harness.browser->inspectorView());
    ASSERT_TRUE(inspector);
    auto* panel = qobject_cast<DiskFileInfoPanel*>(inspector->infoPanel());
    ASSERT_TRUE(panel);
    QuickActionsButton* more = panel->moreButton();
    ASSERT_TRUE(more);
    EXPECT_EQ(more->text(), "More…");
    EXPECT_EQ(more->path(), "/Users/someone/Downloads/a.zip");
}

TEST(DiskFileBrowserViewTest, InspectorFacesAndStatusBarVisibility) {
    test::ensureApp();
    const std::vector<CategoryFile> files{categoryFile("/Users/someone/Downloads/a.zip", 300'000),
                                          categoryFile("/Users/someone/Downloads/b.dmg", 200'000)};
    BrowserHarness harness(downloads(), DiskBrowseView::list, DiskBrowserInspector{files, true, true});
    auto* inspector = qobject_cast<DiskSelectionInspector*>(harness.browser->inspectorView());
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->face(), DiskSelectionInspector::Face::nothing);
    // A shown dismissable inspector takes the status bar's place.
    EXPECT_FALSE(harness.browser->statusBar()->isVisible());
    harness.click("/Users/someone/Downloads/a.zip");
    inspector = qobject_cast<DiskSelectionInspector*>(harness.browser->inspectorView());
    EXPECT_EQ(inspector->face(), DiskSelectionInspector::Face::one);
    EXPECT_NE(inspector->infoPanel(), nullptr);
    harness.click("/Users/someone/Downloads/b.dmg", Qt::ControlModifier);
    inspector = qobject_cast<DiskSelectionInspector*>(harness.browser->inspectorView());
    EXPECT_EQ(inspector->face(), DiskSelectionInspector::Face::several);
    EXPECT_EQ(inspector->sizeLine()->text().toStdString(), "500 kB");
    QTest::mouseClick(inspector->deselectButton(), Qt::LeftButton);
    EXPECT_TRUE(harness.selection.empty());

    // Hiding the inspector brings the bar back with today's numbers.
    harness.click("/Users/someone/Downloads/a.zip");
    harness.browser->setInspector(DiskBrowserInspector{files, false, true});
    EXPECT_TRUE(harness.browser->statusBar()->isVisible());
    EXPECT_EQ(harness.browser->status().selected, 1);
    ASSERT_NE(harness.browser->statusBar()->reviewButton()->pill(), nullptr);
    EXPECT_TRUE(harness.browser->statusBar()->reviewButton()->isVisible());
    EXPECT_EQ(harness.browser->statusBar()->reviewButton()->pill()->accessibleName(), "Review what you chose, 1 item");
    QTest::mouseClick(harness.browser->statusBar()->reviewButton()->pill(), Qt::LeftButton);
    ASSERT_EQ(harness.reviews.size(), 1u);
    EXPECT_EQ(harness.reviews[0], (std::set<std::string>{"/Users/someone/Downloads/a.zip"}));
}

TEST(DiskFileBrowserViewTest, InspectorWidthStartsWithinItsLimits) {
    test::ensureApp();
    struct Case {
        double stored;
        double width;
    };
    for (const Case c : {Case{100, 260}, Case{900, 480}, Case{0, 300}, Case{333, 333}}) {
        DiskFileBrowser::kInspectorColumn.persist(c.stored);
        BrowserHarness harness(downloads(), DiskBrowseView::list, DiskBrowserInspector{{}, true, false});
        ASSERT_TRUE(harness.browser->inspectorColumn()->panelWidth().has_value());
        EXPECT_EQ(*harness.browser->inspectorColumn()->panelWidth(), c.width) << c.stored;
    }
}

TEST(DiskFileBrowserViewTest, TheInspectorSplitterStoresItsWidthWhenTheDragEnds) {
    test::ensureApp();
    DiskFileBrowser::kInspectorColumn.persist(300);
    BrowserHarness harness(downloads(), DiskBrowseView::list, DiskBrowserInspector{{}, true, false});
    PaneSplitter* splitter = harness.browser->inspectorColumn()->splitter();
    ASSERT_NE(splitter, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return splitter->isVisible(); }, 10'000));
    const QPoint grip(splitter->width() / 2, splitter->height() / 2);
    QTest::mousePress(splitter, Qt::LeftButton, {}, grip);
    // The inspector lies after the splitter: dragging left widens it.
    for (const int step : {-20, -40, -60}) {
        const QPoint to = grip + QPoint(step, 0);
        QMouseEvent move(QEvent::MouseMove, to, splitter->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(splitter, &move);
    }
    EXPECT_EQ(harness.browser->inspectorColumn()->panelWidth(), 360);
    EXPECT_EQ(DiskFileBrowser::kInspectorColumn.storedWidth(), 300);  // nothing stored mid-drag
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, grip + QPoint(-60, 0));
    EXPECT_EQ(DiskFileBrowser::kInspectorColumn.storedWidth(), 360);
}

TEST(DiskFileBrowserViewTest, TheWhyMarkOfAReasonOpensItsExplanation) {
    test::ensureApp();
    auto explained = [](std::string path, std::string reason, std::string explanation) {
        DiskFileRow::Fields fields;
        fields.path = path;
        fields.name = path.substr(path.find_last_of('/') + 1);
        fields.bytes = 1000;
        fields.reason = std::move(reason);
        fields.explanation = std::move(explanation);
        fields.artwork = DiskFileRow::Artwork::fileNamed(fields.name);
        return DiskFileRow(std::move(fields));
    };
    BrowserHarness harness({section("s", {explained("/d/a.deb", "Installed", "The package is already installed."),
                                          explained("/d/b.zip", "Unpacked", "Its contents sit next to it.")})});
    DiskFileList* list = harness.browser->list();
    QTreeView* table = harness.table();
    const QModelIndex reason = list->model()->index(list->model()->rowOf("/d/b.zip"), DiskFileListModel::reason);
    const QRect cell = table->visualRect(reason);
    ASSERT_FALSE(cell.isEmpty());
    // Only the mark after the reason's text answers; the text itself does not.
    EXPECT_FALSE(list->explainAt(QPoint(cell.left() + 8, cell.center().y())));
    std::optional<QPoint> mark;
    for (int x = cell.left(); x < cell.right() && !mark; x += 2)
        if (list->explainAt(QPoint(x, cell.center().y()))) mark = QPoint(x, cell.center().y());
    ASSERT_TRUE(mark.has_value());
    for (auto* open : table->viewport()->findChildren<DiskReasonPopover*>()) open->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::set<std::string> before = harness.selection.paths;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, *mark);
    const auto popovers = table->viewport()->findChildren<DiskReasonPopover*>();
    ASSERT_EQ(popovers.size(), 1);
    EXPECT_EQ(popovers.front()->property("reason").toString(), "Unpacked");
    EXPECT_EQ(popovers.front()->property("explanation").toString(), "Its contents sit next to it.");
    EXPECT_TRUE(popovers.front()->isVisible());
    EXPECT_EQ(harness.selection.paths, before);  // asking why selects nothing
    popovers.front()->close();
}

TEST(DiskFileBrowserViewTest, ColumnsFollowEveryResolutionAndKeepOtherFoldersSelected) {
    test::ensureApp();
    BrowserHarness harness({section("s", {fileRow("/x/big", 500), fileRow("/y/one", 10), fileRow("/y/two", 20, true)})},
                           DiskBrowseView::columns);
    DiskFileColumns* columns = harness.browser->columns();
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->folders().size(), 2u);
    EXPECT_EQ(columns->currentFolder()->path, "/x");
    EXPECT_EQ(columns->previewRow()->path(), "/x/big");
    columns->filePane()->item(0)->setSelected(true);
    columns->chooseFolder("/y");
    columns->filePane()->item(1)->setSelected(true);
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{"/x/big", "/y/two"}));
    EXPECT_EQ(columns->previewRow()->path(), "/y/two");
    // A size that arrives later shows once the caller raises the revision.
    harness.browser->setSections({section("s", {fileRow("/x/big", 500), fileRow("/y/one", 10), fileRow("/y/two", 900)})});
    harness.browser->setRevision(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return columns->folders().front().path == "/y"; }, 60'000));
    EXPECT_EQ(columns->folders().front().bytes, 910);
}

TEST(DiskFileBrowserViewTest, InspectorFactRowsAndVerdictInk) {
    test::ensureApp();
    SelectionFacts facts;
    facts.count = 3;
    facts.bytes = 3000;
    facts.freeableBytes = 3000;
    facts.vouched = 1;
    facts.places = {DiskCategoryID::downloads, DiskCategoryID::documents};
    facts.undated = 2;
    facts.stillMeasuring = 1;
    DiskSelectionInspector inspector(facts, [] {});
    EXPECT_EQ(inspector.face(), DiskSelectionInspector::Face::several);
    EXPECT_EQ(inspector.accountedLine(), nullptr);  // all of it accounted for
    EXPECT_TRUE(inspector.sizeLine()->text().endsWith(" so far"));
    ASSERT_EQ(inspector.factRows().size(), 2);
    EXPECT_TRUE(inspector.factRows()[0].startsWith("Where: "));
    EXPECT_TRUE(inspector.factRows()[0].contains(", "));
    EXPECT_EQ(inspector.factRows()[1], "No opening recorded: 2 files");
    EXPECT_EQ(inspector.reviewButton()->pill(), nullptr);  // no review action, no pill
    DiskSelectionInspector nothing(SelectionFacts::empty(), [] {});
    EXPECT_EQ(nothing.deselectButton(), nullptr);
    EXPECT_FALSE(nothing.verdict()->text().isEmpty());
}

}  // namespace
}  // namespace diskFileBrowserTest
}  // namespace vantry
