// The class a Bluetooth device's kind text gives, and the symbol drawn for it.
#include "devices/BluetoothDeviceClass.h"

#include <gtest/gtest.h>

#include <string>

namespace vantry {
namespace bluetoothDeviceClassTest {
namespace {

using enum BluetoothDeviceClass;

struct KindCase {
    std::string kind;
    BluetoothDeviceClass expected;
    std::string symbol;
};

TEST(BluetoothDeviceClassTest, TheFirstKeywordInTheTablesOrderDecides) {
    const KindCase cases[] = {
        {"", unknown, "dot.radiowaves.left.and.right"},
        {"   ", unknown, "dot.radiowaves.left.and.right"},
        {"Toaster", unknown, "dot.radiowaves.left.and.right"},
        // Overlapping keywords: the earlier run wins.
        {"Magic Mouse", magicMouse, "magicmouse"},
        {"Magic Trackpad", trackpad, "rectangle.and.hand.point.up.left"},
        {"Display Speaker", display, "display"},
        {"Keyboard and Mouse Combo", keyboardAndPointer, "keyboard"},
        {"Microphone", microphone, "mic"},
        {"Headphones", headphones, "headphones"},
        {"Car Audio", speaker, "hifispeaker"},
        {"Portable Audio", headphones, "headphones"},
        {"Audio", headphones, "headphones"},
        {"Game Controller", gamepad, "gamecontroller"},
        {"Smartwatch", watch, "watch.analog"},
        {"KEYBOARD", keyboard, "keyboard"},
        // A plain substring, not a word.
        {"Xbox Wireless Controller", gamepad, "gamecontroller"},
        {"Cordless Handset", phone, "smartphone"},
        {"Pointing Device", mouse, "computermouse"},
        {"Stylus", pen, "pencil.tip"},
        {"Notebook", laptop, "laptopcomputer"},
        {"Workstation", desktop, "desktopcomputer"},
        {"Printer", printer, "printer"},
        {"Scanner", scanner, "scanner"},
        {"Camcorder", camera, "camera"},
        {"Remote Control", remote, "av.remote"},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(classifyDevice(one.kind), one.expected) << '"' << one.kind << '"';
        EXPECT_EQ(symbol(classifyDevice(one.kind)), one.symbol) << '"' << one.kind << '"';
    }
}

}  // namespace
}  // namespace bluetoothDeviceClassTest
}  // namespace vantry
