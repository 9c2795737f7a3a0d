#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace vantry {

// The System Management Controller's parameter block: 80 bytes exchanged
// whole in both directions, fields little-endian, the value bytes as the
// controller publishes them.
struct SMCParamBlock {
    static constexpr std::size_t kSize = 80;
    static constexpr std::size_t kValueSize = 32;

    std::array<std::uint8_t, kSize> bytes{};

    std::uint32_t key() const { return load32(0); }
    void setKey(std::uint32_t code) { store32(0, code); }
    std::uint32_t dataSize() const { return load32(28); }
    void setDataSize(std::uint32_t size) { store32(28, size); }
    std::uint32_t dataType() const { return load32(32); }
    void setDataType(std::uint32_t type) { store32(32, type); }
    std::uint8_t dataAttributes() const { return bytes[36]; }
    void setDataAttributes(std::uint8_t attributes) { bytes[36] = attributes; }
    std::uint8_t result() const { return bytes[40]; }
    void setResult(std::uint8_t result) { bytes[40] = result; }
    std::uint8_t status() const { return bytes[41]; }
    std::uint8_t command() const { return bytes[42]; }
    void setCommand(std::uint8_t command) { bytes[42] = command; }
    std::uint32_t argument() const { return load32(44); }
    void setArgument(std::uint32_t value) { store32(44, value); }
    const std::uint8_t* value() const { return bytes.data() + 48; }
    std::uint8_t* value() { return bytes.data() + 48; }

private:
    std::uint32_t load32(std::size_t offset) const {
        return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
               std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
    }
    void store32(std::size_t offset, std::uint32_t value) {
        for (int index = 0; index < 4; ++index) bytes[offset + index] = std::uint8_t(value >> (8 * index));
    }
};

// The commands of the parameter block.
enum SMCCommand : std::uint8_t {
    smcReadKey = 5,
    smcKeyAtIndex = 8,
    smcDescribeKey = 9,
};

// Result codes the controller answers with (0 is success).
enum SMCResult : std::uint8_t {
    smcSuccess = 0,
    smcError = 1,
    smcKeyNotFound = 0x84,
};

// A key's four-character name as a 32-bit code: the first four UTF-8 bytes,
// the first most significant (a shorter name gives a smaller number, an empty
// one 0). The reverse gives "" unless all four bytes are ASCII.
constexpr std::uint32_t smcKeyCode(std::string_view name) {
    std::uint32_t code = 0;
    for (std::size_t index = 0; index < name.size() && index < 4; ++index)
        code = code << 8 | static_cast<std::uint8_t>(name[index]);
    return code;
}

inline std::string smcKeyName(std::uint32_t code) {
    std::string name(4, '\0');
    for (int index = 0; index < 4; ++index) {
        auto byte = static_cast<std::uint8_t>(code >> (8 * (3 - index)));
        if (byte > 0x7f) return "";
        name[index] = static_cast<char>(byte);
    }
    return name;
}

// An open user-client connection to the controller. Every request is one
// struct-method call (selector 2) with an 80-byte input and an 80-byte output;
// false is a failed call.
class SMCConnection {
public:
    virtual ~SMCConnection() = default;
    virtual bool call(const SMCParamBlock& input, SMCParamBlock& output) = 0;
};

// Opens this machine's controller, read only. On Linux there is none: the
// connection answers from the hwmon sensors instead, with processor sensors
// (coretemp, k10temp, zenpower, cpu_thermal) as "Tp.." keys, GPU sensors
// (amdgpu, radeon, nouveau, i915, xe) as "Tg.." keys, the ACPI thermal zone
// as the processor fallback key "TC0P", every fan as "F<n>Ac", their count as
// "FNum" and the key count as "#KEY"; temperatures and speeds are "flt "
// values read at the moment they are asked for. Nothing when the machine
// has no hwmon chip.
std::unique_ptr<SMCConnection> openSMC(std::string_view root = {});

}  // namespace vantry
