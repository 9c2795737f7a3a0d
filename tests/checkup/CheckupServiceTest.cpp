/*
 * Drives CheckupService through whole runs with scripted checks and examines the report, progress
 * counts, log, signals and ledger. Bench supplies the service's parts, among them a fixed clock,
 * an in-memory ledger, and a machine profile and grants that a test can change between runs. A run
 * first leaves out checks that do not apply or lack access, then probes the rest category by
 * category, files the outcomes as results or omissions and, unless cancelled, appends a sample to
 * the ledger. Probes may run at the same time, so state they share is atomic or behind a mutex.
 * Tests wait with QCoro::waitFor before they read a report.
 */
#include "CheckupFixtures.h"
#include "ProbeFixtures.h"

#include "base/services/BackgroundLane.h"
#include "checkup/services/CheckupService.h"
#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantry {
namespace checkupServiceTest {
namespace {

using namespace std::chrono;
using test::logged;

using Answer = std::function<ProbeResult(const ProbeContext&)>;

// A check whose probe gives what the test says and counts its calls.
class FakeCheck final : public Check {
public:
    FakeCheck(std::string id, CheckCategory category, Answer answer, AccessTier tier = AccessTier::unprivileged,
              std::function<bool(const MachineProfile&)> applies = {})
        : Check(CheckID{id}, category, id + " title", tier), answer_(std::move(answer)), applies_(std::move(applies)) {}

    bool appliesTo(const MachineProfile& machine) const override { return applies_ ? applies_(machine) : true; }
    ProbeResult probe(const ProbeContext& context) const override {
        ++probes;
        return answer_(context);
    }

    // Mutable because probe() is const, atomic because one check's count may be touched from a
    // lane thread. Zero after a run proves the check was left out before probing.
    mutable std::atomic<int> probes{0};

private:
    Answer answer_;
    std::function<bool(const MachineProfile&)> applies_;
};

Answer reads(Severity severity) {
    return [severity](const ProbeContext&) -> ProbeResult {
        return CheckOutcome::reading(Reading{"t", "v", "d", Reading::ValueKind::state, std::nullopt},
                                     CheckupVerdict{severity, EvidenceClass::measured, ActionVerb::none()});
    };
}

Answer fails(ProbeError error) {
    return [error](const ProbeContext&) -> ProbeResult { return std::unexpected(error); };
}

// An in-memory ledger.
class MemoryLedger final : public CheckupLedgerStoring {
public:
    std::vector<CheckupLedgerEntry> load() override {
        std::lock_guard lock(mutex_);
        ++loads;
        return entries;
    }
    void append(const CheckupLedgerEntry& entry, Date now) override {
        std::lock_guard lock(mutex_);
        entries.push_back(entry);
        references.push_back(now);
    }
    // The tests read this without the lock, which works because they do so after the run has been
    // waited for.
    std::vector<CheckupLedgerEntry> entries;
    std::vector<Date> references;
    int loads = 0;

private:
    std::mutex mutex_;
};

// The 700 ms make the cut to whole seconds visible: floor gives 09:00:00 where rounding would give
// 09:00:01, and a run that kept the fraction would match neither.
const Date kStart = sys_days{year{2025} / April / 7} + hours{9} + milliseconds{700};

// The services it makes hold a pointer to lane and callbacks that capture this, so a Bench must
// outlive them and must stay where it is while they live. The tests declare it first, so it is
// destroyed last.
struct Bench {
    std::shared_ptr<MemoryLedger> ledger = std::make_shared<MemoryLedger>();
    BackgroundLane lane{4};
    MachineProfile machine{"box", MachineProfile::Architecture::intel, false, false, false, false, false, 12};
    GrantedTiers grants{false, false};

