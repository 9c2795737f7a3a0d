#pragma once

#include <cstdint>
#include <memory>

namespace vantry {

// The audio system's objects and their properties, read the way the audio
// hardware layer publishes them: an object id, a property address and a
// status (0 is success) for every query.
struct AudioPropertyAddress {
    std::uint32_t selector = 0;
    std::uint32_t scope = 0;
    std::uint32_t element = 0;
};

constexpr std::uint32_t audioFourCC(const char (&code)[5]) {
    return std::uint32_t(static_cast<unsigned char>(code[0])) << 24 |
           std::uint32_t(static_cast<unsigned char>(code[1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(code[2])) << 8 | std::uint32_t(static_cast<unsigned char>(code[3]));
}

inline constexpr std::uint32_t kAudioSystemObject = 1;
inline constexpr std::uint32_t kAudioScopeGlobal = audioFourCC("glob");
inline constexpr std::uint32_t kAudioElementMain = 0;

class AudioObjects {
public:
    virtual ~AudioObjects() = default;
    virtual std::int32_t propertyDataSize(std::uint32_t object, const AudioPropertyAddress& address,
                                          std::uint32_t& size) = 0;
    // Reads at most `size` bytes into `data`; `size` becomes what was read.
    virtual std::int32_t propertyData(std::uint32_t object, const AudioPropertyAddress& address, std::uint32_t& size,
                                      void* data) = 0;
};

// The machine's audio objects; nothing on Linux, where the sound server keeps
// no per-process output objects the app could read.
std::shared_ptr<AudioObjects> systemAudioObjects();

}  // namespace vantry
