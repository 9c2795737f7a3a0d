#include "base/CountWording.h"
#include "disk/DiskBrowserStatus.h"
#include "disk/DiskFileRowText.h"
#include "disk/DiskFolderTree.h"
#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskBrowserStatusBar.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileColumns.h"
#include "disk/views/DiskFileGallery.h"
#include "disk/views/DiskFolderView.h"
#include "disk/services/DiskScanState.h"
#include "ui/views/OutlineButton.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskFilePreview.h"
#include "ui/DesignTokens.h"
#include "ui/services/ThumbnailStore.h"
#include "disk/DiskGridLayout.h"
#include "disk/views/DiskFileList.h"
#include "disk/views/DiskRowCells.h"
#include "disk/views/DiskSelectionInspector.h"
#include "files/OpenSafety.h"
#include "support/TestEnvironment.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/PaneSplitter.h"
#include "ui/views/KitText.h"
#include "ui/views/PrimaryPillButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include "disk/views/DiskFileInfoPanel.h"
#include "quicktools/views/QuickActionsButton.h"
#include "quicktools/views/QuickLookPreview.h"
#include "ui/KitClock.h"
#include "ui/views/FileThumbnail.h"

#include <QGraphicsOpacityEffect>

#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <mutex>

namespace vantry {
namespace {

DiskFileRow fileRow(const std::string& path, std::int64_t bytes, bool unknown = false,
                    std::optional<std::string> reason = std::nullopt, bool isFolder = false) {
    DiskFileRow::Fields fields;
    fields.path = path;
    fields.name = path.substr(path.find_last_of('/') + 1);
    fields.bytes = bytes;
    fields.sizeIsUnknown = unknown;
    fields.reason = std::move(reason);
    fields.isFolder = isFolder;
    fields.artwork = isFolder ? DiskFileRow::Artwork::folder() : DiskFileRow::Artwork::fileNamed(fields.name);
    return DiskFileRow(std::move(fields));
}

DiskFileSection section(std::string id, std::vector<DiskFileRow> rows, std::optional<std::string> title = "Title") {
    DiskFileSection made;
    made.id = std::move(id);
    made.title = std::move(title);
    made.rows = std::move(rows);
    return made;
}

CategoryFile categoryFile(const std::string& path, std::int64_t bytes) {
    CategoryFile file;
    file.candidate.path = path;
    file.candidate.name = path.substr(path.find_last_of('/') + 1);
    file.candidate.bytes = bytes;
    file.candidate.category = DiskCategoryID::downloads;
    return file;
}

// MARK: The status bar's numbers and words

// A count in the locale's digits with its grouping.
std::string grouped(std::int64_t count) { return formatCountMessage("{count, number, integer}", count); }

TEST(DiskBrowserStatusTest, CountsEveryInputRowOnceForEitherSet) {
    const DiskBrowserStatusIndex index({section("a", {fileRow("/d/a", 100), fileRow("/d/b", 50, true)}),
                                        section("b", {fileRow("/d/c", 7), fileRow("/d/a", 100)})});
    struct Case {
        DiskSelection selection;
        DiskBrowserStatus expected;
    };
    const std::vector<Case> cases{
        {{}, {4, 2, 0, 0, false}},
        {{{"/d/c"}, {}}, {4, 2, 1, 7, false}},
        // A path in two rows counts twice; one in both sets counts once per row.
        {{{"/d/a"}, {"/d/a"}}, {4, 2, 2, 200, false}},
        {{{}, {"/d/b"}}, {4, 2, 1, 50, true}},
        {{{"/elsewhere"}, {}}, {4, 2, 0, 0, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(index.status(2, c.selection), c.expected);
}

TEST(DiskBrowserStatusTest, SummaryWording) {
    struct Case {
        DiskBrowserStatus status;
        std::string text;
    };
    const std::vector<Case> cases{
        {{0, 0, 0, 0, false}, "0 items"},
        {{1234, 1234, 0, 0, false}, grouped(1234) + " items"},
        {{12, 3, 0, 0, false}, "3 of 12 items"},
        {{12, 12, 2, 2'000'000, false}, "12 items \u00b7 2 selected \u00b7 2 MB"},
        {{12, 12, 1, -5, true}, "12 items \u00b7 1 selected \u00b7 Zero KB so far"},
    };
    for (const Case& c : cases) EXPECT_EQ(statusSummary(c.status), c.text) << c.text;
}

// MARK: Folders, clicks on tiles, sorting

TEST(DiskFolderTreeTest, GroupsByParentLargestFirstThenByPath) {
    const auto folders =
        DiskFolderTree::folders({fileRow("/a/x", 10), fileRow("/b/y", 10), fileRow("/b/z", 5, true), fileRow("/c/w", 15),
                                 fileRow("/top", 1), fileRow("bare", 1)});
    ASSERT_EQ(folders.size(), 5u);
    EXPECT_EQ(folders[0].path, "/b");  // ties with /c at 15: path order
    EXPECT_EQ(folders[0].bytes, 15);   // an unknown size still adds its bytes
    EXPECT_EQ(folders[0].rows.size(), 2u);
    EXPECT_EQ(folders[1].path, "/c");
    EXPECT_EQ(folders[2].path, "/a");
    EXPECT_EQ(folders[3].path, "");
    EXPECT_EQ(folders[4].path, "/");
    EXPECT_EQ(folders[4].name, "/");
    EXPECT_EQ(DiskFolderTree::displayName("/home/ann/Downloads/"), "Downloads");
    EXPECT_EQ(DiskFolderTree::parentPath("/"), "/");
    EXPECT_TRUE(DiskFolderTree::folders({}).empty());
}

TEST(GridSelectionRulesTest, ClicksWithAndWithoutModifiers) {
    using Rules = GridSelectionRules;
    const std::vector<std::string> order{"a", "b", "c", "d"};
    EXPECT_EQ(Rules::click("b", Rules::Modifier::none, {"a", "c"}, "a", order), (Rules::Outcome{{"b"}, "b"}));
    EXPECT_EQ(Rules::click("b", Rules::Modifier::command, {"b"}, "a", order), (Rules::Outcome{{}, "b"}));
    // Ranges add to what is there and keep the anchor.
    EXPECT_EQ(Rules::click("d", Rules::Modifier::shift, {"a"}, "b", order), (Rules::Outcome{{"a", "b", "c", "d"}, "b"}));
    EXPECT_EQ(Rules::click("b", Rules::Modifier::shift, {"d"}, "b", order), (Rules::Outcome{{"b", "d"}, "b"}));
    // An anchor that left the grid makes a plain click.
    EXPECT_EQ(Rules::click("c", Rules::Modifier::shift, {"a"}, "gone", order), (Rules::Outcome{{"c"}, "c"}));
}

TEST(DiskFileSortTest, HeaderClicksKeepEarlierKeysAndMenuChoicesKeepOne) {
    using Key = DiskFileSortKey;
    const DiskFileSortOrder start{{Key::bytes, false}, {Key::name, true}};
    EXPECT_EQ(DiskFileList::sortAfterClick(start, Key::name),
              (DiskFileSortOrder{{Key::name, true}, {Key::bytes, false}}));
    EXPECT_EQ(DiskFileList::sortAfterClick(start, Key::bytes), (DiskFileSortOrder{{Key::bytes, true}, {Key::name, true}}));
    EXPECT_EQ(DiskFileList::sortAfterClick({}, Key::reason), (DiskFileSortOrder{{Key::reason, true}}));
    EXPECT_EQ(DiskBrowseControls::choosingKey(start, Key::name), (DiskFileSortOrder{{Key::name, false}}));
    EXPECT_EQ(DiskBrowseControls::choosingOrder({}, false), (DiskFileSortOrder{{Key::name, false}}));
    EXPECT_EQ(DiskBrowseControls::choosingKey({}, Key::bytes), (DiskFileSortOrder{{Key::bytes, true}}));
}

TEST(OpenSafetyTest, ProgramsAreNeverOpened) {
    struct Case {
        const char* mime;
        bool executable;
        const char* name;
        bool opens;
    };
    const std::vector<Case> cases{
        {"application/pdf", false, "report.pdf", true},
        {"image/png", false, "a.png", true},
        {"application/pdf", true, "report.pdf", false},
        {"application/x-shellscript", false, "go", false},
        {"application/x-desktop", false, "x.desktop", false},
        {"application/octet-stream", false, "Tool.AppImage", false},
        {"application/x-executable", false, "tool", false},
        {"text/plain", false, "install.sh", false},
    };
    for (const Case& c : cases) EXPECT_EQ(opensAsDocument(c.mime, c.executable, c.name), c.opens) << c.name;
}

TEST(DiskFileRowTextTest, CellsAndMenuTitles) {
    EXPECT_EQ(DiskFileRowText::size(fileRow("/a", 5, true)), "\u2014");
    EXPECT_EQ(DiskFileRowText::size(fileRow("/a", -5)), DiskFileRowText::size(fileRow("/a", 0)));
    EXPECT_EQ(DiskFileRowText::date(fileRow("/a", 1)), "\u2014");
    EXPECT_EQ(DiskFileRowText::spokenDate(fileRow("/a", 1)), "No record");
    EXPECT_EQ(DiskFileRowText::previewSummary(fileRow("/home/ann/Downloads/a.zip", 5, true), "/home/ann"),
              "\u2014 \u00b7 ~/Downloads");
    EXPECT_EQ(DiskFileRowText::previewSummary(fileRow("/c.txt", 5, true), "/home/ann"), "\u2014 \u00b7 /");
    EXPECT_EQ(DiskFileRowText::quickLookTitle(1), "Quick Look");
    EXPECT_EQ(DiskFileRowText::quickLookTitle(1204), "Quick Look " + grouped(1204) + " Files");
    EXPECT_EQ(DiskFileRowText::keepTitle(3), "Keep 3 Files");
}

// MARK: The browser on screen

struct BrowserHarness {
    DiskSelection selection;
    DiskFileSortOrder sort;
    std::vector<std::pair<std::vector<std::string>, std::string>> looks;
    std::vector<std::set<std::string>> reviews;
    std::vector<std::set<std::string>> kept;
    std::unique_ptr<DiskFileBrowser> browser;

    BrowserHarness(std::vector<DiskFileSection> sections, DiskBrowseView view = DiskBrowseView::list,
                   std::optional<DiskBrowserInspector> inspector = std::nullopt, bool withReview = true) {
        DiskFileListActions actions;
        actions.quickLook = [this](const std::vector<std::string>& paths, const std::string& focus) {
            looks.emplace_back(paths, focus);
        };
        actions.keep = [this](const std::set<std::string>& paths) { kept.push_back(paths); };
        actions.reveal = [](const std::string&) {};
        if (withReview) actions.review = [this](const std::set<std::string>& paths) { reviews.push_back(paths); };
        browser = std::make_unique<DiskFileBrowser>(std::move(sections), Binding<DiskSelection>::to(selection), view,
                                                    Binding<DiskFileSortOrder>::to(sort), "", 0, true,
                                                    std::move(inspector), std::move(actions));
        browser->resize(1100, 600);
        browser->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return browser->hasResolved(); }, 60'000));
    }

    QTreeView* table() const { return browser->list()->table(); }
    QPoint rowPoint(const std::string& path) const {
        const int row = browser->list()->model()->rowOf(path);
        return table()->visualRect(browser->list()->model()->index(row, 0)).center();
    }
    void click(const std::string& path, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, rowPoint(path));
    }
};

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
              "5 items \u00b7 4 selected \u00b7 610 KB so far");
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
    EXPECT_EQ(titles, (QStringList{"Quick Look 2 Files", "|", "Keep 2 Files"}));
    QMenu one;
    harness.browser->list()->fillMenu(one, {"/Users/someone/Downloads/c.pdf"});
    titles.clear();
    for (QAction* action : one.actions()) titles << (action->isSeparator() ? "|" : action->text());
    EXPECT_EQ(titles, (QStringList{"Quick Look", "Show in Files", "|", "Keep"}));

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
    EXPECT_EQ(inspector->sizeLine()->text().toStdString(), "500 KB");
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
}  // namespace vantry

namespace vantry {
namespace {

// MARK: The icon grid

TEST(DiskGridLayoutTest, ColumnsFromWidthAndPlacesAcrossSections) {
    EXPECT_EQ(DiskGridLayout::columnCount(0), 1);
    EXPECT_EQ(DiskGridLayout::columnCount(48), 1);
    EXPECT_EQ(DiskGridLayout::columnCount(336), 2);
    EXPECT_EQ(DiskGridLayout::columnCount(480), 3);
    const DiskGridLayout layout(480, {{true, 4}, {false, 2}});
    ASSERT_EQ(layout.columns(), 3);
    // The fourth tile wraps to a second row; the next section starts below it.
    const auto fourth = layout.tileRect({0, 3});
    EXPECT_EQ(fourth.x, DiskGridLayout::kSideMargin);
    EXPECT_EQ(fourth.y, DiskGridLayout::kHeaderHeight + DiskGridLayout::kTileHeight + DiskGridLayout::kSpacing);
    const auto next = layout.tileRect({1, 0});
    EXPECT_EQ(next.y, fourth.y + DiskGridLayout::kTileHeight + DiskGridLayout::kSectionSpacing);
    EXPECT_EQ(layout.tileAt(fourth.x + 5, fourth.y + 5), (DiskGridLayout::Place{0, 3}));
    EXPECT_FALSE(layout.tileAt(5, 5).has_value());
    // While the first section scrolls under the top, its header stays pinned.
    ASSERT_TRUE(layout.pinnedHeader(100).has_value());
    EXPECT_EQ(layout.pinnedHeader(100)->first, 0);
    EXPECT_FALSE(layout.pinnedHeader(next.y).has_value());  // the second has no header
}

std::vector<DiskFileSection> tenTiles() {
    std::vector<DiskFileRow> rows;
    for (int index = 1; index <= 10; ++index)
        rows.push_back(fileRow("/g/tile" + std::to_string(index) + ".txt", index * 1000));
    return {section("all", std::move(rows), std::nullopt)};
}

TEST(DiskFileGridTest, ArrowKeysMoveInTwoDimensionsAndShiftExtends) {
    test::ensureApp();
    BrowserHarness harness(tenTiles(), DiskBrowseView::icons);
    DiskFileGrid* grid = harness.browser->grid();
    ASSERT_NE(grid, nullptr);
    grid->resize(4 * 144 + 48 - 12 + 20, 500);  // four columns
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->layoutNow().columns() == 4; }, 10'000));
    auto tile = [](int index) { return "/g/tile" + std::to_string(index) + ".txt"; };
    // No selection, no anchor: Right starts from the first tile.
    EXPECT_TRUE(grid->handleKey(Qt::Key_Right, {}));
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{tile(2)}));
    EXPECT_TRUE(grid->handleKey(Qt::Key_Down, {}));
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{tile(6)}));
    EXPECT_TRUE(grid->handleKey(Qt::Key_Right, {}));
    EXPECT_FALSE(grid->handleKey(Qt::Key_Down, {}));  // from the seventh, four ahead is past the tenth
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{tile(7)}));
    grid->select(tile(3), GridSelectionRules::Modifier::none);
    EXPECT_FALSE(grid->handleKey(Qt::Key_Up, {}));
    grid->select(tile(9), GridSelectionRules::Modifier::command);
    grid->select(tile(7), GridSelectionRules::Modifier::shift);
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{tile(3), tile(7), tile(8), tile(9)}));
    EXPECT_EQ(grid->anchor(), tile(9));
    EXPECT_TRUE(grid->handleKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(harness.selection.paths.size(), 10u);
    EXPECT_TRUE(grid->handleKey(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(harness.reviews.size(), 1u);
    EXPECT_EQ(DiskFileGrid::spokenTile(fileRow("/g/a.txt", 5, true)), "a.txt, \u2014");
}

TEST(DiskFileGridTest, MarqueeAfterScrollingSelectsWhatTheDrawnBandCovers) {
    test::ensureApp();
    std::vector<DiskFileRow> rows;
    for (int index = 0; index < 60; ++index) rows.push_back(fileRow("/m/f" + std::to_string(index), 1000));
    BrowserHarness harness({section("s", std::move(rows), std::nullopt)}, DiskBrowseView::icons);
    DiskFileGrid* grid = harness.browser->grid();
    grid->resize(700, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->verticalScrollBar()->maximum() > 500; }, 10'000));
    grid->verticalScrollBar()->setValue(500);
    harness.selection.paths = {"/m/f0"};
    harness.browser->selectionChanged();
    // Drag from empty space between columns down across the tiles in view.
    const QRect first = grid->tileViewportRect("/m/f" + std::to_string(grid->layoutNow().columns() * 3));
    const QPoint start(first.left() - 6, first.top() + 10);
    const QPoint end(first.right() - 10, first.bottom() + 40);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, end, grid->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    const QRect band = grid->drawnBand();
    ASSERT_FALSE(band.isEmpty());
    std::set<std::string> covered;
    for (int index = 0; index < 60; ++index) {
        const std::string path = "/m/f" + std::to_string(index);
        if (grid->tileViewportRect(path).intersects(band)) covered.insert(path);
    }
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, end);
    ASSERT_FALSE(covered.empty());
    EXPECT_EQ(harness.selection.paths, covered);  // a plain drag replaces f0
    EXPECT_TRUE(grid->drawnBand().isEmpty());
    // A click on empty space clears the selection and the anchor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(4, grid->viewport()->height() - 4));
    EXPECT_TRUE(harness.selection.paths.empty());
    EXPECT_FALSE(grid->anchor().has_value());
}

}  // namespace
}  // namespace vantry

