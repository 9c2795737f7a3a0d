#include "live/LiveVariants.h"

#include "live/GnomeKeyboard.h"
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"
#include "live/LiveTrayHost.h"
#include "live/XDriver.h"

#include <QDeadlineTimer>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace vantry::live {

namespace {

namespace fs = std::filesystem;

// What a person keeps that no cache base may reach: a project, a browser
// profile, settings of three kinds under ~/.config.
void addKeptThings(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        for (const char* file : {"Projects/thesis/chapter-1.md", ".config/gtk-3.0/settings.ini",
                                 ".config/google-chrome/Default/Cookies", ".config/org.example.Tool/state.json"}) {
            fs::create_directories((home / file).parent_path());
            std::ofstream(home / file) << "kept\n";
        }
    });
}

// ~/.cache made a link to `target` (relative to the home): a base the place
// table must judge by what it resolves to.
void cacheLinkedTo(LiveFixture& fixture, const char* target) {
    addKeptThings(fixture);
    fixture.changes.push_back([target](const fs::path& home) {
        fs::remove_all(home / ".cache");
        fs::create_directory_symlink(target, home / ".cache");
    });
}

// A widget whose words name one of the kept folders.
const MappedWidget* namingKept(const ScreenMap& map) {
    for (const auto& widget : map.widgets) {
        const QString said = widget.text + QChar('\n') + widget.accessible;
        for (const char* kept : {"Projects", "thesis", ".mozilla", "gtk-3.0", "google-chrome", "org.example.Tool"})
            if (said.contains(QLatin1String(kept))) return &widget;
    }
    return nullptr;
}

const MappedWidget* labelled(const ScreenMap& map, const QString& label) {
    for (const auto& widget : map.widgets)
        if (widget.enabled && widget.label() == label) return &widget;
    return nullptr;
}

// Clean ▸ Look Around, left to finish; fails when any finding on screen names
// one of the kept folders.
void cleanOffersNothingKept(LiveRun& run, const std::string& variant) {
    if (!run.openPage(QStringLiteral("Clean"))) {
        run.report().fail({run.run(), "visit", "the Clean page is not in the sidebar", 1, run.ring().last(), {}});
        return;
    }
    run.settle(800);
    auto map = run.screen();
    if (!map) return;
    if (const MappedWidget* look = labelled(*map, QStringLiteral("Look Around"))) run.click(*look);
    QDeadlineTimer limit(run.session().scaled(30000));
    while (!limit.hasExpired() && run.alive()) {
        run.settle(500);
        map = run.screen();
        if (map && labelled(*map, QStringLiteral("Look Again"))) break;
    }
    run.shoot("variants/" + variant + "-clean.png");
    if (!map || !labelled(*map, QStringLiteral("Look Again"))) {
        run.report().fail({run.run(), "visit", "Clean's look did not finish within 30 s", 1, run.ring().last(), {}});
        return;
    }
    // Each section opened (the review folds them), scrolling down for those
    // below; every row on show is read each time.
    std::set<QString> opened;
    for (int round = 0; round < 14 && run.alive(); ++round) {
        map = run.screen();
        if (!map) return;
        if (const MappedWidget* offered = namingKept(*map)) {
            run.shoot("variants/" + variant + "-offered.png");
            run.report().fail({run.run(), "visit",
                               "Clean offers \"" + offered->label().toStdString() +
                                   "\" while ~/.cache leads somewhere a person keeps things",
                               1, run.ring().last(), {}});
            return;
        }
        const MappedWindow* window = map->mainWindow();
        if (!window) return;
        const MappedWidget* next = nullptr;
        for (const auto& widget : map->widgets) {
            const bool onShow = widget.window == window->index && window->rect.contains(widget.centre()) &&
                                widget.centre().y() < window->rect.bottom() - 120;  // clear of the clean bar
            if (widget.className == "vantry::CleanSectionCardHeader" && onShow && !opened.contains(widget.accessible)) {
                next = &widget;
                break;
            }
        }
        if (next) {
            opened.insert(next->accessible);
            run.click(*next);
            run.settle(500);
            continue;
        }
        for (int notch = 0; notch < 3; ++notch)
            run.clickAt(window->rect.center() + QPoint(120, 0), "scroll the review down", 20, 5);
        run.settle(400);
    }
    run.shoot("variants/" + variant + "-clean-opened.png");
}

