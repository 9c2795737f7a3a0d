#pragma once

#include "disk/services/DiskServiceParts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <vector>

namespace vantry {

class DiskServiceCore;
class DocumentSurveyDriver;
class StepWaits;

// The disk service's volume scan: the volume list and its selection,
// starting, following, stopping and applying a scan of the chosen volume,
// clearing its results, and ejecting a volume. The scanner sits in its slot
// while it runs; a result lands only while that same scanner holds it.
// Main thread; the scan runs in the background lane.
class DiskVolumeScan : public QObject {
public:
    DiskVolumeScan(DiskServiceCore& core, DocumentSurveyDriver& documents);

    void refreshVolumes();
    void selectVolume(const DiskVolume& volume);
    void dismissVolumePicker();
    void startScan();
    void stopScan();
    void ejectVolume(const DiskVolume& volume);
    // Stops the scanner and empties every list the scan filled.
    void clearScanResults();
    // Stops the scanner and frees its slot.
    void cancelActiveScanner();
    // Stops the scanner in its slot, which keeps it (the service going).
    void stopWorker();

    const std::shared_ptr<DiskScanWorker>& activeScanner() const { return activeScanner_; }

private:
    void applyVolumes(std::vector<DiskVolume> volumes);
    void reconcileSelectedVolume(const std::vector<DiskVolume>& volumes);
    void applyScanSnapshot(const DiskScanSnapshot& snapshot, const DiskVolume& volume, bool complete);
    static QCoro::Task<> runRefreshVolumes(QPointer<DiskVolumeScan> self);
    static QCoro::Task<> runScan(QPointer<DiskVolumeScan> self, std::shared_ptr<DiskScanWorker> scanner,
                                 DiskVolume volume, Date now, std::chrono::seconds quietCacheAge);
    static QCoro::Task<> runEject(QPointer<DiskVolumeScan> self, DiskVolume volume);

    DiskServiceCore& core_;
    DocumentSurveyDriver& documents_;
    std::shared_ptr<DiskScanWorker> activeScanner_;
    // What each running eject waits for, said on its volume's Eject.
    StepWaits* ejectWaits_ = nullptr;
};

}  // namespace vantry