    std::unique_ptr<CheckupService> service(CheckList checks, int width = 4,
                                            std::shared_ptr<CheckupLedgerStoring> store = nullptr) {
        // The service is a QObject and QCoro::waitFor spins an event loop, so an application
        // object has to exist first.
        test::ensureApp();
        CheckupServiceParts parts;
        parts.checks = std::move(checks);
        parts.ledger = store ? store : ledger;
        // Asked for during a run rather than copied now, so a change to machine or grants between
        // two runs of the same service takes effect.
        parts.profileProvider = [this] { return machine; };
        parts.grantsProvider = [this] { return grants; };
        parts.ledgerSample = [](Date at) { return CheckupLedgerEntry{at, 0.9, false, {}}; };
        parts.probeWidth = width;
        parts.lane = &lane;
        // A standing clock and a constant elapsed time let two runs over the same checks produce
        // equal reports, which ObserversHearOnlyChanges relies on.
        parts.clock = [] { return kStart; };
        parts.elapsed = [] { return 0.0; };
        return std::make_unique<CheckupService>(std::move(parts));
    }
};

// Keeps the order of the report and does not sort, so comparing the lists checks order as well as
// content.
std::vector<std::string> idsOf(const std::vector<CheckResult>& results) {
    std::vector<std::string> ids;
    for (const auto& result : results) ids.push_back(result.id.rawValue);
    return ids;
}

std::vector<std::string> idsOf(const std::vector<OmittedCheck>& omitted) {
    std::vector<std::string> ids;
    for (const auto& check : omitted) ids.push_back(check.id.rawValue);
    return ids;
}

TEST(CheckupServiceTest, TriageTiersAndHowEachOutcomeIsFiled) {
    Bench bench;
    // The bench's machine starts with hasInternalBattery false, so this check does not apply until
    // the test sets it for the second run.
    auto battery = std::make_shared<FakeCheck>("battery.health", CheckCategory::battery, reads(Severity::info),
                                               AccessTier::unprivileged,
                                               [](const MachineProfile& machine) { return machine.hasInternalBattery; });
    auto panics = std::make_shared<FakeCheck>("stability.panics", CheckCategory::stability, reads(Severity::info),
                                              AccessTier::fullDiskAccess);
    auto smart = std::make_shared<FakeCheck>("drive.smart", CheckCategory::driveHealth, reads(Severity::warning),
                                             AccessTier::privilegedHelper);
    // A missing tool counts as not applying to this computer and is logged as info, while the
    // unreadable path below counts as a failure and is logged as an error.
    auto backup = std::make_shared<FakeCheck>("storage.timemachine", CheckCategory::storage,
                                              fails(ProbeError::toolMissing("/usr/bin/gsettings")));
    auto hosts = std::make_shared<FakeCheck>("security.hosts", CheckCategory::security,
                                             fails(ProbeError::pathUnreadable("/etc/hosts", "Permission denied")));
    auto heat = std::make_shared<FakeCheck>("thermal.history", CheckCategory::thermal,
                                            [](const ProbeContext&) -> ProbeResult { return CheckOutcome::needsHistory(); });
    auto space = std::make_shared<FakeCheck>("storage.free", CheckCategory::storage, reads(Severity::advisory));
    auto service = bench.service({battery, panics, smart, backup, hosts, heat, space});

    Log::clearRecent();
    QCoro::waitFor(service->run());
    ASSERT_TRUE(service->report());
    const auto& report = *service->report();
    // The bar counts every check, as the start panel does: those left out
    // before probing are done at once; run plus left out is the whole table.
    EXPECT_EQ(service->plannedCount(), 7);
    EXPECT_EQ(service->completedCount(), 7);
    EXPECT_EQ(static_cast<int>(report.results.size() + report.omitted.size()), service->plannedCount());
    // Zero counts show that these three were held back before their probes ran, not merely dropped
    // from the results afterwards.
    EXPECT_EQ(battery->probes, 0);
    EXPECT_EQ(panics->probes, 0);
    EXPECT_EQ(smart->probes, 0);

    EXPECT_EQ(idsOf(report.results), (std::vector<std::string>{"storage.free"}));
    // Triage omissions in table order, then probe-time ones by category and id.
    EXPECT_EQ(idsOf(report.omitted), (std::vector<std::string>{"battery.health", "stability.panics", "drive.smart",
                                                               "thermal.history", "security.hosts",
                                                               "storage.timemachine"}));
    std::vector<OmissionReason> reasons;
    for (const auto& check : report.omitted) reasons.push_back(check.reason);
    // Matches the id list above place by place: after the three triage omissions come heat, which
    // lacks history, the unreadable hosts file, and the missing tool, which shares its reason with
    // the battery check that triage left out.
    EXPECT_EQ(reasons, (std::vector<OmissionReason>{OmissionReason::inapplicable(),
                                                    OmissionReason::tierNotGranted(AccessTier::fullDiskAccess),
                                                    OmissionReason::tierNotGranted(AccessTier::privilegedHelper),
                                                    OmissionReason::needsHistory(), OmissionReason::probeFailed(),
                                                    OmissionReason::inapplicable()}));
    EXPECT_EQ(report.omitted[1].titleKey, "stability.panics title");
    // A check that could not run says what stopped it; one left out before
    // probing has only its reason.
    EXPECT_EQ(report.omitted[4].why, "/etc/hosts could not be read: Permission denied");
    EXPECT_EQ(report.omitted[5].why, "/usr/bin/gsettings is not on this computer");
    EXPECT_EQ(report.omitted[0].why, "");
    EXPECT_TRUE(logged(LogLevel::info,
                       "check storage.timemachine does not apply: /usr/bin/gsettings is not present on this computer"));
    EXPECT_TRUE(logged(LogLevel::error,
                       "check security.hosts failed and was omitted: /etc/hosts could not be read: Permission denied"));
    EXPECT_FALSE(service->isRunning());
    EXPECT_EQ(service->currentCategory(), std::nullopt);

    // Granted, the same checks run.
    bench.grants = GrantedTiers{true, true};
    bench.machine.hasInternalBattery = true;
    QCoro::waitFor(service->run());
    EXPECT_EQ(service->plannedCount(), 7);
    EXPECT_EQ(idsOf(service->report()->results),
              (std::vector<std::string>{"drive.smart", "battery.health", "stability.panics", "storage.free"}));
}

TEST(CheckupServiceTest, ResultsComeInIdOrderWhateverOrderProbesFinishAndFewAtOnce) {
    Bench bench;
    std::atomic<int> inFlight{0};
    std::atomic<int> most{0};
    CheckList checks;
    // The five share one category and are listed in reverse id order, so a report that kept the
    // table's order would fail. With two at a time, the 50 ms check starts in the first pair but
    // the 40 ms one beside it is due to finish earlier, so finishing order differs as well.
    const std::vector<std::string> ids{"storage.timemachine", "storage.spotlight", "storage.snapshots",
                                       "storage.purgeable", "storage.free"};
    for (std::size_t index = 0; index < ids.size(); ++index) {
        // The first in table order takes longest.
        const auto delay = milliseconds(10 * (ids.size() - index));
        checks.push_back(std::make_shared<FakeCheck>(ids[index], CheckCategory::storage,
                                                     [&inFlight, &most, delay](const ProbeContext&) -> ProbeResult {
                                                         int now = ++inFlight;
                                                         int seen = most.load();
                                                         // Raises most to now unless another thread has
                                                         // already stored as much. On failure
                                                         // compare_exchange_weak reloads seen, so the loop
                                                         // ends once the stored maximum is at least now; a
                                                         // plain load and store could overwrite a 2 with a 1.
                                                         while (now > seen && !most.compare_exchange_weak(seen, now)) {}
                                                         std::this_thread::sleep_for(delay);
                                                         --inFlight;
                                                         return reads(Severity::info)({});
                                                     }));
    }
    auto service = bench.service(checks, 2);
    QCoro::waitFor(service->run());
    EXPECT_EQ(idsOf(service->report()->results),
              (std::vector<std::string>{"storage.free", "storage.purgeable", "storage.snapshots", "storage.spotlight",
                                        "storage.timemachine"}));
    // Tests both sides: 3 would mean the width was ignored, as the lane has room for 4, and 1
    // would mean the probes ran one after another.
    EXPECT_EQ(most.load(), 2);

    BackgroundLane wide(5);
    test::ensureApp();
    // Built by hand because Bench::service sets a probe width. Left at its default, the width is
    // taken from the lane, here 5.
    CheckupServiceParts parts;
    parts.lane = &wide;
    parts.ledger = bench.ledger;
    EXPECT_EQ(CheckupService(parts).probeWidth(), 5);
}

TEST(CheckupServiceTest, CancellationIsSeenBetweenCategories) {
    Bench bench;
    auto smart = std::make_shared<FakeCheck>("drive.smart", CheckCategory::driveHealth, reads(Severity::info));
    auto sleep = std::make_shared<FakeCheck>("battery.sleep", CheckCategory::battery, reads(Severity::info));
    auto hidden = std::make_shared<FakeCheck>("stability.panics", CheckCategory::stability, reads(Severity::info),
                                              AccessTier::fullDiskAccess);
    auto service = bench.service({smart, sleep, hidden});

    // A stop while the first category is probed lets that category finish.
    auto stopOnce = QObject::connect(service.get(), &CheckupService::currentCategoryChanged, service.get(),
                                     [&service] {
                                         // Called from inside the signal, while the run is under
                                         // way. The run heeds the stop when it would go on to
                                         // battery, so the drive check still gives its result.
                                         if (service->currentCategory() == CheckCategory::driveHealth) service->cancel();
                                     });
    Log::clearRecent();
    QCoro::waitFor(service->run());
    // Left connected, this would cancel the next run too, since that one also passes through drive
    // health.
    QObject::disconnect(stopOnce);
    EXPECT_TRUE(service->cancelled());
    EXPECT_EQ(idsOf(service->report()->results), (std::vector<std::string>{"drive.smart"}));
    EXPECT_EQ(idsOf(service->report()->omitted), (std::vector<std::string>{"stability.panics"}));
    EXPECT_EQ(sleep->probes, 0);
    EXPECT_EQ(service->completedCount(), 2) << "the one left out and the one probed";
    EXPECT_TRUE(bench.ledger->entries.empty());
    // The battery check is neither a result nor an omission, so 1 + 1 falls short of the table's
    // 3. A stopped run therefore logs this mismatch, and the empty ledger above shows that it
    // stores no sample.
    EXPECT_TRUE(logged(LogLevel::fault, "checkup report does not reconcile: results (1) + omitted (1) != registry (3)"));

    // The next run starts afresh and records its sample.
    QCoro::waitFor(service->run());
    EXPECT_FALSE(service->cancelled());
    EXPECT_EQ(service->report()->results.size(), 2u);
    EXPECT_EQ(bench.ledger->entries.size(), 1u);

    // A stop before the first category: only the triage omissions.
    auto early = bench.service({smart, sleep, hidden});
    // The planned count is announced before the first category, so a stop here comes ahead of any
    // probe. It takes a fresh service: one whose plan already stood at 3 would not send the signal
    // again.
    QObject::connect(early.get(), &CheckupService::plannedCountChanged, early.get(), [&early] { early->cancel(); });
    QCoro::waitFor(early->run());
    EXPECT_TRUE(early->report()->results.empty());
    EXPECT_EQ(idsOf(early->report()->omitted), (std::vector<std::string>{"stability.panics"}));
    EXPECT_EQ(early->completedCount(), 1) << "the one left out before probing";
    EXPECT_EQ(early->plannedCount(), 3);
    EXPECT_EQ(bench.ledger->entries.size(), 1u);
}

TEST(CheckupServiceTest, TheRunReadsHistoryOnceAndRecordsAWholeSecondSample) {
    Bench bench;
    test::TempFolder folder;
    auto store = std::make_shared<FileCheckupLedgerStore>(folder / "ledger.json");
    // Seeds one entry a day old, so the probes should be given a history of size 1. Had the run
    // stored its own sample before probing, they would see 2.
    store->append(CheckupLedgerEntry{kStart - hours{24}, 0.8, std::nullopt, {}}, kStart);
    std::mutex seenMutex;
    std::vector<std::pair<std::size_t, Date>> seen;
    // Captures locals by reference, so those must outlive the probes. The mutex guards seen
    // because both checks use this one answer and may run on different lane threads.
    Answer remember = [&](const ProbeContext& context) -> ProbeResult {
        std::lock_guard lock(seenMutex);
        seen.emplace_back(context.history.size(), context.now);
        return reads(Severity::info)(context);
    };
    auto first = std::make_shared<FakeCheck>("battery.health", CheckCategory::battery, remember);
    auto second = std::make_shared<FakeCheck>("network.signal", CheckCategory::network, remember);
    auto service = bench.service({first, second}, 4, store);

    Log::clearRecent();
    // The coroutine starts at once and runs up to its first suspension, so isRunning() is already
    // true before anything waits. The task is kept so that it can be waited for below.
    auto running = service->run();
    EXPECT_TRUE(service->isRunning());
    // A second call while one runs changes nothing and returns at once.
    QCoro::waitFor(service->run());
    EXPECT_TRUE(service->isRunning());
    QCoro::waitFor(std::move(running));

    const Date whole = floor<seconds>(kStart);
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& [history, now] : seen) {
        EXPECT_EQ(history, 1u);
        EXPECT_EQ(now, whole);
    }
    EXPECT_EQ(service->report()->ranAt, whole);
    // Reads back through the store: the seeded entry comes first, then this run's sample with the
    // bench's 0.9 and the same whole-second time as the report.
    auto stored = store->load();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.back().ranAt, service->report()->ranAt);
    EXPECT_EQ(stored.back().batteryHealthFraction, 0.9);
    EXPECT_TRUE(logged(LogLevel::debug, "checkup sweep: begin"));
    EXPECT_TRUE(logged(LogLevel::debug, "check battery.health: end"));
    EXPECT_EQ(CheckupService::finishedLine(3.14159, 2, 5, 19),
              "checkup finished in 3.14s — 2 findings, 5 passed, 19 omitted");
}

