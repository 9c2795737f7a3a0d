/*
 * Drives the app on a Wayland compositor for two checks: one follows the main window through
 * maximise, restore and resize and across a restart, the other repeats cold starts and can then
 * walk the pages in light and dark. Both work through an object that stands for one run of the
 * app, from its launch to its quit. Requests and readings go through the app's probe, and what
 * goes wrong lands in the shared report together with the last actions from the shared ring. A run
 * has to be started before anything is asked of it, and its scope has to end before the next run
 * begins.
 */
#include "live/WaylandLane.h"

#include "live/LiveApp.h"
#include "live/LiveFixture.h"
#include "live/LiveReport.h"
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"

#include <QImage>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

namespace vantry::live {

namespace {

namespace fs = std::filesystem;

// The graphics drivers mapped into a process: an EGL vendor library behind
// glvnd's dispatcher (Qt Gui links the dispatcher, which loads nothing by
// itself), a DRI driver, or Qt's buffer integration that loads them.
std::vector<std::string> mappedDrivers(qint64 pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    // A library is mapped in several segments, each with its own line in maps, so the set reduces
    // them to one path and one failure per driver.
    std::set<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        // In a maps line the path is the last field and the fields before it hold no slash, so the
        // first slash begins the path. Anonymous mappings and entries such as [heap] have none and
        // are passed over.
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        for (const char* mark : {"/libEGL_", "/dri/", "/wayland-graphics-integration-client/"})
            if (path.find(mark) != std::string::npos) found.insert(path);
    }
    return {found.begin(), found.end()};
}

// One run of the app under a run name that also names its log file. The session, ring and report
// are borrowed and must outlive it; the app is its own and is quit when the object goes, on early
// returns too.
class WaylandStart {
public:
    WaylandStart(LiveSession& session, ActionRing& ring, LiveReport& report, const fs::path& out, std::string run)
        : session_(session), ring_(ring), report_(report), run_(std::move(run)),
          app_(session, ring, report, run_, (out / "logs" / (slug(QString::fromStdString(run_)) + ".log")).string()) {}
    ~WaylandStart() { app_.quit(); }

    // Started over a fresh home to its first window.
    bool begin(const LiveFixture& fixture, const QProcessEnvironment& extra) {
        std::string problem;
        // The home is replaced before the app starts, so nothing kept by an earlier run can reach
        // this one. A failure here is reported as setup and the app is not launched.
        if (!session_.freshHome(fixture, problem)) {
            fail("setup", problem);
            return false;
        }
        return app_.start(extra) && app_.waitForWindow(20000);
    }

    // Started again in the home as the last start left it.
    bool again(const QProcessEnvironment& extra) { return app_.start(extra) && app_.waitForWindow(20000); }

    // True only when the probe answered and carried the request out. No answer from a running app
    // is a hang, an answer of false is a failed step; an app that has already ended adds no
    // failure here. It says nothing of the resulting size, which the caller has to read back.
    bool askWindow(const std::string& request) {
        ring_.add("ask the window's frame to " + request);
        const auto asked = app_.askWindow(QByteArray::fromStdString(request), 20000);
        if (!asked && app_.running()) fail("hang", "the app did not answer the request to " + request);
        if (asked && !*asked) fail("step", "the probe found no main window to " + request);
        return asked && *asked;
    }

    // The map; a running app that does not answer fails as a hang.
    std::optional<ScreenMap> screen() {
        auto map = app_.map(20000);
        if (!map && app_.running()) {
            fail("hang", "the app did not show what is on screen for 20 s");
            // The hung app is quit so that later running() checks see it gone: a page walk then
            // stops instead of waiting 20 s for each remaining page.
            app_.quit();
        }
        if (map)
            for (const std::string& what : map->unnamedPressables())
                if (unnamed_.insert(what).second) fail("name", what + ", on " + map->page.toStdString());
        return map;
    }

