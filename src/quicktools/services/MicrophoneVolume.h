#pragma once

#include "base/Outcome.h"
#include "platform/CommandRunner.h"

#include <optional>

namespace vantry {

// The pactl runs behind the microphone switch: the default source's volume
// read, and a mute or unmute judged by what the source reads afterwards.
// Blocks; off the main thread only.
class MicrophoneVolume {
public:
    // What a mute or unmute did: whether it took, and the volume to remember.
    struct Change {
        bool took = false;
        int remember = 75;
        // How it ended, as the classifier tells each pactl run: done when
        // read back; unavailable without pactl or without a sound server;
        // failed when the read-back says it did not take.
        Outcome outcome = Outcome::succeeded();
    };
    // The default source's volume and how its read ended.
    struct Reading {
        std::optional<int> percent;
        Outcome outcome = Outcome::succeeded();
    };

    static Reading read(CommandRunner& commands);
    // The pactl runs of a mute (read, set 0 %, read back 0) or an unmute
    // (set the larger of `saved` and 10 %, read back above 0); either takes
    // only when the read-back says so.
    static Change applyMute(CommandRunner& commands, bool mute, int saved);
};

}  // namespace vantry
