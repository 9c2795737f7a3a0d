#include "live/LiveVariants.h"

#include "live/GnomeKeyboard.h"
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"
#include "live/LiveTrayHost.h"
#include "live/VariantCacheWorkTree.h"
#include "live/XDriver.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <QThread>

#include <grp.h>
#include <linux/close_range.h>
#include <signal.h>
#include <unistd.h>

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
        for (const char* kept : cacheHoldsWorkTree::kKeptNames)
            if (said.contains(QLatin1String(kept))) return &widget;
    }
    return nullptr;
}

// Clean ▸ Look Around, left to finish; fails when any finding on screen names
// one of the kept folders.
void cleanOffersNothingKept(LiveRun& run, const std::string& variant) {
    if (!run.openPage(QStringLiteral("Clean"))) return;
    run.settle(800);
    const bool reviewed = steps::cleanReview(run, 30000);
    run.shoot("variants/" + variant + "-clean.png");
    if (!reviewed) return;
    std::optional<ScreenMap> map;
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

void trayFail(LiveRun& run, const std::string& variant, const std::string& detail) {
    run.report().fail({run.run(), "visit", variant + ": " + detail, 1, run.ring().last(), {}});
}

const MappedWindow* popoverIn(const ScreenMap& map) {
    for (const auto& window : map.windows)
        if (window.className == "vantry::PopoverWindow") return &window;
    return nullptr;
}

// The widgets of a class in one window (none without the window).
std::vector<const MappedWidget*> inWindow(const ScreenMap& map, const QString& className, const MappedWindow* window) {
    std::vector<const MappedWidget*> found;
    for (const MappedWidget* widget : map.of(className))
        if (window && widget->window == window->index) found.push_back(widget);
    return found;
}

// The host comes first and the app starts again beside it (Qt takes the
// tray's path at its start); where the bar shows the app's icon, or none.
std::optional<QRect> startBesideTray(LiveRun& run, LiveTrayHost& host, const std::string& variant,
                                     const LiveFixture& fixture) {
    if (const std::string problem = host.waitUntilUp(run.session().scaled(15000)); !problem.empty()) {
        trayFail(run, variant, problem);
        return std::nullopt;
    }
    if (!run.begin("variant " + variant, fixture)) return std::nullopt;
    std::optional<QRect> icon;
    QDeadlineTimer shown(run.session().scaled(15000));
    while (!shown.hasExpired() && run.alive() && !(icon = LiveTrayHost::iconIn(run.x().screenshot()))) run.settle(200);
    run.shoot("variants/" + variant + "-bar.png");
    if (!icon) trayFail(run, variant, "the tray never showed the app's icon");
    return icon;
}

// A click on the tray's icon opens the popover; its map once it shows, or none.
std::optional<ScreenMap> clickIcon(LiveRun& run, const QRect& icon, const std::string& variant) {
    run.clickAt(icon.center(), "the app's icon in the tray");
    QDeadlineTimer limit(run.session().scaled(3000));
    while (!limit.hasExpired() && run.alive()) {
        run.settle(150);
        auto map = run.screen();
        if (!map) return std::nullopt;
        if (popoverIn(*map)) return map;
    }
    trayFail(run, variant, "a click on the tray's icon opened no popover");
    return std::nullopt;
}

// The popover from the tray shows the board's cards once readings land
// (within a few seconds of the start); Escape closes it.
bool popoverWithCards(LiveRun& run, const QRect& icon, const std::string& variant) {
    auto map = clickIcon(run, icon, variant);
    if (!map) return false;
    run.settle(3000);
    run.shoot("variants/" + variant + "-popover.png");
    map = run.screen();
    if (!map) return false;
    if (inWindow(*map, "vantry::PopoverWidgetCard", popoverIn(*map)).empty()) {
        trayFail(run, variant, "the popover shows no cards");
        return false;
    }
    run.key(keysym::escape, "Escape");
    run.settle(500);
    map = run.screen();
    if (map && popoverIn(*map)) trayFail(run, variant, "Escape left the popover open");
    return map && !popoverIn(*map);
}

// The status menu among the windows: a menu whose first entry opens the app.
bool statusMenuIn(const ScreenMap& map) {
    for (const auto& window : map.windows)
        if (window.className == "QMenu" && map.named(QStringLiteral("Open Vantry"), &window)) return true;
    return false;
}

// With the popover shown from the icon, a right click on the icon, and then
// a Ctrl-click, each closes it and shows the status menu, which Escape
// closes: the popup's grab once took those presses from the tray, and the
// popover only closed.
void menuOverPopover(LiveRun& run, const QRect& icon, const std::string& variant) {
    for (const bool control : {false, true}) {
        const std::string what = control ? "a Ctrl-click" : "a right click";
        if (!clickIcon(run, icon, variant)) return;
        run.settle(600);
        if (control) run.clickHolding(icon.center(), "the app's icon in the tray", keysym::control, "Ctrl");
        else run.clickAt(icon.center(), "the app's icon in the tray", 40, 3);
        std::optional<ScreenMap> map;
        QDeadlineTimer limit(run.session().scaled(3000));
        do {
            run.settle(150);
            map = run.screen();
        } while (map && !(statusMenuIn(*map) && !popoverIn(*map)) && !limit.hasExpired() && run.alive());
        run.shoot("variants/" + variant + "-menu-" + (control ? "ctrl-click" : "right-click") + ".png");
        if (!map) return;
        if (popoverIn(*map)) trayFail(run, variant, what + " on the icon left the popover open");
        else if (!statusMenuIn(*map)) trayFail(run, variant, what + " on the icon while the popover showed opened no menu");
        run.key(keysym::escape, "Escape");
        run.settle(400);
    }
}

// An XEmbed tray (Debian's trayer): its icon opens the popover with its
// cards, and the menu over it.
void xembedTray(LiveRun& run) {
    LiveTrayHost host(run.session(), LiveTrayHost::Kind::xembed);
    const auto icon = startBesideTray(run, host, "xembed-tray", LiveFixture::standard());
    if (!icon || !popoverWithCards(run, *icon, "xembed-tray")) return;
    menuOverPopover(run, *icon, "xembed-tray");
}

fs::path leftoverFolder(const fs::path& home, int round) { return home / ("projects/lantern-" + std::to_string(round)); }

// Two development servers' projects, one for each scheme's free-up.
void addLeftoverProjects(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        for (int round : {0, 1}) {
            const fs::path folder = leftoverFolder(home, round);
            fs::create_directories(folder);
            std::ofstream(folder / "package.json") << "{\"name\": \"lantern\", \"private\": true}\n";
            // Holds memory and waits, as a development server someone forgot does.
            std::ofstream(folder / "server.js") << "const held = Buffer.alloc(160 * 1024 * 1024, 1);\n"
                                                   "setInterval(() => { held[0] ^= 1; }, 60000);\n";
        }
    });
}

