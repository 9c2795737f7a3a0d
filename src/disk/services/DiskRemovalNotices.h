#pragma once

#include "removal/RemovalNotice.h"

#include <set>
#include <string>
#include <vector>

namespace vantry {

class DiskServiceCore;

// The disk service's side of the removal bulletin: it tells what this page
// removed, and follows what another page removed: the lists forget what
// went, the ledger gives it back, the history is read again. Main thread.
class DiskRemovalNotices {
public:
    // This page's names on the removals it tells of: a delete, an emptying.
    static constexpr const char* kRemovalSource = "disk";
    static constexpr const char* kTrashSource = "trash";

    explicit DiskRemovalNotices(DiskServiceCore& core);

    void tell(const char* source, const std::vector<RemovalNotice::Item>& went);
    void follow(const RemovalNotice& notice);
    // The entries the lists hold that went with the notice's items.
    std::set<std::string> listedWithin(const RemovalNotice& notice) const;

private:
    DiskServiceCore& core_;
};

}  // namespace vantry
