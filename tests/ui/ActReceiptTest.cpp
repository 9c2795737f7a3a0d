#include "ui/ActReceipt.h"

#include "support/GenLocales.h"
#include "support/GenProperty.h"

#include <unicode/locid.h>

#include <cmath>

#include <gtest/gtest.h>

namespace vantry {
namespace actReceiptTest {
namespace {

class EnglishLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = icu::Locale::getDefault();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }
    icu::Locale saved_;
};

using ActReceiptTest = EnglishLocale;
using Line = ActReceipt::Line;

TEST_F(ActReceiptTest, LinesAppearOnlyWhenTheChangeIsWorthTelling) {
    using L = MemoryPressureLevel;
    struct Case {
        const char* what;
        std::optional<Line> line;
        std::optional<Line> expected;
    } cases[] = {
        {"free memory grew", ActReceipt::freeMemoryLine(4.0, 4.3), Line{"free-memory", "Free memory", "4 GB → 4.3 GB"}},
        {"free memory grew a little", ActReceipt::freeMemoryLine(4.0, 4.05), std::nullopt},
        {"free memory fell", ActReceipt::freeMemoryLine(4.0, 3.0), std::nullopt},
        {"free memory unread", ActReceipt::freeMemoryLine(std::nullopt, 3.0), std::nullopt},
        {"swap fell", ActReceipt::swapLine(2.0, 1.7), Line{"swap", "Memory kept on the disk", "2 GB → 1.7 GB"}},
        {"swap fell a little", ActReceipt::swapLine(2.0, 1.95), std::nullopt},
        {"swap grew", ActReceipt::swapLine(2.0, 2.1), std::nullopt},
        {"pressure eased", ActReceipt::shortOfMemoryLine(L::critical, L::normal),
         Line{"short-of-memory", "Running short of memory", "no longer"}},
        {"pressure stayed", ActReceipt::shortOfMemoryLine(L::warn, L::warn), std::nullopt},
        {"pressure was normal", ActReceipt::shortOfMemoryLine(L::normal, L::normal), std::nullopt},
        {"pressure unread", ActReceipt::shortOfMemoryLine(L::critical, L::unknown), std::nullopt},
        {"critical to warn", ActReceipt::shortOfMemoryLine(L::critical, L::warn), std::nullopt},
        {"page-ins fell", ActReceipt::pageInsLine("Xcode", 12.6, 7.4),
         Line{"page-ins", "Xcode reading from the disk", "13 → 7 a second"}},
        {"page-ins fell by 4", ActReceipt::pageInsLine("Xcode", 12, 8), std::nullopt},
        {"power fell", ActReceipt::powerLine(9.0, 8.5), Line{"power", "Power used", "9.0 → 8.5 W"}},
        {"power fell a little", ActReceipt::powerLine(9.0, 8.8), std::nullopt},
        {"runway of 1", ActReceipt::runwayLine(1), Line{"runway", "Battery lasts", "1 min longer"}},
        {"runway of 0", ActReceipt::runwayLine(0), std::nullopt},
        {"runway unread", ActReceipt::runwayLine(std::nullopt), std::nullopt},
        // Judged on the values as written, not on the raw difference.
        {"free memory by a shown tenth", ActReceipt::freeMemoryLine(4.0, 4.1),
         Line{"free-memory", "Free memory", "4 GB → 4.1 GB"}},
        {"free memory short of a tenth as written", ActReceipt::freeMemoryLine(4.04, 4.13), std::nullopt},
        {"free memory rounding up to a tenth", ActReceipt::freeMemoryLine(4.044, 4.145),
         Line{"free-memory", "Free memory", "4.04 GB → 4.14 GB"}},
        {"free memory reading the same", ActReceipt::freeMemoryLine(4.06, 4.14), std::nullopt},
        {"free memory from megabytes", ActReceipt::freeMemoryLine(0.9, 1.0),
         Line{"free-memory", "Free memory", "900 MB → 1 GB"}},
        {"free memory from megabytes, short of a tenth", ActReceipt::freeMemoryLine(0.95, 1.0), std::nullopt},
        {"swap by a shown tenth", ActReceipt::swapLine(2.3, 2.2),
         Line{"swap", "Memory kept on the disk", "2.3 GB → 2.2 GB"}},
        {"power by shown tenths", ActReceipt::powerLine(8.6, 8.3), Line{"power", "Power used", "8.6 → 8.3 W"}},
        {"page-ins by shown wholes", ActReceipt::pageInsLine("Mail", 12.5, 7.4),
         Line{"page-ins", "Mail reading from the disk", "13 → 7 a second"}},
        // A reading that is not a number is no reading.
        {"free memory NaN", ActReceipt::freeMemoryLine(std::nan(""), 9.0), std::nullopt},
        {"swap infinite", ActReceipt::swapLine(INFINITY, 1.0), std::nullopt},
        {"page-ins infinite", ActReceipt::pageInsLine("Mail", INFINITY, 1.0), std::nullopt},
        {"power NaN", ActReceipt::powerLine(9.0, std::nan("")), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, c.expected) << c.what;
}

// Which readings a receipt tells is judged on the figures as written,
// whatever locale the process runs in: under de_DE or fr_FR the C library
// writes and reads a decimal comma, which must never drop a shown tenth.
// Readings are whole tenths here, so what is written is the generated tenth.
TEST(ActReceiptLocales, WhatCountsIsTheSameShownTenthsUnderEveryLocale) {
    if (auto compiled = test::compiledLocales(); !compiled) GTEST_SKIP() << compiled.error();
    const auto run = test::runProperty("ActReceiptLocales", [] {
        const test::LocaleSetting setting = *test::genLocaleSetting();
        const int before = *rc::gen::inRange(10, 400);  // tenths: 1.0 to 39.9
        const int after = *rc::gen::inRange(10, 400);
        test::ScopedLocale locale(setting);
        RC_ASSERT(locale.problem().empty());
        RC_ASSERT(ActReceipt::powerLine(before / 10.0, after / 10.0).has_value() == (before - after >= 3));
        RC_ASSERT(ActReceipt::freeMemoryLine(before / 10.0, after / 10.0).has_value() == (after - before >= 1));
        RC_ASSERT(ActReceipt::swapLine(before / 10.0, after / 10.0).has_value() == (before - after >= 1));
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST_F(ActReceiptTest, BuildKeepsThePresentLinesInOrder) {
    EXPECT_EQ(ActReceipt::build("Quit Xcode", {std::nullopt, std::nullopt}), std::nullopt);
    auto power = ActReceipt::powerLine(8.4, 6.1);
    auto runway = ActReceipt::runwayLine(12);
    auto receipt = ActReceipt::build("Paused 2 processes", {runway, std::nullopt, power});
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->act, "Paused 2 processes");
    ASSERT_EQ(receipt->lines.size(), 2u);
    EXPECT_EQ(receipt->toastText(), "Battery lasts 12 min longer · Power used 8.4 → 6.1 W");
    auto single = ActReceipt::build("act", {std::nullopt, power, std::nullopt});
    ASSERT_TRUE(single);
    EXPECT_EQ(single->lines, std::vector<Line>{*power});
}

}  // namespace
}  // namespace actReceiptTest
}  // namespace vantry