// The development server running in a project's folder, or 0.
pid_t serverIn(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code unread;
        if (fs::read_symlink(entry.path() / "cwd", unread) == folder) return static_cast<pid_t>(std::stoi(name));
    }
    return 0;
}

// A development server left behind by the app's user: `setsid -f` starts it
// in a session of its own and leaves, so init adopts it; it holds nothing
// the check has open. Its pid, or 0.
pid_t leaveServer(LiveRun& run, int round) {
    const LiveUser user = run.session().user();
    const fs::path folder = leftoverFolder(run.session().home(), round);
    QProcess launch;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(run.session().home().string()));
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    launch.setProcessEnvironment(environment);
    launch.setWorkingDirectory(QString::fromStdString(folder.string()));
    launch.setStandardInputFile(QProcess::nullDevice());
    launch.setStandardOutputFile(QProcess::nullDevice());
    launch.setStandardErrorFile(QProcess::nullDevice());
    launch.setChildProcessModifier([user] {
        if (user.separate && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    });
    run.ring().add("setsid -f node server.js as the app's user");
    launch.start(QStringLiteral("/usr/bin/setsid"), {QStringLiteral("-f"), QStringLiteral("/usr/bin/node"), QStringLiteral("server.js")});
    if (!launch.waitForFinished(5000) || launch.exitCode() != 0) return 0;
    QDeadlineTimer limit(3000);
    pid_t server = 0;
    while (!(server = serverIn(folder)) && !limit.hasExpired()) QThread::msleep(50);
    return server;
}

