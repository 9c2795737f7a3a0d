#pragma once

#include "model/DotfileEntry.h"
#include "model/StorageSegment.h"

#include <QObject>

#include <vector>

namespace vantry {

// The disk categories and the developer and config scans the disk pages
// show. Main thread only. Lists notify on every write; flags only on a change.
class DiskState : public QObject {
    Q_OBJECT
public:
    explicit DiskState(QObject* parent = nullptr);

    // Empty until the developer-tools scan has published.
    const std::vector<StorageSegment>& storageSegments() const { return storageSegments_; }
    void setStorageSegments(std::vector<StorageSegment> segments);
    // Empty until the config scan has published.
    const std::vector<DotfileEntry>& dotfiles() const { return dotfiles_; }
    void setDotfiles(std::vector<DotfileEntry> entries);

    bool leftoverScanning() const { return leftoverScanning_; }
    void setLeftoverScanning(bool scanning);
    // False until a leftovers scan has completed.
    bool leftoverScanned() const { return leftoverScanned_; }
    void setLeftoverScanned(bool scanned);

signals:
    void storageSegmentsChanged();
    void dotfilesChanged();
    void leftoversChanged();

private:
    std::vector<StorageSegment> storageSegments_;
    std::vector<DotfileEntry> dotfiles_;
    bool leftoverScanning_ = false;
    bool leftoverScanned_ = false;
};

}  // namespace vantry