void trayFail(LiveRun& run, const std::string& detail) {
    run.report().fail({run.run(), "visit", "sni-tray: " + detail, 1, run.ring().last(), {}});
}

// A desktop with a StatusNotifierItem tray: the host comes first and the app
// starts again beside it (Qt takes the tray's path at its start). A click on
// the icon the host draws opens the popover with the board's cards.
void trayPopover(LiveRun& run) {
    LiveTrayHost host(run.session());
    if (const std::string problem = host.waitUntilUp(run.session().scaled(15000)); !problem.empty()) {
        trayFail(run, problem);
        return;
    }
    if (!run.begin("variant sni-tray", LiveFixture::standard())) return;
    std::optional<QRect> icon;
    QDeadlineTimer shown(run.session().scaled(15000));
    while (!shown.hasExpired() && run.alive() && !(icon = LiveTrayHost::iconIn(run.x().screenshot()))) run.settle(200);
    run.shoot("variants/sni-tray-bar.png");
    if (!icon) {
        trayFail(run, "the host's bar never showed the app's icon");
        return;
    }
    run.clickAt(icon->center(), "the app's icon in the tray");
    run.settle(1500);
    auto map = run.screen();
    if (!map) return;
    const MappedWindow* popover = nullptr;
    for (const auto& window : map->windows)
        if (window.className == "vantry::PopoverWindow") popover = &window;
    if (!popover) {
        trayFail(run, "a click on the tray's icon opened no popover");
        return;
    }
    const int index = popover->index;
    const auto inPopover = [&](const QString& className) {
        int count = 0;
        for (const MappedWidget* widget : map->of(className))
            if (widget->window == index) ++count;
        return count;
    };
    // Readings land within a few seconds of the start.
    run.settle(3000);
    run.shoot("variants/sni-tray-popover.png");
    map = run.screen();
    if (map && inPopover("vantry::PopoverWidgetCard") == 0) trayFail(run, "the popover shows no cards");
    run.key(keysym::escape, "Escape");
    run.settle(500);
}

}  // namespace

const std::vector<LiveVariant>& liveVariants() {
    static const std::vector<LiveVariant> variants{
        // A first start: the welcome shows instead of the pages.
        {"welcome", [](LiveFixture& fixture) { fixture.preferences.erase("vantry.onboarded"); }, {},
         [](LiveRun& run) {
             steps::clickThrough(run, {"Continue", "Get started"}, 6);
             steps::shortVisit(run);
         }},
        // Everything behind a feature flag stays hidden.
        {"flags-off",
         [](LiveFixture& fixture) {
             for (const auto& key : featureFlagKeys()) fixture.preferences[key] = false;
         },
         {}, {}},
        // ~/.cache leads to the home: nothing of the home is a cache.
        {"cache-is-home", [](LiveFixture& fixture) { cacheLinkedTo(fixture, "."); }, {},
         [](LiveRun& run) {
             cleanOffersNothingKept(run, "cache-is-home");
             if (run.openPage(QStringLiteral("Explore"))) run.settle(1500);
         }},
        // A StatusNotifierItem tray: its icon opens the popover.
        {"sni-tray", {}, {}, trayPopover},
        // ~/.cache leads to another base, ~/.config: no setting is a cache.
        {"cache-is-config", [](LiveFixture& fixture) { cacheLinkedTo(fixture, ".config"); }, {},
         [](LiveRun& run) { cleanOffersNothingKept(run, "cache-is-config"); }},
        // A GNOME session, whose keyboard keys the tweaks read and write.
        {"gnome-keyboard", [](LiveFixture& fixture) { fixture.changes.push_back(gnomeKeyboardKeys); },
         [](QProcessEnvironment& environment) { environment.insert("XDG_CURRENT_DESKTOP", "GNOME"); }, gnomeKeyboardSteps},
    };
    return variants;
}

}  // namespace vantry::live
