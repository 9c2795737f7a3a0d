/*
 * Reads the assertions file whole, parses it as JSON and looks for an assertion record that no
 * invalidation record cancels. `isOn` runs the chain: `contents` loads the bytes, `decode` judges
 * them, and either step failing becomes "unknown" with a log line instead of "off". The small
 * helpers check a member's type before handing it out, which keeps odd data from raising JSON
 * exceptions.
 */
#include "overview/FocusAssertions.h"

#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace vantry::FocusAssertions {

namespace {

// One element of another type rejects the whole array, so callers can look up members in its
// elements without checking each one. An empty array passes.
bool isArrayOfObjects(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const auto& element : value)
        if (!element.is_object()) return false;
    return true;
}

// The member when it is an array of objects, else nothing.
const nlohmann::json* objectsUnder(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !isArrayOfObjects(*found)) return nullptr;
    return &*found;
}

// The pointer borrows from the JSON value and is good only while that value lives. The type check
// comes first because `get_ref` throws on a mismatch.
const std::string* textUnder(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return nullptr;
    return &found->get_ref<const std::string&>();
}

}  // namespace

const std::string& path() {
    static const std::string place = homeFolder() + "/Library/DoNotDisturb/DB/Assertions.json";
    return place;
}

std::optional<std::vector<std::uint8_t>> contents(const std::string& path) {
    // Shared failure exit: it closes the file if one was opened, so each return through it leaves
    // no handle behind.
    auto noAccess = [](std::FILE* file) -> std::optional<std::vector<std::uint8_t>> {
        if (file) std::fclose(file);
        notchLog().debug("Focus is unknown — the assertions file could not be read");
        return std::nullopt;
    };
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return noAccess(nullptr);
    if (std::fseek(file, 0, SEEK_END) != 0) return noAccess(file);
    const long size = std::ftell(file);
    if (size < 0) return noAccess(file);
    // Checked before the buffer is allocated. A file of exactly the limit is still read.
    if (static_cast<std::uintmax_t>(size) > kSizeLimit) {
        notchLog().info("Focus is unknown — the assertions file is larger than Vantry will read");
        std::fclose(file);
        return std::nullopt;
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) return noAccess(file);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and yields an empty vector; `decode` then cannot parse it, so
    // the answer is unknown, not off.
    const std::size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    if (read != bytes.size() || std::ferror(file)) return noAccess(file);
    std::fclose(file);
    return bytes;
}

std::set<std::string> invalidatedUUIDs(const nlohmann::json& data) {
    std::set<std::string> ids;
    for (const auto& element : data) {
        const auto* records = element.is_object() ? objectsUnder(element, "storeInvalidationRecords") : nullptr;
        if (!records) continue;
        for (const auto& record : *records) {
            auto assertion = record.find("invalidationAssertion");
            // The id is read from the nested assertion when the record has one, otherwise from the
            // record itself.
            const nlohmann::json& subject =
                assertion != record.end() && assertion->is_object() ? *assertion : record;
            if (const auto* id = textUnder(subject, "assertionUUID")) ids.insert(*id);
        }
    }
    return ids;
}

Decoded decode(const std::vector<std::uint8_t>& bytes) {
    // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next
    // line.
    auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return Decoded::notInShape;
    const auto* data = objectsUnder(json, "data");
    if (!data) return Decoded::notInShape;
    // Collected from all elements first, since the invalidation of an assertion may stand in a
    // different element from the assertion.
    const auto invalidated = invalidatedUUIDs(*data);
    for (const auto& element : *data) {
        const auto* records = objectsUnder(element, "storeAssertionRecords");
        if (!records) continue;
        for (const auto& record : *records) {
            auto details = record.find("assertionDetails");
            const auto* id = textUnder(record, "assertionUUID");
            // An incomplete record is skipped and does not make the file's shape invalid.
            if (details == record.end() || !details->is_object() || !id) continue;
            if (!invalidated.contains(*id)) return Decoded::on;
        }
    }
    // Also reached when "data" is empty or holds no assertion records.
    return Decoded::off;
}

std::optional<bool> isOn(const std::string& path) {
    auto bytes = contents(path);
    if (!bytes) return std::nullopt;
    switch (decode(*bytes)) {
        case Decoded::on: return true;
        case Decoded::off: return false;
        case Decoded::notInShape: break;
    }
    notchLog().info("Focus is unknown — the assertions file was not in a shape Vantry reads");
    return std::nullopt;
}

}  // namespace vantry::FocusAssertions
