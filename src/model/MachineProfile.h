#pragma once

#include "base/Outcome.h"
#include "base/RawEnum.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// What a checkup knows about the computer it judges: read once at the start
// of a run and kept whole in its report. JSON: one member per field.
struct MachineProfile {
    // The processor family the computer is built on.
    enum class Architecture { intel, appleSilicon };

    std::string modelIdentifier;
    Architecture architecture = Architecture::intel;
    bool isPortable = false;
    bool hasFans = false;
    bool hasInternalBattery = false;
    bool hasNVMeSMART = false;
    bool hasWiFi = false;
    int osMajor = 0;

    // Probes the machine under `root` on every call: the firmware's model
    // name ("unknown" without one), arm64 or not, a battery of the machine's
    // own (portable), an NVMe drive, a Wi-Fi interface; `hasFans` as given;
    // no macOS runs here, so the major version is 0.
    static MachineProfile current(bool hasFans, std::string_view root = {});
    // Whether a drive keeps a SMART health log the app can read.
    static bool probeNVMeSMART(std::string_view root = {});

    friend bool operator==(const MachineProfile&, const MachineProfile&) = default;
};

template <>
struct RawNames<MachineProfile::Architecture> {
    static constexpr std::array names{"intel", "appleSilicon"};
};

// The machine's marketing name, serial number and model identifier, read
// once per process on first use and never again. The serial number is the
// user's own: it is shown on the machine sheet only and never logged,
// stored or put in a report (no profile or report carries it).
struct MachineIdentity {
    std::optional<std::string> productName;
    std::optional<std::string> serialNumber;
    std::optional<std::string> modelIdentifier;
    // How reading the serial number went: an unread one is said as unread,
    // never shown as an empty box; one the firmware does not give is absent.
    Outcome serialNumberReading = Outcome::nothing();

    static const MachineIdentity& shared();
    // What `shared` reads, under `root`.
    static MachineIdentity read(std::string_view root = {});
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
