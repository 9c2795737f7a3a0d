#include "platform/Hwmon.h"
#include "platform/SMCClient.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace vantry {

namespace {

constexpr std::uint32_t typeCode(const char (&name)[5]) { return smcKeyCode(std::string_view(name, 4)); }

const std::set<std::string, std::less<>> kGraphicsChips = {"amdgpu", "radeon", "nouveau", "i915", "xe"};

// One key of the stand-in controller.
struct VirtualKey {
    std::uint32_t type = 0;
    std::uint8_t size = 0;
    // A fixed value, or a sensor file read on every request.
    std::vector<std::uint8_t> fixed;
    std::string inputPath;
    double scale = 1;  // temperatures are millidegrees
};

char base36(int digit) { return static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10); }

class HwmonSMCConnection final : public SMCConnection {
public:
    explicit HwmonSMCConnection(const std::vector<HwmonChip>& chips) {
        int processor = 0;
        int graphics = 0;
        bool haveFallback = false;
        std::vector<const HwmonSensor*> fans;
        for (const auto& chip : chips) {
            bool isProcessor = isProcessorChip(chip.name);
            bool isGraphics = kGraphicsChips.contains(chip.name);
            for (const auto& sensor : chip.temperatures) {
                if (isProcessor && processor < 36 * 36) {
                    addSensor({'T', 'p', base36(processor / 36), base36(processor % 36)}, sensor, 1000);
                    ++processor;
                } else if (isGraphics && graphics < 36 * 36) {
                    addSensor({'T', 'g', base36(graphics / 36), base36(graphics % 36)}, sensor, 1000);
                    ++graphics;
                } else if (chip.name == "acpitz" && !haveFallback) {
                    addSensor({'T', 'C', '0', 'P'}, sensor, 1000);
                    haveFallback = true;
                }
            }
            for (const auto& sensor : chip.fans) fans.push_back(&sensor);
        }
        for (std::size_t index = 0; index < fans.size(); ++index) {
            // "F" + n + "Ac"; from ten on the code keeps the first four bytes.
            auto name = "F" + std::to_string(index) + "Ac";
            VirtualKey key{typeCode("flt "), 4, {}, fans[index]->inputPath, 1};
            keys_[smcKeyCode(name)] = std::move(key);
        }
        VirtualKey fanCount{typeCode("ui8 "), 1, {static_cast<std::uint8_t>(std::min<std::size_t>(fans.size(), 255))}};
        keys_[smcKeyCode("FNum")] = fanCount;
        keys_[smcKeyCode("#KEY")] = VirtualKey{typeCode("ui32"), 4, {}};
        auto count = static_cast<std::uint32_t>(keys_.size());
        keys_[smcKeyCode("#KEY")].fixed = {std::uint8_t(count >> 24), std::uint8_t(count >> 16),
                                           std::uint8_t(count >> 8), std::uint8_t(count)};
        for (const auto& [code, key] : keys_) order_.push_back(code);
    }

    bool call(const SMCParamBlock& input, SMCParamBlock& output) override {
        output = SMCParamBlock{};
        output.setKey(input.key());
        output.setCommand(input.command());
        switch (input.command()) {
            case smcDescribeKey: {
                auto found = keys_.find(input.key());
                if (found == keys_.end()) return answer(output, smcKeyNotFound);
                output.setDataSize(found->second.size);
                output.setDataType(found->second.type);
                return answer(output, smcSuccess);
            }
            case smcReadKey: {
                auto found = keys_.find(input.key());
                if (found == keys_.end()) return answer(output, smcKeyNotFound);
                auto bytes = valueOf(found->second);
                if (!bytes) return answer(output, smcError);
                output.setDataSize(found->second.size);
                output.setDataType(found->second.type);
                std::copy_n(bytes->begin(), std::min<std::size_t>(bytes->size(), SMCParamBlock::kValueSize),
                            output.value());
                return answer(output, smcSuccess);
            }
            case smcKeyAtIndex: {
                auto index = input.argument();
                if (index >= order_.size()) return answer(output, smcKeyNotFound);
                output.setKey(order_[index]);
                return answer(output, smcSuccess);
            }
            default:
                return answer(output, smcError);
        }
    }

private:
    static bool answer(SMCParamBlock& output, std::uint8_t result) {
        output.setResult(result);
        return true;
    }

    void addSensor(std::array<char, 4> name, const HwmonSensor& sensor, double scale) {
        keys_[smcKeyCode(std::string_view(name.data(), 4))] =
            VirtualKey{typeCode("flt "), 4, {}, sensor.inputPath, scale};
    }

    static std::optional<std::vector<std::uint8_t>> valueOf(const VirtualKey& key) {
        if (key.inputPath.empty()) return key.fixed;
        auto raw = readHwmonValue(key.inputPath);
        if (!raw) return std::nullopt;
        float value = static_cast<float>(static_cast<double>(*raw) / key.scale);
        std::vector<std::uint8_t> bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    }

    std::map<std::uint32_t, VirtualKey> keys_;  // sorted: the controller lists keys in order
    std::vector<std::uint32_t> order_;
};

}  // namespace

std::unique_ptr<SMCConnection> openSMC(std::string_view root) {
    auto chips = listHwmonChips(root);
    if (!chips || chips->empty()) return nullptr;
    return std::make_unique<HwmonSMCConnection>(*chips);
}

}  // namespace vantry
