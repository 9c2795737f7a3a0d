#pragma once

#include "base/RawEnum.h"

#include <string>
#include <string_view>

namespace vantry {

// What kind of peripheral a Bluetooth device is, for the symbol drawn for it.
enum class BluetoothDeviceClass {
    keyboard,
    keyboardAndPointer,
    mouse,
    magicMouse,
    trackpad,
    gamepad,
    remote,
    pen,
    headphones,
    speaker,
    microphone,
    phone,
    laptop,
    desktop,
    watch,
    display,
    printer,
    scanner,
    camera,
    unknown,
};

template <>
struct RawNames<BluetoothDeviceClass> {
    static constexpr std::array names{"keyboard",   "keyboardAndPointer", "mouse",   "magicMouse", "trackpad",
                                      "gamepad",    "remote",             "pen",     "headphones", "speaker",
                                      "microphone", "phone",              "laptop",  "desktop",    "watch",
                                      "display",    "printer",            "scanner", "camera",     "unknown"};
};

// The class of the first keyword (of a fixed, ordered table) the lower-cased
// kind text contains; unknown for an empty text or no match.
BluetoothDeviceClass classifyDevice(std::string_view kind);

// The symbol name drawn for a class ("keyboard", "headphones", ...).
std::string_view symbol(BluetoothDeviceClass deviceClass);

}  // namespace vantry
