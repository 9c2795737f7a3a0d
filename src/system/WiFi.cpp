#include "system/WiFi.h"
#include "base/Text.h"

#include "platform/Log.h"
#include "platform/WirelessStatus.h"

#include <cmath>

namespace vantry {

namespace {

const Log& networkLog() {
    static const Log log("network");
    return log;
}

std::optional<double> leadingNumber(std::string_view text) {
    const auto value = leadingDecimalNumber(trimmedView(text, " \t\r"));
    if (!value) return std::nullopt;
    return value->value;
}

CommandRunner& runnerOf(const WiFiSources& sources) {
    return sources.runner ? *sources.runner : *systemCommandRunner();
}

}  // namespace

std::string_view label(WiFiFrequencyBand band) {
    switch (band) {
        case WiFiFrequencyBand::twoPointFourGHz: return "2.4 GHz";
        case WiFiFrequencyBand::fiveGHz: return "5 GHz";
        case WiFiFrequencyBand::sixGHz: return "6 GHz";
    }
    return "";
}

std::string_view phrase(WiFiSignalBand band) {
    switch (band) {
        case WiFiSignalBand::strong: return "Strong where you are";
        case WiFiSignalBand::usable: return "Steady where you are";
        case WiFiSignalBand::weak: return "Weak where you are";
        case WiFiSignalBand::veryWeak: return "Very weak where you are";
    }
    return "";
}

std::optional<WiFiSignalBand> signalBand(int rssi) {
    if (rssi >= 0) return std::nullopt;
    if (rssi >= -60) return WiFiSignalBand::strong;
    if (rssi >= -70) return WiFiSignalBand::usable;
    if (rssi >= -80) return WiFiSignalBand::weak;
    return WiFiSignalBand::veryWeak;
}

ChannelBand channelBand(double megahertz) {
    if (megahertz == 0) return ChannelBand::unknown;
    if (megahertz >= 2400 && megahertz < 2500) return ChannelBand::twoPointFourGHz;
    if (megahertz >= 4900 && megahertz < 5925) return ChannelBand::fiveGHz;
    if (megahertz >= 5925 && megahertz <= 7125) return ChannelBand::sixGHz;
    return ChannelBand::unnamed;
}

IwLink parseIwLink(std::string_view output) {
    IwLink link;
    while (!output.empty()) {
        auto end = output.find('\n');
        auto line = trimmedView(output.substr(0, end), " \t\r");
        output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
        if (line.starts_with("freq:")) link.frequencyMHz = leadingNumber(line.substr(5));
        else if (line.starts_with("tx bitrate:")) link.txRateMbps = leadingNumber(line.substr(11));
    }
    return link;
}

std::optional<WiFiLink> readWiFiLink(const WiFiSources& sources) {
    auto interface = defaultWirelessInterface(sources.root);
    if (!interface) {
        networkLog().debug("no Wi-Fi interface on this computer; the signal check does not apply");
        return std::nullopt;
    }
    if (wirelessRadioOff(sources.root, *interface)) {
        networkLog().debug("Wi-Fi is switched off; the signal check does not apply");
        return std::nullopt;
    }
    auto signal = readWirelessSignal(sources.root, *interface);
    if (signal.levelDbm == 0) {
        networkLog().debug("Wi-Fi is on but reports no RSSI, so this computer is joined to no network");
        return std::nullopt;
    }
    return WiFiLink{signal.levelDbm, signal.noiseDbm};
}

std::optional<WiFiDetails> readWiFiDetails(const WiFiSources& sources) {
    auto link = readWiFiLink(sources);
    if (!link) return std::nullopt;
    WiFiDetails details{*link, std::nullopt, std::nullopt};
    auto interface = defaultWirelessInterface(sources.root);
    if (!interface || !networkInterfaceExists(sources.root, *interface)) {
        networkLog().debug("the Wi-Fi interface went away after the signal read, so band and rate are left out");
        return details;
    }
    IwLink facts;
    auto result = runnerOf(sources).run("/usr/sbin/iw", {"dev", *interface, "link"}, 5);
    if (result.succeeded()) facts = parseIwLink(result.out);

    if (!facts.frequencyMHz) {
        networkLog().debug("Wi-Fi reports no channel, so the band is left out rather than guessed");
    } else {
        switch (channelBand(*facts.frequencyMHz)) {
            case ChannelBand::unknown:
                networkLog().debug("Wi-Fi reports an unknown channel band, so the band is left out");
                break;
            case ChannelBand::twoPointFourGHz: details.frequency = WiFiFrequencyBand::twoPointFourGHz; break;
            case ChannelBand::fiveGHz: details.frequency = WiFiFrequencyBand::fiveGHz; break;
            case ChannelBand::sixGHz: details.frequency = WiFiFrequencyBand::sixGHz; break;
            case ChannelBand::unnamed:
                networkLog().debug("Wi-Fi reports a channel band this build has no name for, so it is left out");
                break;
        }
    }
    if (facts.txRateMbps && *facts.txRateMbps > 0) {
        details.rateMbps = facts.txRateMbps;
    } else {
        networkLog().debug("Wi-Fi reports a transmit rate of 0, which is a missing reading, not a rate");
    }
    return details;
}

std::optional<std::string> rateText(std::optional<double> mbps, const std::string& locale) {
    if (!mbps || !(*mbps > 0)) return std::nullopt;
    double rounded = std::round(*mbps * 10) / 10;
    bool whole = rounded == std::floor(rounded);
    return formatNumber(rounded, whole ? 0 : 1, locale) + " Mbps";
}

std::optional<std::string> detailLine(std::optional<WiFiFrequencyBand> frequency, std::optional<double> mbps,
                                      const std::string& locale) {
    auto rate = rateText(mbps, locale);
    if (!frequency && !rate) return std::nullopt;
    std::string line;
    if (frequency) line = std::string(label(*frequency));
    if (rate) line += (line.empty() ? "" : " · ") + *rate;
    return line;
}

}  // namespace vantry
