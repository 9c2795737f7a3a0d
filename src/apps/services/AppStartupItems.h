#pragma once

#include "apps/services/AppsServiceParts.h"
#include "model/BTMItem.h"
#include "platform/LoginItem.h"
#include "platform/StartupItem.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace vantry {

class OwnedWork;
class StepWaits;

// What starts at login: the launch agents and daemons, systemd units, login
// items and autostart entries, read off the main thread and switched, the
// list read again once a switch has finished. A switch that runs long says
// what it waits for on its row; one that fails says so there and in a toast.
class AppStartupItems : public QObject {
public:
    AppStartupItems(AppsServiceParts& parts, OwnedWork& offMain);

    void read();
    // Watches the autostart folders and the unit folders the list is read
    // from, with the unit folders' .wants/ (.requires/, .upholds/) folders
    // as they come and go: once the list has been read, a change there reads
    // it again, so an entry another program writes, or a unit enabled or
    // disabled in a terminal, shows with the page open.
    void follow();
    void stopFollowing();
    // Handed to the permission gate ("apps.startup-items").
    void readThroughGate();
    void refresh();
    void setBackgroundItem(const BTMItem& item, bool enabled);
    void setStartupItem(const StartupItem& item, bool enabled);
    void removeLoginItem(const LoginItem& item);
    void openLoginItemsSettings();

    // The launch items and the startup list read from them.
    struct Listing {
        std::vector<StartupItem> services;
        std::vector<BTMItem> items;
    };
    // The launch agents, daemons and units, and the session's startup items
    // (its autostart entries and units). Blocks; off the main thread.
    static Listing parse(CommandRunner& commands, const AppPlaceRoots& places,
                         const DesktopApplications::Folders& folders);

private:
    // The folders follow() watches, as they are now.
    std::vector<std::string> startupFolders() const;
    void watchStartupFolders();
    // parse over copies of the service's sources, for a background job.
    std::function<Listing()> reader() const;
    // A startup item its own app manages: opens that app, else its own
    // entry (the autostart or unit file), else nothing; false when nothing opened.
    bool openOwnEntry(const BTMItem& item);
    bool isAutostartEntry(const std::string& path) const;
    // The error toast of a startup switch, kept on its item's row as well.
    void switchFailed(const std::string& path, const std::string& sentence);

    static QCoro::Task<> runRead(QPointer<AppStartupItems> self);
    static QCoro::Task<> runRefresh(QPointer<AppStartupItems> self);
    static QCoro::Task<> runSwitch(QPointer<AppStartupItems> self, StartupItem item, bool enabled,
                                   StartupSwitching::Route route);
    // Awaits the work, then reads the startup list again.
    static QCoro::Task<> thenRefresh(QPointer<AppStartupItems> self, QCoro::Task<> work);
    static QCoro::Task<> runAutostartSwitch(QPointer<AppStartupItems> self, std::string name, std::string path,
                                            bool enabled);
    static QCoro::Task<> runRemoveLoginItem(QPointer<AppStartupItems> self, LoginItem item);

    AppsServiceParts& parts_;
    OwnedWork& offMain_;
    // The switches of background items running now, by unit file path.
    StepWaits* switchWaits_ = nullptr;
    std::vector<std::string> followed_;
    bool following_ = false;
};

}  // namespace vantry
