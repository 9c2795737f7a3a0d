#pragma once

#include "platform/CommandRunner.h"

#include <optional>
#include <string_view>

namespace vantry {

// Whether a microphone is capturing: a capture stream of a sound card is
// running (/proc/asound/card*/pcm*c/sub*/status says "state: RUNNING"), or
// the sound server (PulseAudio, or PipeWire's pulse server) runs one of its
// sources for a recorder. The server's own word is needed for the inputs no
// card of /proc/asound carries: a Bluetooth headset, a virtual source.
bool micInUse(CommandRunner& commands, std::string_view root = {});

// Whether `pactl --format=json list sources` lists a running source that is
// not an output's monitor (recording what plays is not the microphone);
// nothing when the text is no such list.
std::optional<bool> capturingSource(std::string_view json);

// Whether a camera is in use: a process whose descriptors the user can read
// holds a video device (/dev/video*) open. Stops at the first one found.
bool cameraInUse(std::string_view root = {});

}  // namespace vantry
