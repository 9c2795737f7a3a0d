#include "clean/CleanLog.h"

namespace vantry {

const Log& cleanLog() {
    static const Log log("clean");
    return log;
}

}  // namespace vantry
