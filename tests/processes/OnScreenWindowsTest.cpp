#include "platform/WindowServer.h"
#include "processes/WorkingState.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace vantry {
namespace {

// A private X server for the scope (nothing when Xvfb cannot start).
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // dup2 clears close-on-exec
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char program[] = "/usr/bin/Xvfb";
        std::vector<std::string> args{program, "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&server_, program, &actions, nullptr, argv.data(), environ) != 0) server_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The server writes the number and a newline once it takes clients;
        // the pipe stays open until it is gone, or a late write would end it.
        readEnd_ = fds[0];
        std::string number;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server_ > 0 && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{readEnd_, POLLIN, 0};
            if (::poll(&ready, 1, 100) != 1) continue;
            char chunk[16];
            ssize_t count = ::read(readEnd_, chunk, sizeof chunk);
            if (count <= 0) break;
            number.append(chunk, static_cast<std::size_t>(count));
        }
        if (number.find('\n') != std::string::npos) name_ = ":" + std::to_string(std::atoi(number.c_str()));
    }
    ~VirtualDisplay() {
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
        if (readEnd_ >= 0) ::close(readEnd_);
    }
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    int readEnd_ = -1;
    std::string name_;
};

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply) atom = reply->atom;
    std::free(reply);
    return atom;
}

TEST(OnScreenWindowsTest, ListsTheWindowManagersWindowsFrontToBack) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no virtual X server here";
    int screenNumber = 0;
    xcb_connection_t* c = nullptr;
    // A busy machine may take a moment before the new server takes clients.
    for (int attempt = 0; attempt < 100; ++attempt) {
        c = xcb_connect(display.name().c_str(), &screenNumber);
        if (!xcb_connection_has_error(c)) break;
        xcb_disconnect(c);
        c = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(c, nullptr) << "the virtual X server took no clients";
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

    EXPECT_TRUE(onScreenWindowList(display.name()).empty()) << "no window manager keeps a list yet";

    auto window = [&](std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h) {
        xcb_window_t id = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, x, y, w, h, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        return id;
    };
    auto setAtoms = [&](xcb_window_t target, const char* property, xcb_atom_t type, std::vector<std::uint32_t> values) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, target, intern(c, property), type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    };
    const std::uint32_t owner = 4242;
    xcb_window_t normal = window(10, 20, 300, 200);
    xcb_window_t small = window(400, 20, 50, 50);
    xcb_window_t dock = window(0, 760, 1280, 40);
    xcb_window_t minimized = window(30, 30, 300, 300);
    xcb_window_t unmapped = window(60, 60, 300, 300);
    for (auto id : {normal, small, dock, minimized, unmapped}) setAtoms(id, "_NET_WM_PID", XCB_ATOM_CARDINAL, {owner});
    setAtoms(dock, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {intern(c, "_NET_WM_WINDOW_TYPE_DOCK")});
    setAtoms(minimized, "_NET_WM_STATE", XCB_ATOM_ATOM, {intern(c, "_NET_WM_STATE_HIDDEN")});
    for (auto id : {normal, small, dock, minimized}) xcb_map_window(c, id);
    // What a window manager keeps: the client list, bottom to top.
    setAtoms(screen->root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW, {unmapped, dock, minimized, small, normal});
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // round trip: all of it applied

    auto entries = onScreenWindowList(display.name());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].ownerPid, 4242);
    EXPECT_EQ(entries[0].layer, 0);
    EXPECT_EQ(entries[0].bounds, (WindowServerEntry::Bounds{10, 20, 300, 200}));
    EXPECT_EQ(entries[1].bounds->width, 50);
    EXPECT_EQ(entries[2].layer, 1) << "a dock is no application window";

    auto windows = OnScreenWindows::list(display.name());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], (OnScreenWindows::Window{4242, {10, 20, 300, 200}}));
    xcb_disconnect(c);

    EXPECT_TRUE(onScreenWindowList(std::string(":9999")).empty()) << "no such display";
}

}  // namespace
}  // namespace vantry
