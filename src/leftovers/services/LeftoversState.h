#pragma once

#include "leftovers/LeftoverScan.h"

#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the look for removed apps' leftovers has found and where it stands:
// the flags, the departed names, the progress, the last look and what each
// looked-inside item holds. The disk state carries it for the disk service,
// which writes it. Main thread only. Lists notify on every write; flags and
// the departed names only on a change.
class LeftoversState : public QObject {
    Q_OBJECT
public:
    explicit LeftoversState(QObject* parent = nullptr);

    bool leftoverScanning() const { return leftoverScanning_; }
    void setLeftoverScanning(bool scanning);
    // False until a leftovers scan has completed.
    bool leftoverScanned() const { return leftoverScanned_; }
    void setLeftoverScanned(bool scanned);
    // The departed apps the running survey looks for.
    const std::vector<std::string>& departedNames() const { return departedNames_; }
    void setDepartedNames(std::vector<std::string> names);
    // Departed apps whose leftovers are held (kept, or not answered), read when a look starts.
    const std::vector<std::string>& heldNames() const { return heldNames_; }
    void setHeldNames(std::vector<std::string> names);
    // The running look's progress; none when no look runs.
    const std::optional<LeftoverScanProgress>& leftoverProgress() const { return leftoverProgress_; }
    void setLeftoverProgress(std::optional<LeftoverScanProgress> progress);
    // The last published look; kept while a later one runs.
    const std::optional<LeftoverScan>& leftoverScan() const { return leftoverScan_; }
    void setLeftoverScan(std::optional<LeftoverScan> scan);
    // What each looked-inside item holds, and whether its folder was unreadable (1).
    const std::map<std::string, std::vector<LeftoverChild>>& leftoverInside() const { return leftoverInside_; }
    const std::map<std::string, int>& leftoverInsideUnreachable() const { return leftoverInsideUnreachable_; }
    void setLeftoverInside(const std::string& id, std::vector<LeftoverChild> children, int unreachable);

signals:
    void leftoversChanged();

private:
    bool leftoverScanning_ = false;
    bool leftoverScanned_ = false;
    std::vector<std::string> departedNames_;
    std::vector<std::string> heldNames_;
    std::optional<LeftoverScanProgress> leftoverProgress_;
    std::optional<LeftoverScan> leftoverScan_;
    std::map<std::string, std::vector<LeftoverChild>> leftoverInside_;
    std::map<std::string, int> leftoverInsideUnreachable_;
};

}  // namespace vantry
