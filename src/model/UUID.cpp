#include "model/UUID.h"

#include "platform/DigestModule.h"

#include <sys/random.h>

#include <cstdio>
#include <random>

namespace vantry {

UUID UUID::random() {
    UUID uuid;
    auto* data = uuid.bytes.data();
    ssize_t got = getrandom(data, uuid.bytes.size(), 0);
    // The module is loaded only in the rare case the kernel's source fails.
    const DigestModule* module = got == static_cast<ssize_t>(uuid.bytes.size()) ? nullptr : digestModule();
    if (got != static_cast<ssize_t>(uuid.bytes.size()) && !(module && module->randomBytes(data, uuid.bytes.size()))) {
        // Identifiers only need to differ, not to be secret.
        std::random_device device;
        for (auto& byte : uuid.bytes) byte = static_cast<std::uint8_t>(device());
    }
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0f) | 0x40);
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3f) | 0x80);
    return uuid;
}

std::string UUID::text() const {
    char buffer[37];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                  bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return buffer;
}

std::optional<UUID> UUID::fromText(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    UUID uuid;
    std::size_t byte = 0;
    for (std::size_t index = 0; index < text.size();) {
        if (index == 8 || index == 13 || index == 18 || index == 23) {
            if (text[index] != '-') return std::nullopt;
            ++index;
            continue;
        }
        int high = nibble(text[index]);
        int low = nibble(text[index + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        uuid.bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        index += 2;
    }
    return uuid;
}

}  // namespace vantry
