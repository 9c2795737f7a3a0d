#include "live/PagePass.h"

#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"
#include "live/XDriver.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace vantry::live::steps {

const std::vector<InertControl>& inertControls() {
    static const std::vector<InertControl> controls{
        {"Explore", "VolumeTile",
         "the disk picker's tile of the volume already chosen: choosing it again is no change (the check's machine "
         "has one volume, so its tile is always the chosen one)",
         true},
        {"AI", "Live",
         "the lens switch's Live, the lens the page opens with: pressed while it shows, it is no change (its "
         "Footprint changes the page; the pair shows no chosen state to tell by)"},
        // Both once moved the focus into the scroll area around them, which
        // took presses as a Tab stop nobody saw; scroll areas take no focus now.
        {"Overview", "BentoCardCell",
         "a card pressed while the board is arranged (the pass presses \"Arrange widgets\" before the cards): the "
         "press is the lift gesture's, and a card opens nothing then"},
        {"Tools", "Mute the microphone, unavailable",
         "a quick tool the check's computer cannot run: pressed, it does nothing, and its reason is said where it "
         "stands"},
    };
    return controls;
}

bool endsTheApp(const QString& label) {
    static const QRegularExpression quit(QStringLiteral("\\bquit\\b|log ?out|restart|shut ?down"),
                                         QRegularExpression::CaseInsensitiveOption);
    return quit.match(label).hasMatch();
}

