// The window manager's sizes are the window's: a maximise, a restore and a
// resize asked of openbox as a title bar or a pager asks (EWMH client
// messages), read back from the X server once the app has settled, are the
// ones asked; and the size and the maximised state come back at the next
// start. Run by name on a 1440x900 screen.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/XDriver.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vantry::live {
namespace {

// Every failure says this, so a planted fault is known by it.
constexpr const char* kMade = "the window as the window manager made it";

std::string words(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

std::string words(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

bool maximised(const std::vector<std::string>& state) {
    const auto has = [&state](const char* name) { return std::find(state.begin(), state.end(), name) != state.end(); };
    return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
}

std::string listed(const std::vector<std::string>& state) {
    std::string all;
    for (const std::string& name : state) all += (all.empty() ? "" : " ") + name;
    return all.empty() ? "empty" : all;
}

std::uint32_t mainWindow(LiveRun& run) {
    const auto map = run.screen();
    const MappedWindow* window = map ? map->mainWindow() : nullptr;
    return window ? window->xid : 0;
}

// What the X server has once the app has had time to answer the change.
struct Reading {
    QRect client;
    QRect framed;
    std::vector<std::string> state;

    std::string said() const {
        return "the X server has the client " + words(client) + ", its frame " + words(framed) + ", _NET_WM_STATE " +
               listed(state);
    }
};

Reading read(LiveRun& run, std::uint32_t xid) {
    run.settle(1500);
    Reading reading{run.x().clientRect(xid), {}, run.x().netState(xid)};
    reading.framed = reading.client.marginsAdded(run.x().frameExtents(xid));
    std::printf("live: %s\n", reading.said().c_str());
    return reading;
}

bool sized(LiveRun& run, std::uint32_t xid, QSize asked, const std::string& what) {
    const Reading now = read(run, xid);
    return run.need(!maximised(now.state) && now.client.size() == asked,
                    what + ": " + kMade + ": asked " + words(asked) + " and not maximised, " + now.said());
}

bool filled(LiveRun& run, std::uint32_t xid, const std::string& what) {
    const Reading now = read(run, xid);
    const QRect area = run.x().workArea();
    return run.need(maximised(now.state) && !area.isEmpty() && now.framed == area,
                    what + ": " + kMade + ": asked maximised, filling the free area " + words(area) + ", " +
                        now.said());
}

void steps(LiveRun& run, const std::string& scheme) {
    std::uint32_t xid = mainWindow(run);
    if (!run.need(xid != 0, "the main window to maximise")) return;
    const QSize opened = read(run, xid).client.size();
    run.ring().add("maximise the window from the size it opened at");
    run.x().maximise(xid, true);
    filled(run, xid, "maximised from the size it opened at");
    run.ring().add("restore the window");
    run.x().maximise(xid, false);
    sized(run, xid, opened, "restored to the size it opened at");

    // Above the window's least size (the content's 920x680 and the menu bar).
    for (const QSize asked : {QSize(940, 720), QSize(1000, 760)}) {
        run.ring().add("the window manager resizes the window to " + words(asked));
        run.x().resize(xid, asked);
        if (!sized(run, xid, asked, "resized by the window manager")) continue;
        run.ring().add("maximise the window from " + words(asked));
        run.x().maximise(xid, true);
        filled(run, xid, "maximised from " + words(asked));
        run.shoot("window-states/" + scheme + "/maximised-from-" + words(asked) + ".png");
        run.ring().add("restore the window");
        run.x().maximise(xid, false);
        sized(run, xid, asked, "restored from maximised");
    }

    // Kept between starts: maximised, with the size it had before.
    run.x().maximise(xid, true);
    if (!filled(run, xid, "maximised before a quit")) return;
    if (!run.need(run.restart("its size and state kept"), "the app started again in the same home")) return;
    xid = mainWindow(run);
    if (!run.need(xid != 0, "the main window at the next start")) return;
    filled(run, xid, "maximised again at the next start");
    run.shoot("window-states/" + scheme + "/maximised-at-the-next-start.png");
    run.x().maximise(xid, false);
    if (sized(run, xid, QSize(1000, 760), "restored at the next start to the size it had")) {
        const QRect framed = read(run, xid).framed;
        run.need(run.x().workArea().contains(framed),
                 std::string("restored at the next start inside the free area: ") + kMade + ": its frame " + words(framed) +
                     ", the free area " + words(run.x().workArea()));
    }
}

const LiveVisitRegistration registration{
    LiveVisit{.name = "window-states", .steps = steps, .bothSchemes = true, .onlyByName = true}};

}  // namespace
}  // namespace vantry::live
