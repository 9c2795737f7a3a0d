#pragma once

#include "live/LiveFixture.h"
#include "support/PortalStandIn.h"
#include "support/VirtualDisplay.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vantry::live {

// Who the app runs as: a user of its own when the check runs as root, so
// the app can remove or end nothing but what the fixture home holds.
struct LiveUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
    bool separate = false;

    // The check's own user `name` when run as root (made once), else the caller.
    static LiveUser resolve(const std::string& name, std::string& problem);
};

// What every start of the app shares: a private folder (the app's copy, the
// home, the runtime folder), an X server with a window manager, a private
// session bus and the settings portal on it.
class LiveSession {
public:
    // Run as root, the session takes a user no other running check holds,
    // so one start never sees (nor ends) another check's processes as its
    // user's, whichever tree that check runs from.
    LiveSession(const std::filesystem::path& app, double slowness);
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Empty when everything is up.
    const std::string& problem() const { return problem_; }

    // A fresh home built from the fixture, owned by the app's user.
    bool freshHome(const LiveFixture& fixture, std::string& problem);

    // The scheme the portal reports: tells the bus when it changes.
    void setDark(bool dark);

    QString program() const;
    QProcessEnvironment environment() const;
    const LiveUser& user() const { return user_; }
    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path probeSocket() const { return root_ / "run/probe"; }
    const std::string& display() const { return display_.name(); }
    // The second session bus, started as a login script starts one
    // (`dbus-daemon --fork`, run as the app's user) and listed after the
    // first in the app's bus address: its listener is the session's own
    // plumbing, never the user's to pause or quit. 0 when it did not start.
    pid_t forkedBusPid() const { return forkedBusPid_; }
    std::filesystem::path forkedBusSocket() const { return root_ / "run/forked-bus"; }
    double slowness() const { return slowness_; }
    // Milliseconds scaled for a slower build (the sanitizers).
    int scaled(int milliseconds) const { return static_cast<int>(milliseconds * slowness_); }

private:
    static constexpr int kUserSlots = 16;

    bool claimUser();
    bool makeFolders(const std::filesystem::path& app);
    bool startWindowManager();
    bool startBus();
    void startForkedBus();

    double slowness_;
    LiveUser user_;
    int userLock_ = -1;
    std::filesystem::path root_;
    std::string problem_;
    // Room for the main window at its usual size, title bar included.
    test::VirtualDisplay display_{"1600x1000x24"};
    QProcess windowManager_;
    QProcess bus_;
    QString busAddress_;
    pid_t forkedBusPid_ = 0;
    std::unique_ptr<test::PortalBus> portalBus_;
    test::PortalStandIn portal_;
};

}  // namespace vantry::live