    // The page by its title through the probe, as its sidebar row would open it.
    bool openPage(const QString& title) {
        ring_.add("ask the probe for the page \"" + title.toStdString() + "\"");
        // Two layers of result: an empty optional means no answer came, a false inside it means
        // the probe answered but has no such page.
        const auto opened = app_.openPage(title, 20000);
        if (!opened) {
            if (app_.running()) fail("hang", "the app did not answer the request for the page \"" + title.toStdString() + "\"");
            return false;
        }
        if (!*opened) {
            fail("step", "the probe knows no page \"" + title.toStdString() + "\"");
            return false;
        }
        session_.settle(700);
        const auto map = screen();
        if (!map) return false;
        // The probe's yes is not taken as proof: the title on the map must match too, or a page
        // that never changed would count as reached.
        if (map->page != title) {
            fail("step", "the page \"" + title.toStdString() + "\" was asked for and \"" + map->page.toStdString() + "\" shows");
            return false;
        }
        const MappedWindow* window = map->mainWindow();
        // Only widgets whose window index is the main window's count, so a blank page is not
        // passed because another window has widgets.
        bool filled = false;
        for (const MappedWidget& widget : map->widgets) filled = filled || (window && widget.window == window->index);
        if (!filled) fail("step", "the page \"" + title.toStdString() + "\" shows no widgets in the main window");
        return filled;
    }

    // Read while the app runs: a driver unloaded before exit leaves a leak
    // that no sanitizer report can name.
    void noDriverLoaded() {
        if (!app_.running()) return;
        for (const std::string& path : mappedDrivers(app_.processId()))
            fail("driver", "a graphics driver is loaded: " + path);
    }

    void fail(const std::string& kind, const std::string& detail) {
        report_.fail({run_, kind, detail, 1, ring_.last(), app_.lastOutput()});
    }

