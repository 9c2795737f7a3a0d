// The app by keyboard alone, with a screen reader listening: from a fresh
// window Tab reaches the sidebar, the arrows walk its pages and Return or
// Space opens each one there; F6 goes to the page and back; Tab walks every
// control of Clean, Explore, Installed and AI (built anew at each reading)
// and back to the sidebar, each stop
// on screen, named, ringed at 3:1 and the object AT-SPI says is focused; a
// menu Space opens takes the focus and Escape gives it back. On Clean, a
// finding row ticked by Space says its checked state; the hold-to-clean
// button, reached by Tab: a short Space leaves the fixture's
// caches, Space held for the hold cleans them, and, after a fresh look, its
// AT-SPI default action cleans at once. Light, then dark (the walks only).
#include "live/KeyboardWalk.h"
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/XDriver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRow = "vantry::SidebarRow";
constexpr const char* kHold = "vantry::HoldToConfirmButton";
// Longer than the 1.4 s hold; shorter than half of it.
constexpr int kHeldSpace = 2000;
constexpr int kShortSpace = 250;

// What Clean finds in the standard home and removes with one clean.
const std::vector<std::string>& fixtureCaches() {
    static const std::vector<std::string> caches{".cache/org.example.Notes/index.db", ".cache/org.example.Notes/thumbs/a1.png",
                                                 ".cache/pip/http/0/2/3/entry"};
    return caches;
}

std::vector<std::string> cachesLeft(LiveRun& run) {
    std::vector<std::string> left;
    for (const std::string& cache : fixtureCaches())
        if (fs::exists(run.session().home() / cache)) left.push_back(cache);
    return left;
}

// The caches again, as the app's user's, for one more clean.
void plantCaches(LiveRun& run) {
    for (const std::string& cache : fixtureCaches()) {
        const fs::path path = run.session().home() / cache;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(24 * 1024, 'c');
    }
    run.session().giveToUser(run.session().home() / ".cache");
}

std::vector<const MappedWidget*> rowsOf(const ScreenMap& map) {
    std::vector<const MappedWidget*> rows = map.of(QString::fromLatin1(kRow));
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->full.top() < b->full.top(); });
    return rows;
}

int rowIndex(const std::vector<const MappedWidget*>& rows, const MappedWidget& focus) {
    for (std::size_t at = 0; at < rows.size(); ++at)
        if (rows[at]->full == focus.rect) return static_cast<int>(at);
    return -1;
}

// The pointer out of the way, on the window's title bar: nothing hovers.
void parkPointer(LiveRun& run) {
    const auto map = run.screen();
    const MappedWindow* window = map ? map->mainWindow() : nullptr;
    if (!window) return;
    const int titleBar = window->rect.top() - window->frame.top();
    run.movePointer(titleBar > 4 ? QPoint(window->frame.center().x(), window->frame.top() + titleBar / 2) : QPoint(1, 1),
                    "the title bar");
}

// Tab from a fresh window until a sidebar row has the focus, each stop judged.
bool intoSidebar(KeyboardWalk& walk) {
    auto stop = walk.now();
    for (int tabs = 0; stop && tabs < 8; ++tabs) {
        if (stop->map.focus && stop->focus.className == QString::fromLatin1(kRow)) return true;
        stop = walk.press(keysym::tab, "Tab " + std::to_string(tabs + 1) + " from a fresh window");
    }
    if (stop && stop->map.focus && stop->focus.className == QString::fromLatin1(kRow)) return true;
    walk.fail("eight Tabs from a fresh window never reached the sidebar");
    return false;
}

// The focus back in the sidebar by F6 from wherever it is.
bool toSidebar(KeyboardWalk& walk) {
    auto stop = walk.current() ? walk.current() : walk.now();
    for (int presses = 0; stop && presses < 3; ++presses) {
        if (stop->map.focus && stop->focus.className == QString::fromLatin1(kRow)) return true;
        stop = walk.press(keysym::f6, "F6");
    }
    if (stop && stop->map.focus && stop->focus.className == QString::fromLatin1(kRow)) return true;
    walk.fail("F6 did not bring the focus to the sidebar");
    return false;
}

