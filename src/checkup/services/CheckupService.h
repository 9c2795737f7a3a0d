#pragma once

#include "base/services/OwnedWork.h"

#include "checkup/Check.h"
#include "checkup/CheckupLedger.h"
#include "checkup/CheckupProbes.h"
#include "checkup/services/CheckupServicing.h"
#include "model/MachineProfile.h"
#include "platform/Log.h"
#include "system/BatteryHealthMirror.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantry {

class BackgroundLane;

// What the checkup service is built from; the app delegate fills it.
struct CheckupServiceParts {
    CheckList checks;                               // in table order
    std::shared_ptr<CheckupLedgerStoring> ledger;   // required
    std::function<MachineProfile()> profileProvider;  // read once per run, on the main thread
    std::function<GrantedTiers()> grantsProvider;     // read once per run, on the main thread
    // The history sample of a finished run, taken on the background lane.
    std::function<CheckupLedgerEntry(Date)> ledgerSample;
    // How many probes of a category run at once; the background lane's
    // width when 0.
    int probeWidth = 0;
    BackgroundLane* lane = nullptr;  // the shared lane when empty
    std::function<Date()> clock;     // the calendar clock; the system's when empty
    std::function<double()> elapsed;  // seconds on a clock that only moves forward
};

// Runs the checkup: leaves out the checks that do not apply or lack access,
// probes the rest one category at a time (a few at once, on a pool of its
// own so a slow tool never holds the shared lane), files each outcome as a
// result or an omission, builds and audits the report, publishes it and
// appends one ledger sample per run that was not cancelled. Never changes
// the system. Main thread.
class CheckupService : public QObject, public CheckupServicing {
    Q_OBJECT
public:
    explicit CheckupService(CheckupServiceParts parts, QObject* parent = nullptr);
    ~CheckupService() override;

    const std::optional<CheckupReport>& report() const override { return report_; }
    bool isRunning() const override { return isRunning_; }
    std::optional<CheckCategory> currentCategory() const override { return currentCategory_; }
    int completedCount() const override { return completedCount_; }
    int plannedCount() const override { return plannedCount_; }
    bool cancelled() const { return cancelled_; }
    const CheckList& checks() const { return parts_.checks; }
    int probeWidth() const { return probeWidth_; }

    QCoro::Task<> run() override;
    void cancel() override;

    // Where the ledger sample's two readings come from.
    struct LedgerSampleSources {
        std::function<std::optional<SmartBatteryReading>()> battery;
        // Whether the processor is held back or a thermal warning is set;
        // nothing when that cannot be read.
        std::function<std::optional<bool>()> thermalWarning;
    };
    // The sample of a run at `date`: the battery's health as a fraction (at
    // most 1.0), the thermal warning, no error counts.
    static CheckupLedgerEntry sampleLedgerEntry(Date date, const LedgerSampleSources& sources);

    // "checkup finished in 3.14s — 2 findings, 5 passed, 19 omitted"
    static std::string finishedLine(double seconds, std::size_t findings, std::size_t passed, std::size_t omitted);

signals:
    void reportChanged();
    void runningChanged();
    void currentCategoryChanged();
    void completedCountChanged();
    void plannedCountChanged();
    void cancelledChanged();

private:
    struct Sweep {
        std::vector<CheckResult> results;
        std::vector<OmittedCheck> omitted;
    };
    using Probed = std::pair<std::shared_ptr<const Check>, ProbeResult>;

    static QCoro::Task<> perform(QPointer<CheckupService> self);
    static QCoro::Task<std::optional<Sweep>> sweep(QPointer<CheckupService> self, MachineProfile profile,
                                                   GrantedTiers grants, std::vector<CheckupLedgerEntry> history,
                                                   Date start);
    QCoro::Task<std::vector<Probed>> probeGroup(CheckList group, std::shared_ptr<const ProbeContext> context);
    void file(std::vector<Probed> pairs, Sweep& sweep);

    void setRunning(bool running);
    void setCurrentCategory(std::optional<CheckCategory> category);
    void setCompletedCount(int count);
    void setPlannedCount(int count);
    void setCancelled(bool cancelled);
    void setReport(CheckupReport report);
    Date now() const;
    double elapsed() const;

    CheckupServiceParts parts_;
    int probeWidth_ = 4;
    QThreadPool probePool_;
    std::optional<CheckupReport> report_;
    bool isRunning_ = false;
    std::optional<CheckCategory> currentCategory_;
    int completedCount_ = 0;
    int plannedCount_ = 0;
    bool cancelled_ = false;
    const Log log_{"checkup"};
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
