#include "platform/AudioObjects.h"

namespace vantry {

std::shared_ptr<AudioObjects> systemAudioObjects() { return nullptr; }

}  // namespace vantry
