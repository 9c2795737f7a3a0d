#include "app/SettingsLines.h"

#include "ui/ValueFormatting.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace vantry::SettingsLines {

std::string keepListShortName(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (parts.empty()) return std::string(path);
    if (parts.size() == 1) return std::string(parts.back());
    return std::string(parts[parts.size() - 2]) + "/" + std::string(parts.back());
}

std::string neverSuggestDisplayName(std::string_view entry) {
    std::string_view name = entry;
    while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
    if (auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
    // "archive.tar.gz" loses only ".gz"; a leading dot is a name, not an extension.
    if (auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return name.empty() ? std::string(entry) : std::string(name);
}

std::string sweepLine(Date time, double gigabytes, const std::string& locale) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char clock[8];
    std::snprintf(clock, sizeof clock, "%d:%02d", hour, local.tm_min);
    return std::string(clock) + " \u00B7 " + formatSizeGB(gigabytes, locale);
}

}  // namespace vantry::SettingsLines
