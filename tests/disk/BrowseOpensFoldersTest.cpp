// Browse goes into a folder as a file manager does, in every layout: a
// double-click, Return, and the right arrow where the arrows do not move
// between items; a click in the column view. A folder never starts the walk
// through files, is left unchosen by what opened it, and a file is never
// opened by the keys that open folders.
#include "DiskBrowserFixture.h"

#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileColumns.h"
#include "disk/views/DiskFileGallery.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskFileList.h"

#include <QListWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace vantry {
namespace browseOpensFoldersTest {
namespace {

using namespace diskbrowsertest;

const std::string kFolder = "/home/ann/Projects";
const std::string kFile = "/home/ann/notes.txt";

std::vector<DiskFileSection> folderAndFile() {
    return {section("top", {fileRow(kFolder, 900'000, false, std::nullopt, true), fileRow(kFile, 100'000)},
                    std::nullopt)};
}

// The column view's file pane entry of a path, by its name.
QListWidgetItem* paneItem(BrowserHarness& harness, const std::string& path) {
    QListWidget* pane = harness.browser->columns()->filePane();
    const QString name = QString::fromStdString(path.substr(path.rfind('/') + 1));
    for (int index = 0; index < pane->count(); ++index)
        if (pane->item(index)->text() == name) return pane->item(index);
    return nullptr;
}

// Chooses the row in the layout shown, as a click would (the column view's
// current entry, which its keys act on).
void choose(BrowserHarness& harness, const std::string& path) {
    if (DiskFileList* list = harness.browser->list()) {
        QTest::mouseClick(list->table()->viewport(), Qt::LeftButton, {}, harness.rowPoint(path));
    } else if (DiskFileGrid* grid = harness.browser->grid()) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileViewportRect(path).center());
    } else if (DiskFileGallery* gallery = harness.browser->gallery()) {
        gallery->focusOn(path);
    } else if (QListWidgetItem* item = paneItem(harness, path)) {
        harness.browser->columns()->filePane()->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    }
}

QWidget* keysTarget(BrowserHarness& harness) {
    if (DiskFileList* list = harness.browser->list()) return list->table();
    if (DiskFileGrid* grid = harness.browser->grid()) return grid;
    if (DiskFileGallery* gallery = harness.browser->gallery()) return gallery;
    return harness.browser->columns()->filePane();
}

struct Gesture {
    const char* name;
    std::function<void(BrowserHarness&, const std::string& path)> act;
};

void key(BrowserHarness& harness, const std::string& path, Qt::Key which) {
    choose(harness, path);
    QTest::keyClick(keysTarget(harness), which);
}

void doubleClick(BrowserHarness& harness, const std::string& path) {
    if (DiskFileList* list = harness.browser->list()) {
        // As a person's: a click, then the second press that makes it double.
        QTest::mouseClick(list->table()->viewport(), Qt::LeftButton, {}, harness.rowPoint(path));
        QTest::mouseDClick(list->table()->viewport(), Qt::LeftButton, {}, harness.rowPoint(path));
    } else if (DiskFileGrid* grid = harness.browser->grid()) {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->tileViewportRect(path).center());
    } else if (DiskFileGallery* gallery = harness.browser->gallery()) {
        const auto& rows = gallery->rows();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (rows[index].path() == path)
                QTest::mouseDClick(gallery->strip()->viewport(), Qt::LeftButton, {},
                                   gallery->strip()->thumbRect(static_cast<int>(index)).center());
        }
    } else if (QListWidgetItem* item = paneItem(harness, path)) {
        QListWidget* pane = harness.browser->columns()->filePane();
        // A plain click opens a folder at once; a choosing one is the double-click's first.
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::ControlModifier, pane->visualItemRect(item).center());
        QTest::mouseDClick(pane->viewport(), Qt::LeftButton, Qt::ControlModifier, pane->visualItemRect(item).center());
    }
}

