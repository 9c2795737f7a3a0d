// Sheets, popovers and windows in the scheme shown: each one a person opens
// on the roads below must settle painted, its text readable on its ground in
// the screenshot, in both schemes; Settings with each Theme; Escape closes
// "Review all" at once after the click; a tile paused and pressed again with
// the pointer resting acts on the same app.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/UserApps.h"
#include "live/XDriver.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace vantry::live {

namespace {

// Sheets this visit opens are first seen as a window or a panel of these.
bool isSurface(const MappedWindow& window) { return window.kind == "dialog" || window.kind == "popup"; }

// WCAG 2 contrast of two screen colours (the driver links none of the app).
double contrast(const QColor& a, const QColor& b) {
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto luminance = [&](const QColor& c) {
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most common colour of the area (its ground) and the strongest contrast
// any other pixel makes with it: text that reads gives 3 or more; a blank
// (or stale one-colour) surface gives about 1.
struct Reading {
    QColor ground;
    double strongest = 1;
    int inked = 0;  // pixels far from the ground
};

Reading read(const QImage& shot, const QRect& area) {
    Reading reading;
    const QRect inside = area.intersected(shot.rect());
    if (inside.isEmpty()) return reading;
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2) ++counts[shot.pixel(x, y)];
    reading.ground = QColor(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first);
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QColor pixel = shot.pixelColor(x, y);
            const double against = contrast(pixel, reading.ground);
            reading.strongest = std::max(reading.strongest, against);
            if (against >= 3) ++reading.inked;
        }
    }
    return reading;
}

const MappedWidget* findWidget(const ScreenMap& map, const std::function<bool(const MappedWidget&)>& wanted) {
    for (const auto& widget : map.widgets)
        if (widget.enabled && wanted(widget)) return &widget;
    return nullptr;
}

const MappedWidget* labelled(const ScreenMap& map, const QString& prefix) {
    return findWidget(map, [&](const MappedWidget& w) { return w.isButton() && w.label().startsWith(prefix); });
}

// The surface a click opened: a new dialog or popup window, else the
// largest sheet-like widget (a sheet, panel, popover, modal) that was not
// there before.
std::optional<QRect> openedSurface(const ScreenMap& before, const ScreenMap& after) {
    for (const auto& window : after.windows) {
        if (!isSurface(window) || window.minimized) continue;
        const bool known = std::any_of(before.windows.begin(), before.windows.end(), [&](const MappedWindow& w) {
            return w.xid == window.xid && w.xid != 0;
        });
        if (!known) return window.rect;
    }
    static const QRegularExpression sheetLike(QStringLiteral("Sheet|Panel|Popover|Modal|Dialog|Overlay|Card$"));
    std::optional<QRect> largest;
    for (const auto& widget : after.widgets) {
        if (!sheetLike.match(widget.className).hasMatch() || widget.rect.width() < 200 || widget.rect.height() < 120)
            continue;
        const bool known = std::any_of(before.widgets.begin(), before.widgets.end(), [&](const MappedWidget& w) {
            return w.className == widget.className && w.rect == widget.rect;
        });
        if (known) continue;
        if (!largest || widget.rect.width() * widget.rect.height() > largest->width() * largest->height())
            largest = widget.rect;
    }
    return largest;
}

// Checks the surface in the screenshot: painted (not one colour) and its
// text readable on its ground.
void judge(LiveRun& run, const std::string& what, const QRect& area, const std::string& scheme) {
    const Reading reading = read(run.x().screenshot(), area);
    // The ground is the scheme's: a light sheet in the dark scheme (or the
    // reverse) is a sheet that did not take it, whatever its ink.
    const bool darkGround = reading.ground.lightness() < 110;
    if (darkGround != (scheme == "dark") && reading.ground.isValid())
        run.report().fail({run.run(), "scheme",
                           what + " stands on a " + (darkGround ? "dark" : "light") + " ground (" +
                               reading.ground.name().toStdString() + ") in the " + scheme + " scheme",
                           1, run.ring().last(), {}});
    if (reading.inked < 40)
        run.report().fail({run.run(), "paint", what + " stays unpainted in the " + scheme + " scheme", 1,
                           run.ring().last(), {}});
    else if (reading.strongest < 3)
        run.report().fail({run.run(), "contrast",
                           what + ": the text on its ground reaches only " + std::to_string(reading.strongest) +
                               ":1 in the " + scheme + " scheme (ground " + reading.ground.name().toStdString() + ")",
                           1, run.ring().last(), {}});
}