namespace vantry {
namespace {

// MARK: The gallery

TEST(DiskFileGalleryTest, FocusMovesWithoutSelectingAndTheToggleSelects) {
    test::ensureApp();
    BrowserHarness harness(tenTiles(), DiskBrowseView::gallery);
    DiskFileGallery* gallery = harness.browser->gallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->focused(), "/g/tile1.txt");
    EXPECT_FALSE(gallery->handleKey(Qt::Key_Left, {}));  // no wrap
    EXPECT_TRUE(gallery->handleKey(Qt::Key_Right, {}));
    EXPECT_EQ(gallery->focused(), "/g/tile2.txt");
    EXPECT_TRUE(harness.selection.paths.empty());
    // A click on a thumbnail focuses it and leaves the selection alone.
    const QRect fifth = gallery->strip()->thumbRect(4);
    QTest::mouseClick(gallery->strip()->viewport(), Qt::LeftButton, {}, fifth.center());
    EXPECT_EQ(gallery->focused(), "/g/tile5.txt");
    EXPECT_TRUE(harness.selection.paths.empty());
    // The strip follows the focus: the focused thumbnail sits in its middle.
    EXPECT_LE(std::abs(gallery->strip()->thumbRect(4).center().x() - gallery->strip()->viewport()->width() / 2),
              DiskGalleryStrip::kPitch);
    ASSERT_NE(gallery->selectToggle(), nullptr);
    gallery->selectToggle()->click();
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{"/g/tile5.txt"}));
    EXPECT_EQ(gallery->focused(), "/g/tile5.txt");
    // Space looks over every path from the focused one, whatever is selected.
    EXPECT_TRUE(gallery->handleKey(Qt::Key_Space, {}));
    ASSERT_EQ(harness.looks.size(), 1u);
    EXPECT_EQ(harness.looks[0].first.size(), 10u);
    EXPECT_EQ(harness.looks[0].second, "/g/tile5.txt");
    // A filter that drops the focused file moves the focus to the first left.
    harness.browser->setQuery("tile1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return gallery->rows().size() == 2; }, 60'000));
    EXPECT_EQ(gallery->focused(), "/g/tile1.txt");
}

