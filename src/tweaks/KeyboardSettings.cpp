#include "tweaks/KeyboardSettings.h"

namespace vantry {

namespace {
// The desktop's typing settings, where its repeat sliders are.
constexpr const char* kTypingPlace = "Settings ▸ Accessibility ▸ Typing";
}  // namespace

KeyboardKey KeyboardKey::pressAndHold() { return {"ApplePressAndHoldEnabled", NativeExposure::hidden()}; }
KeyboardKey KeyboardKey::initialKeyRepeat() {
    return {"InitialKeyRepeat", NativeExposure::hiddenValues(kTypingPlace)};
}
KeyboardKey KeyboardKey::keyRepeat() { return {"KeyRepeat", NativeExposure::hiddenValues(kTypingPlace)}; }
std::array<KeyboardKey, 3> KeyboardKey::all() { return {pressAndHold(), initialKeyRepeat(), keyRepeat()}; }

}  // namespace vantry
