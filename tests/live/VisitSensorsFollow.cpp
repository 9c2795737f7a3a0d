// A battery and a heat sensor the app found at launch change after it, as
// the kernel changes their files: the Overview's Battery card follows within
// its 30 s reading (with a margin, 45 s) and its Temperature card within its
// 4 s one (15 s), and the Battery card leaves when the battery is taken out.
// The app's own system holds them: /sys/class's power_supply and hwmon are
// the fixture's (support/HostCover.h), whatever this machine has.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/ScreenMap.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>

namespace vantry::live {
namespace {

namespace fs = std::filesystem;

constexpr int kBatteryWait = 45000;
constexpr int kThermalWait = 15000;

void fail(LiveRun& run, const std::string& detail) { run.need(false, "sensors-follow: " + detail); }

fs::path battery(const fs::path& system) { return system / "sys/class/power_supply/BAT0"; }
fs::path mains(const fs::path& system) { return system / "sys/class/power_supply/AC"; }
fs::path processorChip(const fs::path& system) { return system / "sys/class/hwmon/hwmon0"; }
fs::path fanChip(const fs::path& system) { return system / "sys/class/hwmon/hwmon1"; }

// Each attribute as the kernel shows it: one value and a newline, changed
// whole (sysfs has no half-written file).
void attributes(const fs::path& folder, const std::map<std::string, std::string>& values) {
    fs::create_directories(folder);
    for (const auto& [name, value] : values) {
        const fs::path partial = folder / ("." + name);
        std::ofstream(partial) << value << "\n";
        fs::rename(partial, folder / name);
    }
}

void plugged(const fs::path& system) {
    attributes(battery(system), {{"type", "Battery"},
                                 {"present", "1"},
                                 {"status", "Charging"},
                                 {"capacity", "80"},
                                 {"energy_now", "40000000"},
                                 {"energy_full", "50000000"},
                                 {"energy_full_design", "56000000"},
                                 {"power_now", "12000000"},
                                 {"voltage_now", "12600000"},
                                 {"cycle_count", "212"}});
    attributes(mains(system), {{"type", "Mains"}, {"online", "1"}});
}

void plant(const fs::path& system) {
    plugged(system);
    attributes(processorChip(system), {{"name", "coretemp"}, {"temp1_label", "Package id 0"}, {"temp1_input", "45000"}});
    attributes(fanChip(system), {{"name", "thinkpad"}, {"fan1_input", "1800"}});
}

// What a card shows: its spoken name's value and every text drawn inside it.
// A card whose own heading says its name is not named again when spoken.
std::optional<QString> cardTexts(const ScreenMap& map, const QString& title) {
    for (const MappedWidget& card : map.widgets) {
        // Below the fold a card has no place to click, yet shows when scrolled to.
        if (card.full.isEmpty() || card.className != QStringLiteral("vantry::BentoWidgetView")) continue;
        if (!card.accessible.isEmpty() && card.accessible != title) continue;
        const bool headed = card.accessible == title;
        QString texts = card.value;
        for (const MappedWidget& inner : map.widgets) {
            if (&inner == &card || !card.full.contains(inner.full)) continue;
            for (const QString& text : {inner.text, inner.accessible, inner.value})
                if (!text.isEmpty()) texts += QStringLiteral(" | ") + text;
        }
        if (headed || texts.contains(title)) return texts;
    }
    return std::nullopt;
}

// The card's texts wherever it sits on the board: the board is turned by the
// wheel from its top down until it shows. Only a card in view is mapped.
std::optional<QString> findCard(LiveRun& run, const QString& title) {
    const auto map = run.screen();
    if (!map || !map->mainWindow()) return std::nullopt;
    if (auto texts = cardTexts(*map, title)) return texts;
    const QPoint over = map->mainWindow()->rect.center() + QPoint(120, 0);
    for (int up = 0; up < 12; ++up) run.clickAt(over, "the wheel up over the board", 20, 4);
    for (int turn = 0; turn < 10; ++turn) {
        run.settle(250);
        if (const auto now = run.screen())
            if (auto texts = cardTexts(*now, title)) return texts;
        for (int down = 0; down < 3; ++down) run.clickAt(over, "the wheel down over the board", 20, 5);
    }
    return std::nullopt;
}

std::string shows(LiveRun& run, const QString& title) {
    const auto texts = findCard(run, title);
    const auto map = run.screen();
    if (texts) return "\"" + texts->toStdString() + "\"";
    std::string cards;
    for (const MappedWidget& card : map ? map->widgets : std::vector<MappedWidget>{})
        if (card.className == QStringLiteral("vantry::BentoWidgetView"))
            cards += (cards.empty() ? "" : ", ") + card.accessible.toStdString();
    return "no " + title.toStdString() + " card among the Overview's (" + cards + ")";
}

// Waits until the card shows every pattern; the milliseconds it took, or
// nullopt. `gone` waits for the card to leave the board instead.
std::optional<int> waitForCard(LiveRun& run, const QString& title, const std::vector<QRegularExpression>& patterns,
                               int milliseconds, bool gone = false) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= run.session().scaled(milliseconds)) {
        const auto texts = findCard(run, title);
        if (gone && !texts) return static_cast<int>(clock.elapsed());
        if (!gone && texts &&
            std::all_of(patterns.begin(), patterns.end(), [&](const auto& p) { return p.match(*texts).hasMatch(); }))
            return static_cast<int>(clock.elapsed());
        run.settle(500);
    }
    return std::nullopt;
}

