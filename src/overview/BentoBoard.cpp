#include "overview/BentoBoard.h"

#include "monitoring/HealthScore.h"
#include "overview/FreeSpaceProjection.h"
#include "overview/OverviewRowReadings.h"
#include "system/CalendarMath.h"
#include "ui/ValueFormatting.h"

#include <algorithm>

namespace vantry::BentoAssembly {

namespace {

using Kind = BentoSlot::Kind;

BentoCard plainCard(BentoWidget widget, bool failed) {
    BentoCard card;
    card.widget = widget;
    card.reading.widget = widget;
    card.reading.applicable = true;
    card.reading.scanReturned = failed;
    card.reading.probeFailed = failed;
    return card;
}

BentoSlot waiting(BentoWidget widget) { return {widget, Kind::waiting, plainCard(widget, false)}; }
BentoSlot unavailable(BentoWidget widget) { return {widget, Kind::unavailable, plainCard(widget, true)}; }

BentoSlot built(BentoWidget widget, const BentoReadings::Result& result) {
    if (!result) return {widget, Kind::built, std::nullopt};
    return {widget, Kind::built, BentoCard{widget, result->reading, result->content}};
}

// Whole calendar days since the boot day, never negative.
std::optional<int> uptimeDays(std::optional<Date> bootTime, Date now, const icu::Calendar& calendar) {
    if (!bootTime) return std::nullopt;
    return std::max(calendarDaysBetween(*bootTime, now, calendar).value_or(0), 0);
}

bool appsReady(const BentoInputs& in) {
    return !in.installed->empty() || in.startupScanned || in.readAt.has_value() || in.updatesReadAt.has_value();
}

BentoCard thisComputerCard(const BentoInputs& in) {
    PortraitContent content;
    content.name = in.modelFamily.empty() ? "This Computer" : in.modelFamily;
    content.healthy = healthy(in.candidates);
    if (!in.candidatesComplete) content.verdict = "Checking this computer\u2026";
    else content.verdict = content.healthy ? "Everything is running well" : "A few things need you";
    if (!in.snapshot.macOS.empty()) content.specs.push_back(in.snapshot.macOS);
    if (in.snapshot.ramGB > 0) content.specs.push_back(formatSizeGB(in.snapshot.ramGB));
    content.accumulation = BentoReadings::accumulation(in.cleanedBytes);
    BentoCard card = plainCard(BentoWidget::thisMac, false);
    card.reading.scanReturned = true;
    card.content = WidgetContent(std::move(content));
    return card;
}

}  // namespace

bool healthy(const std::vector<OverviewVerdict::Task>& candidates) {
    return std::all_of(candidates.begin(), candidates.end(), [](const auto& task) { return task.urgent; });
}

int spaceDetailLevel(const std::map<BentoWidget, WidgetSize>& sizes) {
    const auto found = sizes.find(BentoWidget::space);
    if (found == sizes.end() || !supportsSize(BentoWidget::space, found->second)) return 2;
    switch (found->second) {
        case WidgetSize::small:
        case WidgetSize::tall: return 1;
        case WidgetSize::wide:
        case WidgetSize::large: return 2;
        case WidgetSize::banner: return 3;
    }
    return 2;
}

std::optional<double> weeksOfSpaceLeft(const std::vector<StorageSample>& history,
                                       std::optional<std::int64_t> capacityBytes, Date now) {
    if (!capacityBytes) return std::nullopt;
    const auto projection = FreeSpaceProjection::project(history, *capacityBytes, now);
    if (!projection) return std::nullopt;
    return projection->daysRemaining / 7;
}

std::vector<ProcessToken> speedQuitTargets(const BentoInputs& inputs, Date now, const BentoLookups& lookups) {
    if (!(inputs.speed.memory.totalGB > 0) || inputs.speedReceipt) return {};
    const auto subject = SpeedSubject::diagnose(BentoReadings::speedEvidence(inputs.speed, now, lookups.speed));
    return BentoReadings::quitTargets(subject, inputs.speed.processes.get());
}

std::optional<BentoWidget> pressingWidget(const VitalsSnapshot& snapshot, Date now, const icu::Calendar& calendar) {
    return pressingWidget(snapshot, now, calendar, {});
}

std::optional<BentoWidget> pressingWidget(const VitalsSnapshot& snapshot, Date now, const icu::Calendar& calendar,
                                          const RestartMonthMemo::Reader& restartMonth) {
    const HealthScore score = HealthScore::compute(snapshot);
    if (const auto cause = HealthScore::dominantCause(score.breakdown)) {
        switch (*cause) {
            case HealthPenalty::memoryPressure:
            case HealthPenalty::cpuLoad:
            case HealthPenalty::swapping: return BentoWidget::speed;
            case HealthPenalty::diskAlmostFull: return BentoWidget::space;
            case HealthPenalty::runningHot: return BentoWidget::temperature;
        }
    }
    // The month's day count is the same count; without a month the calendar is asked itself.
    std::optional<int> days;
    if (restartMonth && snapshot.bootTime) {
        if (const auto month = restartMonth(snapshot.bootTime, now, calendar)) days = month->days;
    }
    if (!days) days = uptimeDays(snapshot.bootTime, now, calendar);
    if (days && *days >= 30) return BentoWidget::restart;
    return std::nullopt;
}

namespace {

// A card built directly, or through its kept result in the memo.
template <class Kept, class Build, class... Keys>
BentoReadings::Result through(Memo* memo, Kept Memo::*kept, const Build& build, const Keys&... keys) {
    if (!memo) return build();
    return (memo->*kept)(build, keys...);
}

std::vector<BentoSlot> slotsOf(const BentoInputs& in, Date now, const icu::Calendar& calendar,
                               const BentoLookups& lookups, const Usual::Window& window, Memo* memo) {
    using enum BentoWidget;
    namespace R = BentoReadings;
    const VitalsSnapshot& s = in.snapshot;
    std::vector<BentoSlot> out;
    out.reserve(allCases<BentoWidget>().size());

    // The battery and the sensors come with the first vitals sample: until it,
    // a card waits, so a first start that reads the overview sooner does not
    // find them absent for the session.
    const bool vitalsRead = in.readAt && in.sampled;
    out.push_back(!vitalsRead ? waiting(battery) : built(battery, R::batteryCard(s.battery)));
    out.push_back(!appsReady(in) ? waiting(apps) : built(apps, R::appsCard(R::unusedApps(in.installed, now))));
    if (!in.benchReadAt) {
        out.push_back(waiting(downloads));
    } else if (!in.downloads) {
        out.push_back(unavailable(downloads));
    } else {
        out.push_back(built(downloads, through(memo, &Memo::downloads, [&] { return R::downloadsCard(in.downloads); },
                                               in.downloads)));
    }
    if (!in.sampled) {
        out.push_back(waiting(space));
    } else if (!(s.diskTotalGB > 0)) {
        out.push_back(unavailable(space));
    } else {
        R::SpaceInputs room;
        room.parts = R::spaceParts(in.ledgerCategories, in.ledgerCapacityBytes);
        room.weeksLeft = weeksOfSpaceLeft(in.storageHistory, in.storageCapacityBytes, now);
        room.volumeName = in.volumeName;
        const auto band = [&] { return Usual::band(in.storageBaseline, window); };
        room.learning = !(memo ? memo->spaceBand(band, in.storageBaseline, window) : band()).quartiles.has_value();
        room.detailLevel = spaceDetailLevel(in.widgetSize);
        room.usedGB = s.diskUsedGB;
        room.freeGB = s.diskFreeGB;
        room.totalGB = s.diskTotalGB;
        out.push_back(built(space, through(memo, &Memo::space, [&] { return R::spaceCard(room); }, room)));
    }
    if (!in.awakeReadAt) {
        out.push_back(waiting(awake));
    } else if (!in.awake) {
        out.push_back(unavailable(awake));
    } else {
        const auto build = [&] {
            return R::awakeCard(*in.awake, OverviewRowReadings::topHolders(*in.awake),
                                AwakeDay::awakeAllNight(*in.awake), lookups.accentHex);
        };
        out.push_back(built(awake, through(lookups.accentHex ? nullptr : memo, &Memo::awake, build, *in.awake)));
    }
    if (!(in.speed.memory.totalGB > 0)) {
        out.push_back(waiting(speed));
    } else if (in.speedReceipt) {
        out.push_back(built(speed, R::receiptCard(speed, *in.speedReceipt, R::speedSubject())));
    } else {
        const auto subject = SpeedSubject::diagnose(R::speedEvidence(in.speed, now, lookups.speed));
        const auto fileExists = lookups.speed.fileExists;
        out.push_back(built(speed, R::speedSubjectCard(subject, [&](SystemJobKind kind) {
                                return R::systemJobAppPath(kind, fileExists);
                            })));
    }
    if (!in.bluetooth) {
        out.push_back(unavailable(devices));
    } else if (!in.devicesScanned) {
        out.push_back(waiting(devices));
    } else {
        out.push_back(built(devices, through(memo, &Memo::devices, [&] { return R::devicesCard(*in.bluetooth); },
                                             *in.bluetooth)));
    }
    out.push_back(!in.readAt ? waiting(wifi) : built(wifi, R::wifiCard(in.wifi, in.wifiTrail)));
    // Before the first scan no browser is known: no card yet, never a
    // failed reading.
    if (in.browsersScanning) {
        out.push_back(waiting(browsers));
    } else {
        std::vector<std::string> names;
        std::vector<std::string> paths;
        for (const auto& browser : in.browsers.value_or(std::vector<BentoInputs::Browser>{})) {
            names.push_back(browser.name);
            if (browser.appPath && !browser.appPath->empty()) paths.push_back(*browser.appPath);
        }
        out.push_back(built(browsers, R::browsersStatBlock(names, paths)));
    }
    out.push_back(!in.sampled ? waiting(network)
                              : built(network, R::networkCard(in.history->netDown, in.history->netUp, s.netDownBps,
                                                              s.netUpBps, s.netLink)));
    if (!in.sampled) {
        out.push_back(waiting(restart));
    } else if (!s.bootTime) {
        out.push_back(unavailable(restart));
    } else if (in.restartReceipt) {
        out.push_back(built(restart, R::receiptCard(restart, *in.restartReceipt, R::restartSubject())));
    } else {
        const auto month = lookups.restartMonth ? lookups.restartMonth(s.bootTime, now, calendar)
                                                : restartMonth(s.bootTime, now, calendar);
        const int days = month ? month->days : 0;
        const auto cells = month ? std::optional(month->cells) : std::nullopt;
        out.push_back(built(restart, through(memo, &Memo::restart, [&] { return R::restartCard(days, cells); }, days,
                                             cells)));
    }
    out.push_back({iCloud, Kind::built, std::nullopt});  // no source on this computer: never a card
    out.push_back(!vitalsRead ? waiting(temperature) : built(temperature, R::temperatureCard(s, in.fans)));
    if (!in.updatesReadAt) {
        out.push_back(waiting(updates));
    } else {
        out.push_back(built(updates, R::updatesCard(in.pendingUpdates.get(), in.canOpenUpdater)));
    }
    if (!in.binReadAt) {
        out.push_back(waiting(bin));
    } else if (!in.trash) {
        out.push_back(unavailable(bin));
    } else {
        out.push_back(built(bin, through(memo, &Memo::bin, [&] { return R::binCard(in.trash, in.emptyingTrash); },
                                         in.trash, in.emptyingTrash)));
    }
    out.push_back(built(permissions, R::permissionsCard(in.permissionGrants, in.fullDiskAccessGranted)));
    out.push_back({thisMac, Kind::built, thisComputerCard(in)});
    // A card only where the desktop has a backup tool to read.
    if (!in.readAt) {
        out.push_back(waiting(BentoWidget::backup));
    } else if (!in.backup) {
        out.push_back({BentoWidget::backup, Kind::built, std::nullopt});
    } else if (std::holds_alternative<BackupStates::Unknown>(*in.backup)) {
        out.push_back(unavailable(BentoWidget::backup));
    } else {
        out.push_back(built(BentoWidget::backup, R::backupCard(*in.backup, now)));
    }
    return out;
}

}  // namespace

std::vector<BentoSlot> widgetSlots(const BentoInputs& in, Date now, const icu::Calendar& calendar,
                                   const BentoLookups& lookups) {
    return widgetSlots(in, now, calendar, lookups, Usual::window(now, calendar));
}

std::vector<BentoSlot> widgetSlots(const BentoInputs& in, Date now, const icu::Calendar& calendar,
                                   const BentoLookups& lookups, const Usual::Window& window) {
    return slotsOf(in, now, calendar, lookups, window, nullptr);
}

std::vector<BentoSlot> widgetSlots(const BentoInputs& in, Date now, const icu::Calendar& calendar,
                                   const BentoLookups& lookups, const Usual::Window& window, Memo& memo) {
    return slotsOf(in, now, calendar, lookups, window, &memo);
}

std::vector<BentoCard> cards(const std::vector<BentoSlot>& slots, std::optional<BentoWidget> pressing) {
    using enum BentoWidget;
    std::vector<BentoCard> out;
    for (const BentoSlot& slot : slots) {
        if (!slot.card) continue;
        BentoCard card = *slot.card;
        const bool healthCause = card.widget == speed || card.widget == space || card.widget == temperature ||
                                 card.widget == restart;
        if (healthCause && pressing != card.widget) card.reading.needsYou = false;
        out.push_back(std::move(card));
    }
    return out;
}

BentoBoard board(std::vector<BentoCard> cards, const OverviewArrangement& arrangement, BentoSession session) {
    BentoSettlement settled =
        BentoSettlement::settle(std::move(cards), std::move(session), arrangement.widgetsKnownAtLaunch);
    const auto present = BentoSettlement::presentWidgets(settled.onTheBoard, settled.ledger.applicable);
    // The settled cards move onto the page; a widget the order names twice
    // copies the card it placed first.
    std::map<BentoWidget, BentoCard*> byWidget;
    for (BentoCard& card : settled.onTheBoard) byWidget.emplace(card.widget, &card);
    std::map<BentoWidget, std::size_t> placed;
    BentoBoard result;
    for (BentoWidget widget : arrangement.widgetOrder) {
        const auto found = byWidget.find(widget);
        if (found == byWidget.end() || arrangement.widgetsHidden.contains(widget)) continue;
        if (const auto earlier = placed.find(widget); earlier != placed.end()) {
            result.cards.push_back(BentoCard(result.cards[earlier->second]));
            continue;
        }
        placed.emplace(widget, result.cards.size());
        result.cards.push_back(std::move(*found->second));
    }
    for (BentoWidget widget : arrangement.widgetOrder) {
        if (present.contains(widget) && arrangement.widgetsHidden.contains(widget)) result.tray.push_back(widget);
    }
    result.arrivals = arrangement.widgetArrivals;
    result.ledger = std::move(settled.ledger);
    result.session = std::move(settled.session);
    return result;
}

}  // namespace vantry::BentoAssembly
