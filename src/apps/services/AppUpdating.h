#pragma once

#include "apps/services/AppsServiceParts.h"
#include "model/AppUpdate.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class FlatpakUpdatesFollow;
class OwnedWork;
class StepWaits;

// App updates: checked for (the package system's beside the feeds), applied
// in place or handed to the app's own updater, ignored for good, and the
// desktop's own updater opened. Outcomes reach the user as toasts.
class AppUpdating : public QObject {
public:
    static constexpr const char* kIgnoredKey = "vantry.ignoredUpdates.v1";

    AppUpdating(AppsServiceParts& parts, OwnedWork& offMain, StepWaits& stepWaits);
    ~AppUpdating() override;

    void check();
    void update(const AppUpdate& update);
    void updateAll();
    void ignore(const AppUpdate& update);
    std::optional<std::string> systemUpdaterName() const;
    void openSystemUpdater();
    // Runs an update's program with its arguments (behind the administrator
    // prompt, to its end); exit 0 is success.
    static ShellResult runUpgrade(CommandRunner& commands, const AppUpdate& update, double timeoutSeconds);

private:
    static QCoro::Task<> runCheck(QPointer<AppUpdating> self, std::set<std::string> ignored);
    // `updates` with its Debian apps' updates made again from the system's
    // reading of the packages, finished (sorted, the ignored left out).
    std::vector<AppUpdate> withPackageApps(std::vector<AppUpdate> updates) const;
    // After the system's reading or the installed list changed: the Debian
    // apps' updates follow the packages (once a check has answered).
    void followSystemUpdates();
    // An update applied in place ran to its end: off the list, or for a
    // Debian app's, the system's updates read again.
    void updateLanded(const AppUpdate& update);
    static QCoro::Task<> runUpdate(QPointer<AppUpdating> self, AppUpdate update);
    static QCoro::Task<> runUpdateAll(QPointer<AppUpdating> self, std::vector<AppUpdate> selected);

    AppsServiceParts& parts_;
    OwnedWork& offMain_;
    StepWaits& stepWaits_;
    // What applies Debian updates, as the last check found it.
    std::optional<AppUpdateFeeds::LinuxUpdaters> debianTools_;
    bool followingSystem_ = false;
    // From the first check on, flatpak's installations are followed.
    std::unique_ptr<FlatpakUpdatesFollow> flatpak_;
};

}  // namespace vantry
