#include "apps/StartupListReading.h"

namespace vantry {

StartupListReading StartupListReading::from(bool scanning, bool scanned, bool readable, bool helperApproved,
                                            std::size_t count) {
    if (scanning) return {Kind::reading};
    if (!scanned) return {Kind::notLookedYet};
    if (readable) return {Kind::read, count};
    return {helperApproved ? Kind::couldNotBeRead : Kind::needsHelperApproval};
}

}  // namespace vantry
