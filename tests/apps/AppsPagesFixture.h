#pragma once

// The apps pages over a recording apps service, with the installed apps
// and menus their tests read.
#include "RecordingAppsService.h"
#include "apps/services/AppsServicing.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppCells.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/AppProfileView.h"
#include "apps/views/DesktopAppsView.h"
#include "apps/views/StartupListView.h"
#include "apps/views/UninstallListView.h"
#include "apps/views/UpdatesListView.h"
#include "apps/views/FootprintBreakdownList.h"
#include "model/services/AppServices.h"
#include "model/services/PowerState.h"
#include "model/services/TrashState.h"
#include "platform/MainBundle.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionItemFrame.h"
#include "ui/views/CollectionOptions.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/ValueFormatting.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ToggleSwitch.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry::appspagestest {

using namespace std::chrono_literals;
// Records what the pages ask of the apps service.
using test::RecordingApps;

// A made-up entry under the sandbox's data folder: what the pages look up
// of it is never this machine's.
inline InstalledApp app(std::string name, std::int64_t bytes = 1000,
                        std::optional<std::string> bundleID = std::nullopt) {
    std::string path = test::TestEnvironment::sandbox() + "/usr/share/applications/" + name + ".desktop";
    return InstalledApp(path, name, path, std::move(bundleID), "1.0", bytes, 0, {}, std::nullopt, std::nullopt, false,
                        false, "", false, std::nullopt);
}

inline InstalledApp self() { return app("Vantry", 5000, MainBundle::bundleIdentifier()); }

struct Harness {
    AppsState apps;
    TrashState trash;
    PowerState power;
    RecordingApps appsService;
    std::vector<std::string> diskCalls;
    test::FakeDiskService diskService{diskCalls};
    AppServices services;

    Harness() {
        test::ensureApp();
        services.apps = &appsService;
        services.disk = &diskService;
        services.trash = &diskService;
        services.fileActions = &diskService;
    }

    template <class Page>
    std::unique_ptr<Page> show(std::unique_ptr<Page> page, QSize size = {900, 640}) {
        KitEnvironment::setOverrides(page.get(), {.reduceMotion = true, .services = &services});
        page->resize(size);
        page->show();
        return page;
    }
};

inline std::vector<std::string> names(const std::vector<InstalledApp>& apps) {
    std::vector<std::string> out;
    for (const auto& each : apps) out.push_back(each.name);
    return out;
}

inline QStringList menuTexts(QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator()) texts << action->text();
    return texts;
}

inline QAction* menuAction(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

// An update of `name` from 1.0 to 2.0 through APT.
inline AppUpdate pending(std::string name, bool inPlace) {
    AppUpdate update;
    update.id = "apt:" + name;
    update.name = name;
    update.current = "1.0";
    update.latest = "2.0";
    update.source = "APT";
    update.inPlace = inPlace;
    return update;
}

}  // namespace vantry::appspagestest
