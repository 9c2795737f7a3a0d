#include "checkup/CheckupLedger.h"

#include "base/SystemErrorText.h"

#include "model/InternetDateTime.h"
#include "platform/OwnFolders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <climits>

namespace vantry {

namespace {

using Json = nlohmann::json;

std::string parentFolder(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

void to_json(Json& json, const CheckupLedgerEntry& entry) {
    json = Json{{"ranAt", formatInternetDateTime(entry.ranAt)}, {"logErrorCounts", entry.logErrorCounts}};
    if (entry.batteryHealthFraction) json["batteryHealthFraction"] = *entry.batteryHealthFraction;
    if (entry.thermalWarningActive) json["thermalWarningActive"] = *entry.thermalWarningActive;
}

void from_json(const Json& json, CheckupLedgerEntry& entry) {
    if (!json.is_object()) throw Json::type_error::create(302, "a ledger entry is an object", &json);
    CheckupLedgerEntry decoded;
    const auto& ranAt = json.at("ranAt");
    auto date = ranAt.is_string() ? parseInternetDateTime(ranAt.get<std::string>()) : std::nullopt;
    if (!date) throw Json::type_error::create(302, "ranAt is not an internet date-time", &ranAt);
    decoded.ranAt = *date;
    const auto& counts = json.at("logErrorCounts");
    if (!counts.is_object()) throw Json::type_error::create(302, "logErrorCounts is not an object", &counts);
    for (const auto& [name, count] : counts.items()) {
        if (!count.is_number_integer() ||
            (count.is_number_unsigned() && count.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
            throw Json::type_error::create(302, "an error count is not a whole number", &count);
        decoded.logErrorCounts[name] = count.get<std::int64_t>();
    }
    if (auto found = json.find("batteryHealthFraction"); found != json.end() && !found->is_null()) {
        if (!found->is_number()) throw Json::type_error::create(302, "batteryHealthFraction is not a number", &*found);
        decoded.batteryHealthFraction = found->get<double>();
    }
    if (auto found = json.find("thermalWarningActive"); found != json.end() && !found->is_null()) {
        if (!found->is_boolean()) throw Json::type_error::create(302, "thermalWarningActive is not a Boolean", &*found);
        decoded.thermalWarningActive = found->get<bool>();
    }
    entry = std::move(decoded);
}

FileCheckupLedgerStore::FileCheckupLedgerStore(std::optional<std::string> path)
    : path_(path ? std::move(*path) : defaultPath()), file_(path_, log_) {}

std::string FileCheckupLedgerStore::defaultPath() { return xdgDataHome() + "/Vantry/checkup-ledger.json"; }

FileCheckupLedgerStore::Decoded FileCheckupLedgerStore::read() {
    Decoded decoded;
    auto bytes = file_.load();
    if (!bytes) return decoded;
    Json json = Json::parse(*bytes, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        log_.error("checkup ledger at {} could not be decoded — treating it as empty", pub(path_));
        decoded.damaged = true;
        return decoded;
    }
    std::size_t index = 0;
    for (const auto& item : json) {
        try {
            decoded.entries.push_back(item.get<CheckupLedgerEntry>());
        } catch (const Json::exception& error) {
            // One bad sample costs that sample, not the whole history.
            log_.error("checkup ledger at {}: entry {} could not be decoded and is left out: {}", pub(path_), index,
                       pub(error.what()));
            decoded.damaged = true;
        }
        ++index;
    }
    return decoded;
}

std::vector<CheckupLedgerEntry> FileCheckupLedgerStore::load() {
    std::lock_guard lock(mutex_);
    return read().entries;
}

std::string FileCheckupLedgerStore::encode(const std::vector<CheckupLedgerEntry>& entries) {
    return Json(entries).dump(2) + "\n";
}

void FileCheckupLedgerStore::append(const CheckupLedgerEntry& entry, Date now) {
    std::lock_guard lock(mutex_);
    const Date cutOff =
        now - std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(kWindowSeconds));
    auto [entries, damaged] = read();
    entries.push_back(entry);
    std::erase_if(entries, [cutOff](const CheckupLedgerEntry& kept) { return kept.ranAt < cutOff; });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CheckupLedgerEntry& a, const CheckupLedgerEntry& b) { return a.ranAt < b.ranAt; });
    if (entries.size() > kCapacity) entries.erase(entries.begin(), entries.end() - kCapacity);

    if (!makeFolders(parentFolder(path_))) {
        log_.error("could not write the checkup ledger: {}", pub("the folder " + parentFolder(path_) +
                                                                 " could not be created"));
        return;
    }
    // What could not be decoded goes aside before the rewrite replaces it.
    if (damaged) file_.setAside(AsideReason::damaged, "could not be decoded");
    if (auto written = file_.write(encode(entries)); !written) {
        log_.error("could not write the checkup ledger: {}", pub(systemErrorText(written.error())));
    }
}

}  // namespace vantry
