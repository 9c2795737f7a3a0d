#pragma once

#include "platform/CommandRunner.h"
#include "ui/ValueFormatting.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

struct WiFiLink {
    int rssi = 0;   // dBm
    int noise = 0;  // dBm
    friend bool operator==(const WiFiLink&, const WiFiLink&) = default;
};

enum class WiFiFrequencyBand { twoPointFourGHz, fiveGHz, sixGHz };
enum class WiFiSignalBand { strong, usable, weak, veryWeak };

struct WiFiReading {
    WiFiSignalBand band = WiFiSignalBand::veryWeak;
    int rssi = 0;
    std::optional<WiFiFrequencyBand> frequency;
    std::optional<double> rateMbps;
    friend bool operator==(const WiFiReading&, const WiFiReading&) = default;
};

struct WiFiDetails {
    WiFiLink link;
    std::optional<WiFiFrequencyBand> frequency;
    std::optional<double> rateMbps;
    friend bool operator==(const WiFiDetails&, const WiFiDetails&) = default;
};

// Where the Wi-Fi is read from: the kernel's files under a root folder, and
// "iw" (through the command runner) for the channel and the transmit rate.
struct WiFiSources {
    std::string root;
    std::shared_ptr<CommandRunner> runner;
};

// The link's signal and noise; nothing when Wi-Fi does not apply (no
// interface, switched off, or joined to no network). Each reason is logged.
std::optional<WiFiLink> readWiFiLink(const WiFiSources& sources = {});
// The link with the channel's band and the transmit rate when known.
std::optional<WiFiDetails> readWiFiDetails(const WiFiSources& sources = {});

std::string_view label(WiFiFrequencyBand band);
std::string_view phrase(WiFiSignalBand band);

// The band of a signal as the overview words it; nothing for 0 dBm or above.
std::optional<WiFiSignalBand> signalBand(int rssi);

// The band of a channel frequency in MHz, as the kernel reports it; 0 is a
// channel of unknown band.
enum class ChannelBand { unknown, twoPointFourGHz, fiveGHz, sixGHz, unnamed };
ChannelBand channelBand(double megahertz);

// What "iw dev <interface> link" tells: the frequency of the channel and the
// transmit rate, each when printed.
struct IwLink {
    std::optional<double> frequencyMHz;
    std::optional<double> txRateMbps;
};
IwLink parseIwLink(std::string_view output);

// "866.7 Mbps", "144 Mbps"; nothing without a rate above 0.
std::optional<std::string> rateText(std::optional<double> mbps, const std::string& locale = currentLocale());
// "5 GHz · 866.7 Mbps", either part alone, or nothing.
std::optional<std::string> detailLine(std::optional<WiFiFrequencyBand> frequency, std::optional<double> mbps,
                                      const std::string& locale = currentLocale());

}  // namespace vantry
