/*
 * Keeps the scheduled clean's state as a value and turns it into JSON and back. recording and
 * checked return a changed copy and leave the original alone, so the caller must keep the result.
 * isDue merges the last run with the last look and leaves the period arithmetic to
 * SmartPlungePolicy. fromJSON checks the fields it knows and stops at the first bad one, so a
 * caller gets a whole ledger or an error text.
 */
#include "clean/SmartPlungeLedger.h"

#include "clean/SmartPlungePolicy.h"
#include "model/InternetDateTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantry {

std::set<SmartPlungeGroup> SmartPlungeLedger::enabledGroups() const {
    // A stored empty set is returned as it is and enables nothing; an absent set is what stands
    // for every group.
    if (groups) return *groups;
    auto all = allCases<SmartPlungeGroup>();
    return {all.begin(), all.end()};
}

bool SmartPlungeLedger::isDue(Date now) const {
    std::optional<Date> since = lastRunAt;
    // The later date wins. On a weekly schedule, a run on day 0 and a look on day 5 make the next
    // look due on day 12, not day 7.
    if (lastCheckedAt && (!since || *lastCheckedAt > *since)) since = lastCheckedAt;
    return SmartPlungePolicy::isDue(schedule, since, now);
}

SmartPlungeLedger SmartPlungeLedger::recording(std::int64_t foundBytes, std::int64_t freedBytes, Date at) const {
    SmartPlungeLedger next = *this;
    next.lastRunAt = at;
    next.lastFreedBytes = freedBytes;
    // Reads this ledger's lastRunAt, not the new one set above, so the first run records none.
    next.lastRegrownBytes = lastRunAt ? std::optional(foundBytes) : std::nullopt;
    next.lifetimeFreedBytes = lifetimeFreedBytes + freedBytes;
    // The run supersedes any earlier look; the period now counts from lastRunAt.
    next.lastCheckedAt = std::nullopt;
    return next;
}

SmartPlungeLedger SmartPlungeLedger::checked(Date at) const {
    SmartPlungeLedger next = *this;
    next.lastCheckedAt = at;
    return next;
}

nlohmann::json SmartPlungeLedger::toJSON() const {
    nlohmann::json json{{"schedule", std::string(rawValue(schedule))},
                        {"lastFreedBytes", lastFreedBytes},
                        {"lifetimeFreedBytes", lifetimeFreedBytes}};
    if (lastRunAt) json["lastRunAt"] = formatInternetDateTime(*lastRunAt);
    if (lastRegrownBytes) json["lastRegrownBytes"] = *lastRegrownBytes;
    // An empty set is written as an empty array, so it is not read back as the absent key that
    // means every group.
    if (groups) {
        nlohmann::json list = nlohmann::json::array();
        for (auto group : allCases<SmartPlungeGroup>()) {
            if (groups->contains(group)) list.push_back(std::string(rawValue(group)));
        }
        json["groups"] = std::move(list);
    }
    if (lastCheckedAt) json["lastCheckedAt"] = formatInternetDateTime(*lastCheckedAt);
    return json;
}

namespace {

using Failure = std::unexpected<std::string>;

std::expected<std::int64_t, std::string> requiredInteger(const nlohmann::json& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return Failure(std::string("the key \"") + key + "\" is missing");
    if (!found->is_number_integer()) return Failure(std::string("\"") + key + "\" is not a whole number");
    // The library can hold non-negative numbers as unsigned; 9223372036854775808 would turn
    // negative in the conversion below, so it is refused first.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) {
        return Failure(std::string("\"") + key + "\" is too large");
    }
    return found->get<std::int64_t>();
}

// Absent when the key is missing or null.
const nlohmann::json* optionalValue(const nlohmann::json& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return nullptr;
    return &*found;
}

// The outer result reports a malformed value, the inner optional an absent one, so a missing or
// null date is a success holding none.
std::expected<std::optional<Date>, std::string> optionalDate(const nlohmann::json& json, const char* key) {
    const auto* value = optionalValue(json, key);
    if (!value) return std::optional<Date>();
    auto date = value->is_string() ? parseInternetDateTime(value->get_ref<const std::string&>()) : std::nullopt;
    if (!date) return Failure(std::string("\"") + key + "\" is not an internet date-time");
    return std::optional<Date>(*date);
}

}  // namespace

std::expected<SmartPlungeLedger, std::string> SmartPlungeLedger::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) return Failure("the stored value is not an object");
    SmartPlungeLedger ledger;

    auto schedule = json.find("schedule");
    if (schedule == json.end() || !schedule->is_string()) return Failure("the key \"schedule\" is missing");
    auto decoded = enumFromRaw<SmartPlungeSchedule>(schedule->get_ref<const std::string&>());
    if (!decoded) return Failure("the schedule is not one of off, daily, weekly, monthly");
    ledger.schedule = *decoded;

    auto lastFreed = requiredInteger(json, "lastFreedBytes");
    if (!lastFreed) return Failure(lastFreed.error());
    ledger.lastFreedBytes = *lastFreed;
    auto lifetime = requiredInteger(json, "lifetimeFreedBytes");
    if (!lifetime) return Failure(lifetime.error());
    ledger.lifetimeFreedBytes = *lifetime;

    // Tested first because requiredInteger treats a missing or null key as an error, while here it
    // is allowed.
    if (optionalValue(json, "lastRegrownBytes")) {
        auto regrown = requiredInteger(json, "lastRegrownBytes");
        if (!regrown) return Failure(regrown.error());
        ledger.lastRegrownBytes = *regrown;
    }
    auto lastRun = optionalDate(json, "lastRunAt");
    if (!lastRun) return Failure(lastRun.error());
    ledger.lastRunAt = *lastRun;
    auto lastChecked = optionalDate(json, "lastCheckedAt");
    if (!lastChecked) return Failure(lastChecked.error());
    ledger.lastCheckedAt = *lastChecked;

    if (const auto* groups = optionalValue(json, "groups")) {
        if (!groups->is_array()) return Failure("\"groups\" is not an array");
        std::set<SmartPlungeGroup> set;
        for (const auto& element : *groups) {
            auto group = element.is_string() ? enumFromRaw<SmartPlungeGroup>(element.get_ref<const std::string&>())
                                             : std::nullopt;
            // One unknown name fails the whole ledger; dropping it instead would quietly narrow
            // the stored choice of groups.
            if (!group) return Failure("a group is not one of the five");
            set.insert(*group);
        }
        ledger.groups = std::move(set);
    }
    return ledger;
}

}  // namespace vantry
