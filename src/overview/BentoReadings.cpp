#include "overview/BentoReadings.h"

#include <unistd.h>
#include "overview/MetricSheetBuilders.h"

#include "base/CountWording.h"
#include "files/DiskFormat.h"
#include "model/AppBundlePaths.h"
#include "overview/OverviewRowReadings.h"
#include "processes/ProcessRanking.h"
#include "system/AwakeDay.h"
#include "ui/ValueFormatting.h"


#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace vantry::BentoReadings {

namespace {

constexpr const char* kMark = "\xEF\xBF\xBC";  // U+FFFC, where a picture is set into a sentence
constexpr double kTwoHours = 7'200;

// The clock time in the user's locale and zone, as the metric sheets write it.
std::string shortTime(Date date) { return sheetClockTime(date, {}, {}); }

bool memoryTight(MemoryPressureLevel pressure, double swapGB) {
    return pressure == MemoryPressureLevel::warn || pressure == MemoryPressureLevel::critical || swapGB > 0;
}

// The name people see for an app bundle: its last component without ".app".
std::string displayName(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    for (auto at = name.find(".app"); at != std::string::npos; at = name.find(".app")) name.erase(at, 4);
    return name;
}

SpeedActor actorOf(const RankedApp& app, WorkingState state, const std::set<std::string>& translated) {
    return {app.bundlePath, app.name, app.residentGB, app.cpuSampled ? app.cpuPct : 0, state,
            translated.contains(app.bundlePath)};
}

}  // namespace

WidgetReading readingOf(BentoWidget widget, bool needsYou) {
    WidgetReading reading;
    reading.widget = widget;
    reading.applicable = true;
    reading.scanReturned = true;
    reading.needsYou = needsYou;
    return reading;
}

long long rounded(double value) { return static_cast<long long>(std::round(value)); }

WidgetSubject speedSubject() { return {"bolt.fill", "Speed", false}; }
WidgetSubject restartSubject() { return {"power", "Restart", false}; }

Built receiptCard(BentoWidget widget, const ActReceipt& receipt, const WidgetSubject& subject) {
    WidgetReading reading = readingOf(widget);
    reading.isGain = true;
    return {reading, WidgetContent(ReceiptContent{subject, receipt.act, receipt.lines})};
}

// MARK: - Speed

MemoryPressureLevel speedPressure(const Snapshot& memory, MemoryPressureLevel kernelPressure) {
    return kernelPressure != MemoryPressureLevel::unknown ? kernelPressure : memory.pressureLevel;
}

std::optional<SystemJobRun> runningSystemJob(const std::vector<TrackedProcess>& processes) {
    const TrackedProcess* best = nullptr;
    std::optional<SystemJobKind> bestKind;
    for (const TrackedProcess& process : processes) {
        if (!process.cpuSampled || process.cpuPct < 1.0 || !process.executablePath.starts_with("/System/")) continue;
        std::optional<SystemJobKind> kind;
        const std::string& comm = process.comm;
        if (comm.starts_with("photoanalysisd") || comm.starts_with("photolibraryd")) {
            kind = SystemJobKind::photos;
        } else if (comm.starts_with("backupd")) {
            kind = SystemJobKind::backup;
        } else if (process.executablePath.find("/Metadata.framework/") != std::string::npos || comm == "mds" ||
                   comm.starts_with("mds_") || comm.starts_with("mdworker")) {
            kind = SystemJobKind::spotlight;
        }
        if (!kind) continue;
        if (!best || process.cpuPct > best->cpuPct) {
            best = &process;
            bestKind = kind;
        }
    }
    if (!best) return std::nullopt;
    return SystemJobRun{*bestKind, best->startedAt};
}

std::set<std::string> translatedBundles(const std::vector<TrackedProcess>& processes) {
    std::set<std::string> bundles;
    for (const TrackedProcess& process : processes) {
        if (!process.translated) continue;
        if (auto bundle = owningAppBundlePath(process.executablePath, {})) bundles.insert(*bundle);
    }
    return bundles;
}