TEST(BrowseOpensFolders, EveryLayoutGoesIntoAFolderAndNoFolderStartsTheWalk) {
    test::ensureApp();
    const struct {
        DiskBrowseView view;
        std::vector<Gesture> opening;  // each opens the folder
    } layouts[] = {
        {DiskBrowseView::list,
         {{"double-click", doubleClick},
          {"Return", [](BrowserHarness& h, const std::string& p) { key(h, p, Qt::Key_Return); }},
          {"Enter", [](BrowserHarness& h, const std::string& p) { key(h, p, Qt::Key_Enter); }},
          {"the right arrow", [](BrowserHarness& h, const std::string& p) { key(h, p, Qt::Key_Right); }}}},
        {DiskBrowseView::columns,
         {{"double-click", doubleClick},
          {"Return", [](BrowserHarness& h, const std::string& p) { key(h, p, Qt::Key_Return); }},
          {"the right arrow", [](BrowserHarness& h, const std::string& p) { key(h, p, Qt::Key_Right); }}}},
        {DiskBrowseView::icons,
         {{"double-click", doubleClick},
          {"Return", [](BrowserHarness& h, const std::string& p) { key(h, p, Qt::Key_Return); }}}},
        {DiskBrowseView::gallery,
         {{"double-click", doubleClick},
          {"Return", [](BrowserHarness& h, const std::string& p) { key(h, p, Qt::Key_Return); }}}},
    };
    for (const auto& layout : layouts) {
        for (const Gesture& gesture : layout.opening) {
            BrowserHarness harness(folderAndFile(), layout.view, std::nullopt, true, true);
            gesture.act(harness, kFolder);
            EXPECT_EQ(harness.opened, std::vector<std::string>{kFolder})
                << rawValue(layout.view) << ", " << gesture.name << " on the folder";
            EXPECT_TRUE(harness.looks.empty()) << rawValue(layout.view) << ", " << gesture.name << " walked a folder";
            // What chose it on the way does not leave it chosen for a delete.
            EXPECT_FALSE(harness.selection.paths.contains(kFolder)) << rawValue(layout.view) << ", " << gesture.name;
            // The keys that go into a folder open no file.
            if (std::string(gesture.name) == "double-click") continue;
            BrowserHarness onFile(folderAndFile(), layout.view, std::nullopt, true, true);
            gesture.act(onFile, kFile);
            EXPECT_TRUE(onFile.opened.empty()) << rawValue(layout.view) << ", " << gesture.name << " on a file";
            EXPECT_TRUE(onFile.looks.empty()) << rawValue(layout.view) << ", " << gesture.name << " walked a file";
        }
    }
}

// In the column view a plain click on a folder among the files goes into
// it, and leaves it unchosen: opening is no choice to delete it. A click
// that adds to the choice only chooses.
TEST(BrowseOpensFolders, AClickInTheColumnViewOpensAFolderWithoutChoosingIt) {
    test::ensureApp();
    BrowserHarness harness(folderAndFile(), DiskBrowseView::columns, std::nullopt, true, true);
    QListWidget* pane = harness.browser->columns()->filePane();
    QListWidgetItem* folder = nullptr;
    QListWidgetItem* file = nullptr;
    for (int index = 0; index < pane->count(); ++index) {
        if (pane->item(index)->text() == QStringLiteral("Projects")) folder = pane->item(index);
        if (pane->item(index)->text() == QStringLiteral("notes.txt")) file = pane->item(index);
    }
    ASSERT_TRUE(folder && file);
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::ControlModifier, pane->visualItemRect(file).center());
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::ControlModifier, pane->visualItemRect(folder).center());
    EXPECT_TRUE(harness.opened.empty());
    EXPECT_TRUE(harness.selection.paths.contains(kFolder));
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::ControlModifier, pane->visualItemRect(folder).center());
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->visualItemRect(folder).center());
    EXPECT_EQ(harness.opened, std::vector<std::string>{kFolder});
    EXPECT_FALSE(harness.selection.paths.contains(kFolder));
}

// Without a way to open folders (a page that lists no folder of its own),
// the Part's double-click still shows a file in the walk.
TEST(BrowseOpensFolders, ADoubleClickOnAFileStillShowsItInTheWalk) {
    test::ensureApp();
    BrowserHarness harness(folderAndFile(), DiskBrowseView::list, std::nullopt, true, true);
    doubleClick(harness, kFile);
    EXPECT_TRUE(harness.opened.empty());
    ASSERT_EQ(harness.looks.size(), 1u);
    EXPECT_EQ(harness.looks[0].second, kFile);
}

}  // namespace
}  // namespace browseOpensFoldersTest
}  // namespace vantry
