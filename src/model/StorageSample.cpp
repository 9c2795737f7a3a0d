#include "model/StorageSample.h"

#include "model/InternetDateTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace vantry {

void sortedByDate(std::vector<StorageSample>& samples) {
    std::stable_sort(samples.begin(), samples.end(),
                     [](const StorageSample& a, const StorageSample& b) { return a.at < b.at; });
}

void to_json(nlohmann::json& json, const StorageSample& sample) {
    json = nlohmann::json{{"at", formatInternetDateTime(sample.at)}, {"freeBytes", sample.freeBytes}};
}

void from_json(const nlohmann::json& json, StorageSample& sample) {
    using Json = nlohmann::json;
    if (!json.is_object()) throw Json::type_error::create(302, "a storage sample is an object", &json);
    const auto& at = json.at("at");
    auto date = at.is_string() ? parseInternetDateTime(at.get<std::string>()) : std::nullopt;
    if (!date) throw Json::type_error::create(302, "at is not an internet date-time", &at);
    const auto& bytes = json.at("freeBytes");
    if (!bytes.is_number_integer() ||
        (bytes.is_number_unsigned() && bytes.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
        throw Json::type_error::create(302, "freeBytes is not a 64-bit integer", &bytes);
    sample = StorageSample{*date, bytes.get<std::int64_t>()};
}

}  // namespace vantry
