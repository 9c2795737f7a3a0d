#include "platform/MachineArchitecture.h"

#include <sys/utsname.h>

#include <string_view>

namespace vantry {

bool hasArm64Processor() {
    utsname names{};
    if (::uname(&names) != 0) return false;
    const std::string_view machine = names.machine;
    return machine == "aarch64" || machine == "arm64";
}

}  // namespace vantry
