#pragma once

#include "disk/services/DiskServiceParts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

namespace vantry {

class DiskServiceCore;

// The developer, config and environment surveys, the suggested fixes that
// follow from them, and clearing a dot-folder's cache. Main thread; each
// survey's reader runs in the background lane.
class DiskDeveloperSurveys : public QObject {
public:
    explicit DiskDeveloperSurveys(DiskServiceCore& core);

    void scanConfig();
    void scanEnvironment();
    void scanDeveloperTools();
    void refreshReclaimFixes();
    void clearDotfileCache(const DotfileEntry& entry, const std::vector<std::string>& paths);

private:
    static QCoro::Task<> runConfig(QPointer<DiskDeveloperSurveys> self);
    static QCoro::Task<> runEnvironment(QPointer<DiskDeveloperSurveys> self);
    static QCoro::Task<> runDeveloperTools(QPointer<DiskDeveloperSurveys> self, std::vector<std::string> watched,
                                           std::vector<DiskCategory> categories);
    static QCoro::Task<> runClearDotfileCache(QPointer<DiskDeveloperSurveys> self, std::string name,
                                              std::vector<std::string> paths, bool permanent, std::string scope);

    DiskServiceCore& core_;
};

}  // namespace vantry