SpeedEvidence speedEvidence(const SpeedFacts& facts, Date now, const SpeedProbes& probes) {
    SpeedEvidence evidence;
    evidence.installedGB = facts.memory.totalGB > 0 ? facts.memory.totalGB : facts.ramGB;
    static const std::vector<TrackedProcess> none;
    const std::vector<TrackedProcess>& processes = facts.processes ? facts.processes->processes() : none;
    const std::set<std::string> translated = translatedBundles(processes);
    const std::optional<std::string>& frontmost = facts.activation.frontmost;

    if (frontmost) {
        const auto front = std::find_if(facts.appsByMemory.begin(), facts.appsByMemory.end(),
                                        [&](const RankedApp& app) { return app.bundlePath == *frontmost; });
        if (front != facts.appsByMemory.end()) {
            evidence.front = actorOf(*front, WorkingState::inFront(), translated);
        } else {
            evidence.front = SpeedActor{*frontmost, displayName(*frontmost), 0, 0, WorkingState::inFront(),
                                        translated.contains(*frontmost)};
        }
    }
    evidence.pressure = speedPressure(facts.memory, facts.kernelPressure);
    evidence.swapGB = facts.memory.swapUsedGB;
    evidence.systemJob = runningSystemJob(processes);
    for (const RankedApp& app : facts.appsByCPU) {
        if (!app.cpuSampled || !ProcessRanking::keepsACoreBusy(app.cpuPct)) continue;
        if (!evidence.busy || app.cpuPct > evidence.busy->cpuPct)
            evidence.busy = actorOf(app, WorkingState::unknown(), translated);
    }

    std::vector<const RankedApp*> others;
    for (const RankedApp& app : facts.appsByMemory) {
        if (frontmost && app.bundlePath == *frontmost) continue;
        others.push_back(&app);
    }
    if (memoryTight(evidence.pressure, evidence.swapGB)) {
        if (others.size() > 3) others.resize(3);
        const std::set<std::int32_t> owners = probes.windowOwners ? probes.windowOwners() : std::set<std::int32_t>{};
        for (const RankedApp* app : others) {
            WorkEvidence work;
            if (probes.workEvidence) {
                work = probes.workEvidence(*app, facts.activation, owners, now);
            } else {
                work.bundlePath = app->bundlePath;
                work.isFrontmost = frontmost && *frontmost == app->bundlePath;
                if (const auto last = facts.activation.lastInFront.find(app->bundlePath);
                    last != facts.activation.lastInFront.end()) {
                    work.lastInFront = last->second;
                }
                work.hasOnScreenWindow = std::any_of(app->pids.begin(), app->pids.end(),
                                                     [&](std::int32_t pid) { return owners.contains(pid); });
            }
            evidence.others.push_back(actorOf(*app, WorkingState::decide(work, now), translated));
        }
    } else {
        for (const RankedApp* app : others) evidence.others.push_back(actorOf(*app, WorkingState::unknown(), translated));
    }
    return evidence;
}

std::optional<std::string> systemJobAppPath(SystemJobKind kind,
                                            const std::function<bool(const std::string&)>& fileExists) {
    std::string path;
    switch (kind) {
        case SystemJobKind::photos: path = "/System/Applications/Photos.app"; break;
        case SystemJobKind::spotlight: path = "/System/Library/CoreServices/Spotlight.app"; break;
        case SystemJobKind::backup: path = "/System/Applications/Time Machine.app"; break;
    }
    if (!fileExists || !fileExists(path)) return std::nullopt;
    return path;
}

WidgetActionFoot quitFoot(const std::string& name) {
    return {"Quit " + name, "Keep holding…", true, false, std::nullopt};
}

std::string systemJobSentence(const SystemJobRun& run, const std::string& mark) {
    const std::string name = systemJobTitle(run.kind);
    const std::string activity = systemJobActivity(run.kind);
    if (run.startedAt) return mark + " " + name + " has been " + activity + " since " + shortTime(*run.startedAt);
    return mark + " " + name + " is " + activity;
}

