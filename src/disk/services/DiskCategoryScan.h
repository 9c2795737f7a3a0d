#pragma once

#include "disk/services/DiskServiceParts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

class DiskServiceCore;

// The cleanup list's categories: the rules that apply, measured in the
// background and written back in batches, the disk summary beside them,
// and the "caches have grown back" notice that follows each scan. Main
// thread; the rules are measured in the background lane.
class DiskCategoryScan : public QObject {
public:
    explicit DiskCategoryScan(DiskServiceCore& core);

    void scanCategories();
    void remeasureCategories();
    bool inFlight() const { return inFlight_; }
    // After each category scan: the "caches have grown back" notice.
    void cueCacheRegrowth();

private:
    RuleSystem ruleSystem() const;
    RuleSettings ruleSettings() const;
    std::set<std::string> protectedRuleIDs() const;
    void applyCategoryReadings(const std::vector<std::pair<std::size_t, RuleReading>>& batch);
    static QCoro::Task<> runCategoryScan(QPointer<DiskCategoryScan> self, RuleSettings settings,
                                         std::set<std::string> protectedIDs);
    static QCoro::Task<> runSummary(QPointer<DiskCategoryScan> self, std::vector<std::string> watched);
    static QCoro::Task<> runRemeasure(QPointer<DiskCategoryScan> self, RuleSettings settings);
    static QCoro::Task<> measureInto(QPointer<DiskCategoryScan> self, DiskRule rule, std::size_t position,
                                     std::function<void(std::size_t, RuleReading)> arrived);

    DiskServiceCore& core_;
    bool inFlight_ = false;
};

}  // namespace vantry
