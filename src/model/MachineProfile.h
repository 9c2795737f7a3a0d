#pragma once

#include "base/RawEnum.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vantry {

// The processor family a computer is built on.
enum class ProcessorFamily { appleSilicon, intel };

template <>
struct RawNames<ProcessorFamily> {
    static constexpr std::array names{"appleSilicon", "intel"};
};

// What a checkup knows about the computer it judges: read once at the start
// of a run and kept whole in its report. JSON: one member per field.
struct MachineProfile {
    std::string modelIdentifier;
    ProcessorFamily architecture = ProcessorFamily::intel;
    bool isPortable = false;
    bool hasFans = false;
    bool hasInternalBattery = false;
    bool hasNVMeSMART = false;
    bool hasWiFi = false;
    int osMajor = 0;

    friend bool operator==(const MachineProfile&, const MachineProfile&) = default;
};

void to_json(nlohmann::json& json, const MachineProfile& profile);
void from_json(const nlohmann::json& json, MachineProfile& profile);

// The access tiers granted for one checkup run.
struct GrantedTiers {
    bool fullDiskAccess = false;
    bool privilegedHelper = false;

    friend bool operator==(const GrantedTiers&, const GrantedTiers&) = default;
};

void to_json(nlohmann::json& json, const GrantedTiers& grants);
void from_json(const nlohmann::json& json, GrantedTiers& grants);

}  // namespace vantry
