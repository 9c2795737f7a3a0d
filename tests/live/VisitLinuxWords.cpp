// The pages whose words this computer's facts decide: Leftovers, Updates,
// Opens at login, the Clean review, the Disk section before a scan (the
// disk-rail visit scans), the Developer page's Homebrew tab, and Settings'
// General, Privacy, Appearance and Maintenance tabs. Each is shot, and every
// text on screen is read with the words test's list: none may name another
// system. The main window's title names each page shown; Settings opens
// centred on the main window; the Homebrew tab lists what brew installed or
// says why it lists nothing.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"
#include "live/ScreenReading.h"
#include "live/XDriver.h"

#include <cstdio>
#include <cstdlib>

namespace vantry::live {

namespace {

constexpr std::uint32_t kComma = 0x2c;

// The enabled button with that label; of the class given when one is.
const MappedWidget* buttonLabelled(const ScreenMap& map, const QString& label, const QString& className) {
    for (const MappedWidget& widget : map.widgets) {
        if (!className.isEmpty() && widget.className != className) continue;
        if (widget.enabled && widget.isButton() && widget.label() == label) return &widget;
    }
    return nullptr;
}

bool clickLabelled(LiveRun& run, const QString& label, const QString& className = {}) {
    auto map = run.screen();
    const MappedWidget* button = map ? buttonLabelled(*map, label, className) : nullptr;
    if (!button) return false;
    run.click(*button);
    return true;
}

void look(LiveRun& run, const std::string& scheme, const std::string& name) {
    reading::otherSystemWords(run, name);
    run.shoot(scheme + "/linux-words/" + name + ".png");
}

// The window the map has titled `title`.
const MappedWindow* titled(const ScreenMap& map, const QString& title) {
    for (const MappedWindow& window : map.windows)
        if (window.title == title) return &window;
    return nullptr;
}

// Settings over the middle of the main window, where the screen has room
// for it there (a window manager's frame counts in both).
void settingsCentred(LiveRun& run, const ScreenMap& before) {
    const auto map = run.screen();
    const MappedWindow* main = before.mainWindow();
    const MappedWindow* settings = map ? titled(*map, QStringLiteral("Vantry Settings")) : nullptr;
    if (!run.need(main && settings, "Settings and the main window on screen after Ctrl+,")) return;
    const QRect around = settings->frame.isEmpty() ? settings->rect : settings->frame;
    const QRect over = main->frame.isEmpty() ? main->rect : main->frame;
    QRect centred(QPoint(), around.size());
    centred.moveCenter(over.center());
    if (!settings->available.contains(centred)) return;  // held inside the screen instead
    const QPoint off = around.center() - over.center();
    if (std::abs(off.x()) > 4 || std::abs(off.y()) > 4)
        run.report().fail({run.run(), "visit",
                           "linux-words: Settings opens at " + std::to_string(around.x()) + "," +
                               std::to_string(around.y()) + ", not centred on the main window (" +
                               std::to_string(off.x()) + "," + std::to_string(off.y()) + " off its middle)",
                           1, run.ring().last(), {}});
}

void settingsTabs(LiveRun& run, const std::string& scheme) {
    auto before = run.screen();
    if (!before) return;
    run.key(kComma, "Ctrl+,", {keysym::control});
    run.settle(900);
    settingsCentred(run, *before);
    for (const QString& tab : {QStringLiteral("General"), QStringLiteral("Privacy"), QStringLiteral("Appearance"),
                               QStringLiteral("Maintenance")}) {
        if (!run.need(clickLabelled(run, tab, QStringLiteral("vantry::SettingsTabButton")),
                      "no Settings tab \"" + tab.toStdString() + "\" after Ctrl+,"))
            continue;
        run.settle(600);
        look(run, scheme, "settings-" + slug(tab));
    }
    // Closed as a person would; a window the shortcut opened goes too.
    run.key(keysym::escape, "Escape");
    run.settle(400);
    visitReading::closeWindowsOpenedSince(run, *before);
}

// The main window's title names the page shown.
void titleNames(LiveRun& run, const QString& page) {
    const auto map = run.screen();
    const MappedWindow* main = map ? map->mainWindow() : nullptr;
    if (!main) return;
    const QString want = QStringLiteral("Vantry \u2014 ") + page;
    if (main->title != want)
        run.report().fail({run.run(), "visit",
                           "linux-words: the main window is titled \"" + main->title.toStdString() + "\" on " +
                               page.toStdString() + ", not \"" + want.toStdString() + "\"",
                           1, run.ring().last(), {}});
}

// The Developer page's Homebrew tab: what brew installed, or why there is
// nothing (no brew here), never an empty tab.
void homebrewTab(LiveRun& run, const std::string& scheme) {
    if (!run.openPage(QStringLiteral("Developer"))) return;
    run.settle(900);
    if (!run.press(QStringLiteral("Homebrew"))) return;
    run.settle(2500);
    look(run, scheme, "developer-homebrew");
    const auto map = run.screen();
    if (!map) return;
    bool said = !map->of(QStringLiteral("vantry::BrewRow")).empty();
    for (const MappedWidget& widget : map->widgets)
        for (const QString& words : {widget.text, widget.accessible})
            said = said || words == QStringLiteral("Homebrew isn't installed on this computer.") ||
                   words == QStringLiteral("Nothing installed via Homebrew.");
    run.need(said, "the Homebrew tab lists no formulae and says nothing of why");
}

void visitSteps(LiveRun& run, const std::string& scheme) {
    const struct {
        const char* page;
        bool review;  // Clean's look, to its review
        const char* name;
    } road[] = {
        {"Leftovers", false, "leftovers"},
        {"Updates", false, "updates"},
        {"Opens at login", false, "opens-at-login"},
        {"Clean", true, "clean-review"},
        {"Explore", false, "disk-scan-stage"},
    };
    int visited = 0;
    for (const auto& stop : road) {
        if (!run.alive() && !run.revive()) return;
        if (!run.openPage(QString::fromUtf8(stop.page))) continue;
        run.settle(900);
        if (stop.review) {
            look(run, scheme, std::string(stop.name) + "-before");
            steps::cleanReview(run, 8000);
        }
        look(run, scheme, stop.name);
        titleNames(run, QString::fromUtf8(stop.page));
        ++visited;
    }
    if (visited == 0) return;
    homebrewTab(run, scheme);
    settingsTabs(run, scheme);
    if (run.alive()) run.openPage(QStringLiteral("Overview"));
    std::printf("live: the Linux words visit read %d pages and Settings in %s\n", visited, scheme.c_str());
    std::fflush(stdout);
}

const LiveVisitRegistration registration{LiveVisit{"linux-words", [](LiveFixture&) {}, visitSteps, true}};

}  // namespace

}  // namespace vantry::live