QRegularExpression pattern(const char* text) { return QRegularExpression(QString::fromUtf8(text)); }

void note(LiveRun& run, const std::string& what, std::optional<int> took) {
    run.ring().add(what + (took ? " after " + std::to_string(*took) + " ms" : std::string(" never")));
    std::printf("live: sensors-follow: %s%s\n", what.c_str(),
                took ? (" after " + std::to_string(*took) + " ms").c_str() : " never");
}

// The board keeps a card's place, and a widget it found without one out,
// while it stays on screen: what changed in between shows when the
// Overview is shown again after another page. The ms until `seen` held.
std::optional<int> onTheOverviewShownAgain(LiveRun& run, const std::function<std::optional<int>()>& seen) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= run.session().scaled(kBatteryWait)) {
        if (!run.openPage(QStringLiteral("Installed"))) return std::nullopt;
        run.settle(4000);
        if (!run.openPage(QStringLiteral("Overview"))) return std::nullopt;
        if (seen()) return static_cast<int>(clock.elapsed());
    }
    return std::nullopt;
}

void steps(LiveRun& run, const std::string& scheme) {
    const fs::path system = run.session().systemRoot();
    // The dark pass finds the battery the light pass took out: put back.
    plant(system);
    if (!run.openPage(QStringLiteral("Overview"))) return;
    auto before = waitForCard(run, QStringLiteral("Battery"), {pattern("\\b80%")}, 5000);
    if (!before)
        before = onTheOverviewShownAgain(run, [&] { return waitForCard(run, QStringLiteral("Battery"), {pattern("\\b80%")}, 1500); });
    note(run, scheme + ": the Battery card shows 80%", before);
    if (!before) return fail(run, "the Battery card never shows the planted 80%: it shows " + shows(run, QStringLiteral("Battery")));
    run.shoot(scheme + "/sensors-follow/launch.png");
    const auto warm = waitForCard(run, QStringLiteral("Temperature"), {pattern("\\b45 °C")}, kThermalWait);
    note(run, scheme + ": the Temperature card shows 45 °C", warm);
    if (!warm)
        fail(run, "the Temperature card never shows the planted 45 °C: it shows " +
                             shows(run, QStringLiteral("Temperature")));
    run.shoot(scheme + "/sensors-follow/before.png");

    // Unplugged and drained, hotter and the fan faster, as the kernel tells it.
    attributes(battery(system), {{"capacity", "35"}, {"status", "Discharging"}, {"energy_now", "17500000"}});
    attributes(mains(system), {{"online", "0"}});
    attributes(processorChip(system), {{"temp1_input", "71000"}});
    attributes(fanChip(system), {{"fan1_input", "4300"}});

    const auto hot = !warm ? std::nullopt : waitForCard(run, QStringLiteral("Temperature"), {pattern("\\b71 °C")},
                                 kThermalWait);
    note(run, scheme + ": the Temperature card shows 71 °C", hot);
    if (warm && !hot)
        fail(run, "15 s after the sensor read 71 °C and the fan 4300 rpm the Temperature card still shows " +
                      shows(run, QStringLiteral("Temperature")));
    const auto drained = waitForCard(run, QStringLiteral("Battery"), {pattern("\\b35%")}, kBatteryWait);
    note(run, scheme + ": the Battery card shows 35%", drained);
    if (!drained)
        fail(run, "45 s after the battery read 35% and discharging the Battery card still shows " +
                      shows(run, QStringLiteral("Battery")));
    else if (const auto texts = findCard(run, QStringLiteral("Battery"));
             texts && (texts->contains(QStringLiteral("to full"), Qt::CaseInsensitive) ||
                       texts->contains(QStringLiteral("Charging"))))
        fail(run, "the battery discharges, yet its card still says " + shows(run, QStringLiteral("Battery")));
    run.shoot(scheme + "/sensors-follow/after.png");

    // Taken out: its folder goes, as the kernel's does.
    std::error_code error;
    fs::remove_all(battery(system), error);
    const auto out = onTheOverviewShownAgain(run, [&] { return waitForCard(run, QStringLiteral("Battery"), {}, 1500, true); });
    note(run, scheme + ": the Battery card is gone when the Overview shows again", out);
    run.shoot(scheme + "/sensors-follow/battery-out.png");
    if (!out)
        fail(run, "45 s after the battery was taken out the Overview, shown again, still shows " +
                      shows(run, QStringLiteral("Battery")));
}

const LiveVisitRegistration registration([] {
    LiveVisit visit{"sensors-follow", {}, steps, true};
    visit.system = plant;
    return visit;
}());

}  // namespace
}  // namespace vantry::live