TEST(DiskFileGalleryTest, ASizeThatArrivesLaterShowsInTheGallery) {
    test::ensureApp();
    BrowserHarness harness({section("s", {fileRow("/g/folder", 0, true, std::nullopt, true), fileRow("/g/b.txt", 10)},
                                    std::nullopt)},
                           DiskBrowseView::gallery);
    DiskFileGallery* gallery = harness.browser->gallery();
    ASSERT_NE(gallery, nullptr);
    ASSERT_NE(gallery->focusedRow(), nullptr);
    EXPECT_TRUE(gallery->focusedRow()->sizeIsUnknown());
    // Same paths, a measured size: only the revision says something changed.
    harness.browser->setSections(
        {section("s", {fileRow("/g/folder", 70'000, false, std::nullopt, true), fileRow("/g/b.txt", 10)}, std::nullopt)});
    harness.browser->setRevision(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gallery->focusedRow() && !gallery->focusedRow()->sizeIsUnknown(); },
                                60'000));
    EXPECT_EQ(gallery->focusedRow()->path(), "/g/folder");
    EXPECT_EQ(gallery->focusedRow()->bytes(), 70'000);
}

TEST(DiskFileGalleryTest, NothingToPreviewWithoutRows) {
    test::ensureApp();
    BrowserHarness harness({}, DiskBrowseView::gallery);
    DiskFileGallery* gallery = harness.browser->gallery();
    EXPECT_EQ(gallery->focusedRow(), nullptr);
    EXPECT_FALSE(gallery->handleKey(Qt::Key_Space, {}));
    EXPECT_FALSE(gallery->handleKey(Qt::Key_Right, {}));
    harness.selection.paths = {"/elsewhere"};
    EXPECT_TRUE(gallery->handleKey(Qt::Key_Backspace, Qt::ControlModifier));
    EXPECT_EQ(harness.reviews.size(), 1u);
}

}  // namespace
}  // namespace vantry

namespace vantry {
namespace {

// MARK: Looking inside a folder

TEST(DiskFolderViewTest, ListsThenMeasuresSubfoldersAndOpensThem) {
    test::ensureApp();
    test::TempFolder tree;
    tree.write("photos/one.bin", std::string(40'000, 'x'));
    tree.write("photos/deeper/two.bin", std::string(40'000, 'y'));
    tree.mkdir("empty");
    tree.write("note.txt", "hello");
    DiskScanState scan;
    std::vector<std::string> opened;
    DiskFolderView view(scan, tree.path(), DiskCategoryID::documents,
                        [&opened](const std::string& path) { opened.push_back(path); });
    view.resize(1000, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isListed(); }, 60'000));
    EXPECT_EQ(view.rows().size(), 3u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.measuring() == 0 && view.browser(); }, 60'000));
    EXPECT_FALSE(view.isStopped());
    EXPECT_FALSE(view.stopButton()->isVisible());
    const auto photos = std::find_if(view.rows().begin(), view.rows().end(),
                                     [](const DiskFileRow& row) { return row.name() == "photos"; });
    ASSERT_NE(photos, view.rows().end());
    EXPECT_FALSE(photos->sizeIsUnknown());
    EXPECT_GE(photos->bytes(), 80'000);
    EXPECT_FALSE(view.sectionStat().ends_with(" so far"));
    // The files listed join what the scan state knows.
    EXPECT_TRUE(scan.openedFolderFiles().contains(tree / "note.txt"));
    // Its subtitle is the parent folder; opening a folder row goes to the caller.
    EXPECT_EQ(view.subtitleText().toStdString(), DiskFolderTree::parentPath(tree.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.browser()->hasResolved() && view.browser()->list(); }, 60'000));
    view.browser()->list()->openSelection({tree / "photos"});
    EXPECT_EQ(opened, (std::vector<std::string>{tree / "photos"}));
}

TEST(DiskFolderViewTest, EmptyFolderFaceAndMeasuringWords) {
    test::ensureApp();
    test::TempFolder tree;
    const std::string empty = tree.mkdir("nothing-here");
    DiskScanState scan;
    DiskFolderView view(scan, empty, DiskCategoryID::documents, {});
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isListed(); }, 60'000));
    ASSERT_NE(view.unavailableFace(), nullptr);
    EXPECT_EQ(view.measuring(), 0);
    EXPECT_EQ(view.sectionStat(), formatCountMessage("{count, number, integer} items", 0) + " \u00b7 Zero KB");
}

TEST(DiskFolderViewTest, AFolderTheListingCannotOpenShowsTheLockedFace) {
    test::ensureApp();
    test::TempFolder tree;
    // Something there that cannot be listed (root reads every folder, so a file stands in).
    const std::string closed = tree.write("not-a-folder", "x");
    DiskScanState scan;
    DiskFolderView view(scan, closed, DiskCategoryID::documents, {});
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isListed(); }, 60'000));
    ASSERT_NE(view.unavailableFace(), nullptr);
    QStringList texts;
    for (const KitText* text : view.unavailableFace()->findChildren<KitText*>()) texts << text->text();
    EXPECT_TRUE(texts.contains("Vantry can't look in here"));
    EXPECT_FALSE(texts.contains("This folder is empty"));
    EXPECT_EQ(view.subtitleText(), "The system won't let Vantry list this folder.");
    EXPECT_EQ(view.measuring(), 0);
}

TEST(DiskFolderViewTest, StopEndsMeasuringAndSaysSo) {
    test::ensureApp();
    test::TempFolder tree;
    for (int folder = 0; folder < 24; ++folder)
        for (int file = 0; file < 300; ++file)
            tree.write("f" + std::to_string(folder) + "/sub/x" + std::to_string(file), "data");
    DiskScanState scan;
    DiskFolderView view(scan, tree.path(), DiskCategoryID::documents, {});
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isListed(); }, 60'000));
    if (view.measuring() == 0) GTEST_SKIP() << "measured before the listing applied";
    EXPECT_TRUE(view.stopButton()->isVisible());
    EXPECT_TRUE(view.subtitleText().startsWith("Measuring "));
    view.stopMeasuring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isStopped(); }, 60'000));
    EXPECT_EQ(view.measuring(), 0);
    EXPECT_FALSE(view.stopButton()->isVisible());
    EXPECT_EQ(view.subtitleText().toStdString(), "Stopped \u2014 some folders were never measured.");
    EXPECT_TRUE(view.sectionStat().ends_with(" so far"));
}

}  // namespace
}  // namespace vantry

namespace vantry {
namespace {

TEST(DiskFileGridTest, EachTileIsReadWithItsActions) {
    test::ensureApp();
    BrowserHarness harness(tenTiles(), DiskBrowseView::icons);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(harness.browser->grid());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->childCount(), 10);
    QAccessibleInterface* third = grid->child(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->text(QAccessible::Name).toStdString(), "tile3.txt, " + DiskFileRowText::size(fileRow("/x", 3000)));
    QAccessibleActionInterface* actions = third->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains("Add to Selection"));
    actions->doAction("Add to Selection");
    EXPECT_EQ(harness.selection.paths, (std::set<std::string>{"/g/tile3.txt"}));
    EXPECT_TRUE(third->state().selected);
    actions->doAction("Open");
    ASSERT_EQ(harness.looks.size(), 1u);
    EXPECT_EQ(harness.looks[0].second, "/g/tile3.txt");
}

}  // namespace
}  // namespace vantry

namespace vantry {
namespace {

// MARK: The file preview

TEST(DiskFilePreviewTest, TheLiveLayerComesAfterARestAndCoversTheThumbnailOnceReady) {
    using namespace std::chrono_literals;
    test::ensureApp();
    test::KitClock clock;
    test::TempFolder folder;
    const std::string first = folder.write("first.txt", "one\n");
    const std::string second = folder.write("second.txt", "two\n");
    ThumbnailStore store;
    DiskFilePreview preview(fileRow(first, 4), {}, tokens::clear, nullptr, &store);
    preview.resize(300, 300);
    preview.show();
    clock.advance(DiskFilePreview::kSettle - 1ms);
    EXPECT_FALSE(preview.live());
    // Passed through before the rest ends: no live layer for it.
    preview.setRow(fileRow(second, 4), {});
    clock.advance(100ms);
    EXPECT_FALSE(preview.live());
    clock.advance(DiskFilePreview::kSettle - 100ms);
    ASSERT_TRUE(preview.live());
    EXPECT_EQ(preview.live()->path(), second);
    EXPECT_FALSE(preview.isLiveReady());
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.isLiveReady(); }, 5000));  // drawn
    EXPECT_EQ(static_cast<QGraphicsOpacityEffect*>(preview.thumbnail()->graphicsEffect())->opacity(), 0);
    // Moving on shows the thumbnail again at once.
    preview.setRow(fileRow(first, 4), {});
    EXPECT_FALSE(preview.isLiveReady());
    EXPECT_EQ(static_cast<QGraphicsOpacityEffect*>(preview.thumbnail()->graphicsEffect())->opacity(), 1);
}

TEST(DiskFilePreviewTest, ArrivingAtAFilePreparesItsNeighboursOnce) {
    test::ensureApp();
    test::TempFolder folder;
    std::vector<std::string> files;
    for (const char* name : {"a.png", "b.png", "n1.png", "n2.png", "n3.png", "n4.png", "n5.png"})
        files.push_back(folder.write(name, "not really a picture"));
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> made;
    ThumbnailStore::Options options;
    options.generator = [&](const std::string& path, int pixels) -> std::optional<QImage> {
        std::lock_guard lock(mutex);
        made.emplace_back(path.substr(path.rfind('/') + 1), pixels);
        return QImage(8, 8, QImage::Format_RGB32);
    };
    ThumbnailStore store(options);
    auto madeFor = [&](int pixels) {
        std::lock_guard lock(mutex);
        std::set<std::string> names;
        for (const auto& [name, size] : made)
            if (size == pixels) names.insert(name);
        return names;
    };
    const int big = pixelBucket(DiskFilePreview::kEdge);
    const int small = pixelBucket(DiskFilePreview::kNeighbourEdge);
    auto row = [&](int index) { return fileRow(files[index], 10); };

    DiskFilePreview preview(row(0), {files[2], files[3], files[4]}, tokens::clear, nullptr, &store);
    preview.resize(300, 300);
    preview.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeFor(small).size() == 3 && madeFor(big).contains("a.png"); }, 20'000));
    EXPECT_EQ(madeFor(small), (std::set<std::string>{"n1.png", "n2.png", "n3.png"}));

    // The same file with other neighbours prepares nothing.
    preview.setRow(row(0), {files[5]});
    QTest::qWait(100);
    EXPECT_FALSE(madeFor(small).contains("n4.png"));
    // A new file without neighbours shows itself only.
    preview.setRow(row(1), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeFor(big).contains("b.png"); }, 20'000));
    EXPECT_EQ(madeFor(small).size(), 3u);
    // Neighbours already held are not made again.
    preview.setRow(row(0), {files[2], files[6]});
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeFor(small).contains("n5.png"); }, 20'000));
    QTest::qWait(50);
    std::lock_guard lock(mutex);
    EXPECT_EQ(std::count(made.begin(), made.end(), std::pair<std::string, int>{"n1.png", small}), 1);
}

}  // namespace
}  // namespace vantry
