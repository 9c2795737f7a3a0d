#pragma once

// Rows, sections and a browser over them, as the file browser, grid and
// gallery tests show them.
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
#include "files/views/QuickActionsButton.h"
#include "files/views/QuickLookPreview.h"
#include "ui/KitClock.h"
#include "ui/views/FileThumbnail.h"

#include <QGraphicsOpacityEffect>

#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <mutex>

namespace vantry::diskbrowsertest {

inline DiskFileRow fileRow(const std::string& path, std::int64_t bytes, bool unknown = false,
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

inline DiskFileSection section(std::string id, std::vector<DiskFileRow> rows,
                               std::optional<std::string> title = "Title") {
    DiskFileSection made;
    made.id = std::move(id);
    made.title = std::move(title);
    made.rows = std::move(rows);
    return made;
}

inline CategoryFile categoryFile(const std::string& path, std::int64_t bytes) {
    CategoryFile file;
    file.candidate.path = path;
    file.candidate.name = path.substr(path.find_last_of('/') + 1);
    file.candidate.bytes = bytes;
    file.candidate.category = DiskCategoryID::downloads;
    return file;
}

struct BrowserHarness {
    DiskSelection selection;
    DiskFileSortOrder sort;
    std::vector<std::pair<std::vector<std::string>, std::string>> looks;
    std::vector<std::set<std::string>> reviews;
    std::vector<std::set<std::string>> kept;
    std::vector<std::string> opened;  // folders opened, with `opensFolders`
    std::unique_ptr<DiskFileBrowser> browser;

    BrowserHarness(std::vector<DiskFileSection> sections, DiskBrowseView view = DiskBrowseView::list,
                   std::optional<DiskBrowserInspector> inspector = std::nullopt, bool withReview = true,
                   bool opensFolders = false) {
        DiskFileListActions actions;
        if (opensFolders) actions.openFolder = [this](const DiskFileRow& row) { opened.push_back(row.path()); };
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

inline std::vector<DiskFileSection> tenTiles() {
    std::vector<DiskFileRow> rows;
    for (int index = 1; index <= 10; ++index)
        rows.push_back(fileRow("/g/tile" + std::to_string(index) + ".txt", index * 1000));
    return {section("all", std::move(rows), std::nullopt)};
}

}  // namespace vantry::diskbrowsertest
