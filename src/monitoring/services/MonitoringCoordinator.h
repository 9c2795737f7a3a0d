#pragma once

#include "base/services/OwnedWork.h"

#include "base/services/BackgroundLane.h"
#include "model/AuditLog.h"
#include "model/AutopilotSweep.h"
#include "model/BuildPhase.h"
#include "model/DesktopSection.h"
#include "model/SettingsPersistence.h"
#include "model/SoftwareUpdateReading.h"
#include "model/StorageSample.h"
#include "model/ToastMessage.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "monitoring/Autopilot.h"
#include "monitoring/BackupStatus.h"
#include "monitoring/OrphanDetector.h"
#include "monitoring/OverviewReadings.h"
#include "monitoring/RestartReceipt.h"
#include "monitoring/services/AwakeReader.h"
#include "monitoring/services/BenchReader.h"
#include "monitoring/services/OverviewReadingsSink.h"
#include "monitoring/services/PacedListings.h"
#include "platform/Log.h"
#include "platform/PreferenceDomain.h"
#include "processes/AppUsageGathering.h"
#include "processes/ProcessHistory.h"
#include "processes/ProcessRankings.h"
#include "processes/ProcessScanner.h"
#include "processes/SuspensionManager.h"
#include "system/AudioProcesses.h"
#include "system/AwakeDay.h"
#include "system/SleepAssertions.h"
#include "system/SystemVitals.h"
#include "system/WiFi.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class MemoryState;
class ProcessState;
class VitalsState;

// The fields of the autopilot settings state the coordinator reads and
// writes.
class AutopilotAccess {
public:
    virtual ~AutopilotAccess() = default;
    virtual AutopilotValues settings() const = 0;
    virtual BuildPhase buildPhase() const = 0;
    virtual void setBuildPhase(BuildPhase phase) = 0;
    virtual std::vector<AutopilotSweep> todaySweeps() const = 0;
    virtual void setTodaySweeps(std::vector<AutopilotSweep> sweeps) = 0;
    virtual void setFreedTodayGB(double gb) = 0;
};

// What the coordinator is built from; the app delegate fills it. Every
// callback runs on the main thread unless it says otherwise.
struct MonitoringCoordinatorParts {
    MemoryState* memory = nullptr;        // required
    ProcessState* process = nullptr;      // required; its history is installed at launch
    VitalsState* vitals = nullptr;
    AutopilotAccess* autopilot = nullptr;
    std::shared_ptr<AuditLog> audit;
    std::shared_ptr<SuspensionManager> suspension;
    std::shared_ptr<ProcessCursorScanning> scanner;        // called off the main thread
    std::shared_ptr<OrphanDetecting> orphans;
    std::shared_ptr<AudioProcessSampling> audio;           // called off the main thread
    std::shared_ptr<VitalsSampling> vitalsSampler;         // called off the main thread

    std::function<void()> syncPausedOverlay;
    std::function<void()> stageRescueTargets;
    std::function<bool()> isDemoRunning;
    std::function<bool()> popoverVisible;
    std::function<bool()> mainWindowVisible;
    std::function<DesktopSection()> desktopSection;
    std::function<bool()> onOverviewPhase;  // no free-up running or shown
    std::function<void(const std::string& text, ToastStyle style, const std::string& icon)> showToast;

    // Off the main thread: whether a build runs (over the given snapshot, or
    // listing processes itself without one) and seconds since the last input.
    std::function<bool(const std::optional<ProcessSnapshot>&)> buildActive;
    std::function<double()> idleSeconds;
    SweepTools sweepTools;

    // What follows a new vitals sample once it is the state's `now`: the
    // network history, the health score with the series and the day's best,
    // the restart receipt.
    std::function<void(const VitalsSnapshot&)> afterVitalsSample;
    // The readings saved before a restart was advised, and where the
    // "Restarted" receipt goes (the overview's restart card).
    std::function<std::optional<RestartReadings>()> loadRestartReadings;
    std::function<void(ActReceipt receipt, Date at)> storeRestartReceipt;