Result speedSubjectCard(const std::optional<SpeedSubject>& subject,
                        const std::function<std::optional<std::string>(SystemJobKind)>& artworkPath) {
    if (!subject) return std::nullopt;
    SentenceContent content;
    content.subject = speedSubject();
    bool needsYou = true;
    const std::string mark = kMark;
    if (const auto* contention = std::get_if<SpeedSubject::Contention>(&subject->value)) {
        const SpeedActor& h = contention->holding;
        const SpeedActor& p = contention->protecting;
        content.sentence = mark + " " + h.name + " is idle and holding the memory " + mark + " " + p.name + " needs";
        content.subjects = {WidgetArtworkRef::app(h.bundlePath), WidgetArtworkRef::app(p.bundlePath)};
        content.subjectNames = {h.name, p.name};
        content.foot = quitFoot(h.name);
    } else if (const auto* pressure = std::get_if<SpeedSubject::Pressure>(&subject->value)) {
        if (!pressure->holding) {
            content.sentence = "This computer is **running short of memory**";
        } else {
            const SpeedActor& h = *pressure->holding;
            content.sentence = mark + " " + h.name + " is holding the memory this computer is short of";
            content.subjects = {WidgetArtworkRef::app(h.bundlePath)};
            content.subjectNames = {h.name};
            if (h.state.kind == WorkingState::Kind::idle) content.foot = quitFoot(h.name);
        }
    } else if (const auto* job = std::get_if<SpeedSubject::SystemJob>(&subject->value)) {
        content.sentence = systemJobSentence(job->run, mark);
        const auto path = artworkPath ? artworkPath(job->run.kind) : std::nullopt;
        content.subjects = {path ? WidgetArtworkRef::app(*path) : WidgetArtworkRef::symbol("gear")};
        content.subjectNames = {systemJobTitle(job->run.kind)};
        content.sub = "Your computer will feel normal again when it finishes. Nothing is wrong.";
    } else if (const auto* busy = std::get_if<SpeedSubject::Busy>(&subject->value)) {
        const SpeedActor& a = busy->actor;
        content.sentence = mark + " " + a.name + " is keeping the **processor** busy";
        content.subjects = {WidgetArtworkRef::app(a.bundlePath)};
        content.subjectNames = {a.name};
        // Past one core and a half, in cores: "311% of one core" reads as a fault.
        content.sub = a.cpuPct < 150 ? "It used " + std::to_string(rounded(a.cpuPct)) + "% of one core at the last look."
                                     : "It used about " + std::to_string(rounded(a.cpuPct / 100)) +
                                           " cores at the last look.";
        needsYou = false;
    } else if (const auto* translated = std::get_if<SpeedSubject::Translated>(&subject->value)) {
        const SpeedActor& a = translated->actor;
        content.sentence = mark + " " + a.name + " is running the **slow way** on this chip";
        content.subjects = {WidgetArtworkRef::app(a.bundlePath)};
        content.subjectNames = {a.name};
        needsYou = false;
    }
    content.emphasis = content.subjectNames;
    return Built{readingOf(BentoWidget::speed, needsYou), WidgetContent(std::move(content))};
}

std::vector<ProcessToken> quitTargets(const std::optional<SpeedSubject>& subject, const ProcessSnapshot* processes) {
    if (!subject || !processes) return {};
    std::optional<std::string> bundle;
    if (const auto* contention = std::get_if<SpeedSubject::Contention>(&subject->value)) {
        bundle = contention->holding.bundlePath;
    } else if (const auto* pressure = std::get_if<SpeedSubject::Pressure>(&subject->value)) {
        if (pressure->holding && pressure->holding->state.kind == WorkingState::Kind::idle) {
            bundle = pressure->holding->bundlePath;
        }
    }
    if (!bundle || bundle->empty()) return {};
    std::vector<TrackedProcess> group;
    for (const TrackedProcess& process : processes->processes()) {
        const std::string& path = process.executablePath;
        // The bundle itself or something inside it; "Foo.app Beta.app" is another app.
        const bool inside = path == *bundle || (path.size() > bundle->size() && path.starts_with(*bundle) &&
                                                path[bundle->size()] == '/');
        if (inside && process.startTime != 0) group.push_back(process);
    }
    // Only what the user may end, and nothing of a group holding a part of the session.
    std::vector<ProcessToken> tokens;
    for (std::int32_t pid : offeredPids(group, ::getuid())) tokens.push_back(processes->process(pid)->token());
    return tokens;
}

// MARK: - Awake and restart

std::string durationText(double hours) {
    if (!std::isfinite(hours)) hours = 0;
    if (hours < 1.0) return std::to_string(rounded(hours * 60)) + " min";
    return std::to_string(rounded(hours)) + "h";
}

