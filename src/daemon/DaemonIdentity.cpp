#include "daemon/DaemonIdentity.h"

namespace vantry::daemon {

const char* daemonVersion() { return "1"; }

}  // namespace vantry::daemon
