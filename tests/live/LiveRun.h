#pragma once

#include "live/LiveApp.h"
#include "live/LiveFixture.h"
#include "live/LiveReport.h"
#include "live/ScreenMap.h"

#include <QProcessEnvironment>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry::live {

class LiveAccessibility;
class LiveSoundServer;
class LiveSession;
class XDriver;

// The driver's hands and eyes over one start of the app at a time: every
// click, key and screenshot goes through the X server and into the ring of
// last actions; a dead app is noted and started again for the next step.
class LiveRun {
public:
    LiveRun(LiveSession& session, XDriver& x, ActionRing& ring, LiveReport& report, std::filesystem::path out);
    ~LiveRun();

    // A fresh home from the fixture, the pointer at the screen's centre, the
    // app started and its first window up with the pointer over its centre.
    bool begin(const std::string& run, const LiveFixture& fixture, const QProcessEnvironment& extra = {});
    void end();
    // The app asked to quit and started again in the same home (what the
    // last start kept is there), its first window up.
    bool restart(const std::string& why);
    // What every start's environment gets besides its own (a planted warning).
    void setExtraEnvironment(const QProcessEnvironment& always) { always_ = always; }
    // What the app is started through until set again (LiveApp::start); none: itself.
    void setLauncher(const QStringList& launcher) { launcher_ = launcher; }
    // The size every start's main window is given once it is up (a lane's
    // size); empty keeps the size the app opens with.
    void setWindowSize(QSize size) { windowSize_ = size; }
    // Starts the app again after it died (same home), within a limit.
    bool revive();
    bool alive() const { return app_ && app_->running(); }
    LiveApp* app() { return app_.get(); }
    const std::string& run() const { return run_; }

    // The screen map; a running app that does not answer fails as a hang.
    // Each control a person can press with no accessible name fails once
    // a start.
    std::optional<ScreenMap> screen();
    // Lets the app's event loop and ours run (animations finish, the portal answers).
    void settle(int milliseconds);

    void click(const MappedWidget& widget, int pressMilliseconds = 40, int button = 1);
    void clickAt(QPoint at, const std::string& what, int pressMilliseconds = 40, int button = 1);
    // A click of the main button with a modifier key held through it.
    void clickHolding(QPoint at, const std::string& what, std::uint32_t modifier, const std::string& modifierName);
    void key(std::uint32_t keysym, const std::string& name, const std::vector<std::uint32_t>& modifiers = {});
    void type(const std::string& text);
    void movePointer(QPoint at, const std::string& what);
    void shoot(const std::string& relativePath);

    // A step that could not be done, named; `kind` says what failed.
    void fail(const std::string& step, const std::string& kind = "step");
    // Whether a step could be done; a failure naming it when not. An app
    // that ended under the step has its own failure (or one saying it ended).
    bool need(bool done, const std::string& step);
    // Presses the enabled control whose accessible name is `name` (in
    // `window` when given); when none shows, a failure naming it and what
    // there was to press instead.
    bool press(const QString& name, const MappedWindow* window = nullptr);
    // The names of what a person could press now, for a failure saying
    // something was not among them.
    std::string pressableNow();

    // The sidebar's pages by their names, in order.
    std::vector<QString> pages();
    // Clicks the page's sidebar row and waits for the page's layout to
    // settle; a failure when the row is not on screen or the page does not
    // show.
    bool openPage(const QString& page);
    // Waits until two readings of the map a moment apart place every widget
    // alike (or a scaled two seconds pass): a page still laying out moves its
    // rows between a reading and a click.
    void settleLayout();
    // Resizes the main window to `width` by `height` and lets it settle;
    // false when no main window shows.
    bool resizeMainWindow(int width, int height);

    // How much of the pages' buttons the button pass reached.
    struct ButtonTally {
        int found = 0;
        int tried = 0;
        int opened = 0;
    } buttons;

    // What a screen reader reads of the app in this start; null unless the
    // start speaks on an accessibility bus.
    LiveAccessibility* accessibility() { return accessibility_; }
    void setAccessibility(LiveAccessibility* accessibility) { accessibility_ = accessibility; }
    // The session's sound server, while a visit that asked for one runs.
    LiveSoundServer* soundServer() { return soundServer_; }
    void setSoundServer(LiveSoundServer* server) { soundServer_ = server; }

    LiveSession& session() { return session_; }
    XDriver& x() { return x_; }
    ActionRing& ring() { return ring_; }
    LiveReport& report() { return report_; }
    const std::filesystem::path& out() const { return out_; }

private:
    static constexpr int kRevivals = 4;
    // False, with a failure unless the start has one already, when the app
    // is not running for `step`.
    bool running(const std::string& step);
    static constexpr int kAnswerMilliseconds = 20000;

    LiveSession& session_;
    XDriver& x_;
    ActionRing& ring_;
    LiveReport& report_;
    std::filesystem::path out_;
    std::unique_ptr<LiveApp> app_;
    std::string run_;
    QProcessEnvironment always_;
    QProcessEnvironment extra_;
    QStringList launcher_;
    QSize windowSize_;
    int revivals_ = 0;
    LiveAccessibility* accessibility_ = nullptr;
    LiveSoundServer* soundServer_ = nullptr;
    // Each unnamed control fails once a check, not once a start.
    std::set<std::string> unnamedSeen_;
    int starts_ = 0;
};

// A file name for a page or button label.
std::string slug(const QString& label);

}  // namespace vantry::live
