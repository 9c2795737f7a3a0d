#pragma once

#include "platform/SMCClient.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry {

// A key's description as the controller gives it.
struct SMCKeyInfoData {
    std::uint32_t dataSize = 0;
    std::uint32_t dataType = 0;
    std::uint8_t dataAttributes = 0;
};

// The raw answer of one key.
struct SMCValue {
    std::vector<std::uint8_t> bytes;
    std::uint32_t type = 0;
};

// Read-only client of the System Management Controller: temperatures and fans
// for the vitals sampler. Used only from inside the serialised sampler; no lock.
class SMC {
public:
    struct TempDomain {
        std::vector<std::string> all;     // found by classification
        std::vector<std::string> active;  // answered last time (the sampler keeps it)
    };

    // Opens the machine's controller (see openSMC).
    SMC();
    // Over a given connection; nothing means no controller.
    explicit SMC(std::unique_ptr<SMCConnection> connection);

    bool opened() const { return opened_; }
    bool classified() const { return classified_; }

    std::optional<SMCValue> readKey(std::string_view name);
    std::optional<SMCValue> readKey(std::uint32_t code);

    static std::optional<double> decode(const std::vector<std::uint8_t>& bytes, std::uint32_t type);

    // "#KEY" when it lies from 1 to 4,999, else 0.
    int keyCount();
    std::optional<std::string> keyAtIndex(std::uint32_t index);
    // "FNum" from 1 to 16, else 0; cached once read over a connection.
    int fanCount();
    static std::vector<std::string> fanKeys(int count);

    // Finds the processor ("Tp") and GPU ("Tg") temperature keys, once.
    void classify();
    // The mean of at most 8 in-range values and the keys that gave them.
    std::optional<std::pair<double, std::vector<std::string>>> readGroup(const std::vector<std::string>& keys);

    TempDomain cpuTemps;
    TempDomain gpuTemps;

    static constexpr int kMaxGroup = 8;
    static constexpr int kMaxFans = 16;
    static bool inTemperatureRange(double value) { return value > 5 && value < 115; }

private:
    bool call(SMCParamBlock& block);
    std::vector<std::string> prefixKeys(int count, std::string_view prefix);

    std::unique_ptr<SMCConnection> conn_;
    bool opened_ = false;
    bool classified_ = false;
    std::map<std::uint32_t, SMCKeyInfoData> keyInfoCache_;
    std::optional<int> fanCountCache_;
};

}  // namespace vantry
