#pragma once

#include "disk/services/DiskScanState.h"
#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskFileBrowser.h"
#include "ui/Binding.h"

#include <QPointer>
#include <QStackedLayout>

namespace vantry {

// The disk pages' one selection: read from and written to the scan state.
inline Binding<DiskSelection> selectionBinding(DiskScanState& scan) {
    return {[&scan] { return scan.selection(); }, [&scan](DiskSelection selection) { scan.setSelection(std::move(selection)); }};
}

// A list page's browser in an area its empty faces can lie over, following the
// scan's selection and browse view; `controls` (when shown) follow the view too.
// Returns the area; `overlay` is the layer stack faces are added to.
inline QWidget* followingBrowser(QObject* page, DiskScanState& scan, DiskFileBrowser* browser,
                                 const QPointer<DiskBrowseControls>* controls, QStackedLayout*& overlay) {
    auto* area = new QWidget;
    overlay = new QStackedLayout(area);
    overlay->setStackingMode(QStackedLayout::StackAll);
    overlay->addWidget(browser);
    QObject::connect(&scan, &DiskScanState::selectionChanged, browser, &DiskFileBrowser::selectionChanged);
    QObject::connect(&scan, &DiskScanState::browseViewChanged, page, [&scan, browser, controls] {
        browser->setView(scan.browseView());
        if (*controls) (*controls)->refresh();
    });
    return area;
}

}  // namespace vantry
