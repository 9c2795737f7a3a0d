/*
 * A function-local static is initialised once, even when threads race.
 */
#include "system/DevicesLog.h"

namespace vantry {

const Log& devicesLog() {
    static const Log log("com.dunmarrow.vantry", "devices");
    return log;
}

}  // namespace vantry
