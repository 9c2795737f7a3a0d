// A child for the debug information checks (tests/debuginfo): built with the
// product's flags, it fails on purpose at the end of a call chain that runs
// through the platform layer, so its backtrace shows frames of both.
//   vantry_crash_probe abort            aborts (for a debugger's backtrace)
//   vantry_crash_probe use-after-free   reads a freed int (for the sanitizers)
#include "platform/ConcurrentPerform.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vantry {
namespace {

// Out of line, so that each stays a frame of its own at any optimisation.
[[gnu::noinline]] int readFreed(int* const volatile& value) {
    return *value + 1;
}

[[gnu::noinline]] void failHere() {
    std::abort();
}

[[gnu::noinline]] int runProbe(std::string_view kind) {
    int result = 0;
    concurrentPerform(1, [&](std::size_t) {
        if (kind == "abort") failHere();
        int* volatile value = new int(41);
        delete value;
        result = readFreed(value);
    });
    return result;
}

}  // namespace
}  // namespace vantry

int main(int argc, char** argv) {
    const std::string_view kind = argc == 2 ? argv[1] : "";
    if (kind != "abort" && kind != "use-after-free") {
        std::fprintf(stderr, "usage: %s abort|use-after-free\n", argv[0]);
        return 2;
    }
    return vantry::runProbe(kind) == 42 ? 0 : 1;
}