bool shows(const ScreenMap& map, const QString& className, const MappedWindow* window) {
    if (window) return !inWindow(map, className, window).empty();
    // Anywhere but the popover.
    const MappedWindow* popover = popoverIn(map);
    for (const MappedWidget* widget : map.of(className))
        if (!popover || widget->window != popover->index) return true;
    return false;
}

// Waits until `className` shows in `window` (anywhere but the popover when
// none); the last map, or none when it never did.
std::optional<ScreenMap> waitFor(LiveRun& run, const QString& className, bool inPopover, int milliseconds) {
    QDeadlineTimer limit(run.session().scaled(milliseconds));
    while (run.alive()) {
        auto map = run.screen();
        if (!map) return std::nullopt;
        if (shows(*map, className, inPopover ? popoverIn(*map) : nullptr)) return map;
        if (limit.hasExpired()) return std::nullopt;
        run.settle(150);
    }
    return std::nullopt;
}

// Free Up Memory with the popover from the tray, in one scheme. No control
// in the popover starts it: the Actions menu does (the tray's menu and the
// desktop action close the popover first); the freeing view shows over the
// main window while no popover is open, and the popover opened from the
// tray shows the freeing view, then the freed view, whose Done brings its
// board back.
void freeUpSteps(LiveRun& run, const QRect& icon, const std::string& scheme, pid_t server);

void freeUpBesideTray(LiveRun& run, const QRect& icon, const std::string& scheme, int round) {
    const pid_t server = leaveServer(run, round);
    if (!server)
        return trayFail(run, "sni-tray", "the development server left behind did not start (scripts/bootstrap installs nodejs)");
    freeUpSteps(run, icon, scheme, server);
    if (::kill(server, 0) == 0) {
        trayFail(run, "sni-tray", "Free Up Memory left the development server (pid " + std::to_string(server) + ") running");
        ::kill(server, SIGKILL);
    }
}

void freeUpSteps(LiveRun& run, const QRect& icon, const std::string& scheme, pid_t server) {
    const std::string variant = "sni-tray";
    const std::string shots = "variants/sni-tray-" + scheme + "-";
    if (::kill(server, 0) != 0) return trayFail(run, variant, "the development server left behind ended by itself");
    // A look at the processes that sees the server, then the Actions menu's
    // Free Up Memory; a first press on an older look re-reads and toasts.
    run.settle(1500);
    std::optional<ScreenMap> map;
    for (int press = 0; press < 3 && !map && run.alive(); ++press) {
        if (!run.openPage(QStringLiteral("Running now"))) return;
        run.key(0x72, "Ctrl+R", {keysym::control});
        run.settle(1500);
        run.key(0x66, "Ctrl+Shift+F", {keysym::control, keysym::shift});
        map = waitFor(run, "vantry::FreeingView", false, 1200);
    }
    if (!map) return trayFail(run, variant, "Free Up Memory showed no freeing view over the main window with the popover closed");
    run.shoot(shots + "freeing-window.png");
    // The popover opened from the tray while the ring runs.
    if (!clickIcon(run, icon, variant)) return;
    map = waitFor(run, "vantry::FreeingView", true, 600);
    if (!map) {
        run.shoot(shots + "popover-no-freeing.png");
        return trayFail(run, variant, "the popover opened from the tray during the free-up shows no freeing view");
    }
    run.shoot(shots + "popover-freeing.png");
    run.key(keysym::escape, "Escape");
    run.settle(200);
    if (auto after = run.screen(); after && !popoverIn(*after))
        return trayFail(run, variant, "Escape while freeing closed the popover");
    map = waitFor(run, "vantry::FreedView", true, 10000);
    if (!map) return trayFail(run, variant, "the popover never showed the freed view");
    run.settle(1200);  // the figure counts up
    run.shoot(shots + "popover-freed.png");
    // Closed, the popover leaves the freed view over the main window.
    run.key(keysym::escape, "Escape");
    run.settle(600);
    map = run.screen();
    if (!map) return;
    if (popoverIn(*map)) return trayFail(run, variant, "Escape on the freed view left the popover open");
    if (!shows(*map, "vantry::FreedView", nullptr)) trayFail(run, variant, "with the popover closed the main window shows no freed view");
    run.shoot(shots + "freed-window.png");
    // Opened again, the popover still shows the outcome; Done brings the board back.
    if (!(map = clickIcon(run, icon, variant))) return;
    run.settle(400);
    map = run.screen();
    if (!map) return;
    const MappedWindow* popover = popoverIn(*map);
    const MappedWidget* done = nullptr;
    for (const auto& widget : map->widgets)
        if (popover && widget.window == popover->index && widget.enabled && widget.label() == QStringLiteral("Done")) done = &widget;
    if (!done) return trayFail(run, variant, "the popover opened again after the free-up shows no Done");
    run.click(*done);
    map = waitFor(run, "vantry::PopoverWidgetCard", true, 3000);
    if (!map) return trayFail(run, variant, "Done in the freed view brought no board back to the popover");
    if (shows(*map, "vantry::FreedView", nullptr)) trayFail(run, variant, "after Done the main window still shows the freed view");
    run.shoot(shots + "popover-after.png");
    run.key(keysym::escape, "Escape");
    run.settle(400);
}