TEST(CheckupServiceTest, ObserversHearOnlyChanges) {
    Bench bench;
    auto space = std::make_shared<FakeCheck>("storage.free", CheckCategory::storage, reads(Severity::info));
    auto service = bench.service({space});
    std::vector<std::string> heard;
    QObject::connect(service.get(), &CheckupService::runningChanged, [&] {
        // Reading the state inside the slot also shows that isRunning() has changed before the
        // signal goes out.
        heard.push_back(service->isRunning() ? "running" : "idle");
    });
    QObject::connect(service.get(), &CheckupService::plannedCountChanged, [&] { heard.push_back("planned"); });
    QObject::connect(service.get(), &CheckupService::currentCategoryChanged, [&] { heard.push_back("category"); });
    QObject::connect(service.get(), &CheckupService::reportChanged, [&] { heard.push_back("report"); });
    QCoro::waitFor(service->run());
    // The closing "category" announces the reset to no category and comes after "idle", so a
    // listener must not take "idle" for the last signal of a run.
    EXPECT_EQ(heard, (std::vector<std::string>{"running", "planned", "category", "report", "idle", "category"}));

    // An equal report and an unchanged plan notify nobody.
    heard.clear();
    QCoro::waitFor(service->run());
    EXPECT_EQ(heard, (std::vector<std::string>{"running", "category", "idle", "category"}));
}

