#include "daemon/DaemonIdentity.h"
#include "platform/Log.h"

int main() {
    vantry::Log::setDefaultSubsystem(vantry::daemon::kDaemonLabel);
    vantry::Log log("daemon");
    log.notice("{} {} started and has nothing to serve yet.", vantry::daemon::kDaemonLabel,
               vantry::daemon::daemonVersion());
    return 0;
}