// A StatusNotifierItem tray: its icon opens the popover with its cards, and
// the popover from the tray shows the free-up, in both schemes.
void sniTray(LiveRun& run) {
    LiveTrayHost host(run.session(), LiveTrayHost::Kind::statusNotifier);
    LiveFixture fixture = LiveFixture::standard();
    addLeftoverProjects(fixture);
    const auto icon = startBesideTray(run, host, "sni-tray", fixture);
    if (!icon || !popoverWithCards(run, *icon, "sni-tray")) return;
    menuOverPopover(run, *icon, "sni-tray");
    freeUpBesideTray(run, *icon, "light", 0);
    if (!run.alive()) return;
    steps::flipScheme(run, true);
    run.settle(800);
    freeUpBesideTray(run, *icon, "dark", 1);
}

// Under a German locale, with 60-letter names in the home: every page at
// the widest and the narrowest window, in both schemes, draws no text cut
// where its container has room or where no cut is declared.
void germanFit(LiveRun& run) {
    std::set<QString> known;
    for (const bool dark : {false, true}) {
        if (dark) steps::flipScheme(run, true);
        const std::string scheme = dark ? "dark" : "light";
        for (const int width : {1440, 920}) {
            if (!run.need(run.resizeMainWindow(width, 820), "no main window to make " + std::to_string(width) + " px wide"))
                return;
            run.settle(600);
            for (const QString& page : run.pages()) {
                if (!run.alive()) return;
                if (!run.openPage(page)) continue;
                run.settle(700);
                run.shoot("german/" + scheme + "/" + std::to_string(width) + "/" + slug(page) + ".png");
                steps::reportMisfits(run, "German, " + page.toStdString() + " at " + std::to_string(width) + " px, " + scheme,
                                     known);
            }
        }
    }
}

// The home's Trash/files made a link to ~/Documents, which holds the
// person's files: the Overview's Trash card says it is left alone and
// offers no emptying of what the link shows.
void trashLinkedToDocuments(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        fs::create_directories(home / "Documents");
        std::ofstream(home / "Documents/budget-2027.ods") << std::string(64 * 1024, 'b');
        fs::remove_all(home / ".local/share/Trash/files");
        fs::create_directory_symlink(home / "Documents", home / ".local/share/Trash/files");
    });
}