Result awakeCard(const std::vector<AwakeHour>& hours, const std::vector<std::pair<std::string, std::string>>& holders,
                 bool allNight, const std::function<std::optional<std::string>(const std::string&)>& accentHex) {
    if (hours.empty() || holders.empty()) return std::nullopt;
    const std::map<std::string, double> totals = AwakeDay::heldHours(hours);
    const auto hexOf = [&](const std::string& id) { return accentHex ? accentHex(id) : std::nullopt; };
    RankingContent content;
    content.subject = {"moon", "Awake", false};
    content.headline = allNight ? "Awake all night" : "What kept it awake";
    double scale = 0;
    bool anyTotal = false;
    const std::size_t shown = std::min<std::size_t>(holders.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& [id, name] = holders[i];
        const auto found = totals.find(id);
        const double total = found == totals.end() ? 0 : found->second;
        if (found != totals.end()) {
            scale = anyTotal ? std::max(scale, total) : total;
            anyTotal = true;
        }
        WidgetEvidenceRow row;
        row.id = id;
        row.artwork = WidgetArtworkRef::app(id);
        row.name = name;
        row.value = durationText(total);
        if (auto hex = hexOf(id)) row.tint = WidgetIdentityTint{*hex};
        content.rows.push_back(std::move(row));
    }
    if (!anyTotal) scale = 1.0;
    if (scale <= 0.0001) scale = 0.0001;
    for (std::size_t i = 0; i < shown; ++i) {
        const auto found = totals.find(holders[i].first);
        content.shares.push_back(found == totals.end() ? 0 : std::min(found->second / scale, 1.0));
    }
    for (const AwakeHour& hour : hours) {
        if (!hour.known) {
            content.strip.push_back(RankingHour::of(RankingHour::Kind::unknown));
        } else if (hour.awake <= 0.05) {
            content.strip.push_back(RankingHour::of(RankingHour::Kind::asleep));
        } else if (auto hex = hour.holders.empty() ? std::nullopt : hexOf(hour.holders.front().id)) {
            content.strip.push_back(RankingHour::held(*hex));
        } else {
            content.strip.push_back(RankingHour::of(RankingHour::Kind::awake));
        }
    }
    return Built{readingOf(BentoWidget::awake, allNight), WidgetContent(std::move(content))};
}

std::optional<WidgetActionFoot> restartFoot(int days) {
    if (days < 14) return std::nullopt;
    return WidgetActionFoot{"Restart", "Keep holding…", true, false, std::nullopt};
}

Result restartCard(int days, const std::optional<std::vector<MonthDay>>& monthDays) {
    if (!monthDays) return std::nullopt;
    days = std::max(days, 0);
    AlmanacContent content;
    content.subject = restartSubject();
    content.headline = restartHeadline(days);
    if (days >= 14) content.caption = "Closes everything you have open";
    content.days = *monthDays;
    content.foot = restartFoot(days);
    return Built{readingOf(BentoWidget::restart, days >= 11), WidgetContent(std::move(content))};
}

// MARK: - Network and Wi-Fi

Result wifiCard(const std::optional<WiFiReading>& reading, const std::vector<double>& trail) {
    if (!reading) return std::nullopt;
    TraceContent content;
    content.subject = {"wifi", "Wi-Fi", false};
    content.headline = std::string(phrase(reading->band));
    if (reading->frequency) content.footLabel = std::string(label(*reading->frequency));
    content.footValue = rateText(reading->rateMbps);
    for (double dbm : trail) content.samples.push_back(std::clamp((dbm + 90) / 60, 0.0, 1.0));
    const bool weak = reading->band == WiFiSignalBand::weak || reading->band == WiFiSignalBand::veryWeak;
    return Built{readingOf(BentoWidget::wifi, weak), WidgetContent(std::move(content))};
}

std::pair<std::string, std::string> networkRateText(double v) { return rateParts(v); }

