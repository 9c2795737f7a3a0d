#include "model/MachineProfile.h"

#include "platform/MachineArchitecture.h"
#include "platform/MachineFacts.h"
#include "platform/OperatingSystemVersion.h"
#include "platform/PowerSources.h"
#include "platform/WirelessStatus.h"

#include <nlohmann/json.hpp>

namespace vantry {

namespace {

bool requiredBool(const nlohmann::json& json, const char* key) {
    const auto& value = json.at(key);
    if (!value.is_boolean()) throw nlohmann::json::type_error::create(302, std::string(key) + " is not a Boolean", &value);
    return value.get<bool>();
}

}  // namespace

MachineProfile MachineProfile::current(bool hasFans, std::string_view root) {
    MachineProfile profile;
    profile.modelIdentifier = machineModelText(root).value_or("unknown");
    profile.architecture = hasArm64Processor() ? Architecture::appleSilicon : Architecture::intel;
    profile.isPortable = copySmartBatteryProperties(root).has_value();
    profile.hasFans = hasFans;
    profile.hasInternalBattery = copySmartBatteryProperties(root).has_value();
    profile.hasNVMeSMART = probeNVMeSMART(root);
    profile.hasWiFi = defaultWirelessInterface(root).has_value();
    profile.osMajor = static_cast<int>(operatingSystemVersion()[0]);
    return profile;
}

bool MachineProfile::probeNVMeSMART(std::string_view root) { return hasNVMeController(root); }

MachineIdentity MachineIdentity::read(std::string_view root) {
    MachineIdentity identity;
    identity.productName = machineModelText(root);
    SerialNumberReading serial = readMachineSerialNumber(root);
    identity.serialNumber = std::move(serial.text);
    identity.serialNumberReading = std::move(serial.outcome);
    identity.modelIdentifier = machineModelText(root);
    return identity;
}

const MachineIdentity& MachineIdentity::shared() {
    static const MachineIdentity identity = read();
    return identity;
}

void to_json(nlohmann::json& json, const MachineProfile& profile) {
    json = nlohmann::json{{"modelIdentifier", profile.modelIdentifier},
                          {"architecture", profile.architecture},
                          {"isPortable", profile.isPortable},
                          {"hasFans", profile.hasFans},
                          {"hasInternalBattery", profile.hasInternalBattery},
                          {"hasNVMeSMART", profile.hasNVMeSMART},
                          {"hasWiFi", profile.hasWiFi},
                          {"osMajor", profile.osMajor}};
}

void from_json(const nlohmann::json& json, MachineProfile& profile) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a machine profile is an object", &json);
    MachineProfile decoded;
    const auto& model = json.at("modelIdentifier");
    if (!model.is_string()) throw nlohmann::json::type_error::create(302, "modelIdentifier is not a text", &model);
    decoded.modelIdentifier = model.get<std::string>();
    decoded.architecture = json.at("architecture").get<MachineProfile::Architecture>();
    decoded.isPortable = requiredBool(json, "isPortable");
    decoded.hasFans = requiredBool(json, "hasFans");
    decoded.hasInternalBattery = requiredBool(json, "hasInternalBattery");
    decoded.hasNVMeSMART = requiredBool(json, "hasNVMeSMART");
    decoded.hasWiFi = requiredBool(json, "hasWiFi");
    const auto& major = json.at("osMajor");
    if (!major.is_number_integer()) throw nlohmann::json::type_error::create(302, "osMajor is not a whole number", &major);
    decoded.osMajor = major.get<int>();
    profile = std::move(decoded);
}

void to_json(nlohmann::json& json, const GrantedTiers& grants) {
    json = nlohmann::json{{"fullDiskAccess", grants.fullDiskAccess}, {"privilegedHelper", grants.privilegedHelper}};
}

void from_json(const nlohmann::json& json, GrantedTiers& grants) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "granted tiers are an object", &json);
    grants = GrantedTiers{requiredBool(json, "fullDiskAccess"), requiredBool(json, "privilegedHelper")};
}

}  // namespace vantry