void trashLeftAlone(LiveRun& run) {
    if (!run.openPage(QStringLiteral("Overview"))) return;
    auto says = [](const MappedWidget& widget, const char* words) {
        return (widget.text + QChar('\n') + widget.accessible).contains(QLatin1String(words));
    };
    std::optional<ScreenMap> map;
    const MappedWidget* card = nullptr;
    // The card fills in once the Trash is measured.
    for (int round = 0; round < 6 && !card && run.alive(); ++round) {
        run.settle(1500);
        card = steps::scrollTo(run, map, [&](const MappedWidget& widget) { return says(widget, "The Trash is left alone"); }, 12);
    }
    if (card) {
        if (const MappedWindow* window = map->mainWindow()) {
            for (int notch = 0; notch < 2; ++notch) run.clickAt(window->rect.center(), "scroll the Overview down", 20, 5);
            run.settle(400);
        }
    }
    run.shoot("variants/trash-linked-overview.png");
    if (!card) {
        run.report().fail({run.run(), "visit",
                           "trash-linked: the Overview does not say the linked Trash is left alone; on screen: " +
                               run.pressableNow(),
                           1, run.ring().last(), {}});
        return;
    }
    for (const auto& widget : map->widgets) {
        if (widget.enabled && says(widget, "Empty the Trash")) {
            run.report().fail({run.run(), "visit", "trash-linked: \"Empty the Trash\" is offered over a Trash that is a link",
                               1, run.ring().last(), {}});
            return;
        }
    }
}

// The Overview a first start leads to once the welcome is through, in
// both schemes: its first readings land (the vitals' first sample among
// them) while it is read for misfits, a card off its board included.
void overviewAfterWelcome(LiveRun& run) {
    if (!run.openPage(QStringLiteral("Overview"))) return;
    std::set<QString> known;
    for (const bool dark : {false, true}) {
        const std::string scheme = dark ? "dark" : "light";
        if (dark) steps::flipScheme(run, true);
        run.settle(1500);
        run.shoot("variants/welcome-overview-" + scheme + ".png");
        steps::reportMisfits(run, "the Overview after the welcome, " + scheme, known);
    }
    steps::flipScheme(run, false);
}

}  // namespace

const std::vector<LiveVariant>& liveVariants() {
    static const std::vector<LiveVariant> variants{
        // A first start: the welcome shows instead of the pages.
        {"welcome", [](LiveFixture& fixture) { fixture.preferences.erase("vantry.onboarded"); }, {},
         [](LiveRun& run) {
             steps::clickThrough(run, {"Continue", "Get started"}, 6);
             overviewAfterWelcome(run);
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
        // A StatusNotifierItem tray: its icon opens the popover, and the menu
        // over it; the popover shows the free-up.
        {"sni-tray", {}, {}, sniTray},
        // An XEmbed tray: its icon opens the popover, and the menu over it.
        {"xembed-tray", {}, {}, xembedTray},
        // ~/.cache leads to another base, ~/.config: no setting is a cache.
        {"cache-is-config", [](LiveFixture& fixture) { cacheLinkedTo(fixture, ".config"); }, {},
         [](LiveRun& run) { cleanOffersNothingKept(run, "cache-is-config"); }},
        // XDG_CACHE_HOME at a folder holding a work tree: set aside, nothing of it offered.
        {"cache-holds-work-tree", cacheHoldsWorkTree::prepare, cacheHoldsWorkTree::environment,
         [](LiveRun& run) {
             cleanOffersNothingKept(run, "cache-holds-work-tree");
             cacheHoldsWorkTree::exploreOffersNothingOfIt(run);
         }},
        // The Trash's files/ a link to ~/Documents: left alone, said so, never emptied.
        {"trash-linked", trashLinkedToDocuments, {}, trashLeftAlone},
        // German numbers and dates, and names too long for any column.
        {"german-fit", [](LiveFixture& fixture) { fixture.addLongNames(); },
         [](QProcessEnvironment& environment) {
             environment.insert("LANG", "de_DE.UTF-8");
             environment.remove("LC_ALL");
         },
         germanFit},
        // A GNOME session, whose keyboard keys the tweaks read and write.
        {"gnome-keyboard", [](LiveFixture& fixture) { fixture.changes.push_back(gnomeKeyboardKeys); },
         [](QProcessEnvironment& environment) { environment.insert("XDG_CURRENT_DESKTOP", "GNOME"); }, gnomeKeyboardSteps},
    };
    return variants;
}

}  // namespace vantry::live
