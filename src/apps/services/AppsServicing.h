#pragma once

#ifndef Q_MOC_RUN
#include "model/AppUpdate.h"
#include "model/BTMItem.h"
#include "platform/LoginItem.h"
#include "platform/StartupItem.h"
#endif

namespace vantry {

// What the apps pages ask of the apps service: app updates and the
// switches of what starts at login.
class AppsServicing {
public:
    virtual ~AppsServicing() = default;

    virtual void checkForUpdates() = 0;
    virtual void updateApp(const AppUpdate& update) = 0;
    virtual void updateAll() = 0;
    virtual void ignoreUpdate(const AppUpdate& update) = 0;

    virtual void readStartupItems() = 0;
    virtual void refreshStartupItems() = 0;
    virtual void setBackgroundItem(const BTMItem& item, bool enabled) = 0;
    virtual void setStartupItem(const StartupItem& item, bool enabled) = 0;
    virtual void removeLoginItem(const LoginItem& item) = 0;
    virtual void openLoginItemsSettings() = 0;
};

}  // namespace vantry
