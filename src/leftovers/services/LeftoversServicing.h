#pragma once

#ifndef Q_MOC_RUN
#include "leftovers/LeftoverVocabulary.h"
#endif

#include <set>
#include <string>

namespace vantry {

// What the Leftovers page asks of the service that looks for what removed
// apps left behind: a look, its stop, keeping an item for good, listing
// what an item holds, and removing attributed items. Every operation
// returns at once; results arrive in the leftovers state. Main thread only.
class LeftoversServicing {
public:
    virtual ~LeftoversServicing() = default;

    virtual void scanLeftovers() = 0;
    virtual void cancelLeftoverScan() = 0;
    virtual void keepLeftover(const LeftoverItem& item) = 0;
    virtual void lookInsideLeftover(const LeftoverItem& item) = 0;
    virtual void disposeLeftovers(const std::set<std::string>& ids) = 0;
};

}  // namespace vantry
