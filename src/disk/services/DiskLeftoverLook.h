#pragma once

#include "disk/services/DiskLeftovers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace vantry {

class DiskServiceCore;

// The look for what removed apps left behind: the walk (stoppable), the
// look inside one item, keeping an item, and moving away what the look
// attributed to a removed app. Main thread; the walk runs in the
// background lane.
class DiskLeftoverLook : public QObject {
public:
    explicit DiskLeftoverLook(DiskServiceCore& core);

    void scanLeftovers();
    void cancelLeftoverScan();
    void keepLeftover(const LeftoverItem& item);
    void lookInsideLeftover(const LeftoverItem& item);
    void disposeLeftovers(const std::set<std::string>& ids);
    bool running() const { return stop_ != nullptr; }

private:
    static QCoro::Task<> runLeftoverScan(QPointer<DiskLeftoverLook> self, LeftoversPassInput input,
                                         std::shared_ptr<std::stop_source> stop);
    static QCoro::Task<> runLookInside(QPointer<DiskLeftoverLook> self, std::string id, std::string folder);
    static QCoro::Task<> runDisposeLeftovers(QPointer<DiskLeftoverLook> self, std::set<std::string> ids,
                                             std::vector<std::string> paths, std::string label, bool permanent);
    void dropLeftoverItems(const std::set<std::string>& ids);

    DiskServiceCore& core_;
    std::shared_ptr<std::stop_source> stop_;  // the running look's stop
};

}  // namespace vantry
