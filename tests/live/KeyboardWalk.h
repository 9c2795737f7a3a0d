#pragma once

#include "live/LiveAccessibility.h"
#include "live/ScreenMap.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry::live {

class LiveRun;

// How a focus ring shows around a control's box between a shot without it
// and one with it: for each side, the share of the side's middle half at
// which some pixel of the band from 10 px inside the box to 6 px outside it
// changed by a contrast of at least 3:1 (WCAG's ratio of the two pixels'
// relative luminance). Read from the screenshots alone. Where the band
// runs into `mask` (the ring of the control focused in the shot without),
// nothing is read; a side read nowhere is -1. `combined` keeps, side by
// side, the best reading of several references.
struct RingSides {
    double top = -1;
    double bottom = -1;
    double left = -1;
    double right = -1;
    // The least side, -1 while any side is unread.
    double least() const;
    void combine(const RingSides& other);
};
RingSides ringAround(const QImage& with, const QImage& without, QRect box, QRect mask = {});
// WCAG 2's contrast of two screen pixels.
double pixelContrast(unsigned int a, unsigned int b);

// One place the keyboard focus stopped: what the app's map says has it,
// the map and the screen at that moment.
struct FocusStop {
    MappedWidget focus;
    ScreenMap map;
    QImage shot;
    // Whose it is, as the same widget shows in another map.
    QString key() const;
};

// A person walking the main window with the keyboard, light or dark: each
// key waits for the focus to move, and each stop is judged as a keyboard
// and screen reader user meets it. A stop fails, naming the page, the key
// and the control, when no widget has the focus, the widget is not on
// screen (an invisible stop) or has no accessible name, AT-SPI's focused
// object is another (its name or its extents) or does not say it is
// focused, or no ring shows around the control at 3:1 (read against the
// same place without the focus: the shot of the stop before where the
// control stood alike, else the one after Shift+Tab).
class KeyboardWalk {
public:
    KeyboardWalk(LiveRun& run, std::string scheme);

    // Presses the key and waits for the focus to move off `from` (the
    // current stop when none); the new stop, judged. Nothing after a
    // failure that leaves nothing to judge.
    std::optional<FocusStop> press(std::uint32_t keysym, const std::string& name,
                                   const std::vector<std::uint32_t>& modifiers = {});
    // The stop now, unjudged (after a key that need not move the focus).
    std::optional<FocusStop> now();
    const std::optional<FocusStop>& current() const { return current_; }

    // Judges `stop` as above; false after any failure.
    bool judge(const FocusStop& stop, const std::string& step);
    // The AT-SPI object of the last focus event with its reading, after
    // waiting for a new event when `fresh`; fails naming `step` when there
    // is none.
    std::optional<std::pair<LiveAccessibility::Object, LiveAccessibility::Reading>> spoken(const std::string& step,
                                                                                           bool fresh = true);

    // Tabs from the sidebar through the page shown until the focus is back
    // in the sidebar, judging each stop; at each menu button, Space opens
    // its menu, which must take the focus, and Escape closes it and gives
    // the focus back. Fails when the first Tab stays in the sidebar, the
    // walk does not come back, or a control a person can press on the page
    // was never a stop. The stops, in order.
    std::vector<FocusStop> walkPage();

    // Whether the widget is one of the sidebar's (a row or its foot).
    static bool inSidebar(const MappedWidget& focus, const ScreenMap& map);

    void fail(const std::string& detail);
    LiveRun& run() { return run_; }
    const std::string& scheme() const { return scheme_; }

private:
    std::optional<FocusStop> waitForMove(const std::optional<FocusStop>& from, int milliseconds);
    bool ringShows(const FocusStop& stop, const std::string& step);
    void openAndCloseMenu(const FocusStop& stop, const std::string& step);
    // What the last few focus events named, for a failure.
    std::string focusHistory();
    // Keeps a picture for a failure to point at; its path.
    std::string keep(const QImage& image, const std::string& what);

    LiveRun& run_;
    std::string scheme_;
    std::optional<FocusStop> current_;
    int spokenSeen_ = 0;
};

}  // namespace vantry::live
