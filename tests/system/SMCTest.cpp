#include "system/SMC.h"

#include "SystemTrees.h"
#include "platform/SMCClient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace vantry {
namespace smcTest {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes floatBytes(float value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// A controller with a fixed, sorted key table; counts what it is asked.
class FakeSMC final : public SMCConnection {
public:
    struct Counters {
        int describes = 0;
        int reads = 0;
    };

    explicit FakeSMC(std::shared_ptr<Counters> counters = std::make_shared<Counters>()) : counters_(counters) {}

    FakeSMC& key(const std::string& name, const char* type, Bytes value) {
        keys_[smcKeyCode(name)] = {smcKeyCode(type), std::move(value)};
        return *this;
    }
    FakeSMC& temperature(const std::string& name, float celsius) { return key(name, "flt ", floatBytes(celsius)); }
    // "#KEY" answering a given count (the real count unless told otherwise).
    FakeSMC& keyCount(std::optional<std::uint32_t> count = std::nullopt) {
        keys_[smcKeyCode("#KEY")] = {smcKeyCode("ui32"), {}};
        std::uint32_t n = count.value_or(static_cast<std::uint32_t>(keys_.size()));
        keys_[smcKeyCode("#KEY")].value = {Bytes::value_type(n >> 24), Bytes::value_type(n >> 16),
                                           Bytes::value_type(n >> 8), Bytes::value_type(n)};
        return *this;
    }

    bool call(const SMCParamBlock& input, SMCParamBlock& output) override {
        output = SMCParamBlock{};
        auto found = keys_.find(input.key());
        switch (input.command()) {
            case smcDescribeKey:
                ++counters_->describes;
                if (found == keys_.end()) return fail(output);
                output.setDataSize(static_cast<std::uint32_t>(found->second.value.size()));
                output.setDataType(found->second.type);
                return true;
            case smcReadKey:
                ++counters_->reads;
                if (found == keys_.end()) return fail(output);
                std::copy(found->second.value.begin(), found->second.value.end(), output.value());
                return true;
            case smcKeyAtIndex: {
                if (input.argument() >= keys_.size()) return fail(output);
                auto at = keys_.begin();
                std::advance(at, input.argument());
                output.setKey(at->first);
                return true;
            }
        }
        return false;
    }

private:
    static bool fail(SMCParamBlock& output) {
        output.setResult(smcKeyNotFound);
        return true;
    }
    struct Entry {
        std::uint32_t type = 0;
        Bytes value;
    };
    std::map<std::uint32_t, Entry> keys_;
    std::shared_ptr<Counters> counters_;
};

SMC smcWith(std::unique_ptr<FakeSMC> fake) { return SMC(std::move(fake)); }

TEST(SMCTest, KeyCodesPutTheFirstByteHighest) {
    EXPECT_EQ(smcKeyCode("#KEY"), 0x234B4559u);
    EXPECT_EQ(smcKeyCode("ab"), 0x6162u);
    EXPECT_EQ(smcKeyCode(""), 0u);
    EXPECT_EQ(smcKeyCode("F10Ac"), smcKeyCode("F10A"));
    EXPECT_EQ(smcKeyName(0x54703031u), "Tp01");
    EXPECT_EQ(smcKeyName(0xC3A93031u), "");
}

TEST(SMCTest, DecodesTheValueTypes) {
    struct Case {
        const char* type;
        Bytes bytes;
        std::optional<double> value;
    } cases[] = {
        {"flt ", floatBytes(47.5f), 47.5},
        {"flt ", {0x00, 0x00}, std::nullopt},  // too few bytes
        {"sp78", {0x2D, 0x80}, 45.5},
        {"sp78", {0xFF, 0x80}, -0.5},
        {"fpe2", {0x1D, 0x4C}, 1875.0},
        {"ui8 ", {0x03}, 3.0},
        {"ui8 ", {}, std::nullopt},
        {"ui16", {0x01, 0x02}, 258.0},
        {"ui32", {0, 0, 0, 1}, std::nullopt},  // not a type the reader decodes
    };
    for (const auto& c : cases) EXPECT_EQ(SMC::decode(c.bytes, smcKeyCode(c.type)), c.value) << c.type;
}

TEST(SMCTest, ClassificationKeepsAtMostEightInRangeKeysPerPrefix) {
    auto fake = std::make_unique<FakeSMC>();
    for (int index = 0; index < 10; ++index) fake->temperature("Tp0" + std::to_string(index), 40.0f + index);
    fake->temperature("Tg00", 5.0f).temperature("Tg01", 115.0f).temperature("Tg02", 60.0f);
    fake->temperature("TA0P", 30.0f).temperature("Ts0S", 30.0f).keyCount();
    auto smc = smcWith(std::move(fake));
    smc.classify();
    EXPECT_TRUE(smc.classified());
    EXPECT_EQ(smc.cpuTemps.all, (std::vector<std::string>{"Tp00", "Tp01", "Tp02", "Tp03", "Tp04", "Tp05", "Tp06", "Tp07"}));
    // Exactly 5 and exactly 115 are out of range.
    EXPECT_EQ(smc.gpuTemps.all, (std::vector<std::string>{"Tg02"}));
    EXPECT_TRUE(smc.cpuTemps.active.empty());

    std::vector<std::string> all;
    for (int index = 0; index < 10; ++index) all.push_back("Tp0" + std::to_string(index));
    auto group = smc.readGroup(all);
    ASSERT_TRUE(group);
    EXPECT_DOUBLE_EQ(group->first, 43.5);  // 40..47
    EXPECT_EQ(group->second.size(), 8u);
}

TEST(SMCTest, OutOfRangeSensorsFallBackToTheFixedKeys) {
    auto fake = std::make_unique<FakeSMC>();
    fake->temperature("Tp00", 0.0f).temperature("Tp01", 120.0f);
    fake->temperature("TC0D", 52.0f).temperature("TC0P", 50.0f).temperature("TG0D", 3.0f).keyCount();
    auto smc = smcWith(std::move(fake));
    smc.classify();
    EXPECT_EQ(smc.cpuTemps.all, (std::vector<std::string>{"TC0P", "TC0D"}));
    EXPECT_TRUE(smc.gpuTemps.all.empty());
}

TEST(SMCTest, AnImplausibleKeyCountSkipsTheSearches) {
    for (std::uint32_t count : {0u, 5000u}) {
        auto fake = std::make_unique<FakeSMC>();
        fake->temperature("Tp00", 50.0f).temperature("TC0E", 44.0f).keyCount(count);
        auto smc = smcWith(std::move(fake));
        EXPECT_EQ(smc.keyCount(), 0);
        smc.classify();
        EXPECT_EQ(smc.cpuTemps.all, (std::vector<std::string>{"TC0E"})) << count;
    }
}

TEST(SMCTest, FanCountIsReadOnceAndOnlyFromOneToSixteen) {
    struct Case {
        Bytes fnum;
        int count;
    } cases[] = {{{2}, 2}, {{0}, 0}, {{17}, 0}, {{16}, 16}};
    for (const auto& c : cases) {
        auto counters = std::make_shared<FakeSMC::Counters>();
        auto fake = std::make_unique<FakeSMC>(counters);
        fake->key("FNum", "ui8 ", c.fnum).keyCount();
        auto smc = smcWith(std::move(fake));
        EXPECT_EQ(smc.fanCount(), c.count);
        int reads = counters->reads;
        EXPECT_EQ(smc.fanCount(), c.count);
        EXPECT_EQ(counters->reads, reads);  // cached, 0 included
    }
    EXPECT_EQ(SMC::fanKeys(3), (std::vector<std::string>{"F0Ac", "F1Ac", "F2Ac"}));
    EXPECT_EQ(SMC::fanKeys(40).size(), 16u);
    EXPECT_TRUE(SMC::fanKeys(0).empty());
}

TEST(SMCTest, KeyDescriptionsAreAskedOnce) {
    auto counters = std::make_shared<FakeSMC::Counters>();
    auto fake = std::make_unique<FakeSMC>(counters);
    fake->temperature("Tp00", 50.0f).keyCount();
    auto smc = smcWith(std::move(fake));
    smc.readKey("Tp00");
    smc.readKey("Tp00");
    smc.readKey("Tx99");
    smc.readKey("Tx99");
    EXPECT_EQ(counters->describes, 3);  // Tp00 once; the failed one each time
    EXPECT_EQ(counters->reads, 2);
}

TEST(SMCTest, WithoutAControllerNothingReads) {
    SMC smc(nullptr);
    EXPECT_FALSE(smc.opened());
    EXPECT_EQ(smc.readKey("Tp00"), std::nullopt);
    EXPECT_EQ(smc.fanCount(), 0);
    smc.classify();
    EXPECT_FALSE(smc.classified());
    EXPECT_EQ(smc.readGroup({"TC0P"}), std::nullopt);
    EXPECT_EQ(openSMC("/no/such/root"), nullptr);
}

TEST(SMCTest, LaptopSensorsAnswerAsControllerKeys) {
    SMC smc(openSMC(test::systemTree("laptop")));
    ASSERT_TRUE(smc.opened());
    EXPECT_EQ(smc.fanCount(), 2);
    smc.classify();
    // Five coretemp sensors; the ThinkPad and NVMe sensors are neither.
    EXPECT_EQ(smc.cpuTemps.all, (std::vector<std::string>{"Tp00", "Tp01", "Tp02", "Tp03", "Tp04"}));
    EXPECT_EQ(smc.gpuTemps.all, (std::vector<std::string>{"Tg00"}));
    auto cpu = smc.readGroup(smc.cpuTemps.all);
    ASSERT_TRUE(cpu);
    EXPECT_NEAR(cpu->first, 52.0, 1e-4);
    auto gpu = smc.readGroup(smc.gpuTemps.all);
    ASSERT_TRUE(gpu);
    EXPECT_NEAR(gpu->first, 61.0, 1e-4);
    auto fan = smc.readKey("F1Ac");
    ASSERT_TRUE(fan);
    EXPECT_NEAR(*SMC::decode(fan->bytes, fan->type), 3105.0, 1e-3);
    // The ACPI zone stands behind the processor fallback key.
    auto fallback = smc.readKey("TC0P");
    ASSERT_TRUE(fallback);
    EXPECT_NEAR(*SMC::decode(fallback->bytes, fallback->type), 48.0, 1e-4);
}

TEST(SMCTest, DesktopAndBrokenTrees) {
    SMC desktop(openSMC(test::systemTree("desktop")));
    ASSERT_TRUE(desktop.opened());
    EXPECT_EQ(desktop.fanCount(), 0);
    desktop.classify();
    EXPECT_EQ(desktop.cpuTemps.all, (std::vector<std::string>{"Tp00", "Tp01"}));
    EXPECT_TRUE(desktop.gpuTemps.all.empty());

    SMC broken(openSMC(test::systemTree("broken")));
    ASSERT_TRUE(broken.opened());
    broken.classify();
    EXPECT_TRUE(broken.cpuTemps.all.empty());
    EXPECT_EQ(broken.fanCount(), 1);
    EXPECT_EQ(broken.readKey("F0Ac"), std::nullopt);
}

}  // namespace
}  // namespace smcTest
}  // namespace vantry
