// Load a person starts after launch, as the app's user, and ends: two busy
// shells. The CPU load in the breakdown of the Status Panel's health score
// (opened as the desktop entry's address opens it), before them, 40 s into
// them and 30 s after them, is the one-minute load average /proc/loadavg
// (what uptime prints first) gave over the same seconds.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"
#include "live/XDriver.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <vector>

namespace vantry::live {
namespace {

using visitReading::startAsTheHomesOwner;

void fail(LiveRun& run, const std::string& detail) { run.need(false, "load-follow: " + detail); }

// The kernel's one-minute load average (what uptime and top print first),
// every half second for the last few seconds.
struct LoadLook {
    std::chrono::steady_clock::time_point at;
    double load = 0;
};

LoadLook lookAtTheLoad() {
    LoadLook look{std::chrono::steady_clock::now()};
    std::ifstream("/proc/loadavg") >> look.load;
    return look;
}

// The load the breakdown of the Status Panel's health score shows
// ("CPU load  3.4 load"); nothing when the panel or its breakdown never
// shows. Looks at the kernel's while it waits.
std::optional<double> shownLoad(LiveRun& run, std::deque<LoadLook>& looks, const std::string& shot) {
    const auto before = run.screen();
    if (const std::string problem = visitReading::launchWith(run, QStringLiteral("vantry://panel")); !problem.empty()) {
        fail(run, problem);
        return std::nullopt;
    }
    std::optional<double> load;
    QElapsedTimer clock;
    clock.start();
    bool pressed = false;
    static const QRegularExpression figure(QStringLiteral("^([0-9]+\\.[0-9]) load$"));
    while (!load && clock.elapsed() <= run.session().scaled(10000)) {
        looks.push_back(lookAtTheLoad());
        const auto map = run.screen();
        if (!map) break;
        const MappedWidget* score = visitReading::find(*map, [](const MappedWidget& widget) {
            return widget.className == QStringLiteral("vantry::HealthScoreButton") && !widget.rect.isEmpty();
        });
        if (score && !pressed) {
            run.click(*score);
            pressed = true;
        }
        for (const MappedWidget& widget : map->widgets)
            for (const QString& text : {widget.text, widget.accessible})
                if (const auto match = figure.match(text); match.hasMatch()) load = match.captured(1).toDouble();
        run.settle(500);
    }
    looks.push_back(lookAtTheLoad());
    if (!load)
        if (const auto map = run.screen())
            for (const MappedWidget& widget : map->widgets)
                if (!widget.text.isEmpty() || !widget.accessible.isEmpty())
                    std::printf("live: load-follow: shown %s \"%s\" \"%s\"\n", widget.className.toStdString().c_str(),
                                widget.text.toStdString().c_str(), widget.accessible.toStdString().c_str());
    run.shoot(shot);
    run.key(keysym::escape, "Escape");
    run.settle(400);
    if (before) visitReading::closeWindowsOpenedSince(run, *before);
    return load;
}

// The shown load beside the kernel's: the sampler's reading is at most one
// 2-s sample old and the kernel renews its average every 5 s, so the figure
// must be one the kernel gave in the last 8 s, give or take the 0.05 of its
// one shown digit.
std::optional<double> loadAgrees(LiveRun& run, const std::string& moment, const std::string& folder,
                                 std::deque<LoadLook>& looks) {
    const auto load = shownLoad(run, looks, folder + "load-" + moment + ".png");
    double low = 1e300, high = -1e300;
    for (const LoadLook& look : looks)
        if (look.at >= looks.back().at - std::chrono::seconds(8)) low = std::min(low, look.load), high = std::max(high, look.load);
    char span[64];
    std::snprintf(span, sizeof span, "%.2f to %.2f", low, high);
    if (!load) {
        fail(run, moment + ": the Status Panel's health breakdown shows no \"CPU load\" figure");
        return std::nullopt;
    }
    std::printf("live: load-follow: %s: the panel's CPU load %.1f, /proc/loadavg %s\n", moment.c_str(), *load, span);
    if (*load < low - 0.05 - 1e-9 || *load > high + 0.05 + 1e-9)
        fail(run, moment + ": the Status Panel says a CPU load of " + std::to_string(*load) + " where /proc/loadavg said " +
                      span + " over the same seconds");
    return load;
}

void processorLoad(LiveRun& run, const std::string& folder) {
    std::deque<LoadLook> looks;
    const auto idle = loadAgrees(run, "before", folder, looks);
    // Two busy shells of the user's, for 40 s: the one-minute average
    // climbs by about 2 (1 - e^(-40/60)), a full point.
    std::vector<pid_t> burners;
    for (int burner = 0; burner < 2; ++burner)
        burners.push_back(startAsTheHomesOwner(run.session().home(), "/bin/sh", {"-c", "while :; do :; done"}));
    run.ring().add("two busy shells started by the user");
    for (int look = 0; look < 80; ++look) {
        looks.push_back(lookAtTheLoad());
        run.settle(500);
    }
    const auto busy = loadAgrees(run, "busy", folder, looks);
    for (pid_t pid : burners) ::kill(pid, SIGKILL);
    for (pid_t pid : burners) ::waitpid(pid, nullptr, 0);
    run.ring().add("the busy shells ended");
    for (int look = 0; look < 60; ++look) {
        looks.push_back(lookAtTheLoad());
        run.settle(500);
    }
    const auto after = loadAgrees(run, "after", folder, looks);
    if (idle && busy && after)
        std::printf("live: load-follow: the CPU load shown went from %.1f to %.1f and back to %.1f\n", *idle, *busy,
                    *after);
}

void steps(LiveRun& run, const std::string& scheme) {
    processorLoad(run, scheme + "/load-follow/");
    if (run.alive()) run.openPage(QStringLiteral("Overview"));
}

const LiveVisitRegistration registration{LiveVisit{"load-follow", {}, &steps, true}};

}  // namespace
}  // namespace vantry::live
