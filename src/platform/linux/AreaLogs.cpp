#include "platform/AreaLogs.h"

namespace vantry {

const Log& appsLog() {
    static const Log log("apps");
    return log;
}

const Log& daemonLog() {
    static const Log log("daemon");
    return log;
}

const Log& diskLog() {
    static const Log log("disk");
    return log;
}

const Log& helperLog() {
    static const Log log("helper");
    return log;
}

const Log& leftoversLog() {
    static const Log log("leftovers");
    return log;
}

const Log& notchLog() {
    static const Log log("notch");
    return log;
}

const Log& processLog() {
    static const Log log("process");
    return log;
}

const Log& shortcutsLog() {
    static const Log log("shortcuts");
    return log;
}

const Log& systemLog() {
    static const Log log("system");
    return log;
}

const Log& updatesLog() {
    static const Log log("updates");
    return log;
}

}  // namespace vantry
