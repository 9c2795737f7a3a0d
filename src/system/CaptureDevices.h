#pragma once

namespace vantry {

// Whether a microphone or a camera is in use by anything on the machine.
// Linux keeps no system-wide "device running somewhere" flag for either (the
// sound server and the video devices answer per client, and only for the
// user's own processes), so both read as not in use, the answer the callers
// already give when the question cannot be asked.
inline bool micInUse() { return false; }
inline bool cameraInUse() { return false; }

}  // namespace vantry
