/*
 * Sorts a device's free-text kind into a class by keyword, then maps that class to a symbol name.
 * Both steps are plain lookups without state, and text that matches nothing ends at the generic
 * radio-waves symbol.
 */
#include "devices/BluetoothDeviceClass.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace vantry {

namespace {

using enum BluetoothDeviceClass;

// Order decides between keywords that overlap ("magic mouse" before "mouse").
constexpr std::array<std::pair<std::string_view, BluetoothDeviceClass>, 46> kKeywords{{
    {"magic mouse", magicMouse},
    {"magic trackpad", trackpad},   {"trackpad", trackpad},       {"touchpad", trackpad},
    {"combo", keyboardAndPointer},
    {"keyboard", keyboard},
    {"mouse", mouse},               {"pointing", mouse},
    {"gamepad", gamepad},           {"joystick", gamepad},        {"controller", gamepad},
    {"remote", remote},
    {"digital pen", pen},           {"digitizer", pen},           {"stylus", pen},
    {"display", display},           {"monitor", display},
    {"headphone", headphones},      {"headset", headphones},      {"hands-free", headphones},
    {"handsfree", headphones},      {"earbud", headphones},       {"earphone", headphones},
    {"microphone", microphone},
    {"loudspeaker", speaker},       {"speaker", speaker},         {"hifi", speaker},
    {"car audio", speaker},
    {"portable audio", headphones}, {"audio", headphones},
    {"smart phone", phone},         {"smartphone", phone},        {"cellular", phone},
    {"cordless", phone},            {"phone", phone},
    {"laptop", laptop},             {"notebook", laptop},
    {"desktop", desktop},           {"workstation", desktop},     {"server", desktop},
    {"watch", watch},               {"wearable", watch},
    {"printer", printer},
    {"scanner", scanner},
    {"camcorder", camera},          {"camera", camera},
}};

}  // namespace

// Table order decides, not the position in the text. "Microphone" also contains "phone" and
// "Headphones" does too, but their own keywords stand earlier, so they become microphone and
// headphones. In the same way "Keyboard/Mouse Combo" meets "combo" first and becomes
// keyboardAndPointer. A new keyword must therefore stand before any shorter one it contains.
BluetoothDeviceClass classifyDevice(std::string_view kind) {
    std::string lowered(kind);
    // The keywords are lower case, so the text has to be as well. Taking the character as unsigned
    // matters: std::tolower is undefined for negative values, which bytes outside ASCII would give
    // where char is signed.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lowered.empty()) return unknown;
    for (const auto& [keyword, deviceClass] : kKeywords) {
        if (lowered.find(keyword) != std::string::npos) return deviceClass;
    }
    return unknown;
}

std::string_view symbol(BluetoothDeviceClass deviceClass) {
    switch (deviceClass) {
        case keyboard:
        case keyboardAndPointer: return "keyboard";
        case mouse: return "computermouse";
        case magicMouse: return "magicmouse";
        case trackpad: return "rectangle.and.hand.point.up.left";
        case gamepad: return "gamecontroller";
        case remote: return "av.remote";
        case pen: return "pencil.tip";
        case headphones: return "headphones";
        case speaker: return "hifispeaker";
        case microphone: return "mic";
        case phone: return "smartphone";
        case laptop: return "laptopcomputer";
        case desktop: return "desktopcomputer";
        case watch: return "watch.analog";
        case display: return "display";
        case printer: return "printer";
        case scanner: return "scanner";
        case camera: return "camera";
        // Named instead of covered by a default, so a compiler that checks enum switches can point
        // out a class added without a symbol. It leaves the switch for the fallback below.
        case unknown: break;
    }
    return "dot.radiowaves.left.and.right";
}

}  // namespace vantry
