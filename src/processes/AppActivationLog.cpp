#include "processes/AppActivationLog.h"

#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "platform/PreferenceDomain.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantry {
void AppActivationLog::note(const std::string& path, Date time) {
    if (frontmost && *frontmost != path) lastInFront[*frontmost] = time;
    lastInFront[path] = time;
    frontmost = path;
    trim();
}

void AppActivationLog::noteNoAppInFront(Date time) {
    if (!frontmost) return;
    lastInFront[*frontmost] = time;
    frontmost.reset();
}

void AppActivationLog::trim() {
    if (lastInFront.size() <= kCapacity) return;
    std::vector<std::pair<std::string, Date>> entries(lastInFront.begin(), lastInFront.end());
    // Ties at the cut go by path so the same log always trims the same way.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    entries.resize(kCapacity);
    lastInFront = std::map<std::string, Date>(entries.begin(), entries.end());
}

std::string AppActivationLog::encode() const {
    nlohmann::json times = nlohmann::json::object();
    for (const auto& [path, time] : lastInFront) times[path] = secondsSinceReferenceDate(time);
    nlohmann::json document = nlohmann::json::object();
    document["lastInFront"] = std::move(times);
    return document.dump();
}

std::optional<AppActivationLog> AppActivationLog::decode(std::string_view bytes) {
    const auto document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    const auto times = document.find("lastInFront");
    if (times == document.end() || !times->is_object()) return std::nullopt;
    AppActivationLog log;
    for (const auto& [path, value] : times->items()) {
        if (!value.is_number()) return std::nullopt;
        log.lastInFront[path] = dateFromReferenceSeconds(value.get<double>());
    }
    return log;
}

AppActivationLog AppActivationLog::load(PreferenceDomain& defaults) {
    const auto stored = defaults.object(kStoreKey);
    if (!stored) return {};
    const auto* data = stored->asData();
    const std::string bytes = data ? std::string(data->begin(), data->end()) : std::string();
    if (data) {
        if (auto log = decode(bytes)) return *log;
    }
    processLog().error("app activation log failed to decode: {}",
                       data ? "the data is not an activation log" : "the value is not data");
    const auto backup = defaults.object(kBackupKey);
    if (data && (!backup || !backup->isData())) {
        defaults.set(kBackupKey, PropertyValue(PropertyValue::Data(bytes.begin(), bytes.end())));
        processLog().error("app activation bytes preserved under {}", kBackupKey);
    }
    return {};
}

void AppActivationLog::save(PreferenceDomain& defaults) const {
    const std::string bytes = encode();
    if (!defaults.set(kStoreKey, PropertyValue(PropertyValue::Data(bytes.begin(), bytes.end()))))
        processLog().error("app activation log could not be written to {}", defaults.filePath());
}

}  // namespace vantry