    // The overview readings: tools run through `commands`, the Wi-Fi link
    // and the machine's product name off the main thread, the running apps'
    // names to bundle paths on it.
    OverviewReadingsSink* overview = nullptr;
    std::shared_ptr<CommandRunner> commands;
    std::function<std::optional<WiFiDetails>()> wifi;
    std::function<std::optional<std::string>()> productName;
    std::function<std::map<std::string, std::string>()> runningAppNames;
    // The desktop application a process runs as (decision 13), on the main
    // thread; the processor trail and the rankings count such processes
    // for their app.
    ProcessAppLookup desktopApp;
    // The app in front, learned at each process scan: the pid owning the
    // active window (off the main thread; the window server's when empty),
    // and its app handed over on the main thread, or none when the window is
    // no app's or no window is active. Nothing is read while nobody takes it.
    std::function<std::optional<std::int32_t>()> frontmostPid;
    std::function<void(const std::optional<std::string>& bundlePath)> noteFront;
    // Called once a scan round has published: the tables it read and the
    // round it replaced are freed by then, and go back to the system now
    // rather than at the next periodic trim (returnFreedMemory when empty).
    std::function<void()> afterScanRound;
    // Each called off the main thread: who holds the machine awake and the
    // backup (left empty: nobody listed, no backup reading), whether a drive
    // reports SMART and the startup volume's size in bytes (left empty: the
    // system's own).
    std::function<std::optional<std::vector<SleepAssertions::Holder>>()> sleepHolders;
    std::function<std::optional<BackupAnswer>()> backup;
    std::function<bool()> probeNVMeSMART;
    std::function<std::optional<std::int64_t>()> startupCapacityBytes;
    // The power log (the journal's when left empty) and the
    // pending updates (apt and fwupd; none read when left empty);
    // both read off the main thread, one read at a time.
    std::shared_ptr<PowerLogSampling> powerLog;
    std::shared_ptr<SoftwareUpdateSource> updates;
    // Watches the package state (apt's lists, dpkg's admin folder): each
    // change there marks the updates read before it outdated and reads them
    // again. Started with the first slow pass; none watches nothing.
    std::shared_ptr<AppDirectoryWatching> packageStateWatch;
    std::vector<std::string> packageStateFolders;
    // The hourly free-space reading: the bytes an ordinary user may still
    // write on "/" (statvfs f_bavail × f_frsize when left empty; nothing when
    // it cannot be read), called off the main thread, and the defaults the
    // history and the baselines are kept in (the app's own when left empty).
    std::function<std::optional<std::int64_t>()> startupFreeBytes;
    std::shared_ptr<PreferenceDomain> defaults;
    // The folders the hourly bench reading measures as Downloads, first one
    // there wins (the place table's when left empty).
    std::vector<std::string> downloadsFolders;
    // The folders whose Photos libraries the bench reading sizes (the place
    // table's Pictures when left empty).
    std::vector<std::string> picturesFolders;
    // The calendar the day-based readings count in (the user's when left empty).
    std::function<std::unique_ptr<icu::Calendar>()> calendar;

    std::function<double()> clock;  // seconds on a clock that only moves forward
    // The share of one core that listings of the updates for package changes
    // keep to (a tenth of a percent: well within what the app may spend at
    // rest beside its own work), and the longest a change waits for its listing.
    double updatesShare = 0.001;
    double updatesLongestWaitSeconds = 900;
    std::int32_t ownPid = 0;
    // A scan that has not come back after this long is given up.
    double scanBoundSeconds = 120;
};

// Keeps the monitoring states current: the sensors tick with the autopilot,
// the two-phase process scan, the vitals tick and the disk reading. It has no
// timers of its own; the scheduler's jobs call its ticks. Main thread.
class MonitoringCoordinator : public QObject {
    Q_OBJECT
public:
    explicit MonitoringCoordinator(MonitoringCoordinatorParts parts, QObject* parent = nullptr);

    // A scan published this recently answers every request that follows it:
    // one process scan a tick, however many surfaces ask. A refresh the
    // person asked for (userInteractive) always scans.
    static constexpr double kFreshScanSeconds = 2;

    void sensorsTick();
    void scanProcesses(QualityOfService qos);
    void vitalsTick();
    void refreshDiskReading();
    void overviewTick();
    void overviewSlowTick();
    // Reads Wi-Fi again now, as the overview tick does.
    void readWiFiAgain() {
        if (parts_.overview) runWiFi(QPointer(this));
    }
    // What shows the awake history opened, or the machine woke: the power
    // log is read again now, or once more after the reading under way.
    void readAwakeAgain() { awake_.readAgain(); }
    // Reads the pending updates again now, or once more after the reading
    // under way (which may have begun before what changed); ends when that
    // reading has.
    QCoro::Task<> readUpdatesAgain();
    // The package state changed: the last reading is outdated, a new one
    // starts now or when the listings' pace allows.
    void packageStateChanged();
    bool updatesWaitingForPace() const { return updatesPaced_.waiting(); }