// Clicks the button, waits for what it opens, judges and shoots it, then
// closes it with Escape. False when the button or the surface is not there.
bool openAndJudge(LiveRun& run, const std::function<const MappedWidget*(const ScreenMap&)>& find,
                  const std::string& what, const std::string& scheme, int settle = 1200) {
    auto before = run.screen();
    if (!before) return false;
    const MappedWidget* button = find(*before);
    if (!button) {
        run.fail("nothing on screen opens the " + what + "; on screen: " + run.pressableNow());
        return false;
    }
    run.click(*button);
    run.settle(settle);
    auto after = run.screen();
    const std::optional<QRect> surface = after ? openedSurface(*before, *after) : std::nullopt;
    if (!surface) {
        run.fail(what + " opened nothing (" + before->surfaces().toStdString() + " → " +
                 (after ? after->surfaces().toStdString() : std::string("no answer")) + ")");
        run.shoot(scheme + "/schemes/" + slug(QString::fromStdString(what)) + "-not-opened.png");
        return false;
    }
    judge(run, what, *surface, scheme);
    run.shoot(scheme + "/schemes/" + slug(QString::fromStdString(what)) + ".png");
    run.key(keysym::escape, "Escape");
    run.settle(600);
    return true;
}

bool openAndJudge(LiveRun& run, const QString& prefix, const std::string& what, const std::string& scheme,
                  int settle = 1200) {
    return openAndJudge(
        run, [&](const ScreenMap& map) { return labelled(map, prefix); }, what, scheme, settle);
}

void reviewAllThenEscape(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Overview"))) return;
    // "Review all" is offered once the docket holds two tasks or more, which
    // this computer's own state decides (its updates, its load): the look is
    // given time to find them, and with fewer none may be offered.
    std::optional<ScreenMap> map;
    const MappedWidget* review = nullptr;
    std::size_t tasks = 0;
    QDeadlineTimer looked(run.session().scaled(10000));
    while (!review && run.alive()) {
        run.settle(500);
        map = run.screen();
        if (!map) return;
        review = labelled(*map, QStringLiteral("Review all"));
        tasks = map->of(QStringLiteral("vantry::DocketCard")).size();
        if (looked.hasExpired()) break;
    }
    if (!review) {
        run.shoot(scheme + "/schemes/overview-without-review-all.png");
        run.need(tasks < 2, "the docket holds " + std::to_string(tasks) + " tasks and offers no \"Review all\"");
        return;
    }
    run.click(*review);
    run.settle(60);  // Escape at once after the click
    run.key(keysym::escape, "Escape at once");
    const auto open = [](const ScreenMap& map) {
        return !map.of(QStringLiteral("vantry::DetailSheetPanel")).empty() ||
               std::any_of(map.windows.begin(), map.windows.end(), isSurface);
    };
    // The close runs to its end: on a busy machine later than half a second.
    run.settle(500);
    auto after = run.screen();
    QDeadlineTimer limit(run.session().scaled(2000));
    while (after && open(*after) && !limit.hasExpired() && run.alive()) {
        run.settle(250);
        after = run.screen();
    }
    if (after && open(*after)) run.fail("\"Review all\" did not close on Escape pressed at once");
    openAndJudge(run, QStringLiteral("Review all"), "review all sheet", scheme, 900);
}

void overviewSheets(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Overview"))) return;
    run.settle(1000);
    for (const auto& [prefix, what] : {std::pair{QStringLiteral("Space"), std::string("space sheet")},
                                       std::pair{QStringLiteral("Speed"), std::string("speed sheet")}}) {
        const auto card = [&](const ScreenMap& map) {
            return findWidget(map, [&](const MappedWidget& w) {
                return (w.label().startsWith(prefix) || w.accessible.startsWith(prefix)) && w.rect.width() > 60 &&
                       w.className == QLatin1String("vantry::BentoCardCell");
            });
        };
        if (auto map = run.screen(); map && !card(*map)) {
            QStringList cards;
            for (const MappedWidget* cell : map->of(QStringLiteral("vantry::BentoCardCell"))) cards << cell->label();
            run.fail("no " + what + " card on the Overview, among " + cards.join(QStringLiteral(", ")).toStdString());
            continue;
        }
        openAndJudge(run, card, what, scheme);
    }
}

