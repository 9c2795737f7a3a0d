/*
 * Builds the tools page for tests and collects what it asks of its services. The page reads two
 * state objects that a test fills directly, and its requests go to fakes that only add to lists,
 * so a test can set state, act on widgets and compare strings. Free helpers make sample runtimes
 * and packages and find the rows on view.
 */
#pragma once

// The tools page over a recording tools service and a fake disk service,
// with the runtimes and packages its tests show.
// The Tools page driven offscreen: what it loads, the runtime rows' click
// and double click, the global packages' sections, rows, install field,
// busy marks and confirmation, and the toolchain sheet.
#include "developer/RecordingTools.h"
#include "developer/services/ToolsState.h"
#include "developer/views/DesktopDeveloperView.h"
#include "developer/views/BrewInstallPanel.h"
#include "developer/views/ContainersTab.h"
#include "developer/views/DesktopToolsView.h"
#include "developer/views/HomebrewTab.h"
#include "developer/views/ToolchainDetailView.h"
#include "developer/views/ToolsRows.h"
#include "disk/services/DiskState.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/InlineConfirm.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MiniChip.h"
#include "ui/views/ProfileSheet.h"
#include "ui/views/RowMenu.h"
#include "ui/views/SegmentBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QStyleHints>
#include <QTest>

namespace vantry {

// Collects the rows of one type that would be seen if the window were shown, so rows on a tab that
// is not current are left out. Tests index into the result and compare its order.
template <class Row>
inline std::vector<Row*> rowsOf(const QWidget* root) {
    std::vector<Row*> rows;
    for (Row* row : root->findChildren<Row*>())
        if (row->isVisibleTo(root->window())) rows.push_back(row);
    return rows;
}

// Any id but "node" and "python" is named Ruby, and "ruby" itself gets a dash for a version. The
// path lies under /home/dev, the home given to the page, so it can be shown with a tilde. An empty
// manager means no version manager owns the runtime.
inline RuntimeInfo runtime(const std::string& id, const std::string& source, std::optional<std::string> manager) {
    RuntimeInfo info;
    info.id = id;
    info.name = id == "node" ? "Node" : id == "python" ? "Python" : "Ruby";
    info.symbol = "hexagon";
    info.version = id == "ruby" ? "\u2014" : "1.2.3";
    info.path = "/home/dev/.x/bin/" + id;
    info.source = source;
    info.managerToolId = std::move(manager);
    return info;
}

// The version is fixed at 1.0.0, so a latest of "2.0.0" makes an update and "1.0.0" does not. The
// name goes between the quotes as it stands.
inline GlobalPackage package(const std::string& manager, const std::string& name, std::optional<std::string> latest = {}) {
    GlobalPackage p;
    p.id = manager + ":" + name;
    p.name = name;
    p.manager = manager;
    p.version = "1.0.0";
    p.uninstall = manager + " rm -g '" + name + "'";
    p.uninstallArguments = {manager, "rm", "-g", name};
    p.latest = std::move(latest);
    return p;
}

class ToolsPageTest : public ::testing::Test {
protected:
    ToolsPageTest() {
        // Qt needs its application object before any widget. Members are built before this body
        // runs, so none of them may be a widget.
        test::ensureApp();
        services.disk = &diskService;
        // The same fake takes both roles, so reveal and copy requests land in the same list as
        // disk scans.
        services.fileActions = &diskService;
        services.tools = &tools;
    }

    // Without services the page has nowhere to send requests and shows only what the state holds.
    // The overrides point at a member of the fixture, so the page must not outlive the test body.
    std::unique_ptr<DesktopToolsView> page(bool withServices = true) {
        auto view = std::make_unique<DesktopToolsView>(state, disk, "/home/dev");
        if (withServices) KitEnvironment::setOverrides(view.get(), {.reduceMotion = true, .services = &services});
        view->resize(1000, 760);
        return view;
    }

    // Disk calls come first, then tools calls, whatever their real order was; only the order
    // within each group can be relied on.
    std::vector<std::string> callsAndClear() {
        std::vector<std::string> all = diskCalls;
        all.insert(all.end(), tools.calls.begin(), tools.calls.end());
        diskCalls.clear();
        tools.calls.clear();
        return all;
    }

    DiskState disk;
    ToolsState state;
    // Must stay above diskService, which is built from it and writes into it.
    std::vector<std::string> diskCalls;
    test::FakeDiskService diskService{diskCalls};
    test::RecordingTools tools;
    AppServices services;
};

}  // namespace vantry
