#include "clean/MacOSInstallerPolicy.h"

#include "base/Text.h"
#include "base/TextCase.h"

namespace vantry {

namespace {

constexpr std::string_view kPrefix = "Install macOS ";
constexpr std::string_view kSuffix = ".app";

}  // namespace

const std::map<std::string, std::int64_t>& MacOSInstallerPolicy::majorVersionByName() {
    static const std::map<std::string, std::int64_t> table{
        {"monterey", 12}, {"ventura", 13}, {"sonoma", 14}, {"sequoia", 15}};
    return table;
}

std::optional<std::string> MacOSInstallerPolicy::versionName(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
    if (name.size() <= kPrefix.size() + kSuffix.size()) return std::nullopt;
    auto release = trimmed(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()), " \t");
    if (release.empty()) return std::nullopt;
    return release;
}

bool MacOSInstallerPolicy::isForAnotherMajor(std::string_view name, std::int64_t runningMajor) {
    auto release = versionName(name);
    if (!release) return false;
    auto found = majorVersionByName().find(lowercased(*release));
    return found != majorVersionByName().end() && found->second != runningMajor;
}

}  // namespace vantry
