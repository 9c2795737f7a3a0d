#include "quicktools/QuickToolReplies.h"

#include "base/Text.h"
#include "base/TextCase.h"

#include <arpa/inet.h>

#include <cstdint>

namespace vantry::QuickToolReplies {

std::optional<std::string> defaultRouteInterface(std::string_view routeTable) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT
    std::optional<std::string> best;
    std::uint32_t bestMetric = 0;
    for (std::string_view line : splitNonEmpty(routeTable, '\n')) {
        // The kernel separates the columns with tabs.
        auto columns = splitNonEmpty(line, '\t');
        if (columns.size() < 8) continue;
        auto destination = wholeNumber<std::uint32_t>(columns[1], 16);
        auto flags = wholeNumber<std::uint32_t>(columns[3], 16);
        auto metric = wholeNumber<std::uint32_t>(columns[6], 10);
        auto mask = wholeNumber<std::uint32_t>(columns[7], 16);
        if (!destination || !flags || !metric || !mask) continue;
        if (*destination != 0 || *mask != 0 || (*flags & 1U) == 0) continue;
        if (!best || *metric < bestMetric) {
            best = std::string(columns[0]);
            bestMetric = *metric;
        }
    }
    return best;
}

bool soundEventTouchesInput(std::string_view line) {
    constexpr std::string_view kEvent = "Event '";
    constexpr std::string_view kOn = "' on ";
    if (!line.starts_with(kEvent)) return false;
    const std::size_t on = line.find(kOn, kEvent.size());
    if (on == std::string_view::npos) return false;
    const std::string_view kind = line.substr(kEvent.size(), on - kEvent.size());
    if (kind != "new" && kind != "change" && kind != "remove") return false;
    std::string_view facility = line.substr(on + kOn.size());
    facility = facility.substr(0, facility.find(' '));
    return facility == "source" || facility == "server";
}

std::optional<int> sourceVolumePercent(std::string_view pactlText) {
    for (std::size_t percent = pactlText.find('%'); percent != std::string_view::npos;
         percent = pactlText.find('%', percent + 1)) {
        std::size_t start = percent;
        while (start > 0 && pactlText[start - 1] >= '0' && pactlText[start - 1] <= '9') --start;
        if (start == percent || percent - start > 5) continue;
        auto value = wholeNumber<int>(pactlText.substr(start, percent - start), 10);
        if (value && *value <= 65535) return value;
    }
    return std::nullopt;
}

std::optional<std::string> publicAddress(std::string_view body) {
    std::string_view text = trimmedView(body);
    if (text.empty() || text.size() > 45) return std::nullopt;
    if (text.find_first_of(" <>\t") != std::string_view::npos) return std::nullopt;
    const std::string candidate(text);
    unsigned char buffer[sizeof(in6_addr)];
    if (inet_pton(AF_INET, candidate.c_str(), buffer) != 1 && inet_pton(AF_INET6, candidate.c_str(), buffer) != 1) {
        return std::nullopt;
    }
    return candidate;
}

bool hiddenFilesShown(const std::optional<PreferenceValue>& stored) {
    if (!stored) return false;
    if (const bool* flag = stored->asBool()) return *flag;
    if (const std::int64_t* number = stored->asInt()) return *number != 0;
    if (const double* real = stored->asDouble()) return *real != 0.0;
    if (const std::string* text = stored->asString()) {
        const std::string lowered = lowercased(*text);
        return lowered == "1" || lowered == "true" || lowered == "yes";
    }
    return false;
}

}  // namespace vantry::QuickToolReplies
