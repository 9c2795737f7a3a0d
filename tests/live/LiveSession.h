#pragma once

#include "live/LiveFixture.h"
#include "support/PortalStandIn.h"
#include "support/VirtualDisplay.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStringList>
#include <QString>

#include <sys/types.h>

#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>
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

// The display server the app shows on.
enum class LiveDisplay {
    x11,      // Xvfb with openbox, driven through XTest
    wayland,  // weston's headless compositor, run as the app's user
};

// The X screen a session shows on: its size, and the font resolution the
// desktop sets (Xft.dpi; 0 leaves Qt's own).
struct LiveScreen {
    QSize size{1600, 1000};
    int dpi = 0;
};

// How the app's Qt messages are printed in every start: a warning or worse
// begins with its mark ("Qt warning: "), the category after it.
inline constexpr const char* kQtMessagePattern =
    "%{if-warning}Qt warning: %{endif}%{if-critical}Qt critical: %{endif}%{if-fatal}Qt fatal: %{endif}"
    "%{if-category}%{category}: %{endif}%{message}";

// Qt's switch of its own window frame on Wayland: off in every Wayland start.
inline constexpr const char* kWaylandFrameVariable = "QT_WAYLAND_DISABLE_WINDOWDECORATION";

// What every start of the app shares: a private folder (the app's copy, the
// home, the runtime folder), a display server (an X server with a window
// manager, or a Wayland compositor), a private session bus and the settings
// portal on it.
class LiveSession {
public:
    // Run as root, the session takes a user no other running check holds,
    // so one start never sees (nor ends) another check's processes as its
    // user's, whichever tree that check runs from.
    LiveSession(const std::filesystem::path& app, double slowness, LiveDisplay display = LiveDisplay::x11,
                LiveScreen screen = {});
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Empty when everything is up.
    const std::string& problem() const { return problem_; }

    // A fresh home built from the fixture, owned by the app's user, and a
    // fresh system root.
    bool freshHome(const LiveFixture& fixture, std::string& problem);

    // The scheme the portal reports: tells the bus when it changes.
    void setDark(bool dark);

    QString program() const;
    // What the app is started with after its name (a geometry handed in).
    const QStringList& appArguments() const { return appArguments_; }
    void setAppArguments(QStringList arguments) { appArguments_ = std::move(arguments); }
    const LiveScreen& screen() const { return screen_; }
    QProcessEnvironment environment() const;
    // Makes `process` run as the app's user, ended with the check.
    void runAsUser(QProcess& process) const;
    // Makes `process` start as the app starts: in the system of its own
    // (the machine's places covered by systemRoot()'s, support/HostCover.h),
    // then as the app's user, ended with the check. False, with the reason,
    // when the covers cannot be planned.
    bool runAsApp(QProcess& process, std::string& problem) const;
    LiveDisplay displayKind() const { return kind_; }
    // The compositor's picture of the screen through weston-screenshooter;
    // null where the compositor gives none. Wayland only.
    QImage compositorScreenshot();
    const LiveUser& user() const { return user_; }
    std::filesystem::path home() const { return root_ / "home"; }
    // The system the app sees in place of the machine's, remade with the home.
    std::filesystem::path systemRoot() const { return root_ / "system"; }
    std::filesystem::path probeSocket() const { return root_ / "run/probe"; }
    // The app's runtime folder (XDG_RUNTIME_DIR), the session bus's address.
    std::filesystem::path runtimeFolder() const { return root_ / "run"; }
    const QString& busAddress() const { return busAddress_; }
    // A bus of the session's own standing as the system bus, for a visit
    // that puts a system service's stand-in on it; every start after it
    // began is given it (DBUS_SYSTEM_BUS_ADDRESS), until it is stopped.
    bool startSystemBus(std::string& problem);
    void stopSystemBus();
    const QString& systemBusAddress() const { return systemBusAddress_; }
    // Where every start's sound clients (pactl) look for the sound server,
    // and their configuration (no autospawn): the socket of the session's
    // own server when a visit runs one (LiveSoundServer), else nothing, so
    // no start reaches this machine's sound.
    std::filesystem::path soundSocket() const { return root_ / "run/pulse/native"; }
    std::filesystem::path soundClientConfig() const { return root_ / "pulse-client.conf"; }
    // Makes `path` (and what is under it) the app's user's, as the home is.
    void giveToUser(const std::filesystem::path& path) const;
    // The X display (":5") or the Wayland socket's name.
    const std::string& display() const { return kind_ == LiveDisplay::x11 ? display_->name() : waylandSocket_; }
    // The second session bus, started as a login script starts one
    // (`dbus-daemon --fork`, run as the app's user) and listed after the
    // first in the app's bus address: its listener is the session's own
    // plumbing, never the user's to pause or quit. 0 when it did not start.
    pid_t forkedBusPid() const { return forkedBusPid_; }
    std::filesystem::path forkedBusSocket() const { return root_ / "run/forked-bus"; }
    double slowness() const { return slowness_; }
    // Milliseconds scaled for a slower build (the sanitizers).
    int scaled(int milliseconds) const { return static_cast<int>(milliseconds * slowness_); }
    // Lets the check's event loop run for the scaled time: the app's output
    // is read, the portal answers.
    void settle(int milliseconds) const;

private:
    static constexpr int kUserSlots = 16;

    bool claimUser();
    bool makeFolders(const std::filesystem::path& app);
    bool startWindowManager();
    bool startCompositor();
    QString startSharedBus(QProcess& bus, const std::filesystem::path& socket) const;
    bool startBus();
    void startForkedBus();

    bool setFontResolution();

    double slowness_;
    LiveDisplay kind_;
    LiveScreen screen_;
    QStringList appArguments_;
    LiveUser user_;
    int userLock_ = -1;
    std::filesystem::path root_;
    std::string problem_;
    // Room for the main window at its usual size, title bar included.
    std::optional<test::VirtualDisplay> display_;
    QProcess windowManager_;
    QProcess compositor_;
    std::string waylandSocket_;
    QProcess bus_;
    QString busAddress_;
    QProcess systemBus_;
    QString systemBusAddress_;
    pid_t forkedBusPid_ = 0;
    std::unique_ptr<test::PortalBus> portalBus_;
    test::PortalStandIn portal_;
};

}  // namespace vantry::live
