#include "overview/SoftwareUpdateReading.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace vantry {

namespace {

constexpr std::string_view kBlanks = " \t\n\r\v\f";

std::optional<std::string> preferenceText(const PropertyValue* value) {
    const auto* text = value ? value->asString() : nullptr;
    if (!text) return std::nullopt;
    std::string trimmedText = trimmed(*text, kBlanks);
    if (trimmedText.empty()) return std::nullopt;
    return trimmedText;
}

bool preferenceFlag(const PropertyValue* value) {
    if (!value) return false;
    if (const auto* flag = value->asBool()) return *flag;
    if (const auto* integer = value->asInteger()) return *integer != 0;
    if (const auto* real = value->asReal()) return *real != 0;
    if (const auto* text = value->asString()) {
        const std::string lower = lowercased(*text);
        return lower == "true" || lower == "yes" || lower == "1";
    }
    return false;
}

std::optional<std::int64_t> preferenceInteger(const PropertyValue* value) {
    if (!value) return std::nullopt;
    if (const auto* integer = value->asInteger()) return *integer;
    if (const auto* real = value->asReal()) {
        if (!std::isfinite(*real) || std::fabs(*real) >= 9.2e18) return std::nullopt;
        return static_cast<std::int64_t>(*real);
    }
    return std::nullopt;
}

std::string normalisedTitle(std::string_view title) { return lowercased(trimmed(title, kBlanks)); }

}  // namespace

std::optional<SoftwareUpdateReading> SoftwareUpdateReading::parse(const PropertyValue::Dictionary& preferences) {
    if (preferences.empty()) return std::nullopt;
    auto list = preferences.find("RecommendedUpdates");
    if (list == preferences.end() || !list->second.isArray()) return std::nullopt;
    SoftwareUpdateReading reading;
    for (const auto& element : *list->second.asArray()) {
        const auto* entry = element.asDictionary();
        if (!entry) {
            ++reading.unreadableEntries;
            continue;
        }
        auto identifier = preferenceText(element.find("Identifier"));
        if (!identifier) identifier = preferenceText(element.find("Product Key"));
        auto name = preferenceText(element.find("Display Name"));
        if (!identifier || !name) {
            ++reading.unreadableEntries;
            continue;
        }
        reading.updates.push_back(PendingUpdate{*name, preferenceText(element.find("Display Version")), *identifier,
                                                preferenceFlag(element.find("MobileSoftwareUpdate")), std::nullopt});
    }
    for (const char* key : {"LastSuccessfulDate", "LastFullSuccessfulDate", "LastBackgroundSuccessfulDate"}) {
        auto found = preferences.find(key);
        if (found == preferences.end()) continue;
        if (const auto* date = found->second.asDate()) {
            if (!reading.checkedAt || *date > *reading.checkedAt) reading.checkedAt = *date;
        }
    }
    auto advertised = preferences.find("LastUpdatesAvailable");
    reading.advertisedCount = advertised == preferences.end() ? std::nullopt : preferenceInteger(&advertised->second);
    return reading;
}

std::optional<SoftwareUpdateReading> SoftwareUpdateReading::read(const std::string& path) {
    auto value = readPropertyListFile(SystemRoot::resolve(path));
    if (!value) {
        if (value.error() == PropertyListError::unreadable) {
            updatesLog().debug("nothing to read: no update preferences at {}", pub(path));
        } else {
            updatesLog().error("reporting no updates: the update preferences are not a dictionary");
        }
        return std::nullopt;
    }
    const auto* dictionary = value->asDictionary();
    if (!dictionary) {
        updatesLog().error("reporting no updates: the update preferences are not a dictionary");
        return std::nullopt;
    }
    auto reading = parse(*dictionary);
    if (!reading) {
        updatesLog().debug("nothing to report: the update preferences list no recommended updates");
        return std::nullopt;
    }
    if (reading->unreadableEntries != 0)
        updatesLog().error("the list is short: {} entries carry no name", reading->unreadableEntries);
    if (reading->advertisedCount && *reading->advertisedCount != static_cast<std::int64_t>(reading->updates.size()))
        updatesLog().debug("reporting {}, the counter says {}", reading->updates.size(), *reading->advertisedCount);
    if (!reading->checkedAt) updatesLog().debug("the update list carries no date, so its age is unknown");
    return reading;
}