// Return (or Space) on the focused row: its page opens and the focus stays.
bool openFocusedRow(KeyboardWalk& walk, bool space) {
    const auto before = walk.current();
    if (!before || !before->map.focus) return false;
    const QString page = before->focus.accessible.simplified();
    walk.run().key(space ? keysym::space : keysym::returnKey, space ? "Space" : "Return");
    walk.run().settleLayout();
    const auto after = walk.now();
    if (!after) return false;
    const std::string pressed = std::string(space ? "Space" : "Return") + " on the sidebar's \"" + page.toStdString() + "\"";
    if (after->map.page != page) {
        walk.fail(pressed + " shows \"" + after->map.page.toStdString() + "\", not its page");
        return false;
    }
    if (!after->map.focus || after->key() != before->key()) {
        walk.fail(pressed + " took the focus off the row");
        return false;
    }
    return true;
}

// Up and Down to the row of `page`, then Return: false with a failure.
bool openByKeyboard(KeyboardWalk& walk, const QString& page) {
    if (!toSidebar(walk)) return false;
    for (int moves = 0; moves < 40; ++moves) {
        const auto stop = walk.current();
        if (!stop) return false;
        const auto rows = rowsOf(stop->map);
        const int at = rowIndex(rows, stop->focus);
        int target = -1;
        for (std::size_t each = 0; each < rows.size(); ++each)
            if (rows[each]->label() == page) target = static_cast<int>(each);
        if (at < 0 || target < 0) {
            walk.fail("no sidebar row \"" + page.toStdString() + "\" to reach by the arrows");
            return false;
        }
        if (at == target) return openFocusedRow(walk, false);
        if (!walk.press(at < target ? keysym::down : keysym::up, at < target ? "Down" : "Up")) return false;
    }
    return false;
}

// Every page by the arrows, opened in turn by Return and Space; then Down
// into the sidebar's foot and back, and F6 to the page and back.
void everyPageByArrows(KeyboardWalk& walk) {
    auto stop = walk.current();
    for (int moves = 0; stop && moves < 40 && rowIndex(rowsOf(stop->map), stop->focus) > 0; ++moves)
        stop = walk.press(keysym::up, "Up");
    if (!stop || rowIndex(rowsOf(stop->map), stop->focus) != 0) {
        walk.fail("Up did not reach the sidebar's first row");
        return;
    }
    const std::size_t rows = rowsOf(stop->map).size();
    for (std::size_t at = 0; at < rows; ++at) {
        if (at > 0) {
            stop = walk.press(keysym::down, "Down");
            if (!stop || rowIndex(rowsOf(stop->map), stop->focus) != static_cast<int>(at)) {
                walk.fail("Down did not move to the sidebar's row " + std::to_string(at + 1));
                return;
            }
        }
        if (!openFocusedRow(walk, at % 2 == 1)) return;
    }
    // The foot's buttons follow the rows; Up comes back.
    for (const char* name : {"Feedback", "Settings"}) {
        stop = walk.press(keysym::down, "Down");
        if (!stop || !stop->map.focus || stop->focus.accessible != QString::fromLatin1(name))
            walk.fail(std::string("Down from the sidebar's last row does not reach \"") + name + "\"");
    }
    walk.press(keysym::up, "Up");
    stop = walk.press(keysym::up, "Up");
    if (!stop || rowIndex(rowsOf(stop->map), stop->focus) != static_cast<int>(rows) - 1)
        walk.fail("Up from the sidebar's foot does not come back to its last row");
    // F6 through the panes (the page's bar, the page) and round to the sidebar.
    stop = walk.press(keysym::f6, "F6");
    if (stop && stop->map.focus && KeyboardWalk::inSidebar(stop->focus, stop->map))
        walk.fail("F6 from the sidebar leaves the focus in the sidebar, on " + stop->focus.accessible.toStdString());
    for (int presses = 0; presses < 2 && stop && stop->map.focus && !KeyboardWalk::inSidebar(stop->focus, stop->map);
         ++presses)
        stop = walk.press(keysym::f6, "F6");
    if (!stop || !stop->map.focus || stop->focus.className != QString::fromLatin1(kRow))
        walk.fail("F6 through the panes does not come round to the sidebar");
}

