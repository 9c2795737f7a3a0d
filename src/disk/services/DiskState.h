#pragma once

#include "base/Dates.h"
#include "leftovers/services/LeftoversState.h"
#include "model/BiggestEntry.h"
#include "model/CleanlinessFix.h"
#include "model/CronJob.h"
#include "model/DevToolEntry.h"
#include "model/DiskCategory.h"
#include "model/DotfileEntry.h"
#include "model/EnvVar.h"
#include "model/NodeModulesEntry.h"
#include "model/RuntimeInfo.h"
#include "model/SmartFinding.h"
#include "model/StorageSegment.h"
#include "model/services/TrashState.h"

#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The disk features outside the scan of a volume: the reclaim categories of
// the cleanup list, the home volume's usage, the Trash state, the developer,
// config and environment lists, and the leftovers state it carries for the
// Leftovers page. Main thread only. Lists notify on every write; flags and
// figures only on a change.
class DiskState : public LeftoversState {
    Q_OBJECT
public:
    explicit DiskState(QObject* parent = nullptr);

    // -- reclaim categories (categoriesChanged)
    // One per applicable rule, in catalog order.
    const std::vector<DiskCategory>& categories() const { return categories_; }
    void setCategories(std::vector<DiskCategory> categories);
    const std::optional<SmartFinding>& smartFinding() const { return smartFinding_; }
    void setSmartFinding(std::optional<SmartFinding> finding);
    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);

    // -- the home volume (usageChanged)
    double usedGB() const { return usedGB_; }
    void setUsedGB(double gigabytes);
    double totalGB() const { return totalGB_; }
    void setTotalGB(double gigabytes);

    // -- the Trash (its own trashChanged)
    TrashState& trash() { return trash_; }
    const TrashState& trash() const { return trash_; }

    // -- developer storage (developerChanged)
    // Empty until the developer-tools scan has published.
    const std::vector<StorageSegment>& storageSegments() const { return storageSegments_; }
    void setStorageSegments(std::vector<StorageSegment> segments);
    const std::vector<DevToolEntry>& devTools() const { return devTools_; }
    void setDevTools(std::vector<DevToolEntry> tools);
    const std::vector<RuntimeInfo>& runtimes() const { return runtimes_; }
    void setRuntimes(std::vector<RuntimeInfo> runtimes);
    const std::vector<NodeModulesEntry>& graveyard() const { return graveyard_; }
    void setGraveyard(std::vector<NodeModulesEntry> entries);
    bool devScanning() const { return devScanning_; }
    void setDevScanning(bool scanning);

    // -- the biggest items of a folder (biggestChanged)
    const std::vector<BiggestEntry>& biggestEntries() const { return biggestEntries_; }
    void setBiggestEntries(std::vector<BiggestEntry> entries);
    const std::string& biggestRoot() const { return biggestRoot_; }
    void setBiggestRoot(std::string root);
    bool biggestScanning() const { return biggestScanning_; }
    void setBiggestScanning(bool scanning);
    int biggestUnreadable() const { return biggestUnreadable_; }
    void setBiggestUnreadable(int count);

    // -- configuration page (configChanged)
    // Empty until the config scan has published.
    const std::vector<DotfileEntry>& dotfiles() const { return dotfiles_; }
    void setDotfiles(std::vector<DotfileEntry> entries);
    // None until worked out.
    const std::optional<std::vector<CleanlinessFix>>& reclaimFixes() const { return reclaimFixes_; }
    void setReclaimFixes(std::optional<std::vector<CleanlinessFix>> fixes);
    bool configScanning() const { return configScanning_; }
    void setConfigScanning(bool scanning);
    bool configScanned() const { return configScanned_; }
    void setConfigScanned(bool scanned);

    // -- environment page (environmentChanged)
    const std::vector<EnvVar>& envVars() const { return envVars_; }
    void setEnvVars(std::vector<EnvVar> variables);
    const std::vector<CronJob>& cronJobs() const { return cronJobs_; }
    void setCronJobs(std::vector<CronJob> jobs);
    bool envScanning() const { return envScanning_; }
    void setEnvScanning(bool scanning);
    // Where each variable is set.
    const std::map<std::string, EnvOrigin>& envOrigins() const { return envOrigins_; }
    void setEnvOrigins(std::map<std::string, EnvOrigin> origins);

    // GB of the reclaim categories the user has not protected, measured so far.
    double cleanableGB() const;
    // GB of the node_modules folders of pushed projects untouched for 90 days.
    double staleGraveyardGB(Date now = std::chrono::system_clock::now()) const;
    // GB of the last leftovers survey's items a receipt or the ledger ties to
    // a removed app; 0 without a survey.
    double attributedLeftoverGB() const;

signals:
    void categoriesChanged();
    void usageChanged();
    void storageSegmentsChanged();
    void developerChanged();
    void biggestChanged();
    void dotfilesChanged();
    void configChanged();
    void environmentChanged();

private:
    TrashState trash_;
    std::vector<DiskCategory> categories_;
    std::optional<SmartFinding> smartFinding_;
    bool scanning_ = false;
    double usedGB_ = 0;
    double totalGB_ = 0;
    std::vector<StorageSegment> storageSegments_;
    std::vector<DevToolEntry> devTools_;
    std::vector<RuntimeInfo> runtimes_;
    std::vector<NodeModulesEntry> graveyard_;
    bool devScanning_ = false;
    std::vector<BiggestEntry> biggestEntries_;
    std::string biggestRoot_;
    bool biggestScanning_ = false;
    int biggestUnreadable_ = 0;
    std::vector<DotfileEntry> dotfiles_;
    std::optional<std::vector<CleanlinessFix>> reclaimFixes_;
    bool configScanning_ = false;
    bool configScanned_ = false;
    std::vector<EnvVar> envVars_;
    std::vector<CronJob> cronJobs_;
    bool envScanning_ = false;
    std::map<std::string, EnvOrigin> envOrigins_;
};

}  // namespace vantry