namespace {

constexpr const char* kSidebarRow = "vantry::SidebarRow";
// About what one button takes: the click, a sheet's shot and Escape, the page again.
constexpr int kButtonMilliseconds = 1600;

int sidebarEdge(const ScreenMap& map) {
    int edge = 0;
    for (const MappedWidget* row : map.of(kSidebarRow)) edge = std::max(edge, row->rect.right());
    return edge;
}

QString buttonKey(const MappedWidget& widget) { return widget.className + "|" + widget.label(); }

// A switch's segment: a painted part, or a radio button of an icon switch.
bool isTab(const MappedWidget& widget) { return widget.role == "PageTab" || widget.role == "RadioButton"; }

// One switch on the page: its name, where it stands, its tabs by name.
struct TabList {
    QString name;
    QRect rect;
    std::vector<QString> tabs;
    QString selected;
};

std::vector<TabList> tabLists(const ScreenMap& map) {
    std::vector<TabList> lists;
    const MappedWindow* window = map.mainWindow();
    if (!window) return lists;
    const int edge = sidebarEdge(map);
    for (const MappedWidget& list : map.widgets) {
        if (list.window != window->index || list.role != "PageTabList" || list.rect.isEmpty() || list.rect.left() <= edge)
            continue;
        TabList found{list.label(), list.rect, {}, {}};
        for (const MappedWidget& tab : map.widgets) {
            if (tab.window != window->index || !isTab(tab) || !tab.enabled || tab.accessible.trimmed().isEmpty() ||
                !list.rect.contains(tab.rect.center()))
                continue;
            const QString name = tab.accessible.simplified();
            if (std::find(found.tabs.begin(), found.tabs.end(), name) != found.tabs.end()) continue;
            found.tabs.push_back(name);
            if (tab.selected) found.selected = name;
        }
        if (found.tabs.size() >= 2) lists.push_back(std::move(found));
    }
    return lists;
}

const MappedWidget* tabIn(const ScreenMap& map, const TabList& list, const QString& name) {
    const MappedWindow* window = map.mainWindow();
    for (const MappedWidget& tab : map.widgets)
        if (window && tab.window == window->index && isTab(tab) && tab.enabled &&
            tab.accessible.simplified() == name && list.rect.contains(tab.rect.center()))
            return &tab;
    return nullptr;
}

// Presses the tab and waits for the page to lay out; a failure when it is
// not there or does not show selected.
bool pressTab(LiveRun& run, const QString& page, const TabList& list, const QString& name) {
    const std::string step = page.toStdString() + ": the tab \"" + name.toStdString() + "\" of \"" +
                             list.name.toStdString() + "\"";
    auto map = run.screen();
    if (!map) return false;
    const MappedWidget* tab = tabIn(*map, list, name);
    if (!run.need(tab, step + " is not there to press; on screen: " + run.pressableNow())) return false;
    if (tab->selected) return true;
    run.click(*tab);
    run.settleLayout();
    // A busy app (a sanitizer's build on a loaded machine) may take the
    // press after the layout looked settled: it has a scaled three seconds.
    QDeadlineTimer patience(run.session().scaled(3000));
    while (true) {
        map = run.screen();
        if (!map) return false;
        tab = tabIn(*map, list, name);
        if ((tab && tab->selected) || patience.hasExpired()) break;
        run.settle(120);
    }
    return run.need(tab && tab->selected, step + " did not show when pressed");
}

// The page again through its sidebar row (`always`, after a button that may
// have gone elsewhere; else only when another page shows), with the tabs of
// `path` pressed where they are not shown.
bool reopen(LiveRun& run, const QString& page, const std::vector<std::pair<TabList, QString>>& path, bool always) {
    if (!always) {
        const auto map = run.screen();
        always = !map || map->page != page;
    }
    if (always && !run.openPage(page)) return false;
    for (const auto& [list, tab] : path)
        if (!pressTab(run, page, list, tab)) return false;
    return true;
}

// The page's own buttons (or the sidebar's, its rows aside), in reading
// order, one per label; a switch's tabs are the tab walk's.
std::vector<QString> pageButtons(const ScreenMap& map, bool sidebar) {
    std::vector<QString> keys;
    const MappedWindow* window = map.mainWindow();
    if (!window) return keys;
    const int edge = sidebarEdge(map);
    std::vector<const MappedWidget*> found;
    for (const auto& widget : map.widgets) {
        if (widget.window != window->index || !widget.isButton() || !widget.enabled || isTab(widget)) continue;
        if (widget.className == kSidebarRow || (widget.rect.left() <= edge) != sidebar || endsTheApp(widget.label())) continue;
        // The header's way back only goes to the page before.
        if (widget.label().startsWith("Back to")) continue;
        found.push_back(&widget);
    }
    std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) {
        return std::pair(a->rect.top(), a->rect.left()) < std::pair(b->rect.top(), b->rect.left());
    });
    // What opens a menu or a sheet goes first, should the time run out.
    auto opener = [](const MappedWidget* widget) {
        return widget->role == "ButtonMenu" || widget->role == "ButtonDropDown" || widget->label().endsWith(QChar(0x2026));
    };
    std::stable_partition(found.begin(), found.end(), opener);
    for (const MappedWidget* widget : found) {
        const QString key = buttonKey(*widget);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

const MappedWidget* findKey(const ScreenMap& map, const QString& key) {
    for (const auto& widget : map.widgets)
        if (buttonKey(widget) == key && widget.enabled) return &widget;
    return nullptr;
}

// Windows the click opened that Escape left: closed through the window manager.
void closeNewWindows(LiveRun& run, const ScreenMap& before) {
    auto now = run.screen();
    if (!now) return;
    for (const auto& window : now->windows) {
        if (window.kind == "tooltip" || window.kind == "popup") continue;
        const bool known = std::any_of(before.windows.begin(), before.windows.end(),
                                       [&](const MappedWindow& old) { return old.xid == window.xid; });
        if (known) continue;
        run.ring().add("close the window \"" + window.title.toStdString() + "\" (" + window.className.toStdString() + ")");
        run.x().close(window.xid);
        run.settle(400);
    }
}

QString focusOf(const std::optional<MappedWidget>& focus) {
    if (!focus) return {};
    const QRect& r = focus->rect;
    return QStringLiteral("%1|%2|%3@%4,%5,%6,%7")
        .arg(focus->className, focus->name, focus->accessible)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// What the press changed, in words; empty when nothing: a state the app
// counted under the press, the screen, or the focus moved elsewhere than
// to the control pressed (a click focuses what it presses).
std::string changed(const ScreenMap& before, const ScreenMap& after, const MappedWidget& pressed) {
    if (after.pressChanges != before.pressChanges) return "a state (" + after.pressChanged.toStdString() + ")";
    if (after.surfaces() != before.surfaces() || after.look() != before.look()) return "the screen";
    if (focusOf(before.focus) != focusOf(after.focus) &&
        !(after.focus && after.focus->className == pressed.className && after.focus->rect.contains(pressed.centre())))
        return "the focus";
    return {};
}

const InertControl* declaredInert(const QString& page, const MappedWidget& pressed) {
    for (const InertControl& control : inertControls()) {
        const QString name = QString::fromUtf8(control.name);
        if ((*control.page && page != QString::fromUtf8(control.page)) || (control.whileChosen && !pressed.selected))
            continue;
        if (name == pressed.accessible.simplified() || name == pressed.className.section("::", -1)) return &control;
    }
    return nullptr;
}

// Presses the page's buttons not pressed yet on it (`tried`), in the time
// the pool gives it: its share of the pool among the pages left, or what
// its buttons need when that is more and the pool allows. Returns the time
// it took. `view` names the page and the tab shown.
qint64 tryButtons(LiveRun& run, const QString& page, const std::string& view, qint64 pool, std::size_t pagesLeft,
                  bool sidebar, std::set<QString>& tried, std::set<QString>& known, const std::function<bool()>& back) {
    QElapsedTimer took;
    took.start();
    auto map = run.screen();
    if (!map) return took.elapsed();
    std::vector<QString> keys;
    for (const QString& key : pageButtons(*map, sidebar))
        if (tried.insert(key).second) keys.push_back(key);
    run.buttons.found += static_cast<int>(keys.size());
    const qint64 share = std::max<qint64>(0, pool) / static_cast<qint64>(std::max<std::size_t>(1, pagesLeft));
    const qint64 needs = run.session().scaled(kButtonMilliseconds) * static_cast<qint64>(keys.size());
    QDeadlineTimer budget(std::min(std::max<qint64>(0, pool), std::max(share, needs)));
    std::size_t pressed = 0;
    std::vector<QString> gone;  // shown at first, not there (or disabled) by their turn
    for (const QString& key : keys) {
        if (budget.hasExpired()) break;
        if (!run.alive()) {
            if (!run.revive() || !back()) return took.elapsed();
            run.settle(600);
        }
        auto before = run.screen();
        if (!before) continue;
        const MappedWidget* button = findKey(*before, key);
        if (!button) {
            gone.push_back(key);
            continue;
        }
        ++pressed;
        ++run.buttons.tried;
        const MappedWidget target = *button;
        const QString label = target.label();
        run.click(target);
        run.settle(450);
        auto after = run.screen();
        if (!after) continue;
        if (after->surfaces() != before->surfaces()) {
            run.ring().add("it opened " + after->surfaces().toStdString());
            ++run.buttons.opened;
            run.shoot("sheets/" + slug(page) + "--" + slug(label) + ".png");
            reportMisfits(run, view + " \u25b8 " + label.toStdString(), known);
            run.key(keysym::escape, "Escape");
            run.settle(400);
            auto closed = run.screen();
            if (closed && closed->surfaces() != before->surfaces()) {
                run.key(keysym::escape, "Escape");
                run.settle(400);
                closeNewWindows(run, *before);
            }
        } else {
            std::string what = changed(*before, *after, target);
            // What comes of a press a moment later (a reading it asked for) counts once settled.
            if (what.empty()) {
                run.settleLayout();
                if (const auto settled = run.screen()) what = changed(*before, *settled, target);
            }
            if (!what.empty()) {
                run.ring().add("it changed " + what);
            } else if (const InertControl* inert = declaredInert(page, target)) {
                run.ring().add(std::string("it changed nothing, as declared: ") + inert->reason);
            } else if (run.alive()) {
                run.fail(view + ": pressing " + target.className.section("::", -1).toStdString() + " \"" +
                             label.toStdString() + "\" changed nothing (no state, no screen, no sheet, no focus)",
                         "inert");
            }
        }
        // The button may have gone to another page: back to this one.
        back();
        run.settle(250);
    }
    for (const QString& key : gone)
        std::printf("live: %s: \"%s\" went before its turn\n", view.c_str(), key.toStdString().c_str());
    if (pressed + gone.size() < keys.size())
        std::printf("live: %s: time ran out, %zu of %zu buttons not tried\n", view.c_str(),
                    keys.size() - pressed - gone.size(), keys.size());
    return took.elapsed();
}

struct Walk {
    LiveRun& run;
    const QString& page;
    const std::string& scheme;
    PassBudget& budget;
    std::size_t pagesLeft;
    std::set<QString> tried;       // buttons pressed on this page
    std::set<QString> listsSeen;  // switches walked, by their tabs
    std::vector<std::pair<TabList, QString>> path;
    // Each tab reached, by the tabs pressed to reach it, for the buttons.
    std::vector<std::vector<std::pair<TabList, QString>>> reached;

    std::function<bool()> back() {
        return [this] { return reopen(run, page, path, true); };
    }

    static std::string viewOf(const QString& page, const std::vector<std::pair<TabList, QString>>& path) {
        std::string view = page.toStdString();
        for (const auto& step : path) view += " \u25b8 " + step.second.toStdString();
        return view;
    }

    // Each switch shown now, each of its tabs in turn, then its first again.
    void tabs(int depth) {
        const auto map = run.screen();
        if (!map) return;
        for (const TabList& list : tabLists(*map)) {
            QStringList names;
            for (const QString& tab : list.tabs) names << tab;
            if (!listsSeen.insert(names.join('|')).second) continue;
            for (const QString& tab : list.tabs) {
                if (tab == list.selected || !run.alive()) continue;
                if (!reopen(run, page, path, false) || !pressTab(run, page, list, tab)) continue;
                path.emplace_back(list, tab);
                reached.push_back(path);
                const std::string view = viewOf(page, path);
                run.shoot(scheme + "/" + slug(page) + "--" + slug(tab) + ".png");
                reportMisfits(run, view + " (" + scheme + ")", budget.knownMisfits);
                if (depth < 1) tabs(depth + 1);
                path.pop_back();
            }
            if (!list.selected.isEmpty() && run.alive() && reopen(run, page, path, false))
                pressTab(run, page, list, list.selected);
        }
    }

    // The buttons of the page as it opened, then of each tab reached; a tab
    // an earlier press has since hidden (a mode it left on) is said, not failed.
    void buttons() {
        if (!budget.withButtons) return;
        const auto press = [this](const std::string& view) {
            budget.pool -= tryButtons(run, page, view, budget.pool, pagesLeft, false, tried, budget.knownMisfits, back());
        };
        press(viewOf(page, path));
        for (const auto& tabs : reached) {
            if (!run.alive() || !run.openPage(page)) return;
            const bool shown = std::all_of(tabs.begin(), tabs.end(),
                                           [this](const auto& step) { return choose(step.first, step.second); });
            if (!shown) {
                std::printf("live: %s: hidden by an earlier press before its buttons' turn\n", viewOf(page, tabs).c_str());
                continue;
            }
            path = tabs;
            press(viewOf(page, path));
            path.clear();
        }
        // The page as it opened, for what comes next.
        if (reached.empty() || !run.alive() || !run.openPage(page)) return;
        std::set<QString> restored;
        for (const auto& tabs : reached)
            if (restored.insert(tabs.front().first.name).second) choose(tabs.front().first, tabs.front().first.selected);
    }

    // The tab pressed when it is there and not shown; whether it shows.
    bool choose(const TabList& list, const QString& tab) {
        const auto map = run.screen();
        const MappedWidget* found = map ? tabIn(*map, list, tab) : nullptr;
        if (!found) return false;
        if (!found->selected) {
            run.click(*found);
            run.settleLayout();
        }
        return true;
    }
};

}  // namespace

bool pagePass(LiveRun& run, const QString& page, const std::string& scheme, PassBudget& budget, std::size_t pagesLeft) {
    if (!run.openPage(page)) return false;
    run.settle(budget.withButtons ? 900 : 700);
    run.shoot(scheme + "/" + slug(page) + ".png");
    const std::string view = page.toStdString();
    reportMisfits(run, view + " (" + scheme + ")", budget.knownMisfits);
    Walk walk{run, page, scheme, budget, pagesLeft, {}, {}, {}, {}};
    walk.tabs(0);
    walk.buttons();
    return true;
}

void sidebarButtons(LiveRun& run, const QString& page, qint64 pool) {
    if (!run.alive() || !run.openPage(page)) return;
    run.settle(600);
    std::set<QString> tried;
    std::set<QString> known;
    tryButtons(run, page, page.toStdString() + " (the sidebar)", pool, 1, true, tried, known,
               [&run, &page] { return run.openPage(page); });
}

}  // namespace vantry::live::steps
