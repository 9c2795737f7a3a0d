#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The machine's Wi-Fi as the kernel shows it, under a root folder.

// The first Wi-Fi interface by name under /sys/class/net; nothing without one.
std::optional<std::string> defaultWirelessInterface(std::string_view root = {});

// True while the interface still exists.
bool networkInterfaceExists(std::string_view root, std::string_view name);

// Wi-Fi is switched off: the radio's kill switch is on (soft or hard; the
// interface's own switches, else any Wi-Fi switch), or the interface is
// administratively down.
bool wirelessRadioOff(std::string_view root, std::string_view name);

// Signal and noise in dBm from /proc/net/wireless; 0 where the driver gives
// none (an interface that is not associated reads 0 for both).
struct WirelessSignal {
    int levelDbm = 0;
    int noiseDbm = 0;
};
WirelessSignal readWirelessSignal(std::string_view root, std::string_view name);

}  // namespace vantry
