#pragma once

#include "apps/services/AppsServicing.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry::test {

// An apps service that records what the views ask of it, one line a call.
class RecordingApps final : public AppsServicing {
public:
    std::vector<std::string> calls;
    std::vector<std::string> removed;
    std::vector<std::size_t> surveyedMissing;

    void checkForUpdates() override { calls.push_back("check"); }
    void updateApp(const AppUpdate& update) override { calls.push_back("update " + update.id); }
    void updateAll() override { calls.push_back("updateAll"); }
    void ignoreUpdate(const AppUpdate& update) override { calls.push_back("ignore " + update.id); }
    std::optional<std::string> systemUpdaterName() const override { return updaterName; }
    void openSystemUpdater() override { calls.push_back("openUpdater"); }
    std::optional<std::string> updaterName;
    void readStartupItems() override {}
    void refreshStartupItems() override { calls.push_back("refreshStartup"); }
    void setBackgroundItem(const BTMItem& item, bool enabled) override {
        calls.push_back("switch " + item.id + (enabled ? " on" : " off"));
    }
    void setStartupItem(const StartupItem&, bool) override {}
    void removeLoginItem(const LoginItem&) override {}
    void openLoginItemsSettings() override {}
    void refresh() override { calls.push_back("rescan"); }
    // How often a page asked for a rescan if the list is stale.
    int staleChecks = 0;
    void refreshIfStale() override { ++staleChecks; }
    void surveyFootprint(const InstalledApp& app) override { calls.push_back("survey " + app.id); }
    void surveyMissingFootprints(const std::vector<InstalledApp>& apps) override {
        surveyedMissing.push_back(apps.size());
    }
    void removeItems(const std::vector<std::string>& paths, const InstalledApp& app) override {
        calls.push_back("remove " + app.id);
        removed = paths;
    }
    void uninstallBatch(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> paths,
                        bool permanent, std::set<std::string> departed, std::function<void()>) override {
        calls.push_back(batchEntry("uninstall", apps, paths, permanent, departed));
        if (onUninstall) onUninstall(apps);
    }
    // What the service does at once as a batch starts, inside the caller's press.
    std::function<void(const std::vector<InstalledApp>&)> onUninstall;
    void retryUninstall(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> paths,
                        bool permanent, std::set<std::string> departed) override {
        calls.push_back(batchEntry("retry", apps, paths, permanent, departed));
    }
    void requestUninstallStop() override { calls.push_back("stop"); }
    void dismissUninstallRun() override { calls.push_back("dismissRun"); }
    void refreshPinnedDockTiles() override {}

    // "<verb> <app>[<path>,…] … permanent|trash departed:<ids>"
    static std::string batchEntry(const std::string& verb, const std::vector<InstalledApp>& apps,
                                  const std::map<std::string, std::vector<std::string>>& paths, bool permanent,
                                  const std::set<std::string>& departed) {
        std::string entry = verb;
        for (const auto& app : apps) {
            entry += " " + app.id + "[";
            if (auto found = paths.find(app.id); found != paths.end()) {
                for (std::size_t i = 0; i < found->second.size(); ++i) entry += (i ? "," : "") + found->second[i];
            }
            entry += "]";
        }
        entry += permanent ? " permanent" : " trash";
        if (!departed.empty()) {
            entry += " departed:";
            for (const auto& id : departed) entry += id + ";";
        }
        return entry;
    }
};

}  // namespace vantry::test
