/*
 * Generates the same synthetic file rows on every call and feeds them to a live browser widget.
 * Constructing the fixture builds the rows, shows the widget and pumps the event loop until it
 * reports itself resolved, so a bench can then drive the view through scroller().
 */
#pragma once

// The rows the file browser benches hand in: 100,000 files of one kind in
// sections, each with a title; and the browser that shows them.

#include "BenchWidgetApp.h"
#include "disk/DiskFileSection.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskFileGrid.h"
#include "disk/views/DiskFileList.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

namespace vantry::bench {

inline std::vector<DiskFileSection> browserSections(int rows, int sections) {
    std::vector<DiskFileSection> made(static_cast<std::size_t>(sections));
    for (int index = 0; index < sections; ++index) {
        made[index].id = "s" + std::to_string(index);
        made[index].title = "Section " + std::to_string(index);
    }
    // Rows are dealt out in turn, so sections differ by at most one: 100,000 over 12 gives the
    // first four 8,334 and the rest 8,333. With any rows, sections must be above zero.
    for (int index = 0; index < rows; ++index) {
        DiskFileRow::Fields fields;
        fields.path = "/home/user/Downloads/d" + std::to_string(index % 97) + "/file " + std::to_string(index) + ".pdf";
        fields.name = "file " + std::to_string(index) + ".pdf";
        // Sizes run from 1,000 to 9,000,999; index 2,000 gives 6,839,000. The int product limits
        // rows to 271,182.
        fields.bytes = 1000 + (index * 7919) % 9'000'000;
        fields.artwork = DiskFileRow::Artwork::fileNamed(fields.name);
        made[index % sections].rows.emplace_back(std::move(fields));
    }
    return made;
}

// The browser shown over those rows in a 1100 x 700 window, its first
// resolution applied.
struct BrowserFixture {
    // Declared before the browser, so the bound state outlives it.
    DiskSelection selection;
    DiskFileSortOrder sort;
    std::unique_ptr<DiskFileBrowser> browser;
    explicit BrowserFixture(DiskBrowseView view) {
        // Qt needs the application object before any widget is constructed.
        widgetApp();
        browser = std::make_unique<DiskFileBrowser>(browserSections(100'000, 12), Binding<DiskSelection>::to(selection),
                                                    view, Binding<DiskFileSortOrder>::to(sort), "", 0, true,
                                                    std::nullopt, DiskFileListActions{});
        browser->resize(1100, 700);
        browser->show();
        while (!browser->hasResolved()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
    }
    QAbstractScrollArea* scroller() const {
        // A null grid means the list must exist.
        if (browser->grid()) return browser->grid();
        return browser->list()->table();
    }
};

}  // namespace vantry::bench
