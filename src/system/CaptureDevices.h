#pragma once

#include <string_view>

namespace vantry {

// Whether a microphone is capturing: a capture stream of a sound card is
// running (/proc/asound/card*/pcm*c/sub*/status says "state: RUNNING"; the
// sound servers open the cards, so this holds under ALSA, PulseAudio and
// PipeWire alike).
bool micInUse(std::string_view root = {});

// Whether a camera is in use: a process whose descriptors the user can read
// holds a video device (/dev/video*) open. Stops at the first one found.
bool cameraInUse(std::string_view root = {});

}  // namespace vantry
