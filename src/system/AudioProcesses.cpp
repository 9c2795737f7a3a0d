#include "system/AudioProcesses.h"

#include "platform/AreaLogs.h"

namespace vantry {

namespace {

constexpr AudioPropertyAddress address(const char (&selector)[5]) {
    return {audioFourCC(selector), kAudioScopeGlobal, kAudioElementMain};
}

}  // namespace

SystemAudioProcesses::SystemAudioProcesses(std::shared_ptr<AudioObjects> objects) : objects_(std::move(objects)) {}

std::vector<std::uint32_t> SystemAudioProcesses::processObjects() {
    if (!objects_) return {};
    const auto list = address("prs#");
    std::uint32_t size = 0;
    if (auto status = objects_->propertyDataSize(kAudioSystemObject, list, size); status != 0) {
        processLog().info("audio process list size query failed: {}", pub(status));
        return {};
    }
    if (size < 4) return {};
    std::vector<std::uint32_t> ids(size / 4);
    std::uint32_t read = static_cast<std::uint32_t>(ids.size() * 4);
    if (auto status = objects_->propertyData(kAudioSystemObject, list, read, ids.data()); status != 0) {
        processLog().info("audio process list read failed: {}", pub(status));
        return {};
    }
    ids.resize(std::min<std::size_t>(ids.size(), read / 4));
    return ids;
}

std::set<pid_t> SystemAudioProcesses::playingAudio() {
    std::set<pid_t> playing;
    for (auto object : processObjects()) {
        std::uint32_t running = 0;
        std::uint32_t size = 4;
        if (objects_->propertyData(object, address("piro"), size, &running) != 0 || size < 4 || running == 0) continue;
        std::int32_t pid = 0;
        size = 4;
        if (objects_->propertyData(object, address("ppid"), size, &pid) != 0 || size < 4) continue;
        playing.insert(static_cast<pid_t>(pid));
    }
    return playing;
}

}  // namespace vantry
