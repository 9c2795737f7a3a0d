#include "apps/AppLedgerStore.h"

#include "base/SystemErrorText.h"

#include "base/Base64.h"
#include "base/PathText.h"
#include "platform/Log.h"
#include "platform/OwnFolders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace vantry {

namespace {

const Log& ledgerLog() {
    static const Log log("app-ledger");
    return log;
}

std::chrono::nanoseconds referenceEpoch() {
    return std::chrono::seconds(static_cast<long long>(kReferenceDateUnixSeconds));
}

// Seconds since 2001-01-01 UTC and back, exact enough that a stored number
// reads back to the very same number (whole nanoseconds in between).
double referenceSeconds(Date date) {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(date.time_since_epoch()) - referenceEpoch();
    return static_cast<double>(static_cast<long double>(since.count()) / 1e9L);
}

std::optional<Date> dateFromReference(double seconds) {
    using namespace std::chrono;
    if (!std::isfinite(seconds) || std::fabs(seconds) > 8e9) return std::nullopt;
    const auto ns = static_cast<long long>(std::llroundl(static_cast<long double>(seconds) * 1e9L));
    return Date(duration_cast<Date::duration>(nanoseconds(ns) + referenceEpoch()));
}

nlohmann::ordered_json identityObject(const FootprintIdentity& identity) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (identity.bundleID) json["bundleID"] = *identity.bundleID;
    if (identity.teamID) json["teamID"] = *identity.teamID;
    json["appGroupIDs"] = identity.appGroupIDs;
    json["iCloudContainerIDs"] = identity.iCloudContainerIDs;
    json["embeddedNames"] = identity.embeddedNames;
    json["displayName"] = identity.displayName;
    if (identity.publisher) json["publisher"] = *identity.publisher;
    return json;
}

bool isStringArray(const nlohmann::json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const auto& item) { return item.is_string(); });
}

std::optional<FootprintIdentity> readIdentity(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    FootprintIdentity identity;
    for (auto [key, field] : {std::pair{"bundleID", &identity.bundleID}, std::pair{"teamID", &identity.teamID},
                              std::pair{"publisher", &identity.publisher}}) {
        auto found = json.find(key);
        if (found == json.end() || found->is_null()) continue;
        if (!found->is_string()) return std::nullopt;
        *field = found->get<std::string>();
    }
    for (auto [key, field] : {std::pair{"appGroupIDs", &identity.appGroupIDs},
                              std::pair{"iCloudContainerIDs", &identity.iCloudContainerIDs},
                              std::pair{"embeddedNames", &identity.embeddedNames}}) {
        auto found = json.find(key);
        if (found == json.end() || !isStringArray(*found)) return std::nullopt;
        *field = found->get<std::vector<std::string>>();
    }
    auto name = json.find("displayName");
    if (name == json.end() || !name->is_string()) return std::nullopt;
    identity.displayName = name->get<std::string>();
    return identity;
}

std::optional<AppLedgerRecord> readRecord(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    AppLedgerRecord record;
    auto identity = json.find("identity");
    if (identity == json.end()) return std::nullopt;
    auto readIdentityValue = readIdentity(*identity);
    if (!readIdentityValue) return std::nullopt;
    record.identity = std::move(*readIdentityValue);
    for (auto [key, field] : {std::pair{"bundlePath", &record.bundlePath},
                              std::pair{"displayVersion", &record.displayVersion}}) {
        auto found = json.find(key);
        if (found == json.end() || !found->is_string()) return std::nullopt;
        *field = found->get<std::string>();
    }
    if (auto bytes = json.find("appBytes"); bytes != json.end() && !bytes->is_null()) {
        if (!bytes->is_number_integer()) return std::nullopt;
        record.appBytes = bytes->get<std::int64_t>();
    }
    if (auto icon = json.find("iconPNG"); icon != json.end() && !icon->is_null()) {
        if (!icon->is_string()) return std::nullopt;
        auto decoded = base64Decoded(icon->get_ref<const std::string&>());
        if (!decoded) return std::nullopt;
        record.iconPNG = std::move(*decoded);
    }
    for (auto [key, field] : {std::pair{"firstSeen", &record.firstSeen}, std::pair{"lastSeen", &record.lastSeen}}) {
        auto found = json.find(key);
        if (found == json.end() || !found->is_number()) return std::nullopt;
        auto date = dateFromReference(found->get<double>());
        if (!date) return std::nullopt;
        *field = *date;
    }
    return record;
}

