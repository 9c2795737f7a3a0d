// The pages whose words this computer's facts decide: Leftovers, Updates,
// Opens at login, the Clean review, the Disk section before a scan (the
// disk-rail visit scans) and Settings' General and Privacy tabs. Each is
// shot, and every text on screen is read with the words test's list: none
// may name another system.
#include "live/LiveRun.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"
#include "live/ScreenReading.h"
#include "live/XDriver.h"

#include <cstdio>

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

void settingsTabs(LiveRun& run, const std::string& scheme) {
    auto before = run.screen();
    if (!before) return;
    run.key(kComma, "Ctrl+,", {keysym::control});
    run.settle(900);
    for (const QString& tab : {QStringLiteral("General"), QStringLiteral("Privacy")}) {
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
        ++visited;
    }
    if (visited == 0) return;
    settingsTabs(run, scheme);
    if (run.alive()) run.openPage(QStringLiteral("Overview"));
    std::printf("live: the Linux words visit read %d pages and Settings in %s\n", visited, scheme.c_str());
    std::fflush(stdout);
}

const LiveVisitRegistration registration{LiveVisit{"linux-words", [](LiveFixture&) {}, visitSteps, true}};

}  // namespace

}  // namespace vantry::live