TEST(CheckupServiceTest, TheLedgerSample) {
    using Sources = CheckupService::LedgerSampleSources;
    auto battery = [](int design, int full) {
        return [=]() -> std::optional<SmartBatteryReading> {
            SmartBatteryReading reading;
            reading.designCapacity = design;
            reading.fullChargeCapacity = full;
            return reading;
        };
    };
    struct Case {
        std::function<std::optional<SmartBatteryReading>()> battery;
        std::optional<double> fraction;
    };
    // The fraction is full charge over design: 4000 / 5000 = 0.8, while 5200 / 5000 = 1.04 is held
    // at 1.0. A zero on either side gives no figure, as a zero design cannot be divided by and a
    // zero full charge is taken as missing, not as a fraction of 0.
    const std::vector<Case> cases{
        {[] { return std::optional<SmartBatteryReading>(); }, std::nullopt},
        {battery(5000, 5200), 1.0},  // past its design figure is still "as new"
        {battery(5000, 4000), 0.8},
        {battery(0, 4000), std::nullopt},
        {battery(5000, 0), std::nullopt},
    };
    for (const auto& [reader, fraction] : cases) {
        // The thermal reader answers true whatever the battery case, so the checks below also show
        // that a missing battery figure leaves the rest of the entry intact.
        auto entry = CheckupService::sampleLedgerEntry(kStart, Sources{reader, [] { return std::optional<bool>(true); }});
        EXPECT_EQ(entry.batteryHealthFraction, fraction);
        EXPECT_EQ(entry.thermalWarningActive, true);
        EXPECT_EQ(entry.ranAt, kStart);
        EXPECT_TRUE(entry.logErrorCounts.empty());
    }
}

}  // namespace
}  // namespace checkupServiceTest
}  // namespace vantry
