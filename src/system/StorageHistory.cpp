#include "system/StorageHistory.h"

#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "system/CalendarMath.h"
#include "system/Usual.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace vantry::StorageHistory {

std::vector<StorageSample> load(PreferenceDomain& defaults) {
    auto stored = defaults.object(kKey);
    if (!stored) return {};
    std::vector<StorageSample> history;
    std::string failure;
    if (const auto* data = stored->asData()) {
        auto json = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
        if (json.is_discarded()) {
            failure = "the stored value is not JSON";
        } else if (!json.is_array()) {
            failure = "the stored value is not a list of samples";
        } else {
            try {
                history = json.get<std::vector<StorageSample>>();
            } catch (const nlohmann::json::exception& error) {
                failure = error.what();
            }
        }
    } else {
        failure = "the stored value is not data";
    }
    if (failure.empty()) {
        sortedByDate(history);
        return history;
    }
    diskLog().error("storage history failed to decode: {}", pub(failure));
    if (!defaults.hasObject(kBackupKey)) {
        defaults.set(kBackupKey, *stored);
        diskLog().error("storage history bytes preserved under {}", pub(kBackupKey));
    }
    return {};
}

void save(const std::vector<StorageSample>& history, PreferenceDomain& defaults) {
    auto first = history.size() > kCapacity ? history.end() - kCapacity : history.begin();
    std::string text = nlohmann::json(std::vector<StorageSample>(first, history.end())).dump();
    defaults.set(kKey, PropertyValue::Data(text.begin(), text.end()));
}

std::vector<StorageSample> record(std::optional<std::int64_t> freeBytes, Date now, PreferenceDomain& defaults,
                                  const icu::Calendar& calendar) {
    // Stored dates keep whole seconds: the history handed on is the one a reload gives.
    now = std::chrono::floor<std::chrono::seconds>(now);
    auto history = load(defaults);
    if (!freeBytes) {
        diskLog().debug("storage history: volume reported no POSIX free figure, sample skipped");
        return history;
    }
    if (!history.empty()) {
        const Date newest = history.back().at;
        const double since = std::chrono::duration<double>(now - newest).count();
        if (since < kRefreshSeconds && isSameDay(now, newest, calendar)) return history;
    }
    history = appendingDaily(StorageSample{now, *freeBytes}, std::move(history), kCapacity, calendar);
    save(history, defaults);
    diskLog().debug("storage history: {} bytes free, {} readings held", *freeBytes, history.size());
    return history;
}

}  // namespace vantry::StorageHistory