Result networkCard(const std::deque<double>& downSamples, const std::deque<double>& upSamples, double downRate,
                   double upRate, const std::string& link) {
    if (downSamples.empty() && !(downRate > 0) && !(upRate > 0)) return std::nullopt;
    double scale = 1.0;
    if (downSamples.empty() && upSamples.empty()) {
        for (double rate : {downRate, upRate}) {
            if (std::isfinite(rate)) scale = std::max(scale, rate);
        }
    } else {
        for (const auto* list : {&downSamples, &upSamples}) {
            for (double value : *list) {
                if (std::isfinite(value)) scale = std::max(scale, value);
            }
        }
    }
    const auto text = [](double rate) {
        const auto [number, unit] = networkRateText(rate);
        return unit.empty() ? number : number + " " + unit;
    };
    TraceContent content;
    content.subject = {"dot.radiowaves.up.forward", "Network", false};
    content.headline = text(downRate) + " down";
    if (!link.empty()) content.footLabel = link;
    content.footValue = text(upRate) + " up";
    for (double value : downSamples) content.samples.push_back(std::min(value / scale, 1.0));
    for (double value : upSamples) content.second.push_back(std::min(value / scale, 1.0));
    return Built{readingOf(BentoWidget::network), WidgetContent(std::move(content))};
}

// MARK: - Updates and the Trash

Result updatesCard(const std::vector<PendingUpdate>& updates, bool canUpdate) {
    if (updates.empty()) return std::nullopt;
    ProposalContent content;
    content.subject = {"arrow.triangle.2.circlepath", "Updates", false};
    const auto count = static_cast<std::int64_t>(updates.size());
    content.headline = formatCountMessage("{count, plural, one {# is behind} other {# are behind}}", count);
    const auto system = std::count_if(updates.begin(), updates.end(),
                                      [](const PendingUpdate& u) { return u.isSystemUpdate; });
    // What the count is: a name alone under it would read as the one update.
    content.caption = system == 0 ? std::string("Updates waiting to install")
                                  : formatCountMessage("{count, plural, other {Updates waiting to install, # of them "
                                                       "for the system}}",
                                                       system);
    // "Update all" opens the desktop's updater; without one there is nothing to press.
    if (canUpdate) content.foot = WidgetActionFoot{"Update all", std::nullopt, false, false, std::nullopt};
    return Built{readingOf(BentoWidget::updates, system > 0), WidgetContent(std::move(content))};
}

Result binCard(const std::optional<BenchFolder>& trash, bool emptying) {
    if (!trash) return std::nullopt;
    ProposalContent content;
    content.subject = {"trash", "Trash", false};
    if (trash->itemCount < 1) {
        // A Trash that is a link is not empty: it is left alone, and says why
        // across the card's whole width, with no picture beside the words.
        content.headline = trash->leftAlone.empty() ? "The Trash is empty" : "The Trash is left alone";
        content.caption = trash->leftAlone.empty() ? std::string("Nothing waiting to be removed") : trash->leftAlone;
        if (trash->leftAlone.empty()) content.bleedArtwork = WidgetArtworkRef::trash(false);
    } else {
        content.hero = formatByteCount(trash->bytes);
        content.caption = formatCountMessage("{count, plural, one {# item} other {# items}}", trash->itemCount);
        if (!trash->leftAlone.empty()) *content.caption += ". " + trash->leftAlone;
        content.bleedArtwork = WidgetArtworkRef::trash(true);
        content.foot = WidgetActionFoot{"Empty the Trash", "Keep holding…", true, emptying, "Emptying the Trash…"};
    }
    return Built{readingOf(BentoWidget::bin), WidgetContent(std::move(content))};
}

// MARK: - Battery and space

std::string batteryTimeText(long long minutes) {
    if (minutes < 60) return std::to_string(minutes) + " min";
    const long long h = minutes / 60;
    const long long r = minutes % 60;
    return r == 0 ? std::to_string(h) + "h" : std::to_string(h) + "h " + std::to_string(r) + "m";
}

Result batteryCard(const std::optional<BatteryInfo>& battery) {
    if (!battery || !std::isfinite(battery->percent)) return std::nullopt;
    const long long pct = rounded(battery->percent);
    SplitContent content;
    content.value = std::to_string(pct);
    content.unit = "%";
    if (battery->isCharged) {
        content.caption = "on power";
    } else if (battery->charging) {
        content.caption =
            battery->timeRemainingMin ? batteryTimeText(*battery->timeRemainingMin) + " to full" : "charging";
    } else {
        content.caption =
            battery->timeRemainingMin ? batteryTimeText(*battery->timeRemainingMin) + " left" : "on battery";
    }
    content.scaleMarks = {"0", "50", "100"};
    content.level = std::clamp(battery->percent / 100, 0.0, 1.0);
    content.symbol = battery->charging || battery->isCharged ? "bolt.fill" : "battery.75";
    WidgetReading reading = readingOf(BentoWidget::battery, !battery->charging && pct < 21);
    reading.isNeutral = battery->isCharged;
    return Built{reading, WidgetContent(std::move(content))};
}