    bool running() const { return app_.running(); }

private:
    LiveSession& session_;
    ActionRing& ring_;
    LiveReport& report_;
    std::string run_;
    // Declared after run_ because members are built in this order, and the constructor hands run_
    // to the app and derives the log name from it.
    LiveApp app_;
    std::set<std::string> unnamed_;
};

// Every page in the scheme shown, each shot where the compositor gives a
// screenshot.
void everyPage(WaylandStart& start, LiveSession& session, const fs::path& out, const std::string& scheme) {
    const auto first = start.screen();
    if (!first) return;
    if (first->pages.empty()) {
        start.fail("step", "the probe lists no pages");
        return;
    }
    int reached = 0;
    int shot = 0;
    for (const QString& title : first->pages) {
        // Once the app has ended, no further page can be reached; a page that merely failed is
        // skipped and the walk goes on.
        if (!start.running()) break;
        if (!start.openPage(title)) continue;
        ++reached;
        // The screenshot may be null, in which case the page still counts as reached and only the
        // shot count stays behind.
        const QImage picture = session.compositorScreenshot();
        const fs::path file = out / scheme / (slug(title) + ".png");
        fs::create_directories(file.parent_path());
        if (!picture.isNull() && picture.save(QString::fromStdString(file.string()), "PNG")) ++shot;
    }
    std::printf("live: wayland: %d of %zu pages reached in %s, %d shot%s\n", reached, first->pages.size(),
                scheme.c_str(), shot, shot == 0 ? " (the compositor gave no screenshot: the map only)" : "");
    std::fflush(stdout);
}

// Every failure says this, so a planted fault is known by it.
constexpr const char* kMade = "the window as the compositor made it";

std::string words(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

// The main window once the compositor has had time to answer.
std::optional<MappedWindow> mainWindow(WaylandStart& start, LiveSession& session) {
    session.settle(1500);
    const auto map = start.screen();
    const MappedWindow* window = map ? map->mainWindow() : nullptr;
    if (!window) return std::nullopt;
    std::printf("live: wayland: the main window is %s%s\n", words(window->rect.size()).c_str(),
                window->maximized ? ", maximised" : "");
    // Returned as a copy, since the map that window points into ends with this function.
    return *window;
}

bool maximisedNow(WaylandStart& start, LiveSession& session, const std::string& what, QSize before) {
    const auto window = mainWindow(start, session);
    // The probe's flag alone is not enough: the window must also have grown both ways. From
    // 1000x760, a maximised window of 1400x760 fails because its height is unchanged.
    const bool filled = window && window->maximized && window->rect.width() > before.width() &&
                        window->rect.height() > before.height();
    if (!filled)
        start.fail("step", what + ": " + kMade + ": asked maximised from " + words(before) + ", it is " +
                               (window ? words(window->rect.size()) + (window->maximized ? ", maximised" : ", not maximised")
                                       : std::string("not shown")));
    return filled;
}

bool sizedNow(WaylandStart& start, LiveSession& session, const std::string& what, QSize asked) {
    const auto window = mainWindow(start, session);
    // The size must match exactly and the maximised flag must be gone; a window that has the right
    // size but is still marked maximised fails.
    const bool sized = window && !window->maximized && window->rect.size() == asked;
    if (!sized)
        start.fail("step", what + ": " + kMade + ": asked " + words(asked) + " and not maximised, it is " +
                               (window ? words(window->rect.size()) + (window->maximized ? ", maximised" : ", not maximised")
                                       : std::string("not shown")));
    return sized;
}

}  // namespace

// The steps build on each other: each size asked for is the one the next restore must return to,
// and the last maximise is left in place for the second start to find.
void waylandWindowStates(LiveSession& session, ActionRing& ring, LiveReport& report, const fs::path& out,
                         const QProcessEnvironment& extra) {
    std::error_code error;
    fs::create_directories(out / "logs", error);
    const LiveFixture fixture = LiveFixture::standard();
    const QSize asked(1000, 760);
    {
        WaylandStart start(session, ring, report, out, "wayland window states");
        if (!start.begin(fixture, extra)) return;
        const auto opened = mainWindow(start, session);
        if (!opened) return start.fail("step", "no main window to maximise");
        const QSize first = opened->rect.size();
        // A refused or unanswered request has already been reported by askWindow, so the size is
        // checked only when the request went through.
        if (start.askWindow("maximise")) maximisedNow(start, session, "maximised from the size it opened at", first);
        if (start.askWindow("restore")) sizedNow(start, session, "restored to the size it opened at", first);
        if (start.askWindow("resize " + std::to_string(asked.width()) + " " + std::to_string(asked.height())))
            sizedNow(start, session, "resized", asked);
        if (start.askWindow("maximise")) maximisedNow(start, session, "maximised from " + words(asked), asked);
        if (start.askWindow("restore")) sizedNow(start, session, "restored from maximised", asked);
        // Kept between starts: maximised, with the size it had before.
        if (!start.askWindow("maximise") || !maximisedNow(start, session, "maximised before a quit", asked)) return;
    }
    WaylandStart next(session, ring, report, out, "wayland window states, the next start");
    // Uses again, not begin: a fresh home would wipe the size and state this start is meant to
    // bring back. The first run was quit at the end of its block, before this one launches.
    if (!next.again(extra)) return;
    if (!maximisedNow(next, session, "maximised again at the next start", asked)) return;
    // The restored size can only come from what was kept, as this run has never been asked for
    // 1000x760.
    if (next.askWindow("restore")) sizedNow(next, session, "restored at the next start to the size it had", asked);
}

void waylandLane(LiveSession& session, ActionRing& ring, LiveReport& report, const fs::path& out, int starts,
                 bool pages, const QProcessEnvironment& extra) {
    std::error_code error;
    // Clears the pictures and logs of an earlier run so that old ones are not mistaken for new.
    // With the error code given, a folder that does not exist yet does not throw.
    for (const char* folder : {"light", "dark", "logs"}) fs::remove_all(out / folder, error);
    fs::create_directories(out / "logs", error);
    const LiveFixture fixture = LiveFixture::standard();
    const auto began = std::chrono::steady_clock::now();
    std::vector<double> seconds;
    for (int index = 1; index <= starts; ++index) {
        const auto started = std::chrono::steady_clock::now();
        WaylandStart start(session, ring, report, out,
                           "wayland start " + std::to_string(index) + " of " + std::to_string(starts));
        if (start.begin(fixture, extra)) {
            // The time covers making the home, launching and waiting for the first window. Failed
            // starts add no entry, so with 5 starts and one failure the list holds 4, and the
            // number asked for is passed along beside it.
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            start.noDriverLoaded();
        }
        session.settle(300);
    }
    steps::reportStarts(seconds, starts);
    std::printf("live: the Wayland starts took %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    if (!pages) return;
    const auto pagesBegan = std::chrono::steady_clock::now();
    {
        WaylandStart start(session, ring, report, out, "wayland pages");
        if (!start.begin(fixture, extra)) return;
        session.settle(1500);
        everyPage(start, session, out, "light");
        ring.add("the portal says the scheme is dark");
        // The scheme changes under the running app, so the dark walk also shows whether it follows
        // the change without a restart.
        session.setDark(true);
        session.settle(1500);
        everyPage(start, session, out, "dark");
        // The session outlives this run, so the scheme is set back to light for whatever uses it
        // next.
        session.setDark(false);
        // Asked last, while the app still runs, so that a driver loaded by any page opened in
        // either scheme and still mapped is found.
        start.noDriverLoaded();
    }
    std::printf("live: the Wayland pages took %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - pagesBegan).count());
    std::fflush(stdout);
}

}  // namespace vantry::live
