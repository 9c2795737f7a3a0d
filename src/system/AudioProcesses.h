#pragma once

#include "platform/CommandRunner.h"

#include <sys/types.h>

#include <memory>
#include <optional>
#include <set>
#include <string_view>

namespace vantry {

// Which processes are producing sound right now.
class AudioProcessSampling {
public:
    virtual ~AudioProcessSampling() = default;
    virtual std::set<pid_t> playingAudio() = 0;
};

// Asks the sound server (PulseAudio, or PipeWire's pulse server) for its
// playback streams: a stream that is not corked is running output, and its
// client's process id is the process playing. A server that cannot be asked
// gives the empty set; the list failure is logged once until a list reads
// again, since every process scan asks.
class SystemAudioProcesses final : public AudioProcessSampling {
public:
    explicit SystemAudioProcesses(std::shared_ptr<CommandRunner> commands = systemCommandRunner());

    std::set<pid_t> playingAudio() override;

    // The pids of the uncorked streams in `pactl --format=json list
    // sink-inputs` output; nothing when the text is no such list.
    static std::optional<std::set<pid_t>> playingStreams(std::string_view json);

private:
    void noteFailure(const std::string& what);

    std::shared_ptr<CommandRunner> commands_;
    bool failureSaid_ = false;
};

}  // namespace vantry