    // Internal steps, public for the tick tables of the tests.
    void evaluateAutopilot(bool buildActive, double idleSeconds);
    // Decides the restart receipt once per run, at the first sample after a
    // memory reading exists.
    void settleRestartReceipt(std::optional<Date> bootTime);
    bool restartReceiptSettled() const { return restartReceiptSettled_; }

    bool processScanRunning() const { return processScanRunning_; }
    bool vitalsSampling() const { return vitalsSampling_; }
    bool autopilotRunning() const { return autopilotRunning_; }
    bool awakeReading() const { return awake_.reading(); }
    bool updatesReading() const { return updatesReading_; }
    bool benchReading() const { return bench_.reading(); }
    long processScanTick() const { return processScanTick_; }
    long vitalsTickCount() const { return vitalsTickCount_; }

signals:
    void sensorsRead();
    void scanPublished(bool enriched);
    void scanAbandoned();
    void vitalsPublished();
    void sweepFinished();
    void diskReadingApplied();
    void overviewRead();
    void wifiRead();
    void awakeRead();
    void modelRead();
    void storageHistoryRecorded();
    void baselinesRecorded();
    void updatesRead();
    void updatesSized();
    // The updates reading has ended, its sizes asked for or not: what apt
    // ran for it is done.
    void updatesReadingEnded();
    void benchRead();

private:
    // Starts a reading of the updates, or one more after the one under way.
    void readUpdates();
    struct CheapResult {
        ProcessSnapshot raw;
        ScanCursor cursor;
        std::optional<ProcessRankings> rankings;
        std::set<pid_t> audio;
        std::optional<std::int32_t> frontPid;
    };
    struct EnrichResult {
        ProcessSnapshot snapshot;
        ProcessRankings rankings;
        // No signer was added: the snapshot is the cheap pass's, `cheap`.
        bool sameAsCheap = false;
        std::shared_ptr<const ProcessSnapshot> cheap;
    };

    static QCoro::Task<> runSensors(QPointer<MonitoringCoordinator> self, std::optional<ProcessSnapshot> snapshot);
    static QCoro::Task<> runScan(QPointer<MonitoringCoordinator> self, QualityOfService qos, bool full,
                                 std::uint64_t generation);
    static QCoro::Task<> runSweep(QPointer<MonitoringCoordinator> self, std::vector<TrackedProcess> processes,
                                  std::vector<OrphanedProcess> orphans, SweepTrigger trigger);
    static QCoro::Task<> runVitals(QPointer<MonitoringCoordinator> self);
    static QCoro::Task<> runDisk(QPointer<MonitoringCoordinator> self);
    static QCoro::Task<> runOverviewReading(QPointer<MonitoringCoordinator> self);
    static QCoro::Task<> runWiFi(QPointer<MonitoringCoordinator> self);
    static QCoro::Task<> runModelName(QPointer<MonitoringCoordinator> self);
    static QCoro::Task<> runStorageHistory(QPointer<MonitoringCoordinator> self);
    static QCoro::Task<> runBaselines(QPointer<MonitoringCoordinator> self, std::map<std::string, double> concerns);
    static QCoro::Task<> runUpdates(QPointer<MonitoringCoordinator> self);
    // The health score of the new sample into the series and the day's best.
    void noteHealth(const VitalsSnapshot& sample);

    // Takes the result's cursor; the rest is read.
    // Publishes the cheap pass; returns its snapshot, shared.
    std::shared_ptr<const ProcessSnapshot> publishCheap(CheapResult& result);
    void finishSweep(const SweepOutcome& outcome, const SweepTrigger& trigger);
    bool uiVisible() const;
    double now() const;
    std::unique_ptr<icu::Calendar> makeCalendar() const;
    std::shared_ptr<PreferenceDomain> defaults() const;

    MonitoringCoordinatorParts parts_;
    bool vitalsSampling_ = false;
    long vitalsTickCount_ = 0;
    bool processScanRunning_ = false;
    long processScanTick_ = 0;
    // When the last scan was published, on now()'s clock; none before one.
    std::optional<double> lastScanAt_;
    std::uint64_t scanGeneration_ = 0;
    bool autopilotRunning_ = false;
    double lastAutopilotAt_ = -1e18;
    // When each listed orphan was found, on `now()`'s clock: its age before a
    // sweep may end it.
    std::map<std::int32_t, double> orphanFoundAt_;
    bool updatesReading_ = false;
    bool updatesAgain_ = false;
    bool packageStateWatched_ = false;
    BenchReader bench_;
    AwakeReader awake_;
    PacedListings updatesPaced_;
    bool restartReceiptSettled_ = false;
    Log processLog_{"process"};
    Log systemLog_{"system"};
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