void cleanSheets(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Clean"))) return;
    run.settle(800);
    if (!steps::cleanReview(run, 8000)) return;
    // The section's ⓘ: kept from screen readers (its header offers "About
    // this" among its actions), so found by what it shows.
    openAndJudge(
        run, [](const ScreenMap& map) { return findWidget(map, [](const MappedWidget& w) { return w.label() == "About this"; }); },
        "clean about sheet", scheme);
    openAndJudge(run, QStringLiteral("Preview"), "clean preview sheet", scheme, 2000);
}

void settingsThemes(LiveRun& run, const std::string& scheme) {
    auto map = run.screen();
    if (!map) return;
    const MappedWidget* open = labelled(*map, QStringLiteral("Settings"));
    if (!run.need(open, "no Settings button on screen")) return;
    run.click(*open);
    run.settle(1200);
    if (auto shown = run.screen()) {
        if (const MappedWidget* tab = findWidget(*shown, [](const MappedWidget& w) {
                return w.className == QLatin1String("vantry::SettingsTabButton") && w.label() == QLatin1String("Appearance");
            })) {
            run.click(*tab);
            run.settle(700);
        }
    }
    // The Theme strip's segments, in order: System, Light, Dark.
    const QStringList order{QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")};
    for (const QString theme : {QStringLiteral("Dark"), QStringLiteral("Light"), QStringLiteral("System")}) {
        auto shown = run.screen();
        if (!shown) return;
        const MappedWindow* window = nullptr;
        for (const auto& w : shown->windows)
            if (w.title.contains(QStringLiteral("Settings"))) window = &w;
        // The strip itself: the narrowest of what is named "Theme" (its row is too).
        const MappedWidget* strip = nullptr;
        for (const auto& w : shown->widgets) {
            if (!window || w.window != window->index || w.rect.width() < 60) continue;
            if (!w.accessible.startsWith(QStringLiteral("Theme")) && !w.label().startsWith(QStringLiteral("Theme")))
                continue;
            if (w.className == QLatin1String("vantry::KitText")) continue;
            if (!strip || w.rect.width() < strip->rect.width()) strip = &w;
        }
        if (!window || !strip) {
            QStringList seen;
            for (const auto& w : shown->windows) seen << w.kind + ":" + w.title;
            for (const auto& w : shown->widgets)
                if (window && w.window == window->index) seen << w.className + "/" + w.label();
            run.report().fail({run.run(), "step",
                               "Settings shows no Theme choice (" + seen.join(QStringLiteral("; ")).toStdString() + ")",
                               1, run.ring().last(), {}});
            break;
        }
        const int index = static_cast<int>(order.indexOf(theme));
        const QPoint at(strip->rect.left() + strip->rect.width() * (2 * index + 1) / 6, strip->rect.center().y());
        run.clickAt(at, "Theme " + theme.toStdString());
        run.settle(900);
        // A pinned Theme is the scheme Settings must show, whatever the desktop's.
        const std::string shownScheme =
            theme == QLatin1String("Dark") ? "dark" : theme == QLatin1String("Light") ? "light" : scheme;
        judge(run, "Settings with Theme " + theme.toStdString(), window->rect, shownScheme);
        // The window's ground follows the Theme: dark pinned reads dark, light pinned light.
        const QColor ground = read(run.x().screenshot(), window->rect).ground;
        const bool darkGround = ground.lightness() < 128;
        if ((theme == QLatin1String("Dark") && !darkGround) || (theme == QLatin1String("Light") && darkGround))
            run.report().fail({run.run(), "scheme",
                               "Settings with Theme " + theme.toStdString() + " shows a ground of " +
                                   ground.name().toStdString(),
                               1, run.ring().last(), {}});
        run.shoot(scheme + "/schemes/settings-theme-" + slug(theme) + ".png");
    }
    run.key(keysym::escape, "Escape");
    run.settle(600);
}

void extensionPicked(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Extensions"))) return;
    run.settle(2000);
    auto map = run.screen();
    if (!map || !map->mainWindow()) return;
    const MappedWidget* row = findWidget(*map, [](const MappedWidget& w) {
        return w.className.contains(QStringLiteral("ExtensionRow")) || w.role == QLatin1String("row");
    });
    if (!run.need(row, "no extension row to pick, though the fixture's Firefox profile holds two")) return;
    run.click(*row);
    run.settle(1500);  // the inspector's slide, to its end
    auto after = run.screen();
    const auto inspectors = after ? after->of(QStringLiteral("vantry::BrowserExtensionInspector"))
                                  : std::vector<const MappedWidget*>{};
    if (!run.need(!inspectors.empty(), "picking an extension opened no inspector")) return;
    judge(run, "the extension inspector", inspectors.front()->rect, scheme);
    run.shoot(scheme + "/schemes/extension-picked.png");
    run.key(keysym::escape, "Escape");
    run.settle(500);
}

void keepAwake(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Tools"))) return;
    run.settle(1000);
    // The tool's control is named after its id; it reads "Keep this computer awake, off".
    const auto control = [](const ScreenMap& map) {
        return findWidget(map, [](const MappedWidget& w) {
            return (w.className == QLatin1String("vantry::QuickToolControl") && w.name == QLatin1String("awake")) ||
                   w.accessible.startsWith(QStringLiteral("Keep this computer awake"));
        });
    };
    const auto shown = run.screen();
    if (shown && !run.need(control(*shown), "the Tools page shows no Keep Awake control (object \"awake\")")) return;
    openAndJudge(run, control, "keep awake popover", scheme);
}

void runningResting(LiveRun& run, const std::string& scheme) {
    const userApps::Running apps(run);
    if (!apps.started() || !run.openPage(QStringLiteral("Running now"))) return;
    // Refresh, as a person would who just started something.
    run.key(0x72, "Ctrl+R", {keysym::control});
    run.settle(2500);
    auto map = run.screen();
    if (!map) return;
    const auto tiles = map->of(QStringLiteral("vantry::AppTileCard"));
    if (!run.need(tiles.size() >= 2, "fewer than two running tiles (" + std::to_string(tiles.size()) + ") to press")) return;
    const MappedWidget* first = tiles.front();
    const QString name = first->accessible.section(QLatin1Char(','), 0, 0);
    const QPoint at = first->centre();
    // A click turns the tile (a press on it); a second with the pointer resting
    // must find the same app there, however the scan re-ranked the rest.
    run.clickAt(at, "press the first tile");
    run.settle(2500);  // a scan or two
    auto again = run.screen();
    if (!again) return;
    for (const MappedWidget* tile : again->of(QStringLiteral("vantry::AppTileCard"))) {
        if (!tile->rect.contains(at)) continue;
        if (tile->accessible.section(QLatin1Char(','), 0, 0) != name)
            run.report().fail({run.run(), "order",
                               "with the pointer resting, the tile under it became " +
                                   tile->accessible.toStdString() + " instead of " + name.toStdString(),
                               1, run.ring().last(), {}});
    }
    run.clickAt(at, "press it again, the pointer resting");
    run.settle(600);
    run.shoot(scheme + "/schemes/running-resting.png");
    run.movePointer(QPoint(4, 4), "the pointer leaves the board");
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{
    .name = "schemes",
    .prepare =
        [](LiveFixture& fixture) {
            userApps::prepare(fixture);
            // Two extensions in the fixture's Firefox profile, so one can be picked.
            fixture.changes.push_back([](const std::filesystem::path& home) {
                std::ofstream(home / ".mozilla/firefox/q7x2k1ab.default-release/extensions.json")
                    << R"({"schemaVersion":36,"addons":[)"
                    << R"({"id":"reader@example.org","type":"extension","location":"app-profile","version":"2.1",)"
                    << R"("active":true,"signedState":2,"defaultLocale":{"name":"Quiet Reader"},)"
                    << R"("userPermissions":{"permissions":["tabs","storage"],"origins":["<all_urls>"]}},)"
                    << R"({"id":"notes@example.org","type":"extension","location":"app-profile","version":"0.9",)"
                    << R"("active":true,"signedState":2,"defaultLocale":{"name":"Margin Notes"},)"
                    << R"("userPermissions":{"permissions":["storage"],"origins":[]}}]})";
            });
        },
    .steps =
        [](LiveRun& run, const std::string& scheme) {
            if (!run.alive() && !run.revive()) return;
            reviewAllThenEscape(run, scheme);
            overviewSheets(run, scheme);
            cleanSheets(run, scheme);
            settingsThemes(run, scheme);
            extensionPicked(run, scheme);
            keepAwake(run, scheme);
            runningResting(run, scheme);
            run.openPage(QStringLiteral("Overview"));
        },
    .bothSchemes = true,
}};

}  // namespace

}  // namespace vantry::live
