// A copy of this test binary started with VANTRY_PROBE_SOCKET set acts as a
// caller of the daemon and never runs a test; the screening tests use it to
// present the daemon with executables of their making.
#include "DaemonHarness.h"

#include <unistd.h>

#include <cstdlib>

namespace {

struct ProbeMode {
    ProbeMode() {
        if (std::getenv("VANTRY_PROBE_ASK")) ::_exit(vantry::test::askingProbeMain());
        if (const char* socket = std::getenv("VANTRY_PROBE_SOCKET")) ::_exit(vantry::test::probeMain(socket));
    }
};

const ProbeMode probeMode;

}  // namespace
