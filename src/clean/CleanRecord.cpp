/*
 * Writes a clean record to JSON and reads it back with every field checked. fromJSON() takes the
 * scalar fields first and returns at the first one that fails, then decodes the three collections
 * together so that damage in one outranks an unknown name in another. The decode helpers report
 * through std::expected, and those errors are passed on unchanged for userMessage() to put into
 * words. toJSON() leaves out two counters when they are zero, and fromJSON() fills them in from
 * the member defaults.
 */
#include "clean/CleanRecord.h"

#include "model/InternetDateTime.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace vantry {

std::string userMessage(CleanRecordError error) {
    switch (error) {
        case CleanRecordError::malformed: return "A record of the clean history is damaged.";
        case CleanRecordError::unknownRawValue:
            return "A record of the clean history was written by a newer version of Vantry.";
    }
    return "A record of the clean history could not be read.";
}

namespace {

using Failure = std::unexpected<CleanRecordError>;

// Keeps two failures apart: a value that is not a string is damage, while a string that names no
// enumerator is an unknown raw value.
template <RawEnum E>
std::expected<E, CleanRecordError> decodeRaw(const nlohmann::json& value) {
    if (!value.is_string()) return Failure(CleanRecordError::malformed);
    auto decoded = enumFromRaw<E>(value.get_ref<const std::string&>());
    if (!decoded) return Failure(CleanRecordError::unknownRawValue);
    return *decoded;
}

// Accepts whole numbers that fit the target type. A fraction, a string or null is malformed, and
// so is 1.0, which the JSON library holds as a floating-point number.
template <class Integer>
std::expected<Integer, CleanRecordError> decodeInteger(const nlohmann::json& value) {
    if (!value.is_number_integer()) return Failure(CleanRecordError::malformed);
    // The library stores non-negative parsed integers as unsigned, so they are compared as
    // unsigned first. Read as int64 straight away, a value above that type's maximum could turn
    // negative and slip past the range check. For a 32-bit int, 3000000000 exceeds 2147483647 and
    // is malformed.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())) {
            return Failure(CleanRecordError::malformed);
        }
        return static_cast<Integer>(number);
    }
    auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max()) {
        return Failure(CleanRecordError::malformed);
    }
    return static_cast<Integer>(number);
}

// An array of raw values; absent or null is empty. A malformed entry wins over
// an unknown one, so damage is never mistaken for a newer version.
template <RawEnum E>
std::expected<std::vector<E>, CleanRecordError> decodeRawList(const nlohmann::json& object, const char* key) {
    std::vector<E> values;
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return values;
    if (!found->is_array()) return Failure(CleanRecordError::malformed);
    std::optional<CleanRecordError> unknown;
    for (const auto& element : *found) {
        auto value = decodeRaw<E>(element);
        if (!value) {
            if (value.error() == CleanRecordError::malformed) return Failure(value.error());
            // Remembered rather than returned, because a later element may still prove malformed.
            unknown = value.error();
            continue;
        }
        values.push_back(*value);
    }
    if (unknown) return Failure(*unknown);
    return values;
}

std::expected<std::map<EvidenceKind, int>, CleanRecordError> decodeEvidence(const nlohmann::json& object) {
    std::map<EvidenceKind, int> evidence;
    auto found = object.find("evidence");
    if (found == object.end() || found->is_null()) return evidence;
    // Names and counts alternate, so an odd length means a name without its count. The even length
    // also keeps index + 1 inside the array in the loop below.
    if (!found->is_array() || found->size() % 2 != 0) return Failure(CleanRecordError::malformed);
    std::optional<CleanRecordError> unknown;
    for (std::size_t index = 0; index < found->size(); index += 2) {
        auto kind = decodeRaw<EvidenceKind>((*found)[index]);
        auto count = decodeInteger<int>((*found)[index + 1]);
        // The count is checked before the name's error is looked at, so a bad count beside an
        // unknown name is reported as damage.
        if (!count) return Failure(count.error());
        if (!kind) {
            if (kind.error() == CleanRecordError::malformed) return Failure(kind.error());
            unknown = kind.error();
            continue;
        }
        // If a name occurs twice, the later count replaces the earlier one.
        evidence[*kind] = *count;
    }
    if (unknown) return Failure(*unknown);
    return evidence;
}

}  // namespace