// Tab from the sidebar to the control of class `className` (and one of the
// names when given).
std::optional<FocusStop> tabTo(KeyboardWalk& walk, const QString& className, const QStringList& names = {}) {
    if (!toSidebar(walk)) return std::nullopt;
    for (int tabs = 0; tabs < 160; ++tabs) {
        const auto stop = walk.press(keysym::tab, "Tab");
        if (!stop || !stop->map.focus) return std::nullopt;
        if ((className.isEmpty() || stop->focus.className == className) &&
            (names.isEmpty() || names.contains(stop->focus.accessible.simplified())))
            return stop;
        if (stop->focus.className == QString::fromLatin1(kRow)) break;
    }
    walk.fail("Tab never reached the " + (className.isEmpty() ? std::string("control") : className.toStdString()) +
              (names.isEmpty() ? "" : " \"" + names.join(QStringLiteral("\" or \"")).toStdString() + "\""));
    return std::nullopt;
}

// Looks on Clean by the keyboard (Space on "Look Around", or on "Look
// Again" after a clean) and waits for the hold to clean what it found.
bool lookByKeyboard(KeyboardWalk& walk) {
    if (!tabTo(walk, {}, {QStringLiteral("Look Around"), QStringLiteral("Look Again")})) return false;
    walk.run().key(keysym::space, "Space");
    for (int waited = 0; waited < 60; ++waited) {
        walk.run().settle(500);
        const auto map = walk.run().screen();
        if (!map) return false;
        for (const MappedWidget* hold : map->of(QString::fromLatin1(kHold)))
            if (hold->enabled) return true;
    }
    walk.fail("Clean's look started by Space on \"Look Around\" offered no hold to clean");
    return false;
}

bool waitForClean(LiveRun& run, int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 500) {
        if (cachesLeft(run).size() < fixtureCaches().size()) return true;
        run.settle(500);
    }
    return false;
}

// A finding row's tick by Space: AT-SPI says the change of its checked
// state and reads the new state; Space again puts it back. (Qt 6.4's
// bridge reads no "checkable", only "checked".)
void tickByKeyboard(KeyboardWalk& walk) {
    LiveAccessibility* accessibility = walk.run().accessibility();
    if (!tabTo(walk, QStringLiteral("vantry::CleanFindingRow")) || !accessibility) return;
    const auto before = walk.spoken("a finding row", false);
    if (!before) return;
    const bool ticked = before->second.has(LiveAccessibility::checked);
    for (const bool expected : {!ticked, ticked}) {
        const int said = accessibility->stateEvents(QStringLiteral("checked"));
        walk.run().key(keysym::space, "Space (tick)");
        walk.run().settle(600);
        std::string problem;
        const auto reading = accessibility->read(before->first, problem);
        if (!reading || reading->has(LiveAccessibility::checked) != expected) {
            walk.fail("Space on the finding row \"" + before->second.name.toStdString() + "\" leaves AT-SPI reading it " +
                      (expected ? "unchecked" : "checked") + (problem.empty() ? "" : " (" + problem + ")"));
            return;
        }
        if (accessibility->stateEvents(QStringLiteral("checked")) == said)
            walk.fail("Space on the finding row \"" + before->second.name.toStdString() +
                      "\" changed its checked state without saying so");
    }
}

