#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry::live {

// Keysyms the check presses (X11's values; no X11 headers needed).
namespace keysym {
constexpr std::uint32_t returnKey = 0xff0d, escape = 0xff1b, tab = 0xff09, backspace = 0xff08, space = 0x20,
                        left = 0xff51, up = 0xff52, right = 0xff53, down = 0xff54, pageUp = 0xff55,
                        pageDown = 0xff56, home = 0xff50, end = 0xff57, del = 0xffff, shift = 0xffe1,
                        control = 0xffe3, alt = 0xffe9, f6 = 0xffc3;
}

// Drives the X server as a person would: the pointer, buttons and keys go
// through XTest, so the app sees real events from the server.
class XDriver {
public:
    explicit XDriver(const std::string& display);
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    bool connected() const { return connection_ != nullptr; }
    QSize screenSize() const { return {width_, height_}; }

    void move(QPoint at);
    // A press shorter than any hold, then the release.
    void click(QPoint at, int pressMilliseconds = 40, int button = 1);
    void button(int button, bool down);
    void key(std::uint32_t keysym, const std::vector<std::uint32_t>& modifiers = {}, int pressMilliseconds = 30);
    // Holds a key down, or lets it go (a modifier held through a click).
    void holdKey(std::uint32_t keysym, bool down);
    // Printable ASCII only.
    void type(const std::string& text);

    QImage screenshot();
    // Whether a window manager has claimed the screen (EWMH check window).
    bool managed();
    // Asks the window manager to iconify a client window (ICCCM), and to
    // raise and focus it again (EWMH), as a pager would.
    void iconify(std::uint32_t window);
    void activate(std::uint32_t window);
    // Asks the window manager to close a client window (EWMH), as a task bar would.
    void close(std::uint32_t window);
    // Asks the window manager to give a client window this size, its place kept (EWMH), as a pager would.
    void resize(std::uint32_t window, QSize size);
    // Asks the window manager to maximise a client window both ways, or to
    // restore it (EWMH _NET_WM_STATE), as a title bar's button would.
    void maximise(std::uint32_t window, bool on);
    // The names of the atoms in a client's _NET_WM_STATE, as the window manager set them.
    std::vector<std::string> netState(std::uint32_t window);
    // A client window's rectangle on the screen as the X server has it, and
    // the frame the window manager put around it (_NET_FRAME_EXTENTS); empty
    // when unreadable.
    QRect clientRect(std::uint32_t window);
    QMargins frameExtents(std::uint32_t window);
    // The free area of the desktop the window manager announces (_NET_WORKAREA).
    QRect workArea();
    // ICCCM WM_STATE of a client: 1 normal, 3 iconic; nothing when unset.
    std::optional<std::uint32_t> wmState(std::uint32_t window);
    // The text the CLIPBOARD selection's owner gives as UTF8_STRING, as a
    // paste would take it; nothing when no one owns it or no answer comes
    // within `milliseconds`.
    std::optional<std::string> clipboardText(int milliseconds = 3000);

private:
    void fake(std::uint8_t type, std::uint8_t detail, QPoint at = {});
    void sync();
    std::optional<std::pair<std::uint8_t, bool>> keycodeFor(std::uint32_t keysym);
    std::uint32_t atom(const char* name);
    void sendToRoot(std::uint32_t window, std::uint32_t type, const std::array<std::uint32_t, 5>& data);
    // A property of 32-bit items (at most `most`); empty when unset.
    std::vector<std::uint32_t> cardinals(std::uint32_t window, const char* property, std::uint32_t type, int most);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint8_t minKeycode_ = 0;
    int perKeycode_ = 0;
    std::vector<std::uint32_t> keysyms_;
};

}  // namespace vantry::live
