#include "model/FootprintIdentity.h"

#include <nlohmann/json.hpp>

namespace vantry {
namespace {

void putOptional(nlohmann::json& json, const char* key, const std::optional<std::string>& value) {
    if (value) json[key] = *value;
}

std::optional<std::string> optionalString(const nlohmann::json& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

void to_json(nlohmann::json& json, const FootprintIdentity& identity) {
    json = nlohmann::json::object();
    putOptional(json, "bundleID", identity.bundleID);
    putOptional(json, "teamID", identity.teamID);
    json["appGroupIDs"] = identity.appGroupIDs;
    json["iCloudContainerIDs"] = identity.iCloudContainerIDs;
    json["embeddedNames"] = identity.embeddedNames;
    json["displayName"] = identity.displayName;
    putOptional(json, "publisher", identity.publisher);
}

void from_json(const nlohmann::json& json, FootprintIdentity& identity) {
    FootprintIdentity read;
    read.bundleID = optionalString(json, "bundleID");
    read.teamID = optionalString(json, "teamID");
    read.appGroupIDs = json.at("appGroupIDs").get<std::vector<std::string>>();
    read.iCloudContainerIDs = json.at("iCloudContainerIDs").get<std::vector<std::string>>();
    read.embeddedNames = json.at("embeddedNames").get<std::vector<std::string>>();
    read.displayName = json.at("displayName").get<std::string>();
    read.publisher = optionalString(json, "publisher");
    identity = std::move(read);
}

}  // namespace vantry
