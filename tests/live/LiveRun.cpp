#include "live/LiveRun.h"

#include "live/LiveSession.h"
#include "live/XDriver.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>

namespace vantry::live {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSidebarRow = "vantry::SidebarRow";

std::string describe(QPoint at) { return "(" + std::to_string(at.x()) + "," + std::to_string(at.y()) + ")"; }

}  // namespace

std::string slug(const QString& label) {
    std::string out;
    for (QChar ch : label.toLower()) {
        if (ch.isLetterOrNumber() && ch.unicode() < 128) {
            out += static_cast<char>(ch.unicode());
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? "unnamed" : out.substr(0, 60);
}

namespace {

// Whether the app's main thread (gdb's "Thread 1") runs an event loop inside
// another: its stack holds QEventLoop::exec twice, the application's and a
// dialog's or menu's.
bool insideNestedLoop(const std::vector<std::string>& stacks) {
    int loops = 0;
    bool main = false;
    for (const std::string& line : stacks) {
        if (line.starts_with("Thread ")) main = line.starts_with("Thread 1 ");
        else if (main && line.find("QEventLoop::exec") != std::string::npos) ++loops;
    }
    return loops >= 2;
}

}  // namespace

LiveRun::LiveRun(LiveSession& session, XDriver& x, ActionRing& ring, LiveReport& report, fs::path out)
    : session_(session), x_(x), ring_(ring), report_(report), out_(std::move(out)) {
    // What an earlier check left would read as this one's.
    for (const char* folder : {"light", "dark", "sheets", "ask", "variants", "logs"}) {
        std::error_code error;
        fs::remove_all(out_ / folder, error);
    }
    fs::create_directories(out_ / "logs");
}

LiveRun::~LiveRun() { end(); }

bool LiveRun::begin(const std::string& run, const LiveFixture& fixture, const QProcessEnvironment& extra) {
    end();
    run_ = run;
    extra_ = always_;
    extra_.insert(extra);
    revivals_ = 0;
    std::string problem;
    if (!session_.freshHome(fixture, problem)) {
        report_.fail({run, "setup", problem, 1, ring_.last(), {}});
        return false;
    }
    const QSize screenSize = x_.screenSize();
    movePointer({screenSize.width() / 2, screenSize.height() / 2}, "the screen's centre");
    app_ = std::make_unique<LiveApp>(session_, ring_, report_, run, (out_ / "logs" / (slug(QString::fromStdString(run)) + ".log")).string());
    if (!app_->start(extra_, launcher_)) return false;
    auto screen = app_->waitForWindow(20000);
    if (!screen) return false;
    const MappedWindow* window = screen->mainWindow();
    ring_.add("first window \"" + window->title.toStdString() + "\" " + describe(window->rect.topLeft()) + " " +
              std::to_string(window->rect.width()) + "x" + std::to_string(window->rect.height()));
    movePointer(window->rect.center(), "the window's centre");
    if (!windowSize_.isEmpty() && !resizeMainWindow(windowSize_.width(), windowSize_.height())) return false;
    return true;
}

void LiveRun::end() {
    if (app_) app_->quit();
    app_.reset();
}

bool LiveRun::restart(const std::string& why) {
    if (!app_) return false;
    app_->quit();
    ring_.add("start the app again: " + why);
    app_ = std::make_unique<LiveApp>(session_, ring_, report_, run_,
                                     (out_ / "logs" / (slug(QString::fromStdString(run_)) + "-again.log")).string());
    if (!app_->start(extra_, launcher_)) return false;
    return app_->waitForWindow(20000).has_value();
}

bool LiveRun::revive() {
    if (alive()) return true;
    if (!app_) return false;
    if (revivals_ >= kRevivals) {
        if (!report_.find(run_, "ended and was started again " + std::to_string(kRevivals) + " times"))
            report_.fail({run_, "exit", "ended and was started again " + std::to_string(kRevivals) + " times", 1,
                          ring_.last(), app_->lastOutput()});
        return false;
    }
    // Ended with nothing to say why (a quit nobody asked for): that fails too.
    if (!report_.any(run_)) fail("the app ended by itself", "exit");
    ++revivals_;
    ring_.add("start the app again after it ended");
    app_ = std::make_unique<LiveApp>(session_, ring_, report_, run_, (out_ / "logs" / (slug(QString::fromStdString(run_)) + ".log")).string());
    if (!app_->start(extra_, launcher_)) return false;
    auto screen = app_->waitForWindow(20000);
    if (!screen) return false;
    movePointer(screen->mainWindow()->rect.center(), "the window's centre");
    return true;
}

std::optional<ScreenMap> LiveRun::screen() {
    if (!alive()) return std::nullopt;
    // A user would call the app hung long before this.
    const auto asked = std::chrono::steady_clock::now();
    auto map = app_->map(kAnswerMilliseconds);
    std::vector<std::string> stacks;
    if (!map && alive()) {
        // A modal dialog's own loop (a file dialog's exec) can leave the probe
        // unheard while the app answers its user: Escape closes it, as a
        // person would, and the map is asked for once more. Only a main thread
        // outside any loop, or a dialog Escape does not close, is a hang.
        stacks = app_->stacks();
        if (insideNestedLoop(stacks)) {
            ring_.add("the probe is unheard inside a modal loop: key Escape");
            x_.key(0xff1b, {});
        } else {
            // A main thread waiting in its loop is no hang: the answer went
            // astray. One more question on a fresh connection tells.
            ring_.add("the probe's answer was lost: asked again");
        }
        std::printf("live: %s: no map in %d ms; asked again\n", run_.c_str(), kAnswerMilliseconds);
        map = app_->map(kAnswerMilliseconds / 2);
        if (!map && alive()) stacks = app_->stacks();
    }
    if (!map && alive()) {
        const auto waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        std::vector<std::string> output = app_->lastOutput();
        std::error_code error;
        output.push_back(std::string("---- the probe's socket ") +
                         (std::filesystem::exists(session_.probeSocket(), error) ? "is there" : "is gone"));
        if (!stacks.empty()) output.push_back("---- its threads while it did not answer:");
        output.insert(output.end(), stacks.begin(), stacks.end());
        report_.fail({run_, "hang", "the app did not show what is on screen for " + std::to_string(static_cast<int>(waited)) + " s",
                      1, ring_.last(), output});
        app_->quit();
    }
    if (map) {
        for (const std::string& what : map->unnamedPressables())
            if (unnamedSeen_.insert(what).second) fail(what + ", on " + map->page.toStdString(), "name");
    }
    return map;
}

void LiveRun::settle(int milliseconds) { session_.settle(milliseconds); }

void LiveRun::click(const MappedWidget& widget, int pressMilliseconds, int button) {
    const std::string what = widget.className.section("::", -1).toStdString() + " \"" + widget.label().toStdString() + "\"";
    clickAt(widget.centre(), what, pressMilliseconds, button);
}

void LiveRun::clickAt(QPoint at, const std::string& what, int pressMilliseconds, int button) {
    const char* kind = button == 1 ? "click" : button == 3 ? "right-click" : button == 4 ? "scroll up" : button == 5 ? "scroll down" : "press";
    ring_.add(std::string(kind) + " " + what + " at " + describe(at) + (pressMilliseconds > 60 ? " for " + std::to_string(pressMilliseconds) + " ms" : ""));
    x_.click(at, pressMilliseconds, button);
    QCoreApplication::processEvents();
}

void LiveRun::clickHolding(QPoint at, const std::string& what, std::uint32_t modifier, const std::string& modifierName) {
    ring_.add(modifierName + "-click " + what + " at " + describe(at));
    x_.holdKey(modifier, true);
    x_.click(at);
    x_.holdKey(modifier, false);
    QCoreApplication::processEvents();
}

void LiveRun::key(std::uint32_t keysym, const std::string& name, const std::vector<std::uint32_t>& modifiers) {
    ring_.add("key " + name);
    x_.key(keysym, modifiers);
    QCoreApplication::processEvents();
}

void LiveRun::type(const std::string& text) {
    ring_.add("type \"" + text + "\"");
    x_.type(text);
    QCoreApplication::processEvents();
}

void LiveRun::movePointer(QPoint at, const std::string& what) {
    ring_.add("pointer to " + what + " " + describe(at));
    x_.move(at);
}

void LiveRun::shoot(const std::string& relativePath) {
    const fs::path path = out_ / relativePath;
    fs::create_directories(path.parent_path());
    const QImage image = x_.screenshot();
    if (image.isNull() || !image.save(QString::fromStdString(path.string()), "PNG"))
        report_.fail({run_, "setup", "no screenshot " + relativePath, 1, ring_.last(), {}});
}

void LiveRun::fail(const std::string& step, const std::string& kind) {
    report_.fail({run_, kind, step, 1, ring_.last(), {}});
}

bool LiveRun::running(const std::string& step) {
    if (alive()) return true;
    if (!report_.any(run_)) fail(step + ": the app was not running");
    return false;
}

bool LiveRun::need(bool done, const std::string& step) {
    if (done) return true;
    if (running(step)) fail(step);
    return false;
}

std::string LiveRun::pressableNow() {
    QStringList shown;
    if (const auto map = screen())
        for (const MappedWidget& widget : map->widgets)
            if (widget.enabled && widget.pressable && !widget.rect.isEmpty()) shown << widget.label();
    shown.removeDuplicates();
    return shown.isEmpty() ? "nothing" : shown.join(QStringLiteral(", ")).toStdString();
}

bool LiveRun::press(const QString& name, const MappedWindow* window) {
    const std::string step = "press \"" + name.toStdString() + "\"";
    if (!running(step)) return false;
    const auto map = screen();
    if (!map) return false;
    if (const MappedWidget* widget = map->named(name, window)) {
        click(*widget);
        return true;
    }
    fail("no \"" + name.toStdString() + "\" to press; on screen: " + pressableNow());
    return false;
}

std::vector<QString> LiveRun::pages() {
    std::vector<QString> names;
    auto map = screen();
    if (!map) return names;
    for (const MappedWidget* row : map->of(kSidebarRow)) {
        const QString name = row->label();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

bool LiveRun::openPage(const QString& page) {
    const std::string step = "open the page \"" + page.toStdString() + "\"";
    if (!running(step)) return false;
    auto map = screen();
    if (!map) return false;
    // A person closes what floats over the window before reaching the
    // sidebar; a click outside a popup only closes it.
    const auto popupShown = [](const ScreenMap& shown) {
        return std::any_of(shown.windows.begin(), shown.windows.end(),
                           [](const MappedWindow& window) { return window.kind == QStringLiteral("popup"); });
    };
    for (int escapes = 0; escapes < 3 && popupShown(*map); ++escapes) {
        key(keysym::escape, "Escape");
        settle(400);
        if (!(map = screen())) return false;
    }
    const MappedWidget* row = nullptr;
    for (const MappedWidget* each : map->of(kSidebarRow))
        if (each->label() == page && each->enabled) row = each;
    if (!row) {
        fail("no sidebar row \"" + page.toStdString() + "\" to open its page");
        return false;
    }
    click(*row);
    settleLayout();
    map = screen();
    if (!map) return false;
    if (map->page != page) {
        fail(step + ": the window shows \"" + map->page.toStdString() + "\" instead");
        return false;
    }
    return true;
}

void LiveRun::settleLayout() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(session_.scaled(2000));
    QString last;
    while (std::chrono::steady_clock::now() < until) {
        settle(120);
        auto map = screen();
        if (!map) return;
        QString placed = map->placement();
        if (placed == last) return;
        last = std::move(placed);
    }
}

bool LiveRun::resizeMainWindow(int width, int height) {
    const auto map = screen();
    const MappedWindow* window = map ? map->mainWindow() : nullptr;
    if (!window) return false;
    ring().add("resize the window to " + std::to_string(width) + "x" + std::to_string(height) + " px");
    x().resize(window->xid, QSize(width, height));
    settle(800);
    return true;
}

}  // namespace vantry::live
