#pragma once

#ifndef Q_MOC_RUN
#include "model/AppUpdate.h"
#include "model/BTMItem.h"
#include "model/InstalledApp.h"
#include "platform/LoginItem.h"
#include "platform/StartupItem.h"
#endif

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What the apps pages ask of the apps service: the installed apps and what
// each keeps, removing an app or uninstalling several with their leftovers,
// app updates and the switches of what starts at login.
class AppsServicing {
public:
    virtual ~AppsServicing() = default;

    virtual void checkForUpdates() = 0;
    virtual void updateApp(const AppUpdate& update) = 0;
    virtual void updateAll() = 0;
    virtual void ignoreUpdate(const AppUpdate& update) = 0;
    // The desktop's updater that installs the system's updates ("GNOME
    // Software"); none where none is installed. Opening it is the only way
    // the app installs them.
    virtual std::optional<std::string> systemUpdaterName() const = 0;
    virtual void openSystemUpdater() = 0;

    virtual void readStartupItems() = 0;
    virtual void refreshStartupItems() = 0;
    virtual void setBackgroundItem(const BTMItem& item, bool enabled) = 0;
    virtual void setStartupItem(const StartupItem& item, bool enabled) = 0;
    virtual void removeLoginItem(const LoginItem& item) = 0;
    virtual void openLoginItemsSettings() = 0;

    virtual void refresh() = 0;
    virtual void refreshIfStale() = 0;
    virtual void surveyFootprint(const InstalledApp& app) = 0;
    virtual void surveyMissingFootprints(const std::vector<InstalledApp>& apps) = 0;
    virtual void removeItems(const std::vector<std::string>& paths, const InstalledApp& app) = 0;
    virtual void uninstallBatch(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                                bool permanent, std::set<std::string> departedIDs, std::function<void()> completion) = 0;
    virtual void retryUninstall(std::vector<InstalledApp> apps,
                                std::map<std::string, std::vector<std::string>> itemsByApp, bool permanent,
                                std::set<std::string> departedIDs) = 0;
    virtual void requestUninstallStop() = 0;
    virtual void dismissUninstallRun() = 0;
    virtual void refreshPinnedDockTiles() = 0;
};

}  // namespace vantry
