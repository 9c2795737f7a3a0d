#include "platform/MeasurementSystem.h"

#include <langinfo.h>

namespace vantry {

bool measuresInUSUnits() {
    const char* measurement = nl_langinfo(_NL_MEASUREMENT_MEASUREMENT);
    return measurement != nullptr && measurement[0] == 2;
}

}  // namespace vantry
