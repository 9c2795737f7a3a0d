#include "quicktools/PublicAddressService.h"

#include "vantry/BuildSettings.h"

namespace vantry {

std::optional<std::string> publicAddressServiceURL(std::string_view configured) {
    if (!configured.starts_with("https://")) return std::nullopt;
    for (const char c : configured) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '\\') return std::nullopt;
    }
    std::string_view rest = configured.substr(8);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos || authority.starts_with(':')) {
        return std::nullopt;
    }
    return std::string(configured);
}

std::optional<std::string> publicAddressServiceURL() { return publicAddressServiceURL(VANTRY_PUBLIC_IP_URL); }

}  // namespace vantry