Result backupCard(const BackupStatus& status, Date now) {
    constexpr double kWeek = 7;
    SplitContent content;
    content.symbol = "clock.arrow.circlepath";
    content.scaleMarks = {"1 wk", "today"};
    bool needsYou = false;
    if (const auto* running = std::get_if<BackupStates::Running>(&status)) {
        const std::optional<double> progress =
            running->progress && std::isfinite(*running->progress) ? running->progress : std::nullopt;
        content.value = progress ? std::to_string(rounded(std::clamp(*progress, 0.0, 1.0) * 100)) : "Now";
        if (progress) content.unit = "%";
        content.caption = "backing up";
        content.level = std::clamp(progress.value_or(0), 0.0, 1.0);
    } else if (const auto* idle = std::get_if<BackupStates::Idle>(&status)) {
        const double days = std::max(std::chrono::duration<double>(now - idle->latest).count() / 86'400, 0.0);
        if (days < 1) {
            content.value = "Today";
            content.caption = "last backed up";
        } else {
            content.value = std::to_string(static_cast<long long>(std::floor(days)));
            content.unit = "d";
            content.caption = "since the last backup";
        }
        content.level = std::clamp(1 - days / kWeek, 0.0, 1.0);
        needsYou = days >= kWeek;
    } else if (std::holds_alternative<BackupStates::NotConfigured>(status)) {
        content.value = "Never";
        content.caption = "backed up";
        needsYou = true;
    } else {
        return std::nullopt;
    }
    return Built{readingOf(BentoWidget::backup, needsYou), WidgetContent(std::move(content))};
}

std::string diskWholeText(int detailLevel, double totalGB) {
    return volumeBytesText(bytesOfGigabytes(totalGB)) + (detailLevel >= 2 ? " disk" : "");
}

Result spaceCard(const SpaceInputs& in) {
    if (!(in.totalGB > 0) || !std::isfinite(in.totalGB) || !std::isfinite(in.freeGB)) return std::nullopt;
    const double fillable = std::isfinite(in.usedGB) ? std::max(in.usedGB, 0.0) + std::max(in.freeGB, 0.0) : 0.0;
    const double share = fillable > 0 ? std::max(in.freeGB, 0.0) / fillable : in.freeGB / in.totalGB;
    const std::string pct = std::to_string(rounded(share * 100));
    LedgerContent::Foot foot;
    bool alert = false;
    const bool soon = in.weeksLeft && *in.weeksLeft <= 3;
    if (share < 0.1 && !soon) {
        foot = {"exclamationmark.triangle.fill", std::nullopt, "Running out of room", pct + "%"};
        alert = true;
    } else if (soon) {
        foot = {"exclamationmark.triangle.fill", std::nullopt,
                formatCountMessage("{count, plural, one {Full in about # week} other {Full in about # weeks}}",
                                   rounded(*in.weeksLeft)),
                pct + "%"};
        alert = true;
    } else if (!in.parts.empty()) {
        foot = {std::nullopt, in.parts.front().tone, in.parts.front().label, in.parts.front().value};
    } else {
        foot = {std::nullopt, std::nullopt, "Room to spare", pct + "% free"};
    }
    LedgerContent content;
    content.artwork = WidgetArtworkRef::volume(in.volumeName);
    content.title = "Space";
    if (!in.volumeName.empty()) content.subtitle = in.volumeName;
    // The volume's figures as every page writes them (volumeBytesText).
    const auto [freeNumber, freeUnit] = splitVolumeBytes(bytesOfGigabytes(in.freeGB));
    content.value = freeNumber;
    content.unit = freeUnit + " available";
    content.whole = diskWholeText(in.detailLevel, in.totalGB);
    content.parts = in.parts;
    content.remainder = std::clamp(share, 0.0, 1.0);
    content.foot = foot;
    if (in.learning) content.learning = "Still learning what is normal for this computer";
    content.numeric = static_cast<double>(rounded(in.freeGB));
    WidgetReading reading = readingOf(BentoWidget::space, alert);
    reading.learning = in.learning;
    return Built{reading, WidgetContent(std::move(content))};
}

}  // namespace vantry::BentoReadings
