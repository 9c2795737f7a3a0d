#include "devices/HIDPlusPlus.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <functional>

namespace vantry {
namespace hidPlusPlusTest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = HIDPlusPlusOutcome::Kind;

// A device that answers each request from a script: a function of the sent report.
class ScriptedDevice final : public HIDReportChannel {
public:
    std::function<std::vector<Bytes>(const Bytes& sent)> answer;
    std::vector<Bytes> sent;

    bool send(const Bytes& report) override {
        sent.push_back(report);
        for (auto& reply : answer ? answer(report) : std::vector<Bytes>{}) pending.push_back(std::move(reply));
        return true;
    }
    std::vector<Bytes> receive(int) override {
        std::vector<Bytes> out(pending.begin(), pending.end());
        pending.clear();
        return out;
    }

private:
    std::deque<Bytes> pending;
};

Bytes reply(std::uint8_t index, std::uint8_t functionByte, std::uint8_t value) {
    Bytes bytes(20, 0);
    bytes[0] = 0x11;
    bytes[1] = 0xFF;
    bytes[2] = index;
    bytes[3] = functionByte;
    bytes[4] = value;
    return bytes;
}

// Root answers: which index each feature has (0 = absent); the feature's level.
std::function<std::vector<Bytes>(const Bytes&)> hidDevice(std::uint8_t unifiedIndex, std::uint8_t levelIndex, std::uint8_t level) {
    return [=](const Bytes& sent) -> std::vector<Bytes> {
        if (sent[2] == 0) {
            const std::uint16_t feature = std::uint16_t(sent[4] << 8 | sent[5]);
            return {reply(0, sent[3], feature == 0x1004 ? unifiedIndex : levelIndex)};
        }
        return {reply(sent[2], sent[3], level)};
    };
}

TEST(HIDPlusPlusTest, BatteryFromTheFirstFeatureThatGivesALevel) {
    struct Case {
        std::uint8_t unified, battery, level;
        HIDPlusPlusOutcome want;
        std::size_t requests;
    };
    const std::vector<Case> cases{
        {4, 7, 57, {Kind::percent, 57}, 2},    // the unified battery answers; 0x1000 is never asked
        {0, 7, 100, {Kind::percent, 100}, 3},  // no unified battery: the level feature
        {4, 7, 0, {Kind::unsupported, 0}, 4},  // a level of 0 is no level
        {4, 0, 101, {Kind::unsupported, 0}, 3},
    };
    for (const auto& c : cases) {
        ScriptedDevice channel;
        channel.answer = hidDevice(c.unified, c.battery, c.level);
        HIDPlusPlusSession session(channel, 0.2);
        EXPECT_EQ(session.readBattery(), c.want) << int(c.unified) << " " << int(c.level);
        EXPECT_EQ(channel.sent.size(), c.requests);
    }
}

TEST(HIDPlusPlusTest, RequestBytes) {
    ScriptedDevice channel;
    channel.answer = hidDevice(4, 0, 42);
    HIDPlusPlusSession session(channel, 0.2);
    ASSERT_EQ(session.readBattery(), (HIDPlusPlusOutcome{Kind::percent, 42}));
    Bytes root(20, 0);
    root[0] = 0x11, root[1] = 0xFF, root[2] = 0, root[3] = 0x0D, root[4] = 0x10, root[5] = 0x04;
    EXPECT_EQ(channel.sent[0], root);
    // The unified battery's status request is function 1 at the index the root gave.
    EXPECT_EQ(channel.sent[1][2], 4);
    EXPECT_EQ(channel.sent[1][3], 0x1D);
    // More than sixteen parameters are cut.
    const auto report = HIDPlusPlusSession::requestReport(3, 2, Bytes(20, 9));
    EXPECT_EQ(report[3], 0x2D);
    EXPECT_EQ(report[19], 9);
}

TEST(HIDPlusPlusTest, SilenceAndErrorReplies) {
    {
        ScriptedDevice silent;
        HIDPlusPlusSession session(silent, 0.1);
        EXPECT_EQ(session.readBattery().kind, Kind::noResponse);
        EXPECT_EQ(silent.sent.size(), 2u);  // the two root requests
    }
    {
        // An error reply ends each wait at once.
        ScriptedDevice refusing;
        refusing.answer = [](const Bytes& sent) { return std::vector<Bytes>{reply(0x8F, sent[2], 0x05)}; };
        HIDPlusPlusSession session(refusing, 30);
        EXPECT_EQ(session.readBattery().kind, Kind::unsupported);
        EXPECT_EQ(refusing.sent.size(), 2u);
    }
}

TEST(HIDPlusPlusTest, ReportsAreStoredWithTheirIdAndTwentyBytes) {
    const auto short_ = HIDPlusPlusSession::stored({0xFF, 0x02, 0x1D, 0x33});
    EXPECT_EQ(short_[0], 0x11);
    EXPECT_EQ(short_[1], 0xFF);
    EXPECT_EQ(short_[4], 0x33);
    EXPECT_EQ(short_[19], 0);
    Bytes longer(30, 7);
    longer[0] = 0x11;
    const auto cut = HIDPlusPlusSession::stored(longer);
    EXPECT_EQ(cut[19], 7);
}

TEST(HIDPlusPlusTest, OpenErrors) {
    EXPECT_EQ(HIDPlusPlusOutcome::fromOpenError(EACCES).kind, Kind::notPermitted);
    EXPECT_EQ(HIDPlusPlusOutcome::fromOpenError(EPERM).kind, Kind::notPermitted);
    const auto missing = HIDPlusPlusOutcome::fromOpenError(ENOENT);
    EXPECT_EQ(missing.kind, Kind::openFailed);
    EXPECT_EQ(missing.description(), "openFailed(" + std::to_string(ENOENT) + ")");
    EXPECT_FALSE(openHidraw("/nonexistent/hidraw0").has_value());
}

TEST(HIDPlusPlusTest, CandidatesFromTheirReportDescriptors) {
    test::TempFolder root;
    // A Logitech-style vendor collection: usage page 0xFF43, usage 0x0202.
    const std::string vendor{"\x06\x43\xFF\x0A\x02\x02\xA1\x01\x85\x11\xC0", 11};
    const std::string mouse{"\x05\x01\x09\x02\xA1\x01\xC0", 7};
    root.write("sys/class/hidraw/hidraw1/device/report_descriptor", vendor);
    root.write("sys/class/hidraw/hidraw1/device/uevent", "HID_NAME=MX Master 3\nHID_UNIQ=aa:bb:cc:00:11:22\n");
    root.write("sys/class/hidraw/hidraw0/device/report_descriptor", mouse);
    root.write("sys/class/hidraw/hidraw0/device/uevent", "HID_NAME=Mouse\n");
    const auto candidates = hidPlusPlusCandidates(root.path());
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0], (HidrawCandidate{root.path() + "/dev/hidraw1", "aa:bb:cc:00:11:22", "MX Master 3"}));
    // A device whose descriptor opens but fails to read, as one unplugged
    // since the listing does (here this process's memory read from address
    // 0, which fails with EIO), is left out and the others still listed.
    root.mkdir("sys/class/hidraw/hidraw2/device");
    std::filesystem::create_symlink("/proc/self/mem", root.path() + "/sys/class/hidraw/hidraw2/device/report_descriptor");
    EXPECT_EQ(hidPlusPlusCandidates(root.path()), candidates);
    EXPECT_TRUE(declaresHidPlusPlusLongReports({0x0B, 0x02, 0x02, 0x43, 0xFF}));  // the page inside a 4-byte usage
    EXPECT_FALSE(declaresHidPlusPlusLongReports({0x06, 0x43, 0xFF, 0x0A, 0x01, 0x01}));
    EXPECT_FALSE(declaresHidPlusPlusLongReports({0x06, 0x43}));  // cut short
}

}  // namespace
}  // namespace hidPlusPlusTest
}  // namespace vantry