bool newerRecordFirst(const AppLedgerRecord& a, const AppLedgerRecord& b) {
    if (a.lastSeen != b.lastSeen) return a.lastSeen > b.lastSeen;
    return a.bundlePath < b.bundlePath;
}

}  // namespace

AppLedgerStore::AppLedgerStore(std::optional<std::string> path, int capacity)
    : file_(path && !path->empty() ? *path : standardPath(), ledgerLog()), capacity_(std::max(capacity, 1)) {}

std::string AppLedgerStore::standardPath() { return joinPath(applicationSupportFolder(), "app-ledger.json"); }

std::string AppLedgerStore::encode(const std::vector<AppLedgerRecord>& records) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& record : records) {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json["identity"] = identityObject(record.identity);
        json["bundlePath"] = record.bundlePath;
        json["displayVersion"] = record.displayVersion;
        if (record.appBytes) json["appBytes"] = *record.appBytes;
        if (record.iconPNG) json["iconPNG"] = base64Encoded(*record.iconPNG);
        json["firstSeen"] = referenceSeconds(record.firstSeen);
        json["lastSeen"] = referenceSeconds(record.lastSeen);
        array.push_back(std::move(json));
    }
    // A "/" can stand only inside a string of the dump, so each one is escaped.
    const std::string compact = array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string escaped;
    escaped.reserve(compact.size() + compact.size() / 16);
    for (char c : compact) {
        if (c == '/') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

std::optional<std::vector<AppLedgerRecord>> AppLedgerStore::decode(std::string_view text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
    std::vector<AppLedgerRecord> records;
    records.reserve(parsed.size());
    for (const auto& item : parsed) {
        auto record = readRecord(item);
        if (!record) return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

std::vector<AppLedgerRecord> AppLedgerStore::merged(const std::vector<AppLedgerRecord>& existing,
                                                    const std::vector<AppLedgerRecord>& incoming, int capacity) {
    std::map<std::string, AppLedgerRecord> byPath;
    for (const auto& record : existing) byPath.emplace(record.bundlePath, record);
    for (const auto& record : incoming) byPath.insert_or_assign(record.bundlePath, record);
    std::vector<AppLedgerRecord> result;
    result.reserve(byPath.size());
    for (auto& [path, record] : byPath) result.push_back(std::move(record));
    std::sort(result.begin(), result.end(), newerRecordFirst);
    result.resize(std::min(result.size(), static_cast<std::size_t>(std::max(capacity, 0))));
    return result;
}

std::vector<AppLedgerRecord> AppLedgerStore::loadedRecords() {
    if (loaded_) return cached_;
    loaded_ = true;
    auto bytes = file_.load(64 * 1024 * 1024);
    if (!bytes) return cached_;
    if (auto decoded = decode(*bytes)) {
        cached_ = std::move(*decoded);
    } else {
        ledgerLog().error("the ledger on disk could not be read; starting a fresh one");
        file_.setAside(AsideReason::damaged, "could not be decoded");
    }
    return cached_;
}

std::vector<AppLedgerRecord> AppLedgerStore::records() {
    std::lock_guard lock(mutex_);
    return loadedRecords();
}

std::vector<AppLedgerRecord> AppLedgerStore::upsert(const std::vector<AppLedgerRecord>& incoming) {
    std::lock_guard lock(mutex_);
    cached_ = merged(loadedRecords(), incoming, capacity_);
    persist(cached_);
    return cached_;
}

std::vector<AppLedgerRecord> AppLedgerStore::forget(const std::set<std::string>& bundlePaths) {
    std::lock_guard lock(mutex_);
    if (bundlePaths.empty()) return loadedRecords();
    std::vector<AppLedgerRecord> kept = loadedRecords();
    std::erase_if(kept, [&](const AppLedgerRecord& record) { return bundlePaths.contains(record.bundlePath); });
    cached_ = kept;
    persist(cached_);
    return cached_;
}

void AppLedgerStore::persist(const std::vector<AppLedgerRecord>& records) {
    const std::string bytes = encode(records);
    if (!makeFolders(deletingLastPathComponent(file_.path()))) {
        ledgerLog().error("the ledger could not be written: {}", "its folder could not be made");
        return;
    }
    if (auto written = file_.write(bytes); !written) {
        ledgerLog().error("the ledger could not be written: {}", systemErrorText(written.error()));
        return;
    }
    ledgerLog().info("wrote {} app records, {} bytes", records.size(), bytes.size());
}

}  // namespace vantry
