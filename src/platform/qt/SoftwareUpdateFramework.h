#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vantry {

// The software-update framework the app drives to update itself: started at
// creation with a delegate that names the feed address before every check, a
// settable user agent, and a check started by the user. Reading the feed,
// showing what it found and installing are the framework's own business.
class SoftwareUpdateFramework {
public:
    using FeedAddressProvider = std::function<std::optional<QString>()>;

    virtual ~SoftwareUpdateFramework() = default;

    // Starts the updater; `feedAddress` is asked anew before each check.
    virtual void start(FeedAddressProvider feedAddress) = 0;
    virtual void setUserAgent(const QString& userAgent) = 0;
    virtual QString userAgent() const = 0;
    // A check the user asked for; `sender` is handed over unchanged.
    virtual void checkForUpdates(QObject* sender) = 0;
    // Whether this system has a framework that can check and install at all.
    virtual bool isAvailable() const = 0;

    // This platform's framework. On Linux there is none: the app is updated
    // through the system's package manager, so a check only says so.
    static std::unique_ptr<SoftwareUpdateFramework> platformDefault();
};

}  // namespace vantry