// The hold-to-clean button by the keyboard and by a screen reader's action.
void holdToClean(KeyboardWalk& walk) {
    LiveRun& run = walk.run();
    if (!openByKeyboard(walk, QStringLiteral("Clean")) || !lookByKeyboard(walk)) return;
    // The page of what the look found, every control of it.
    if (!toSidebar(walk)) return;
    walk.walkPage();
    tickByKeyboard(walk);
    if (!tabTo(walk, QString::fromLatin1(kHold))) return;
    run.shoot(walk.scheme() + "/keyboard/before-the-hold.png");
    run.ring().add("key Space for " + std::to_string(kShortSpace) + " ms");
    run.x().key(keysym::space, {}, kShortSpace);
    run.settle(2500);
    if (cachesLeft(run).size() < fixtureCaches().size()) {
        walk.fail("a short Space on the hold-to-clean button cleaned the fixture's caches");
        return;
    }
    // Held, it reads as pressed to a screen reader, then cleans.
    const auto held = walk.spoken("the hold-to-clean button", false);
    run.ring().add("key Space held for " + std::to_string(kHeldSpace) + " ms");
    run.x().holdKey(keysym::space, true);
    run.settle(kHeldSpace / 4);
    std::string problem;
    const auto holding = held ? run.accessibility()->read(held->first, problem) : std::nullopt;
    if (holding && !holding->has(LiveAccessibility::pressed))
        walk.fail("the hold-to-clean button does not read as pressed to AT-SPI while Space holds it");
    run.settle(kHeldSpace - kHeldSpace / 4);
    run.x().holdKey(keysym::space, false);
    if (!waitForClean(run, 30000)) {
        run.shoot(walk.scheme() + "/keyboard/held-but-not-cleaned.png");
        walk.fail("Space held " + std::to_string(kHeldSpace) + " ms on the hold-to-clean button cleaned nothing");
        return;
    }
    run.shoot(walk.scheme() + "/keyboard/cleaned-by-space.png");

    plantCaches(run);
    walk.now();
    if (!openByKeyboard(walk, QStringLiteral("Clean")) || !lookByKeyboard(walk)) return;
    const auto hold = tabTo(walk, QString::fromLatin1(kHold));
    if (!hold) return;
    // The object its stop's focus event named.
    const auto said = walk.spoken("the hold-to-clean button", false);
    if (!said) return;
    problem.clear();
    run.ring().add("AT-SPI DoAction(0) on \"" + said->second.name.toStdString() + "\" (" +
                   said->second.actions.join(QStringLiteral(", ")).toStdString() + ")");
    if (!run.accessibility()->doAction(said->first, 0, problem)) {
        walk.fail("the hold-to-clean button's AT-SPI default action: " + problem);
        return;
    }
    if (!waitForClean(run, 15000))
        walk.fail("the hold-to-clean button's AT-SPI default action cleaned nothing");
    run.shoot(walk.scheme() + "/keyboard/cleaned-by-action.png");
}

void steps(LiveRun& run, const std::string& scheme) {
    KeyboardWalk walk(run, scheme);
    parkPointer(run);
    if (scheme == "light" ? !intoSidebar(walk) : !toSidebar(walk)) return;
    everyPageByArrows(walk);
    for (const QString& page :
         {QStringLiteral("Clean"), QStringLiteral("Explore"), QStringLiteral("Installed"), QStringLiteral("AI")}) {
        if (!openByKeyboard(walk, page)) continue;
        run.shoot(scheme + "/keyboard/" + slug(page) + ".png");
        walk.walkPage();
    }
    if (scheme == "light") holdToClean(walk);
    toSidebar(walk);
}

LiveVisit visit() {
    LiveVisit keyboard;
    keyboard.name = "keyboard";
    keyboard.steps = steps;
    keyboard.accessibility = true;
    // A lane of its own (live.keyboard), on the screen the issue was seen on.
    keyboard.onlyByName = true;
    return keyboard;
}

const LiveVisitRegistration registration(visit());

}  // namespace
}  // namespace vantry::live
