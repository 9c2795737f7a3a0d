#include "disk/services/DiskCategoryScan.h"

#include "disk/CacheRegrowthCue.h"
#include "disk/StaleProjectCaches.h"
#include "disk/services/DiskServiceCore.h"
#include "disk/services/DiskState.h"
#include "platform/Places.h"
#include "model/StoredValues.h"
#include "model/services/SettingsState.h"
#include "platform/qt/UserNotifications.h"

namespace vantry {

namespace {

// The batch of readings a category scan writes at once.
struct CategoryBatch {
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<std::size_t, RuleReading>> readings;
    Clock::time_point lastFlush = Clock::now();
    std::size_t arrived = 0;
};

Date storedDate(const PreferenceDomain& store, const char* key) {
    auto value = store.object(key);
    if (const auto* date = value ? value->asDate() : nullptr) return *date;
    return Date{};
}

}  // namespace

DiskCategoryScan::DiskCategoryScan(DiskServiceCore& core) : core_(core) {}

RuleSystem DiskCategoryScan::ruleSystem() const {
    RuleSystem system;
    system.runner = core_.parts.commands.get();
    system.places = core_.parts.places;
    auto tools = core_.parts.tools;
    system.locate = [tools](std::string_view name) { return tools->path(name); };
    system.scope = ScanScope::current();
    return system;
}

RuleSettings DiskCategoryScan::ruleSettings() const {
    const auto& values = core_.settings.values();
    RuleSettings settings;
    settings.features = values.features;
    settings.clearAppCaches = values.clearAppCaches;
    settings.clearBuildArtifacts = values.clearBuildArtifacts;
    settings.clearPackageCaches = values.clearPackageCaches;
    return settings;
}

std::set<std::string> DiskCategoryScan::protectedRuleIDs() const {
    auto stored = storedStringArray(*core_.parts.defaults, "vantry.protected").value_or(std::vector<std::string>{});
    return {stored.begin(), stored.end()};
}

void DiskCategoryScan::scanCategories() {
    if (inFlight_) return;
    inFlight_ = true;
    core_.disk.setScanning(true);
    // The main thread reads only the settings; the tools are looked for in the background.
    runCategoryScan(QPointer(this), ruleSettings(), protectedRuleIDs());
    runSummary(QPointer(this), core_.settings.values().watchedFolders);
}

QCoro::Task<> DiskCategoryScan::runCategoryScan(QPointer<DiskCategoryScan> self, RuleSettings settings,
                                                std::set<std::string> protectedIDs) {
    auto tools = self->core_.parts.tools;
    auto applicableNow = self->core_.offMain.run(QualityOfService::utility, [tools, settings] {
        return DiskRule::applicable(settings, [&](std::string_view tool) { return tools->exists(tool); });
    });
    std::vector<DiskRule> rules = co_await applicableNow;
    if (!self) co_return;
    std::vector<DiskCategory> rows;
    for (const auto& rule : rules) rows.push_back(rule.row(protectedIDs.contains(rule.id)));
    self->core_.disk.setCategories(std::move(rows));

    auto finish = [self] {
        if (!self) return;
        self->cueCacheRegrowth();
        self->inFlight_ = false;
    };
    if (rules.empty()) {
        finish();
        co_return;
    }
    // Readings are taken in the order they finish and written together, at
    // most one write per gap; the last ones when the group ends.
    auto batch = std::make_shared<CategoryBatch>();
    const auto gap = self->core_.parts.timings.categoryBatchGap;
    const std::size_t total = rules.size();
    auto arrived = [self, batch, gap, total, finish](std::size_t position, RuleReading reading) {
        if (!self) return;
        batch->readings.emplace_back(position, std::move(reading));
        ++batch->arrived;
        const bool last = batch->arrived == total;
        if (last || CategoryBatch::Clock::now() - batch->lastFlush >= gap) {
            self->applyCategoryReadings(std::exchange(batch->readings, {}));
            batch->lastFlush = CategoryBatch::Clock::now();
        }
        if (last) finish();
    };
    for (std::size_t position = 0; position < rules.size(); ++position) {
        measureInto(self, rules[position], position, arrived);
    }
}

QCoro::Task<> DiskCategoryScan::measureInto(QPointer<DiskCategoryScan> self, DiskRule rule, std::size_t position,
                                            std::function<void(std::size_t, RuleReading)> arrived) {
    auto measure = self->core_.parts.measureRule;
    auto system = self->ruleSystem();
    auto runner = self->core_.parts.commands;  // kept alive for the job
    auto pending = self->core_.offMain.run(QualityOfService::utility, [measure, system, runner, rule] {
        return measure ? measure(rule) : rule.measure(system);
    });
    RuleReading reading = co_await pending;
    arrived(position, std::move(reading));
}

void DiskCategoryScan::applyCategoryReadings(const std::vector<std::pair<std::size_t, RuleReading>>& batch) {
    if (batch.empty()) return;
    auto rows = core_.disk.categories();
    for (const auto& [position, reading] : batch) {
        if (position >= rows.size()) continue;
        rows[position].sizeGB = reading.gb;
        rows[position].scanning = false;
        rows[position].couldNotLook = reading.couldNotLook;
    }
    core_.disk.setCategories(std::move(rows));
}

QCoro::Task<> DiskCategoryScan::runSummary(QPointer<DiskCategoryScan> self, std::vector<std::string> watched) {
    struct Summary {
        VolumeUsageGB usage;
        std::optional<SmartFinding> finding;
    };
    auto space = self->core_.parts.homeVolumeSpace;
    auto developer = self->core_.parts.developerFlag;
    auto stale = self->core_.parts.staleProjects;
    auto system = self->ruleSystem();
    auto pending = self->core_.offMain.run(QualityOfService::utility, [=] {
        Summary summary;
        summary.usage = space();
        const bool developerOn = developer();
        summary.finding = stale ? stale(watched, developerOn) : staleProjectCaches(watched, developerOn, system);
        return summary;
    });
    Summary summary = co_await pending;
    if (!self) co_return;
    auto& disk = self->core_.disk;
    disk.setUsedGB(summary.usage.used);
    disk.setTotalGB(summary.usage.total);
    disk.setSmartFinding(std::move(summary.finding));
    disk.setScanning(false);
}

void DiskCategoryScan::remeasureCategories() { runRemeasure(QPointer(this), ruleSettings()); }

QCoro::Task<> DiskCategoryScan::runRemeasure(QPointer<DiskCategoryScan> self, RuleSettings settings) {
    auto tools = self->core_.parts.tools;
    auto applicableNow = self->core_.offMain.run(QualityOfService::utility, [tools, settings] {
        return DiskRule::applicable(settings, [&](std::string_view tool) { return tools->exists(tool); });
    });
    std::vector<DiskRule> rules = co_await applicableNow;
    if (!self) co_return;
    const auto rows = self->core_.disk.categories();
    for (std::size_t position = 0; position < rows.size(); ++position) {
        auto rule = std::find_if(rules.begin(), rules.end(),
                                 [&](const DiskRule& each) { return each.id == rows[position].ruleId; });
        if (rule == rules.end()) continue;
        // Each row is written as soon as its reading is in, if it still is that rule's row.
        measureInto(self, *rule, position, [self, id = rule->id](std::size_t at, RuleReading reading) {
            if (!self) return;
            auto current = self->core_.disk.categories();
            if (at >= current.size() || current[at].ruleId != id) return;
            self->core_.animate(2, [&] {
                current[at].sizeGB = reading.gb;
                current[at].scanning = false;
                current[at].couldNotLook = reading.couldNotLook;
                self->core_.disk.setCategories(std::move(current));
            });
        });
    }
}

void DiskCategoryScan::cueCacheRegrowth() {
    if (!core_.settings.values().reclogAlerts) return;
    auto& store = *core_.parts.defaults;
    CacheRegrowthRecord record;
    record.baselineGB = store.object(CacheRegrowthRecord::kBaselineGBKey)
                            .and_then(&PropertyValue::doubleReading)
                            .value_or(0);
    record.baselineDate = storedDate(store, CacheRegrowthRecord::kBaselineDateKey);
    record.lastCued = storedDate(store, CacheRegrowthRecord::kLastCuedKey);
    const bool popover = core_.parts.popoverIsShown && core_.parts.popoverIsShown();
    auto cue = CacheRegrowthCue::decide(record, core_.disk.cleanableGB(), std::chrono::system_clock::now(), popover);
    if (cue.write) {
        PreferenceDomain::Batch batch(store);
        store.set(CacheRegrowthRecord::kBaselineGBKey, cue.write->baselineGB);
        store.set(CacheRegrowthRecord::kBaselineDateKey, cue.write->baselineDate);
        if (cue.write->lastCued != record.lastCued) store.set(CacheRegrowthRecord::kLastCuedKey, cue.write->lastCued);
    }
    if (cue.notice && core_.parts.notifications && core_.parts.notifications->isAvailable()) {
        core_.parts.notifications->post(CacheRegrowthCue::kNoticeTitle, QString::fromStdString(*cue.notice),
                                   CacheRegrowthCue::kNoticeID);
    }
}

}  // namespace vantry