std::map<std::string, std::string> SoftwareUpdateReading::parseToolFields(std::string_view line) {
    struct Occurrence {
        std::size_t at;        // where the key begins
        std::size_t valueAt;   // after "Key: "
        std::string_view key;
    };
    std::vector<Occurrence> occurrences;
    for (std::string_view key : {"Label", "Title", "Version", "Size", "Recommended", "Action"}) {
        const std::string marker = std::string(key) + ": ";
        std::size_t from = 0;
        while (true) {
            const std::size_t found = line.find(marker, from);
            if (found == std::string_view::npos) break;
            from = found + marker.size();
            if (found == 0 || (found >= 2 && line.substr(found - 2, 2) == ", "))
                occurrences.push_back({found, found + marker.size(), key});
        }
    }
    std::sort(occurrences.begin(), occurrences.end(),
              [](const Occurrence& a, const Occurrence& b) { return a.at < b.at; });
    std::map<std::string, std::string> fields;
    for (std::size_t index = 0; index < occurrences.size(); ++index) {
        const std::size_t end = index + 1 < occurrences.size() ? occurrences[index + 1].at : line.size();
        const std::size_t begin = std::min(occurrences[index].valueAt, end);
        std::string value = trimmed(line.substr(begin, end - begin), " \t\n\r\v\f,");
        if (value.empty()) continue;
        fields.try_emplace(std::string(occurrences[index].key), std::move(value));
    }
    return fields;
}

std::optional<std::int64_t> SoftwareUpdateReading::parseKibibytes(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const auto number = wholeNumber<std::int64_t>(text.substr(0, digits));
    if (!number || *number < 1) return std::nullopt;
    const std::int64_t value = *number;
    const std::string unit = uppercased(trimmed(text.substr(digits), kBlanks));
    if (unit != "KIB" && unit != "KB" && unit != "K") return std::nullopt;
    if (value > INT64_MAX / 1024) return std::nullopt;
    return value * 1024;
}

std::map<std::string, std::int64_t> SoftwareUpdateReading::parseToolListing(std::string_view text) {
    std::map<std::string, std::int64_t> sizes;
    std::set<std::string> conflicting;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string line = trimmed(text.substr(0, end), kBlanks);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.starts_with("Title: ")) continue;
        auto fields = parseToolFields(line);
        auto title = fields.find("Title");
        auto size = fields.find("Size");
        if (title == fields.end() || size == fields.end()) continue;
        auto bytes = parseKibibytes(size->second);
        if (!bytes) continue;
        auto existing = sizes.find(title->second);
        if (existing != sizes.end() && existing->second != *bytes) conflicting.insert(title->second);
        sizes[title->second] = *bytes;
    }
    for (const auto& title : conflicting) sizes.erase(title);
    return sizes;
}

std::optional<std::map<std::string, std::int64_t>> SoftwareUpdateReading::downloadSizes(CommandRunner& runner,
                                                                                       double timeout) {
    auto result = runner(kTool, {"-l", "--no-scan"}, timeout);
    if (result.exit == -2) {
        updatesLog().error("no download sizes: the update tool ran past {}s", static_cast<long>(timeout));
        return std::nullopt;
    }
    if (result.exit != 0) {
        updatesLog().error("no download sizes: the update tool stopped with code {}", result.exit);
        return std::nullopt;
    }
    auto sizes = parseToolListing(result.out);
    if (sizes.empty()) sizes = parseToolListing(result.err);
    return sizes;
}

SoftwareUpdateReading SoftwareUpdateReading::attachingSizes(const std::map<std::string, std::int64_t>& sizes) const {
    if (sizes.empty()) return *this;
    std::map<std::string, std::int64_t> normalised;
    std::set<std::string> dropped;
    for (const auto& [title, bytes] : sizes) {
        const std::string key = normalisedTitle(title);
        auto [found, added] = normalised.try_emplace(key, bytes);
        if (!added && found->second != bytes) dropped.insert(key);
    }
    for (const auto& key : dropped) normalised.erase(key);
    std::map<std::string, int> shared;
    for (const auto& update : updates) ++shared[normalisedTitle(update.name)];
    SoftwareUpdateReading attached = *this;
    for (auto& update : attached.updates) {
        const std::string key = normalisedTitle(update.name);
        auto size = normalised.find(key);
        if (shared[key] == 1 && size != normalised.end()) update.sizeBytes = size->second;
    }
    return attached;
}

SystemSoftwareUpdates::SystemSoftwareUpdates(std::shared_ptr<CommandRunner> runner, double toolTimeout)
    : runner_(std::move(runner)), toolTimeout_(toolTimeout) {}

std::optional<SoftwareUpdateReading> SystemSoftwareUpdates::read() {
    return SoftwareUpdateReading::read(SoftwareUpdateReading::kPreferencesPath);
}

std::optional<SoftwareUpdateReading> SystemSoftwareUpdates::withSizes(const SoftwareUpdateReading& reading) {
    if (reading.updates.empty() || !runner_) return reading;
    auto sizes = SoftwareUpdateReading::downloadSizes(*runner_, toolTimeout_);
    if (!sizes) return reading;
    return reading.attachingSizes(*sizes);
}

}  // namespace vantry
