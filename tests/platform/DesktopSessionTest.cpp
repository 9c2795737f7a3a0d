/*
 * Tests how the processes that make up a desktop session are found: from listening Unix sockets,
 * control-group names, login records, the environment and the X server's own records. Listener
 * makes this process a real socket server, while temporary folders take the place of /proc and of
 * the login records. The two display tests talk to a virtual X server and are skipped where there
 * is none. Their requests are only queued when issued, so a round trip has to come before the code
 * under test looks through its own connection. The last test joins the parts, passing places in
 * and getting pairs of pid and role back.
 */
#include "platform/DesktopSession.h"
#include "platform/WindowServer.h"

#include "support/TestEnvironment.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>

#include <algorithm>
#include <cstring>

namespace vantry {
namespace desktopSessionTest {
namespace {

// A Unix stream socket this process listens on ("@name" for the abstract
// namespace), closed with the scope.
class Listener {
public:
    // A failed bind or listen is only recorded, so a test has to check listening() before it
    // relies on the socket.
    explicit Listener(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const bool abstract = path.starts_with('@');
        const std::string name = abstract ? path.substr(1) : path;
        // The address starts zeroed. For "@abc" the three bytes "abc" go in from index 1, and the
        // NUL left at index 0 marks the name as abstract; a path goes in from index 0.
        std::memcpy(address.sun_path + (abstract ? 1 : 0), name.data(), name.size());
        // The abstract name's leading NUL, or the path's closing one.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
        // The exact length matters for an abstract name, where every byte counts: binding the
        // whole structure would add trailing NULs and make it another name.
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 4) == 0;
    }
    // Closes only this process's descriptor. A forked child's copy keeps the socket listening, and
    // a path's file stays until its folder is removed.
    ~Listener() { ::close(fd_); }
    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

TEST(DesktopSession, TheProcessListeningOnASocketIsItsPeer) {
    test::TempFolder folder;
    const std::string path = folder / "bus";
    // Abstract names have no folder to keep them apart, so the pid separates test runs that
    // overlap.
    const std::string abstract = "@vantry-session-test-" + std::to_string(::getpid());
    Listener onPath(path);
    Listener inAbstract(abstract);
    ASSERT_TRUE(onPath.listening() && inAbstract.listening());
    EXPECT_EQ(socketPeerPid(path), ::getpid());
    EXPECT_EQ(socketPeerPid(abstract), ::getpid());
    // Each of these must end in no answer: no file at the path, a file that is not a socket, an
    // empty path, and one that does not fit a socket address.
    EXPECT_EQ(socketPeerPid(folder / "nobody-listens"), std::nullopt);
    EXPECT_EQ(socketPeerPid(folder.write("plain-file", "x")), std::nullopt);
    EXPECT_EQ(socketPeerPid(""), std::nullopt);
    EXPECT_EQ(socketPeerPid(std::string(200, 'a')), std::nullopt) << "longer than a socket path can be";
}

TEST(DesktopSession, AServerThatForkedAfterListeningIsFoundByTheSocketItHolds) {
    // The way `dbus-daemon --fork` starts: listen, fork, and the parent lets
    // go. The connection's peer credentials still name the parent.
    test::TempFolder folder;
    const std::string path = folder / "bus";
    // Held by pointer so that the parent can close its copy in mid-test, after the fork.
    auto listener = std::make_unique<Listener>(path);
    ASSERT_TRUE(listener->listening());
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    // Must come after the fork, or the child would have no descriptor to inherit and nobody would
    // be listening.
    listener.reset();  // only the child holds the socket now
    // The parent made the listen call, so an answer taken from the peer credentials alone would be
    // this process and not the child.
    EXPECT_EQ(socketPeerPid(path), child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(DesktopSession, AListenersHolderIsKeptWhileThatVeryProcessStillHoldsTheSocket) {
    // A made-up /proc: the kernel's Unix table names the bus's listening
    // socket, and each process has its start time and its descriptors.
    test::TempFolder proc;
    // The pid makes this a path at which no real server listens, which the last step needs when it
    // expects no answer at all.
    const std::string bus = "/run/user/1000/vantry-test-bus-" + std::to_string(::getpid());
    proc.write("net/unix", "Num       RefCount Protocol Flags    Type St Inode Path\n"
                           "0000000000000000: 00000002 00000000 00010000 0001 01 4242 " + bus + "\n");
    // Writes one process into the made-up /proc. Descriptor 7 links to inode 4242, the one in the
    // Unix table above, and that link alone makes the process a holder.
    auto process = [&](pid_t pid, std::uint64_t startTime, bool holding) {
        const std::string p = std::to_string(pid);
        // Clears what an earlier call wrote for the same pid; otherwise descriptor 7 would remain
        // after the process lets go.
        std::filesystem::remove_all(proc / p);
        // The start time has to be the 22nd field of the stat line, where /proc keeps it. Together
        // with the pid it tells one process from a later one that reuses the number.
        proc.write(p + "/stat", p + " (bus) S 1 " + p + " " + p + " 0 -1 4194304 0 0 0 0 0 0 0 0 20 0 1 0 " +
                                    std::to_string(startTime) + " 1000 10 0\n");
        proc.mkdir(p + "/fd");
        proc.symlink(p + "/fd/0", "/dev/null");
        if (holding) proc.symlink(p + "/fd/7", "socket:[4242]");
    };
    process(300, 30, true);
    process(500, 50, false);
    // This first answer is the one to be kept: the steps below start with 300 as the known holder.
    EXPECT_EQ(socketPeerPid(bus, proc.path()), 300);

    // The steps build on each other and must run in this order. First 200 and 300 both hold the
    // socket and 300 stays. Then 300 has start time 31 instead of 30 and no descriptor, so 200 is
    // found.
    const struct {
        const char* what;
        std::function<void()> change;
        std::optional<pid_t> holder;
    } steps[] = {
        {"a lower pid takes a copy: the kept holder still holds it", [&] { process(200, 20, true); }, 300},
        {"the holder's pid now names another process", [&] { process(300, 31, false); }, 200},
        {"the holder let go", [&] {
             // The start time stays 20, so pid and start time still match the kept holder. Only
             // the missing descriptor shows that it let go, and the search must go on to 500.
             process(200, 20, false);
             process(500, 50, true);
         }, 500},
        {"the holder ended: nobody holds it, and nobody answers at the path",
         [&] { std::filesystem::remove_all(proc / "500"); }, std::nullopt},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(socketPeerPid(bus, proc.path()), step.holder) << step.what;
    }
}

TEST(DesktopSession, AServiceUnitOtherThanAnAppsManagesWhatItRuns) {
    // Only this one id is known, which splits the two units starting with "dbus-:1.2-". The part
    // before @0 is org.gnome.Calculator in one, so it is an app's and not managed, and an unknown
    // id in the other, so it is managed.
    const auto isDesktopID = [](const std::string& id) { return id == "org.gnome.Calculator"; };
    const std::string user = "/user.slice/user-1000.slice/user@1000.service/";
    const struct {
        std::string group;
        bool managed;
    } cases[] = {
        {"/system.slice/cron.service", true},
        {"/system.slice/system-getty.slice/getty@tty1.service", true},
        {user + "app.slice/syncthing.service", true},
        {user + "session.slice/pipewire.service", true},
        {user + "init.scope", false},
        {user + "app.slice/app-gnome-org.gnome.Calculator@5e1a.service", false},
        {user + "app.slice/dbus-:1.2-org.gnome.Calculator@0.service", false},
        {user + "app.slice/dbus-:1.2-org.freedesktop.Tracker3.Miner.Files@0.service", true},
        {user + "app.slice/dbus-org.gnome.Calculator@0.service", true},  // not the bus's own naming
        {user + "app.slice/app-firefox-1234.scope", false},
        {"/user.slice/user-1000.slice/session-3.scope", false},
        {"/", false},
        {"", false},
    };
    // The unit that decides is the last part of the path: a service below slices counts, while a
    // scope, the root and an empty group do not.
    for (const auto& c : cases) EXPECT_EQ(isUnitManagedControlGroup(c.group, isDesktopID), c.managed) << c.group;
    // Without a way to know desktop ids, a bus-started unit is the unit's.
    EXPECT_TRUE(isUnitManagedControlGroup(user + "app.slice/dbus-:1.2-org.gnome.Calculator@0.service", {}));
}

TEST(DesktopSession, LoginSessionLeadersOfTheUserFromLogindsRecords) {
    test::TempFolder folder;
    folder.write("sessions/c2", "# This is private data. Do not parse.\nUID=1000\nUSER=ada\nLEADER=777\nTYPE=x11\n");
    folder.write("sessions/4", "UID=1000\nLEADER=901\n");
    folder.write("sessions/5", "UID=0\nLEADER=60\n");       // another user
    folder.write("sessions/6", "UID=1000\nTYPE=tty\n");     // no leader
    folder.write("sessions/7", "UID=1000\nLEADER=1\n");     // never pid 1
    // A folder among the records must be passed over without spoiling the rest.
    folder.mkdir("sessions/c2.ref");
    // The expected order is by ascending pid, although record 4 comes before c2 by name.
    EXPECT_EQ(loginSessionLeaders(folder / "sessions", 1000), (std::vector<pid_t>{777, 901}));
    EXPECT_TRUE(loginSessionLeaders(folder / "missing", 1000).empty());
}

TEST(DesktopSession, ThePlacesOfThisProcessComeFromItsEnvironment) {
    // The new runtime folder has no systemd folder in it yet, and that is what brings the bus and
    // audio sockets into the first list.
    test::TempFolder runtime;
    test::ScopedEnv dir("XDG_RUNTIME_DIR", runtime.path());
    test::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
    test::ScopedEnv display("DISPLAY", ":7");
    // Holds three addresses separated by semicolons. The tcp one yields no socket, the guid is cut
    // off the first, and the abstract one gets a leading "@", the form that socketPeerPid takes.
    test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS",
                        "unix:path=/run/user/1000/bus,guid=abc;tcp:host=localhost,port=1;unix:abstract=/tmp/dbus-x");
    using Sockets = std::vector<std::pair<std::string, SessionRole>>;
    SessionPlaces places = SessionPlaces::ofThisProcess();
    EXPECT_EQ(places.display, ":7");
    EXPECT_EQ(places.uid, ::getuid());
    // The audio sockets are listed by their usual names under the runtime folder; none of these
    // files has to exist.
    EXPECT_EQ(places.sockets, (Sockets{{runtime / "wayland-0", SessionRole::displayServer},
                                       {"/run/user/1000/bus", SessionRole::sessionBus},
                                       {"@/tmp/dbus-x", SessionRole::sessionBus},
                                       {runtime / "pulse/native", SessionRole::audio},
                                       {runtime / "pipewire-0", SessionRole::audio}}));
    // Under the user's service manager its units say it all: no server is knocked on.
    runtime.mkdir("systemd");
    places = SessionPlaces::ofThisProcess();
    // The display's socket stays in the list, while both bus addresses and both audio sockets drop
    // out.
    EXPECT_EQ(places.sockets, (Sockets{{runtime / "wayland-0", SessionRole::displayServer}}));
}

// The X server knows which client made each window: the window manager,
// compositor and tray are the owners of their selections, panels and the
// desktop the owners of their windows, whatever pid the windows claim.
// Whether a compositor runs is whether anyone owns the screen's
// "_NET_WM_CM_S0", whoever that is: it comes and goes with the owner; a
// display that cannot be reached says nothing.
TEST(DesktopSession, ACompositorRunsWhileItsSelectionHasAnOwner) {
    // An unreachable display gives no value, which is kept apart from false, the answer of a
    // reachable one without a compositor.
    EXPECT_EQ(compositorRunning(std::string(":9999")), std::nullopt);
    test::VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no virtual X server here";
    xcb_connection_t* c = display.connect();
    ASSERT_NE(c, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The server handles one connection's requests in order, so the reply shows that those before
    // it were carried out. XCB allocates the reply and leaves it to the caller to free.
    const auto roundTrip = [&] { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); };
    EXPECT_EQ(compositorRunning(display.name()), false);
    EXPECT_TRUE(selectionNoticeEvent(display.name()).has_value()) << "Xvfb carries XFIXES";

    // Owning a selection takes a window but not a visible one, so this is input-only and stays
    // unmapped.
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // Another selection changes nothing.
    xcb_set_selection_owner(c, owner, test::intern(c, "_NET_WM_CM_S1"), XCB_CURRENT_TIME);
    roundTrip();
    // S1 is the selection of screen 1, and the question is about screen 0.
    EXPECT_EQ(compositorRunning(display.name()), false);
    xcb_set_selection_owner(c, owner, test::intern(c, "_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    roundTrip();
    EXPECT_EQ(compositorRunning(display.name()), true);
    xcb_destroy_window(c, owner);  // the owner's window goes, and the selection with it
    roundTrip();
    EXPECT_EQ(compositorRunning(display.name()), false);
    xcb_disconnect(c);
}

TEST(DesktopSession, TheDisplaysShellIsFoundThroughTheServersOwnRecords) {
    test::VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no virtual X server here";
    xcb_connection_t* c = display.connect();
    ASSERT_NE(c, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    // Compares the whole structure, so each role other than the server must still be empty.
    EXPECT_EQ(desktopShellWindows(display.name()), (DesktopShellWindows{display.serverPid()}))
        << "nothing but the server yet";
    EXPECT_EQ(systemTrayInk(display.name()), std::nullopt);

    auto window = [&] {
        xcb_window_t id = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        return id;
    };
    // The count passed is in 32-bit items, not bytes. The type differs by property: atoms for the
    // window type, cardinals for the pid and the colours.
    auto set32 = [&](xcb_window_t target, const char* property, xcb_atom_t type, std::vector<std::uint32_t> values) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, target, test::intern(c, property), type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    };
    const xcb_window_t manager = window();
    const xcb_window_t tray = window();
    const xcb_window_t panel = window();
    const xcb_window_t desktop = window();
    // One window takes both selections, so the same process must be reported as window manager and
    // as compositor.
    xcb_set_selection_owner(c, manager, test::intern(c, "WM_S0"), XCB_CURRENT_TIME);
    xcb_set_selection_owner(c, manager, test::intern(c, "_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    xcb_set_selection_owner(c, tray, test::intern(c, "_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    set32(panel, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {test::intern(c, "_NET_WM_WINDOW_TYPE_DOCK")});
    set32(panel, "_NET_WM_PID", XCB_ATOM_CARDINAL, {4242});  // what it claims is not asked
    set32(desktop, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {test::intern(c, "_NET_WM_WINDOW_TYPE_DESKTOP")});
    // Foreground white, then error, warning and success.
    set32(tray, "_NET_SYSTEM_TRAY_COLORS", XCB_ATOM_CARDINAL,
          {0xffff, 0xffff, 0xffff, 0xffff, 0, 0, 0xffff, 0xffff, 0, 0, 0xffff, 0});
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // round trip: all of it applied

    const DesktopShellWindows shell = desktopShellWindows(display.name());
    // All the windows come from this process's connection, so each role must give its pid. The
    // panel's claimed 4242 must not turn up among the docks.
    const std::int32_t self = ::getpid();
    EXPECT_EQ(shell.server, display.serverPid());
    EXPECT_EQ(shell.windowManager, self);
    EXPECT_EQ(shell.compositor, self);
    EXPECT_EQ(shell.tray, self);
    EXPECT_EQ(shell.docks, std::vector<std::int32_t>{self});
    EXPECT_EQ(shell.desktops, std::vector<std::int32_t>{self});
    // The twelve values are four colours of three parts each, and the ink is the first triple, the
    // foreground.
    EXPECT_EQ(systemTrayInk(display.name()), (TrayInk{0xffff, 0xffff, 0xffff}));

    // The anchors name each role once per process it found.
    test::TempFolder folder;
    Listener bus(folder / "bus");
    SessionPlaces places;
    places.display = display.name();
    // The bus has a listener in this process, while nothing was set up at pipewire-0.
    places.sockets = {{folder / "bus", SessionRole::sessionBus}, {folder / "pipewire-0", SessionRole::audio}};
    // Points at a folder that does not exist, which keeps the machine's real login sessions out of
    // the anchors.
    places.loginSessionsFolder = folder / "no-logind";
    const auto anchors = desktopSessionAnchors(places);
    auto has = [&](pid_t pid, SessionRole role) {
        // An anchor matches only if pid and role both agree, so this process can appear several
        // times, once for each role.
        return std::ranges::find(anchors, SessionAnchor{pid, role}) != anchors.end();
    };
    EXPECT_TRUE(has(display.serverPid(), SessionRole::displayServer));
    EXPECT_TRUE(has(self, SessionRole::windowManager));
    EXPECT_TRUE(has(self, SessionRole::panel));
    EXPECT_TRUE(has(self, SessionRole::sessionBus));
    // A socket on which nobody listens leaves no anchor behind, not even one without a process.
    EXPECT_FALSE(std::ranges::any_of(anchors, [](const SessionAnchor& a) { return a.role == SessionRole::audio; }));
    xcb_disconnect(c);
}

}  // namespace
}  // namespace desktopSessionTest
}  // namespace vantry
