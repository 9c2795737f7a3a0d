#include "platform/WindowServer.h"
#include "processes/WorkingState.h"

#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <string>

namespace vantry {
namespace onScreenWindowsTest {
namespace {

TEST(OnScreenWindowsTest, ListsTheWindowManagersWindowsFrontToBack) {
    test::VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no virtual X server here";
    xcb_connection_t* c = display.connect();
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
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, target, test::intern(c, property), type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    };
    const std::uint32_t owner = 4242;
    xcb_window_t normal = window(10, 20, 300, 200);
    xcb_window_t small = window(400, 20, 50, 50);
    xcb_window_t dock = window(0, 760, 1280, 40);
    xcb_window_t minimized = window(30, 30, 300, 300);
    xcb_window_t unmapped = window(60, 60, 300, 300);
    for (auto id : {normal, small, dock, minimized, unmapped}) setAtoms(id, "_NET_WM_PID", XCB_ATOM_CARDINAL, {owner});
    setAtoms(dock, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {test::intern(c, "_NET_WM_WINDOW_TYPE_DOCK")});
    setAtoms(minimized, "_NET_WM_STATE", XCB_ATOM_ATOM, {test::intern(c, "_NET_WM_STATE_HIDDEN")});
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
}  // namespace onScreenWindowsTest
}  // namespace vantry
