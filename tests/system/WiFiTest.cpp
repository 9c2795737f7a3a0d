#include "system/WiFi.h"

#include "LogLines.h"
#include "SystemTrees.h"
#include "platform/WirelessStatus.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace wiFiTest {
namespace {

const std::vector<std::string> kIwLink{"dev", "wlp0s20f3", "link"};

struct WiFiMachine {
    WiFiMachine() {
        std::filesystem::copy(test::systemTree("laptop"), folder.path(), std::filesystem::copy_options::recursive);
        Log::clearRecent();
    }
    WiFiSources sources() { return {folder.path(), runner}; }
    void iwAnswers(const std::string& output) { runner->answer("/usr/sbin/iw", kIwLink, ShellResult{output, "", 0}); }

    test::TempFolder folder;
    std::shared_ptr<test::FakeCommandRunner> runner = std::make_shared<test::FakeCommandRunner>();
};

TEST(WiFiTest, LinkAndDetailsOfAJoinedInterface) {
    WiFiMachine machine;
    machine.iwAnswers("Connected to 3c:84:6a:00:11:22 (on wlp0s20f3)\n\tSSID: home\n\tfreq: 5180.0\n"
                      "\tsignal: -56 dBm\n\ttx bitrate: 866.7 MBit/s VHT-MCS 9 80MHz short GI VHT-NSS 2\n");
    EXPECT_EQ(readWiFiLink(machine.sources()), (WiFiLink{-56, 0}));  // the driver gives no noise figure
    auto details = readWiFiDetails(machine.sources());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->frequency, WiFiFrequencyBand::fiveGHz);
    EXPECT_EQ(details->rateMbps, 866.7);
    EXPECT_EQ(test::logLinesContaining("Wi-Fi reports"), 0);
}

TEST(WiFiTest, EveryMissingPieceIsLoggedOnce) {
    WiFiMachine machine;
    // "iw" not installed: band and rate are left out, each with its reason.
    auto details = readWiFiDetails(machine.sources());
    ASSERT_TRUE(details);
    EXPECT_EQ(details->frequency, std::nullopt);
    EXPECT_EQ(details->rateMbps, std::nullopt);
    EXPECT_EQ(test::logLinesContaining("Wi-Fi reports no channel, so the band is left out rather than guessed"), 1);
    EXPECT_EQ(test::logLinesContaining("Wi-Fi reports a transmit rate of 0, which is a missing reading, not a rate"), 1);

    machine.iwAnswers("\tfreq: 5955\n\ttx bitrate: 0.0 MBit/s\n");
    details = readWiFiDetails(machine.sources());
    EXPECT_EQ(details->frequency, WiFiFrequencyBand::sixGHz);
    EXPECT_EQ(detailLine(details->frequency, details->rateMbps, "en_US"), "6 GHz");

    machine.iwAnswers("\tfreq: 0\n");
    EXPECT_EQ(readWiFiDetails(machine.sources())->frequency, std::nullopt);
    EXPECT_EQ(test::logLinesContaining("Wi-Fi reports an unknown channel band, so the band is left out"), 1);
    machine.iwAnswers("\tfreq: 58320\n");
    EXPECT_EQ(readWiFiDetails(machine.sources())->frequency, std::nullopt);
    EXPECT_EQ(test::logLinesContaining("Wi-Fi reports a channel band this build has no name for, so it is left out"), 1);
}

TEST(WiFiTest, NoInterfaceSwitchedOffOrNotJoined) {
    Log::clearRecent();
    WiFiSources desktop{test::systemTree("desktop"), std::make_shared<test::FakeCommandRunner>()};
    EXPECT_EQ(readWiFiLink(desktop), std::nullopt);
    EXPECT_EQ(readWiFiDetails(desktop), std::nullopt);
    EXPECT_EQ(test::logLinesContaining("no Wi-Fi interface on this computer; the signal check does not apply"), 2);

    WiFiMachine off;
    off.folder.write("sys/class/rfkill/rfkill0/soft", "1\n");
    EXPECT_EQ(readWiFiLink(off.sources()), std::nullopt);
    EXPECT_EQ(readWiFiDetails(off.sources()), std::nullopt);
    EXPECT_EQ(test::logLinesContaining("Wi-Fi is switched off; the signal check does not apply"), 2);
    EXPECT_TRUE(off.runner->calls().empty());

    WiFiMachine down;
    down.folder.write("sys/class/net/wlp0s20f3/flags", "0x1002\n");
    EXPECT_TRUE(wirelessRadioOff(down.folder.path(), "wlp0s20f3"));
    down.folder.write("sys/class/net/wlp0s20f3/flags", "0x1003\n");
    EXPECT_FALSE(wirelessRadioOff(down.folder.path(), "wlp0s20f3"));

    WiFiMachine idle;
    idle.folder.write("proc/net/wireless", "Inter-| sta-|\n face | tus |\n");
    EXPECT_EQ(readWiFiLink(idle.sources()), std::nullopt);
    EXPECT_EQ(test::logLinesContaining("Wi-Fi is on but reports no RSSI, so this computer is joined to no network"), 1);

    // A driver that gives dBm as an unsigned byte.
    idle.folder.write("proc/net/wireless", "Inter-|\n face |\nwlp0s20f3: 0000   54.  200.  161.  0 0 0 0 0 0\n");
    EXPECT_EQ(readWiFiLink(idle.sources()), (WiFiLink{-56, -95}));
}

TEST(WiFiTest, SignalBandsAndChannelBands) {
    struct Case {
        int rssi;
        std::optional<WiFiSignalBand> band;
    } cases[] = {{-60, WiFiSignalBand::strong},  {-61, WiFiSignalBand::usable},  {-70, WiFiSignalBand::usable},
                 {-71, WiFiSignalBand::weak},    {-80, WiFiSignalBand::weak},    {-81, WiFiSignalBand::veryWeak},
                 {0, std::nullopt},              {5, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(signalBand(c.rssi), c.band) << c.rssi;
    EXPECT_EQ(phrase(WiFiSignalBand::usable), "Steady where you are");
    EXPECT_EQ(label(WiFiFrequencyBand::twoPointFourGHz), "2.4 GHz");

    EXPECT_EQ(channelBand(2412), ChannelBand::twoPointFourGHz);
    EXPECT_EQ(channelBand(5180), ChannelBand::fiveGHz);
    EXPECT_EQ(channelBand(5935), ChannelBand::sixGHz);
    EXPECT_EQ(channelBand(0), ChannelBand::unknown);
    EXPECT_EQ(channelBand(900), ChannelBand::unnamed);
}

TEST(WiFiTest, RateAndDetailWording) {
    EXPECT_EQ(rateText(866.7, "en_US"), "866.7 Mbps");
    EXPECT_EQ(rateText(144.04, "en_US"), "144 Mbps");
    EXPECT_EQ(rateText(1200, "en_US"), "1,200 Mbps");
    EXPECT_EQ(rateText(866.7, "de_DE"), "866,7 Mbps");
    EXPECT_EQ(rateText(0, "en_US"), std::nullopt);
    EXPECT_EQ(rateText(std::nullopt, "en_US"), std::nullopt);
    EXPECT_EQ(detailLine(WiFiFrequencyBand::fiveGHz, 866.7, "en_US"), "5 GHz · 866.7 Mbps");
    EXPECT_EQ(detailLine(std::nullopt, 54, "en_US"), "54 Mbps");
    EXPECT_EQ(detailLine(std::nullopt, std::nullopt, "en_US"), std::nullopt);
}

}  // namespace
}  // namespace wiFiTest
}  // namespace vantry