nlohmann::json CleanRecord::toJSON() const {
    nlohmann::json evidenceList = nlohmann::json::array();
    // The map is ordered by kind, so equal evidence is written in the same order each time.
    for (const auto& [kind, count] : evidence) {
        evidenceList.push_back(std::string(rawValue(kind)));
        evidenceList.push_back(count);
    }
    nlohmann::json json{
        {"id", id.text()},
        {"finishedAt", formatInternetDateTime(finishedAt)},
        {"bytesRemoved", bytesRemoved},
        {"fileCount", fileCount},
        {"categories", categories},
        {"cleanTargets", cleanTargets},
        {"evidence", std::move(evidenceList)},
    };
    // Zero is left out and read back as zero, since fromJSON() leaves the member at its default
    // when the key is absent.
    if (bytesTrashed != 0) json["bytesTrashed"] = bytesTrashed;
    if (folderCount != 0) json["folderCount"] = folderCount;
    return json;
}

std::expected<CleanRecord, CleanRecordError> CleanRecord::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) return Failure(CleanRecordError::malformed);
    CleanRecord record;

    auto id = json.find("id");
    // The new id is not written back to the JSON, so reading the same stored record twice gives
    // two records that differ in id.
    if (id == json.end() || id->is_null()) {
        record.id = UUID::random();
    } else {
        // The type is tested first because get_ref throws when the value is not a string.
        auto parsed = id->is_string() ? UUID::fromText(id->get_ref<const std::string&>()) : std::nullopt;
        if (!parsed) return Failure(CleanRecordError::malformed);
        record.id = *parsed;
    }

    auto finishedAt = json.find("finishedAt");
    if (finishedAt == json.end() || !finishedAt->is_string()) return Failure(CleanRecordError::malformed);
    auto date = parseInternetDateTime(finishedAt->get_ref<const std::string&>());
    if (!date) return Failure(CleanRecordError::malformed);
    record.finishedAt = *date;

    auto bytesRemoved = json.find("bytesRemoved");
    auto fileCount = json.find("fileCount");
    // Both keys are required. A null passes this test but is then refused by decodeInteger().
    if (bytesRemoved == json.end() || fileCount == json.end()) return Failure(CleanRecordError::malformed);
    auto bytes = decodeInteger<std::int64_t>(*bytesRemoved);
    auto files = decodeInteger<int>(*fileCount);
    if (!bytes) return Failure(bytes.error());
    if (!files) return Failure(files.error());
    record.bytesRemoved = *bytes;
    record.fileCount = *files;
    if (auto folders = json.find("folderCount"); folders != json.end() && !folders->is_null()) {
        auto decoded = decodeInteger<int>(*folders);
        if (!decoded) return Failure(decoded.error());
        record.folderCount = *decoded;
    }
    if (auto trashed = json.find("bytesTrashed"); trashed != json.end() && !trashed->is_null()) {
        auto decoded = decodeInteger<std::int64_t>(*trashed);
        if (!decoded) return Failure(decoded.error());
        record.bytesTrashed = *decoded;
    }

    // Structure first: a damaged collection fails as damage even when another
    // holds a name this version does not know.
    auto categories = decodeRawList<DiskCategoryID>(json, "categories");
    auto targets = decodeRawList<CleanTarget>(json, "cleanTargets");
    auto evidence = decodeEvidence(json);
    for (auto error : {categories ? std::nullopt : std::optional(categories.error()),
                       targets ? std::nullopt : std::optional(targets.error()),
                       evidence ? std::nullopt : std::optional(evidence.error())}) {
        if (error == CleanRecordError::malformed) return Failure(*error);
    }
    // The loop has returned for damage, so an error still left here is an unknown name.
    if (!categories) return Failure(categories.error());
    if (!targets) return Failure(targets.error());
    if (!evidence) return Failure(evidence.error());
    record.categories = std::move(*categories);
    record.cleanTargets = std::move(*targets);
    record.evidence = std::move(*evidence);
    return record;
}

}  // namespace vantry
