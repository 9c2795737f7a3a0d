/*
 * Converts the traffic history between its in-memory form and JSON text, and folds entries without
 * a known app into one per day. Decoding is all or nothing: one malformed bucket or app entry
 * rejects the whole text, so a caller never receives half a history. Encoding refuses values that
 * decoding could not read back. Nothing here touches the disk or shares state.
 */
#include "network/NetworkHistoryFile.h"

#include "network/AppBandwidth.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vantry {

namespace {

using nlohmann::json;

// A number, or nothing for any other type.
std::optional<double> number(const json& object, const char* key) {
    const auto found = object.find(key);
    // Whole numbers are accepted as well as fractions, and both come back as doubles.
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

bool finite(double value) { return std::isfinite(value); }

}  // namespace

std::optional<NetworkHistoryFile> NetworkHistoryFile::decode(std::string_view text) {
    // The last argument turns exceptions off: bad JSON yields a discarded value, tested on the
    // next line.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    const auto hour = root.find("hour");
    const auto days = root.find("appDays");
    if (hour == root.end() || !hour->is_array() || days == root.end() || !days->is_object()) return std::nullopt;
    NetworkHistoryFile file;
    for (const json& bucket : *hour) {
        if (!bucket.is_object()) return std::nullopt;
        const auto start = number(bucket, "start");
        const auto seconds = number(bucket, "seconds");
        const auto down = number(bucket, "downBytes");
        const auto up = number(bucket, "upBytes");
        if (!start || !seconds || !down || !up) return std::nullopt;
        file.hour.push_back({*start, *seconds, *down, *up});
    }
    for (const auto& [day, apps] : days->items()) {
        if (!apps.is_object()) return std::nullopt;
        // Creates the day even when it holds no apps, so empty days survive a load.
        auto& entries = file.appDays[day];
        for (const auto& [key, entry] : apps.items()) {
            if (!entry.is_object()) return std::nullopt;
            const auto name = entry.find("name");
            const auto down = number(entry, "down");
            const auto up = number(entry, "up");
            if (name == entry.end() || !name->is_string() || !down || !up) return std::nullopt;
            std::optional<std::string> bundlePath;
            // A missing or null path means none, but a path of any other type makes the text
            // malformed.
            if (const auto path = entry.find("bundlePath"); path != entry.end() && !path->is_null()) {
                if (!path->is_string()) return std::nullopt;
                bundlePath = path->get<std::string>();
            }
            // Days written before local bytes were kept apart read as all network.
            const auto localDown = number(entry, "localDown").value_or(0);
            const auto localUp = number(entry, "localUp").value_or(0);
            // Local bytes are a part of the whole, so they are capped by it: a localDown of 500
            // beside a down of 300 is read as 300.
            entries[key] = AppDayEntry{name->get<std::string>(), std::move(bundlePath), *down, *up,
                                       std::min(localDown, *down), std::min(localUp, *up)};
        }
    }
    return file;
}

std::optional<std::string> NetworkHistoryFile::encode() const {
    json buckets = json::array();
    for (const NetBucket& bucket : hour) {
        // JSON has no NaN or infinity; the library would write null, which number() turns away,
        // and the saved file would then fail to decode as a whole.
        if (!finite(bucket.start) || !finite(bucket.seconds) || !finite(bucket.downBytes) || !finite(bucket.upBytes))
            return std::nullopt;
        buckets.push_back({{"start", bucket.start},
                           {"seconds", bucket.seconds},
                           {"downBytes", bucket.downBytes},
                           {"upBytes", bucket.upBytes}});
    }
    json days = json::object();
    for (const auto& [day, apps] : appDays) {
        json entries = json::object();
        for (const auto& [key, entry] : apps) {
            if (!finite(entry.down) || !finite(entry.up) || !finite(entry.localDown) || !finite(entry.localUp))
                return std::nullopt;
            json object = {{"name", entry.name}, {"down", entry.down}, {"up", entry.up}};
            // Zero is left out because decode reads a missing local figure as 0, which keeps the
            // text short without losing anything.
            if (entry.localDown > 0) object["localDown"] = entry.localDown;
            if (entry.localUp > 0) object["localUp"] = entry.localUp;
            if (entry.bundlePath) object["bundlePath"] = *entry.bundlePath;
            entries[key] = std::move(object);
        }
        days[day] = std::move(entries);
    }
    // Names come from the system and may hold any bytes: replaced, never a failure.
    return json{{"hour", std::move(buckets)}, {"appDays", std::move(days)}}.dump(-1, ' ', false,
                                                                                  json::error_handler_t::replace);
}

AppDays NetworkHistoryFile::normalised(const AppDays& days, const std::string& everythingElse) {
    AppDays result;
    for (const auto& [day, apps] : days) {
        auto& kept = result[day];
        // Stays empty until an unidentified entry turns up, so days without one gain no extra
        // entry. With "pid:7" at 10 bytes down and "unidentified" at 5, the day ends up with a
        // single "unidentified" at 15.
        std::optional<AppDayEntry> folded;
        for (const auto& [key, entry] : apps) {
            if (!isUnidentifiedApp(key, entry.name)) {
                kept[key] = entry;
                continue;
            }
            if (!folded) folded = AppDayEntry{everythingElse, std::nullopt, 0, 0};
            folded->down += entry.down;
            folded->up += entry.up;
            folded->localDown += entry.localDown;
            folded->localUp += entry.localUp;
        }
        // Cannot overwrite an identified app, since an entry under this key is itself always
        // folded above.
        if (folded) kept[kUnidentifiedAppKey] = std::move(*folded);
    }
    return result;
}

}  // namespace vantry
