#pragma once

#include <rapidcheck.h>

#include <ostream>

// Window and screen sizes a page must lay out in: from the least window
// (920 x 680) to well beyond 1440 px, and the screens the live lanes use,
// a 1024 x 768 one at 120 dpi among them.
namespace vantry::test {

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
    friend std::ostream& operator<<(std::ostream& out, const WindowSize& size) {
        return out << size.width << "x" << size.height;
    }
};
// A screen's available geometry and its font resolution (Xft.dpi).
struct ScreenSize {
    int width = 0;
    int height = 0;
    int dpi = 96;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ScreenSize& size) {
        return out << size.width << "x" << size.height << " at " << size.dpi << " dpi";
    }
};

inline constexpr WindowSize kLeastWindow{920, 680};
// The main window's sizes in the live lanes: the least, the default, 1440
// px (the widest client openbox leaves) and the default on a 1024 x 768 screen.
inline constexpr WindowSize kLaneWindows[] = {{920, 680}, {1080, 860}, {1438, 850}, {1024, 768}};

// Window sizes from the least up to 2560 x 1600: the least, 1440 wide and
// the common widths in between more often than the rest, never below the least.
inline rc::Gen<WindowSize> genWindowSize() {
    return rc::gen::exec([] {
        int width = *rc::gen::weightedOneOf<int>({
            {3, rc::gen::element(920, 1024, 1200, 1280, 1440, 1441, 1920)},
            {2, rc::gen::inRange(920, 2561)},
        });
        int height = *rc::gen::weightedOneOf<int>({
            {3, rc::gen::element(680, 720, 768, 800, 900, 1080)},
            {2, rc::gen::inRange(680, 1601)},
        });
        return WindowSize{width, height};
    });
}

// Screens people have, each with the resolution it is usually run at
// (1024 x 768 at 120 dpi; a 4K screen at 192), less a top bar of 0..48 px.
inline rc::Gen<ScreenSize> genScreen() {
    return rc::gen::exec([] {
        auto screen = *rc::gen::element(ScreenSize{1024, 768, 120}, ScreenSize{1024, 768, 96}, ScreenSize{1280, 800, 96},
                                        ScreenSize{1366, 768, 96}, ScreenSize{1440, 900, 96}, ScreenSize{1920, 1080, 96},
                                        ScreenSize{1920, 1200, 120}, ScreenSize{2560, 1440, 144},
                                        ScreenSize{3840, 2160, 192});
        screen.height -= *rc::gen::element(0, 27, 32, 48);
        return screen;
    });
}

}  // namespace vantry::test
