#include "platform/AccountName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace vantry {

std::string accountFullName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16'384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    std::string gecos = found->pw_gecos ? found->pw_gecos : "";
    if (const auto comma = gecos.find(','); comma != std::string::npos) gecos.resize(comma);
    return gecos;
}

}  // namespace vantry
