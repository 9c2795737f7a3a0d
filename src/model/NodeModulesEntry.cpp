#include "model/NodeModulesEntry.h"

#include "model/DotfileEntry.h"

namespace vantry {

bool NodeModulesEntry::isReclaimable(Date now) const { return pushed && wholeDaysBetween(lastModified, now) >= 90; }

}  // namespace vantry
