#pragma once

#include "docket/DocketReadings.h"
#include "docket/services/DocketState.h"
#include "platform/ProcessControl.h"
#include "platform/SettingsPane.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vantry {

class AppsState;
class CleanServicing;
class MemoryState;
class OverviewState;
class PowerState;
class ProcessState;
class QuickToolsState;
class SettingsState;
class VitalsState;

// Where the digest's readings come from. Any state may be missing (its
// readings then read as nothing); the callbacks default to the live system.
struct DocketSources {
    VitalsState* vitals = nullptr;
    QuickToolsState* quickTools = nullptr;
    MemoryState* memory = nullptr;
    ProcessState* process = nullptr;
    OverviewState* overview = nullptr;
    AppsState* apps = nullptr;
    PowerState* power = nullptr;
    SettingsState* settings = nullptr;
    // The clean service, and the object whose signals say it changed.
    CleanServicing* clean = nullptr;
    QObject* cleanSignals = nullptr;
    std::function<bool()> readsOtherAppData;  // the scan scope now
    std::function<bool(SettingsPane)> canOpenSettingsPane;
    // The name of the desktop's updater (what the software update pane opens); none where none is installed.
    std::function<std::optional<std::string>()> updaterName;
    std::function<Date()> clock;
    std::function<bool(const ProcessToken&)> isAlive;  // a quit or close is over when false
    // The diagnosis of the memory and process readings; the monitoring one.
    std::function<DiagnosisReport(const Snapshot&, const std::optional<ProcessSnapshot>&, const ProcessHistory*,
                                  const std::vector<OrphanedProcess>&, Date)>
        diagnose;
};

// Keeps the digest in the shared state current. Every change of a reading
// it uses asks for one refresh; requests in one turn of the event loop are
// joined into a single refresh (a zero-time single shot), never run while
// painting. A refresh builds the tasks, lets the state observe them (dwell,
// remembered order, receipt expiry), settles the quits and closes that were
// waiting, assembles the digest and stores it. A wake-up is set for the next
// moment something changes with time alone: an urgent task's 6 s of dwell, a
// receipt's 2.8 s, or the next look at a quit under way. The diagnosis is
// made once per process reading, and per memory reading that moves what it
// reads. Main thread only.
class DocketRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr double kEndingPollSeconds = 0.5;
    static constexpr double kEndingGiveUpSeconds = 15;

    DocketRefresh(DocketState& state, DocketSources sources, QObject* parent = nullptr);

public slots:
    // Joins with any other request of this turn.
    void requestRefresh();
    // The refresh itself (the joined request's slot).
    void refreshNow();

public:
    // The readings as the builders take them.
    DocketInputs inputs();
    // The findings of the current readings and the process each pid named in
    // the reading they were made from.
    const std::vector<DiagnosisFinding>& findings();
    std::optional<ProcessToken> tokenOf(std::int32_t pid);

    // The raw task list of the last refresh.
    const std::vector<DocketTask>& tasks() const { return tasks_; }
    long refreshCount() const { return refreshCount_; }
    long diagnosisCount() const { return diagnosisCount_; }
    // When the next refresh that time alone causes is due, if any.
    std::optional<Date> nextWake() const { return nextWake_; }
    Date now() const;

private:
    void connectSources();
    void diagnoseIfStale();
    std::optional<DiagnosisMemoryReads> memoryReads() const;
    void settleEndings(Date now);
    void scheduleWake(Date now);

    DocketState& state_;
    DocketSources sources_;
    QTimer joined_;
    QTimer wake_;
    bool refreshing_ = false;
    long refreshCount_ = 0;
    long diagnosisCount_ = 0;
    bool diagnosisStale_ = true;
    // What the last diagnosis read of the memory reading and the time.
    std::optional<DiagnosisMemoryReads> diagnosedReads_;
    std::vector<DiagnosisFinding> findings_;
    std::map<std::int32_t, ProcessToken> tokens_;
    std::vector<DocketTask> tasks_;
    DocketReadings::UpdatesTaskMemo updatesTask_;
    std::optional<Date> nextWake_;
    // The vitals' disk figures the last request was made for.
    std::optional<std::pair<double, double>> diskRead_;
    // The overview's backup and whether it had a reading, likewise.
    using OverviewRead = std::pair<std::optional<BackupStatus>, bool>;
    std::optional<OverviewRead> overviewRead_;
};

}  // namespace vantry
