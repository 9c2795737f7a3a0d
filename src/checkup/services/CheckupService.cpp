#include "checkup/services/CheckupService.h"

#include "base/services/BackgroundLane.h"
#include "checkup/ReportReconciliation.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <exception>

namespace vantry {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CheckupService::CheckupService(CheckupServiceParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    BackgroundLane& lane = parts_.lane ? *parts_.lane : BackgroundLane::shared();
    probeWidth_ = parts_.probeWidth > 0 ? parts_.probeWidth : lane.limit();
    probePool_.setMaxThreadCount(probeWidth_);
    probePool_.setObjectName(QStringLiteral("com.vantry.checkup-probes"));
}

CheckupService::~CheckupService() { probePool_.waitForDone(); }

Date CheckupService::now() const { return parts_.clock ? parts_.clock() : std::chrono::system_clock::now(); }

double CheckupService::elapsed() const { return parts_.elapsed ? parts_.elapsed() : steadySeconds(); }

// MARK: - Observable fields

void CheckupService::setRunning(bool running) {
    if (isRunning_ == running) return;
    isRunning_ = running;
    emit runningChanged();
}

void CheckupService::setCurrentCategory(std::optional<CheckCategory> category) {
    if (currentCategory_ == category) return;
    currentCategory_ = category;
    emit currentCategoryChanged();
}

void CheckupService::setCompletedCount(int count) {
    if (completedCount_ == count) return;
    completedCount_ = count;
    emit completedCountChanged();
}

void CheckupService::setPlannedCount(int count) {
    if (plannedCount_ == count) return;
    plannedCount_ = count;
    emit plannedCountChanged();
}

void CheckupService::setCancelled(bool cancelled) {
    if (cancelled_ == cancelled) return;
    cancelled_ = cancelled;
    emit cancelledChanged();
}

void CheckupService::setReport(CheckupReport report) {
    if (report_ == report) return;
    report_ = std::move(report);
    emit reportChanged();
}

void CheckupService::cancel() { setCancelled(true); }

// MARK: - Run

QCoro::Task<> CheckupService::run() { return perform(QPointer(this)); }

std::string CheckupService::finishedLine(double seconds, std::size_t findings, std::size_t passed,
                                         std::size_t omitted) {
    return fmt::format("checkup finished in {:.2f}s — {} findings, {} passed, {} omitted", seconds, findings, passed,
                       omitted);
}

QCoro::Task<> CheckupService::perform(QPointer<CheckupService> self) {
    if (!self || self->isRunning_) co_return;
    self->setRunning(true);
    self->setCancelled(false);
    self->setCompletedCount(0);

    MachineProfile profile = self->parts_.profileProvider ? self->parts_.profileProvider() : MachineProfile{};
    GrantedTiers grants = self->parts_.grantsProvider ? self->parts_.grantsProvider() : GrantedTiers{};
    std::vector<CheckupLedgerEntry> history = self->parts_.ledger ? self->parts_.ledger->load()
                                                                  : std::vector<CheckupLedgerEntry>{};
    // Whole seconds: the ledger stores whole seconds, so the stored sample
    // matches the report's moment after a reload.
    const Date start = std::chrono::floor<std::chrono::seconds>(self->now());
    const double startedAt = self->elapsed();
    self->log_.debug("checkup sweep: begin");

    auto swept = sweep(self, profile, grants, std::move(history), start);
    std::optional<Sweep> gathered = co_await swept;
    if (!self || !gathered) co_return;
    self->log_.debug("checkup sweep: end");
    const bool wasCancelled = self->cancelled_;

    CheckupReport report{start, std::max(self->elapsed() - startedAt, 0.0), profile, grants,
                         std::move(gathered->results), std::move(gathered->omitted)};
    for (const auto& failure : ReportReconciliation::failures(report, self->parts_.checks.size()))
        self->log_.fault("checkup report does not reconcile: {}", pub(failure.description()));
    const auto findings = report.findings().size();
    const auto passed = report.passed().size();
    const auto omitted = report.omitted.size();
    const double duration = report.duration;
    self->setReport(std::move(report));

    if (!wasCancelled && self->parts_.ledger && self->parts_.ledgerSample) {
        auto ledger = self->parts_.ledger;
        auto sample = self->parts_.ledgerSample;
        BackgroundLane& lane = self->parts_.lane ? *self->parts_.lane : BackgroundLane::shared();
        auto recording = self->offMain_.run(
            QualityOfService::utility, [ledger, sample, start] { ledger->append(sample(start), start); }, lane);
        co_await recording;
        if (!self) co_return;
    }

    self->log_.info("{}", finishedLine(duration, findings, passed, omitted));
    self->setRunning(false);
    self->setCurrentCategory(std::nullopt);
}

QCoro::Task<std::optional<CheckupService::Sweep>> CheckupService::sweep(QPointer<CheckupService> self,
                                                                        MachineProfile profile, GrantedTiers grants,
                                                                        std::vector<CheckupLedgerEntry> history,
                                                                        Date start) {
    Sweep gathered;
    CheckList runnable;
    auto omit = [&gathered](const Check& check, OmissionReason reason) {
        gathered.omitted.push_back(OmittedCheck{check.id(), check.category(), check.title(), reason});
    };
    for (const auto& check : self->parts_.checks) {
        if (!check->appliesTo(profile)) {
            omit(*check, OmissionReason::inapplicable());
        } else if ((check->tier() == AccessTier::fullDiskAccess && !grants.fullDiskAccess) ||
                   (check->tier() == AccessTier::privilegedHelper && !grants.privilegedHelper)) {
            omit(*check, OmissionReason::tierNotGranted(check->tier()));
        } else {
            runnable.push_back(check);
        }
    }
    auto context = std::make_shared<const ProbeContext>(ProbeContext{profile, std::move(history), start});
    // One total on every surface: the bar counts every check of the table,
    // those left out before probing already done, as the start panel and the
    // result (run plus left out) do.
    self->setCompletedCount(static_cast<int>(gathered.omitted.size()));
    self->setPlannedCount(static_cast<int>(self->parts_.checks.size()));

    for (CheckCategory category : allCases<CheckCategory>()) {
        CheckList group;
        for (const auto& check : runnable)
            if (check->category() == category) group.push_back(check);
        if (group.empty()) continue;
        // The one place a cancel is seen: between categories.
        if (self->cancelled_) break;
        self->setCurrentCategory(category);
        auto probing = self->probeGroup(std::move(group), context);
        std::vector<Probed> pairs = co_await probing;
        if (!self) co_return std::nullopt;
        self->file(std::move(pairs), gathered);
    }
    co_return gathered;
}

QCoro::Task<std::vector<CheckupService::Probed>> CheckupService::probeGroup(
    CheckList group, std::shared_ptr<const ProbeContext> context) {
    // The pool is as wide as the lane: the first checks start at once and
    // each one that finishes lets the next in table order start.
    std::vector<QFuture<Probed>> pending;
    pending.reserve(group.size());
    for (const auto& check : group) {
        pending.push_back(QtConcurrent::run(&probePool_, [check, context, log = log_]() -> Probed {
            log.debug("check {}: begin", pub(check->id().rawValue));
            auto probed = [&]() -> ProbeResult {
                try {
                    return check->probe(*context);
                } catch (const std::exception& error) {
                    // A reader that throws is a check that could not read.
                    return std::unexpected(ProbeError::unrecognisedOutput(check->id().rawValue, error.what()));
                }
            }();
            log.debug("check {}: end", pub(check->id().rawValue));
            return Probed(check, std::move(probed));
        }));
    }
    std::vector<Probed> pairs;
    pairs.reserve(pending.size());
    for (auto& future : pending) {
        Probed pair = co_await future;
        pairs.push_back(std::move(pair));
    }
    co_return pairs;
}

void CheckupService::file(std::vector<Probed> pairs, Sweep& gathered) {
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Probed& a, const Probed& b) { return a.first->id().rawValue < b.first->id().rawValue; });
    for (auto& [check, outcome] : pairs) {
        setCompletedCount(completedCount_ + 1);
        auto omit = [&gathered, &check](OmissionReason reason, std::string why = {}) {
            gathered.omitted.push_back(
                OmittedCheck{check->id(), check->category(), check->title(), reason, std::move(why)});
        };
        if (!outcome) {
            const ProbeError& error = outcome.error();
            if (error.kind == ProbeError::Kind::toolMissing) {
                log_.info("check {} does not apply: {} is not present on this computer", pub(check->id().rawValue),
                          pub(error.subject));
                omit(OmissionReason::inapplicable(), error.subject + " is not on this computer");
            } else {
                log_.error("check {} failed and was omitted: {}", pub(check->id().rawValue), pub(error.userMessage()));
                omit(OmissionReason::probeFailed(), error.userMessage());
            }
        } else if (outcome->isNeedsHistory()) {
            omit(OmissionReason::needsHistory());
        } else {
            const auto& [reading, verdict] = *outcome->judged();
            gathered.results.push_back(CheckResult{check->id(), check->category(), reading, verdict});
        }
    }
}

// MARK: - Ledger sample

CheckupLedgerEntry CheckupService::sampleLedgerEntry(Date date, const LedgerSampleSources& sources) {
    CheckupLedgerEntry entry;
    entry.ranAt = date;
    if (auto battery = sources.battery ? sources.battery() : std::nullopt) entry.batteryHealthFraction = healthFraction(*battery);
    if (sources.thermalWarning) entry.thermalWarningActive = sources.thermalWarning();
    return entry;
}

}  // namespace vantry
