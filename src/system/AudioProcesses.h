#pragma once

#include "platform/AudioObjects.h"
#include "platform/Log.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace vantry {

// Which processes are producing sound right now.
class AudioProcessSampling {
public:
    virtual ~AudioProcessSampling() = default;
    virtual std::set<pid_t> playingAudio() = 0;
};

// Asks the audio system's process objects whether they run output. Where
// the machine has no such objects (Linux) the set is always empty.
class SystemAudioProcesses final : public AudioProcessSampling {
public:
    explicit SystemAudioProcesses(std::shared_ptr<AudioObjects> objects = systemAudioObjects());

    std::set<pid_t> playingAudio() override;
    std::vector<std::uint32_t> processObjects();

private:
    std::shared_ptr<AudioObjects> objects_;
};

}  // namespace vantry
