#include "live/KeyboardWalk.h"

#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/XDriver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace vantry::live {

namespace {

// A page with more stops than this does not bring the focus back.
constexpr int kMostStops = 160;
// Each side of a ring shows along most of its middle half.
constexpr double kRingShare = 0.6;

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(QRgb pixel) {
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

std::string describe(QRect r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

std::string named(const MappedWidget& widget) {
    return widget.className.section("::", -1).toStdString() + " \"" + widget.accessible.simplified().toStdString() +
           "\" at " + describe(widget.rect);
}

std::string percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + " %"; }

bool near(QRect a, QRect b) {
    return std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2 &&
           std::abs(a.right() - b.right()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2;
}

// The entry of the map for the focused widget: the same widget, wholly placed alike.
const MappedWidget* shownAs(const ScreenMap& map, const MappedWidget& focus) {
    for (const MappedWidget& widget : map.widgets)
        if (!widget.part && widget.className == focus.className && widget.name == focus.name && widget.full == focus.rect)
            return &widget;
    return nullptr;
}

QString keyOf(const MappedWidget& widget) {
    return widget.className + QLatin1Char('|') + widget.name + QLatin1Char('|') + widget.accessible.simplified();
}

bool opensMenu(const MappedWidget& focus) {
    return focus.role == QStringLiteral("ButtonMenu") || focus.role == QStringLiteral("ButtonDropDown");
}

const MappedWindow* popupOf(const ScreenMap& map) {
    for (const MappedWindow& window : map.windows)
        if (window.kind == QStringLiteral("popup")) return &window;
    return nullptr;
}

}  // namespace

double RingSides::least() const {
    const double sides[] = {top, bottom, left, right};
    if (std::any_of(std::begin(sides), std::end(sides), [](double side) { return side < 0; })) return -1;
    return std::min({top, bottom, left, right});
}

void RingSides::combine(const RingSides& other) {
    top = std::max(top, other.top);
    bottom = std::max(bottom, other.bottom);
    left = std::max(left, other.left);
    right = std::max(right, other.right);
}

double pixelContrast(unsigned int a, unsigned int b) {
    const double first = relativeLuminance(a), second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

RingSides ringAround(const QImage& with, const QImage& without, QRect box, QRect mask) {
    const QRect bounds = with.rect() & without.rect();
    auto changed = [&](QPoint at) {
        return bounds.contains(at) && pixelContrast(with.pixel(at), without.pixel(at)) >= 3.0;
    };
    // The share of the middle half of a side where the band shows a
    // change; -1 when the mask covers all of it.
    auto share = [&](int from, int to, auto atDepth) {
        const int length = to - from + 1;
        const int start = from + length / 4, end = to - length / 4;
        int positions = 0, hits = 0;
        for (int along = start; along <= end; ++along) {
            bool masked = false, hit = false;
            for (int depth = -6; depth <= 10; ++depth) {
                const QPoint at = atDepth(along, depth);
                if (mask.contains(at)) masked = true;
                else if (changed(at)) hit = true;
            }
            if (masked && !hit) continue;
            ++positions;
            if (hit) ++hits;
        }
        return positions == 0 ? -1.0 : double(hits) / positions;
    };
    RingSides sides;
    sides.top = share(box.left(), box.right(), [&](int x, int depth) { return QPoint(x, box.top() + depth); });
    sides.bottom = share(box.left(), box.right(), [&](int x, int depth) { return QPoint(x, box.bottom() - depth); });
    sides.left = share(box.top(), box.bottom(), [&](int y, int depth) { return QPoint(box.left() + depth, y); });
    sides.right = share(box.top(), box.bottom(), [&](int y, int depth) { return QPoint(box.right() - depth, y); });
    return sides;
}

QString FocusStop::key() const { return keyOf(focus); }

KeyboardWalk::KeyboardWalk(LiveRun& run, std::string scheme) : run_(run), scheme_(std::move(scheme)) {
    if (LiveAccessibility* accessibility = run_.accessibility()) spokenSeen_ = accessibility->focusEvents();
}

void KeyboardWalk::fail(const std::string& detail) { run_.need(false, "keyboard (" + scheme_ + "): " + detail); }

bool KeyboardWalk::inSidebar(const MappedWidget& focus, const ScreenMap& map) {
    if (focus.className == QStringLiteral("vantry::SidebarRow")) return true;
    // The sidebar's foot stands in the rows' column.
    int left = -1, right = -1;
    for (const MappedWidget* row : map.of(QStringLiteral("vantry::SidebarRow"))) {
        left = left < 0 ? row->full.left() : std::min(left, row->full.left());
        right = std::max(right, row->full.right());
    }
    return right >= 0 && focus.rect.left() >= left - 8 && focus.rect.right() <= right + 8;
}

std::optional<FocusStop> KeyboardWalk::now() {
    auto map = run_.screen();
    if (!map) return std::nullopt;
    FocusStop stop;
    if (map->focus) stop.focus = *map->focus;
    stop.shot = run_.x().screenshot();
    stop.map = std::move(*map);
    current_ = stop;
    return stop;
}

std::optional<FocusStop> KeyboardWalk::waitForMove(const std::optional<FocusStop>& from, int milliseconds) {
    const int rounds = std::max(1, run_.session().scaled(milliseconds) / 100);
    for (int round = 0; round < rounds; ++round) {
        auto map = run_.screen();
        if (!map) return std::nullopt;
        const bool moved = map->focus && (!from || keyOf(*map->focus) != from->key() || map->focus->rect != from->focus.rect);
        if (moved || round + 1 == rounds) {
            // What the focus change draws (the ring, a scroll) has settled.
            run_.settle(250);
            map = run_.screen();
            if (!map) return std::nullopt;
            FocusStop stop;
            if (map->focus) stop.focus = *map->focus;
            stop.shot = run_.x().screenshot();
            stop.map = std::move(*map);
            return stop;
        }
        run_.settle(100);
    }
    return std::nullopt;
}

std::optional<FocusStop> KeyboardWalk::press(std::uint32_t keysym, const std::string& name,
                                             const std::vector<std::uint32_t>& modifiers) {
    const std::optional<FocusStop> before = current_;
    run_.key(keysym, name, modifiers);
    auto stop = waitForMove(before, 2500);
    if (!stop) return std::nullopt;
    const std::string step = name + " on " + stop->map.page.toStdString();
    run_.ring().add("  the focus is on " + (stop->map.focus ? named(stop->focus) : std::string("nothing")));
    if (before && stop->map.focus && stop->key() == before->key() && stop->focus.rect == before->focus.rect) {
        fail(step + " did not move the focus from " + named(before->focus));
        current_ = stop;
        return stop;
    }
    judge(*stop, step);
    current_ = stop;
    return stop;
}

std::optional<std::pair<LiveAccessibility::Object, LiveAccessibility::Reading>> KeyboardWalk::spoken(
    const std::string& step, bool fresh) {
    LiveAccessibility* accessibility = run_.accessibility();
    if (!accessibility) return std::nullopt;
    if (fresh && !accessibility->waitForFocusEvent(spokenSeen_, 2500)) {
        fail(step + ": the app sent AT-SPI no focus event");
        return std::nullopt;
    }
    // Several may come for one move: the last is where the focus is.
    run_.settle(100);
    spokenSeen_ = accessibility->focusEvents();
    const auto object = accessibility->focusedObject();
    std::string problem = "no focus event";
    const auto reading = object ? accessibility->read(*object, problem) : std::nullopt;
    if (!reading) {
        fail(step + ": AT-SPI's focused object cannot be read: " + problem);
        return std::nullopt;
    }
    return std::pair{*object, *reading};
}

bool KeyboardWalk::judge(const FocusStop& stop, const std::string& step) {
    if (!stop.map.focus) {
        fail(step + ": no widget has the keyboard focus");
        return false;
    }
    const MappedWidget& focus = stop.focus;
    bool good = true;
    if (!shownAs(stop.map, focus)) {
        fail(step + ": an invisible stop: " + named(focus) + " is not on screen (" + keep(stop.shot, "invisible") + ")");
        good = false;
    }
    if (focus.accessible.trimmed().isEmpty()) {
        fail(step + ": a stop with no accessible name: " + named(focus));
        good = false;
    }
    if (run_.accessibility()) {
        if (const auto said = spoken(step)) {
            const auto& [object, reading] = *said;
            if (reading.name.simplified() != focus.accessible.simplified() || !near(reading.extents, focus.rect)) {
                fail(step + ": AT-SPI's focused object is " + reading.role.toStdString() + " \"" +
                     reading.name.toStdString() + "\" at " + describe(reading.extents) + ", not " + named(focus));
                good = false;
            } else if (!reading.has(LiveAccessibility::focused)) {
                fail(step + ": AT-SPI's focused object " + named(focus) + " does not report STATE_FOCUSED");
                good = false;
            }
        } else {
            good = false;
        }
    }
    if (good && !ringShows(stop, step)) good = false;
    return good;
}

// Whether the map shows the stop's control placed as it is in the stop.
bool placedAlike(const ScreenMap& map, const FocusStop& stop) {
    for (const MappedWidget& widget : map.widgets)
        if (!widget.part && keyOf(widget) == stop.key() && widget.full == stop.focus.rect) return true;
    return false;
}

bool KeyboardWalk::ringShows(const FocusStop& stop, const std::string& step) {
    const MappedWidget& focus = stop.focus;
    RingSides sides;
    // Each reference is the same place with the focus elsewhere; where that
    // other control's own ring lies near, it is left out.
    auto against = [&](const FocusStop& other, const QImage& with) {
        if (other.key() == stop.key() || !placedAlike(other.map, stop)) return;
        sides.combine(ringAround(with, other.shot, focus.rect, other.focus.rect.adjusted(-8, -8, 8, 8)));
    };
    // The stop before, then the one after Shift+Tab, then the one after Tab,
    // the focus brought back to this control after each.
    if (current_) against(*current_, stop.shot);
    for (const bool backwards : {true, false}) {
        if (sides.least() >= kRingShare) return true;
        run_.key(keysym::tab, backwards ? "Shift+Tab (to read the ring)" : "Tab (to read the ring)",
                 backwards ? std::vector<std::uint32_t>{keysym::shift} : std::vector<std::uint32_t>{});
        const auto away = waitForMove(stop, 2500);
        run_.key(keysym::tab, backwards ? "Tab (back)" : "Shift+Tab (back)",
                 backwards ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{keysym::shift});
        const auto again = waitForMove(away, 2500);
        if (!again || again->key() != stop.key()) {
            const auto where = [](const std::optional<FocusStop>& at) {
                return at && at->map.focus ? named(at->focus) : std::string("nothing");
            };
            fail(step + ": the focus did not come back to " + named(focus) + " after reading its ring (it went to " +
                 where(away) + ", then " + where(again) + "; " + keep(again ? again->shot : stop.shot, "not-back") + ")");
            return false;
        }
        if (away) against(*away, again->focus.rect == focus.rect ? again->shot : stop.shot);
        if (LiveAccessibility* accessibility = run_.accessibility()) spokenSeen_ = accessibility->focusEvents();
    }
    if (sides.least() >= kRingShare) return true;
    auto said = [](double side) { return side < 0 ? std::string("unread") : percent(side); };
    const QRect around = focus.rect.adjusted(-40, -40, 40, 40);
    fail(step + ": no focus ring at 3:1 shows around " + named(focus) + " (top " + said(sides.top) + ", bottom " +
         said(sides.bottom) + ", left " + said(sides.left) + ", right " + said(sides.right) + " of each side; " +
         keep(stop.shot.copy(around), "no-ring") + ")");
    return false;
}

std::string KeyboardWalk::keep(const QImage& image, const std::string& what) {
    static int kept = 0;
    const std::filesystem::path folder = run_.out() / "keyboard" / scheme_;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (what + "-" + std::to_string(++kept) + ".png");
    image.save(QString::fromStdString(file.string()));
    return file.string();
}

std::string KeyboardWalk::focusHistory() {
    LiveAccessibility* accessibility = run_.accessibility();
    if (!accessibility) return {};
    std::string said;
    for (const LiveAccessibility::Object& object : accessibility->lastFocused()) {
        std::string problem;
        const auto reading = accessibility->read(object, problem);
        said += (said.empty() ? "" : ", ") +
                (reading ? reading->role.toStdString() + " \"" + reading->name.toStdString() + "\"" : problem);
    }
    return said;
}

void KeyboardWalk::openAndCloseMenu(const FocusStop& stop, const std::string& step) {
    run_.key(keysym::space, "Space (open the menu)");
    std::optional<ScreenMap> map;
    const MappedWindow* popup = nullptr;
    for (int round = 0; round < 25 && !popup; ++round) {
        run_.settle(100);
        map = run_.screen();
        if (!map) return;
        popup = popupOf(*map);
    }
    if (!popup) {
        fail(step + ": Space on the menu button " + named(stop.focus) + " opened no menu");
        return;
    }
    // The focus on one of the menu's own items.
    QStringList items;
    for (const MappedWidget& widget : map->widgets)
        if (widget.window == popup->index && widget.part) items << widget.accessible.simplified();
    if (const auto said = spoken(step + ", its menu opened")) {
        if (!said->second.role.contains(QStringLiteral("menu item")) || !items.contains(said->second.name.simplified()))
            fail(step + ": the menu Space opened on " + named(stop.focus) + " took no focus: AT-SPI's focus is on " +
                 said->second.role.toStdString() + " \"" + said->second.name.toStdString() + "\", not one of its items (" +
                 items.join(QStringLiteral(", ")).toStdString() + "); the focus events before: " + focusHistory());
    }
    run_.key(keysym::escape, "Escape (close the menu)");
    for (int round = 0; round < 25 && popup; ++round) {
        run_.settle(100);
        map = run_.screen();
        if (!map) return;
        popup = popupOf(*map);
    }
    if (popup) {
        fail(step + ": Escape did not close the menu of " + named(stop.focus));
        return;
    }
    if (!map->focus || keyOf(*map->focus) != stop.key()) {
        fail(step + ": after Escape closed its menu the focus is on " + (map->focus ? named(*map->focus) : "nothing") +
             ", not back on " + named(stop.focus));
        return;
    }
    if (const auto said = spoken(step + ", its menu closed")) {
        if (!near(said->second.extents, stop.focus.rect))
            fail(step + ": after Escape AT-SPI's focus is on " + said->second.role.toStdString() + " \"" +
                 said->second.name.toStdString() + "\", not back on " + named(stop.focus));
    }
}

std::vector<FocusStop> KeyboardWalk::walkPage() {
    std::vector<FocusStop> stops;
    const auto start = current_ ? current_ : now();
    if (!start) return stops;
    const std::string page = start->map.page.toStdString();
    if (!start->map.focus || !inSidebar(start->focus, start->map)) {
        fail("the walk of " + page + " begins with the focus in the sidebar, yet it is on " +
             (start->map.focus ? named(start->focus) : "nothing"));
        return stops;
    }
    auto first = press(keysym::tab, "Tab from the sidebar");
    if (!first) return stops;
    if (first->map.focus && inSidebar(first->focus, first->map)) {
        fail("Tab from the sidebar on " + page + " stays in the sidebar, on " + named(first->focus));
        return stops;
    }
    std::set<QString> reached;
    std::map<QString, MappedWidget> pressable;
    auto note = [&](const FocusStop& stop) {
        reached.insert(stop.key());
        const MappedWindow* window = stop.map.mainWindow();
        for (const MappedWidget& widget : stop.map.widgets) {
            if (widget.part || !widget.pressable || !widget.enabled || widget.rect.isEmpty()) continue;
            if (!window || widget.window != window->index || inSidebar(widget, stop.map)) continue;
            pressable.emplace(keyOf(widget), widget);
        }
    };
    std::optional<FocusStop> stop = first;
    for (int count = 1; stop && stop->map.focus; ++count) {
        if (inSidebar(stop->focus, stop->map)) break;
        if (count > kMostStops) {
            fail("Tab went " + std::to_string(kMostStops) + " stops on " + page + " without coming back to the sidebar");
            break;
        }
        stops.push_back(*stop);
        note(*stop);
        if (opensMenu(stop->focus)) openAndCloseMenu(*stop, "stop " + std::to_string(count) + " on " + page);
        stop = press(keysym::tab, "Tab (stop " + std::to_string(count + 1) + ")");
    }
    for (const auto& [key, widget] : pressable) {
        // A field's own clear button goes with the field (Escape clears it).
        if (widget.className == QStringLiteral("QLineEditIconButton")) continue;
        // The items of a list the focus stopped at are reached by its arrows,
        // one peeking in at its edge as well (what shows of it is inside).
        const bool inList = std::any_of(stops.begin(), stops.end(), [&widget](const FocusStop& at) {
            return !at.focus.isButton() && (at.focus.rect.contains(widget.full) || at.focus.rect.contains(widget.rect));
        });
        if (inList) continue;
        if (!reached.contains(key)) fail("Tab never reached " + named(widget) + " on " + page);
    }
    return stops;
}

}  // namespace vantry::live
