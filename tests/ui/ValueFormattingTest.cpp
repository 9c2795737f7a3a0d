#include "base/ByteUnits.h"
#include "model/AppDefaults.h"
#include "ui/ByteCountFormatter.h"
#include "ui/ValueFormatting.h"
#include "base/CountWording.h"
#include "base/SentenceLanguage.h"
#include "support/GenLocales.h"
#include "support/TestEnvironment.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>
#include <vector>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <functional>

#include <limits>

namespace vantry {
namespace valueFormattingTest {
namespace {

const std::string en = "en_US";

class DefaultLocale {
public:
    explicit DefaultLocale(const char* id) : saved_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(id), status);
    }
    ~DefaultLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }

private:
    icu::Locale saved_;
};

TEST(ValueFormatting, ByteCountsInDecimalUnits) {
    DefaultLocale locale("en_US");
    EXPECT_EQ(formatByteCount(0), "none");
    EXPECT_EQ(formatByteCount(-5), "none");
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 kB"},
        {12'400, "12 kB"},
        {999'499, "999 kB"},
        {999'600, "1 MB"},  // the rounded figure would read 1,000 kB
        {1'500'000, "1.5 MB"},
        {2'000'000, "2 MB"},
        {2'345'678'901, "2.35 GB"},
        {1'000'000'000'000, "1 TB"},
        {3'200'000'000'000'000, "3.2 PB"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatByteCount(c.bytes), c.text) << c.bytes;
}

TEST(ValueFormatting, PartialFormattersSplitNumberAndUnit) {
    EXPECT_EQ(byteCountNumberFormatter().string(1'500'000, en), "1.5");
    EXPECT_EQ(byteCountUnitFormatter().string(1'500'000, en), "MB");
    EXPECT_EQ(byteCountUnitFormatter().string(1, en), "byte");
    EXPECT_EQ(byteCountFormatter().string(-1'500'000, en), "-1.5 MB");
    EXPECT_EQ(byteCountFormatter().string(0, en), "0 bytes");
    EXPECT_EQ(byteCountFormatter().string(5'000'000'000'000'000, en), "5 PB");
    EXPECT_EQ(byteCountFormatter().string(5'000'000'000'000'000'000, en), "5,000 PB");
}

// Sizes held in gigabytes are gigabytes of 10^9 bytes, written by the one
// byte rule: never a unit of 1,024 under a decimal name.
TEST(ValueFormatting, GigabytesAreDecimalAndWrittenByTheByteRule) {
    EXPECT_EQ(formatSizeGB(0.5, en), "500 MB");
    EXPECT_EQ(formatSizeGB(0.9999, en), "999.9 MB");
    EXPECT_EQ(formatSizeGB(1.0, en), "1 GB");
    EXPECT_EQ(formatSizeGB(0, en), "0 bytes");
    EXPECT_EQ(formatSizeGB(999.6, en), "999.6 GB");
    EXPECT_EQ(formatSizeGB(1000, en), "1 TB");
    EXPECT_EQ(formatSizeGB(2500, en), "2.5 TB");
    EXPECT_EQ(formatSizeGB(2.5, en), "2.5 GB");
    EXPECT_EQ(formatSizeGB(0.0123, en), "12.3 MB");
    EXPECT_EQ(formatSizeGB(std::numeric_limits<double>::quiet_NaN(), en), "0 bytes");
    EXPECT_EQ(formatNumber(1234.5, 2, "de_DE"), "1.234,50");
}

// Only zero reads 0: htop's 387 kB on the Apps page, a 31.5 MB model cache
// on the AI footprint.
TEST(ValueFormatting, SizesBelowAUnitStepDownAndNeverReadZero) {
    const struct {
        double bytes;
        const char* size;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {378.0 * 1024, "387 kB"},
        {30.0 * 1024 * 1024, "31.5 MB"},
        {0.99e9, "990 MB"},
        {1e9, "1 GB"},
        {-378.0 * 1024, "-387 kB"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatSizeGB(c.bytes / kBytesPerGB, en), c.size) << c.bytes;
    // Half a byte is something, and reads as one.
    EXPECT_EQ(formatSizeGB(0.4 / kBytesPerGB, en), "1 byte");
}

// Both formatters spell a unit alike in every locale the app runs under:
// "631 kB" beside "20 kB" (never another language's "ko" or "Go").
TEST(ValueFormatting, BothFormattersSpellTheUnitsAlike) {
    const auto unitOf = [](const std::string& text) { return text.substr(text.rfind(' ') + 1); };
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "C"}) {
        const std::pair<std::string, std::string> pairs[] = {
            {formatSizeGB(631e3 / kBytesPerGB, locale), byteCountFormatter().string(20'000, locale)},
            {formatSizeGB(0.5, locale), byteCountFormatter().string(5'000'000, locale)},
            {formatSizeGB(2.0, locale), byteCountFormatter().string(2'000'000'000, locale)},
            {formatSizeGB(2500, locale), byteCountFormatter().string(2'500'000'000'000, locale)},
            {formatSizeGB(10.0 / kBytesPerGB, locale), byteCountFormatter().string(10, locale)},
        };
        for (const auto& [sized, counted] : pairs)
            EXPECT_EQ(unitOf(sized), unitOf(counted)) << locale << ": " << sized << " / " << counted;
    }
    EXPECT_EQ(formatSizeGB(631e3 / kBytesPerGB, en), "631 kB");
    EXPECT_EQ(byteCountFormatter().string(20'000, en), "20 kB");
    EXPECT_EQ(formatSizeGB(1.5, "de_DE"), "1,5 GB");
}

// Formatters are kept per style, digits and locale: asked in any order, each
// answer is its own, and a changed default locale is followed.
TEST(ValueFormatting, KeptNumberFormattersNeverMixStylesOrLocales) {
    struct Case {
        std::function<std::string()> format;
        std::string expected;
    };
    const std::vector<Case> cases{
        {[] { return formatNumber(1234.5, 1, en); }, "1,234.5"},
        {[] { return formatNumber(1234.5, 1, "de_DE"); }, "1.234,5"},
        {[] { return formatNumber(1234.25, 2, en); }, "1,234.25"},
        {[] { return formatNumberUpTo(1.5, 2, en); }, "1.5"},
        {[] { return formatNumberUpTo(1.0, 2, en); }, "1"},
        {[] { return formatPercent(0.42, 0, en); }, "42%"},
        {[] { return formatPercent(0.425, 1, en); }, "42.5%"},
    };
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = round == 0 ? cases[i] : cases[cases.size() - 1 - i];
            EXPECT_EQ(c.format(), c.expected) << "round " << round << ", case " << i;
        }
    }
    // No locale named: LC_NUMERIC's digits when it is set, else the
    // translation's (English), whatever the user's own locale.
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    test::ScopedEnv all("LC_ALL", "");
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    {
        test::ScopedEnv numeric("LC_NUMERIC", "");
        EXPECT_EQ(formatNumber(1234.5, 1, ""), "1,234.5");
        icu::Locale::setDefault(icu::Locale("de_DE"), status);
        EXPECT_EQ(formatNumber(1234.5, 1, ""), "1,234.5");
    }
    {
        test::ScopedEnv numeric("LC_NUMERIC", "de_DE.UTF-8");
        EXPECT_EQ(formatNumber(1234.5, 1, ""), "1.234,5");
    }
    icu::Locale::setDefault(before, status);
}

TEST(ValueFormatting, TotalsAndRatesAreDecimalToo) {
    EXPECT_EQ(formatBytesDecimal(999, en), "999 bytes");
    EXPECT_EQ(formatBytesDecimal(1000, en), "1 kB");
    EXPECT_EQ(formatBytesDecimal(1'500'000, en), "1.5 MB");
    EXPECT_EQ(formatBytesDecimal(-3, en), "0 bytes");
    EXPECT_EQ(formatBytesDecimal(std::numeric_limits<double>::quiet_NaN(), en), "0 bytes");
    EXPECT_EQ(formatBytesDecimal(2e15, en), "2 PB");

    EXPECT_EQ(formatCompactBytes(999.7, en), "999");
    EXPECT_EQ(formatCompactBytes(1536, en), "2K");
    EXPECT_EQ(formatCompactBytes(999'499, en), "999K");
    EXPECT_EQ(formatCompactBytes(999'600, en), "1.0M");
    EXPECT_EQ(formatCompactBytes(1'048'576, en), "1.0M");
}

TEST(ValueFormatting, TemperatureFollowsTheSettingOnEveryCall) {
    AppDefaults::useTestSuite();
    auto& store = AppDefaults::store();
    EXPECT_EQ(formatTemperature(std::nullopt), "—");

    store.set("vantry.tempUnit", PropertyValue("celsius"));
    EXPECT_EQ(formatTemperature(21.5), "22°C");
    EXPECT_EQ(formatTemperature(-0.5), "-1°C");
    store.set("vantry.tempUnit", PropertyValue("fahrenheit"));
    EXPECT_EQ(formatTemperature(100), "212°F");

    store.remove("vantry.tempUnit");
}

// Auto (and a value nobody wrote) is the unit LC_MEASUREMENT names as the C
// library reads it: C and C.UTF-8 are metric, though ICU takes them for US
// English; a set unit holds under every locale.
TEST(ValueFormatting, AutoTemperatureIsTheUnitTheLocaleMeasuresIn) {
    AppDefaults::useTestSuite();
    auto& store = AppDefaults::store();
    struct Case {
        std::string lang;
        std::optional<std::string> measurement;  // LC_MEASUREMENT set apart
        std::string automatic;
    };
    const std::vector<Case> cases{
        {"en_US.UTF-8", std::nullopt, "98°F"}, {"de_DE.UTF-8", std::nullopt, "37°C"},
        {"C.UTF-8", std::nullopt, "37°C"},     {"C", std::nullopt, "37°C"},
        {"fr_FR.UTF-8", std::nullopt, "37°C"}, {"de_DE.UTF-8", "en_US.UTF-8", "98°F"},
        {"en_US.UTF-8", "C.UTF-8", "37°C"},
    };
    const char* host = std::getenv("LC_MEASUREMENT");
    const std::optional<std::string> hostMeasurement = host ? std::optional<std::string>(host) : std::nullopt;
    std::string skipped;
    for (const auto& c : cases) {
        ::unsetenv("LC_MEASUREMENT");
        const std::string name = c.lang + (c.measurement ? " LC_MEASUREMENT=" + *c.measurement : "");
        test::ScopedLocale locale({.lang = c.lang});
        if (c.measurement) {
            ::setenv("LC_MEASUREMENT", c.measurement->c_str(), 1);
            if (!std::setlocale(LC_MEASUREMENT, "")) {
                skipped += " " + name + ": the C library does not take it;";
                continue;
            }
        }
        if (!locale.problem().empty()) {
            EXPECT_NE(c.lang.rfind("C", 0), 0u) << name << " always exists: " << locale.problem();
            skipped += " " + name + ": " + locale.problem() + ";";
            continue;
        }
        const test::ScopedIcuDefault icu(c.lang);
        for (const char* stored : {"auto", "kelvin"}) {
            store.set("vantry.tempUnit", PropertyValue(stored));
            EXPECT_EQ(formatTemperature(36.6), c.automatic) << name << " " << stored;
        }
        store.remove("vantry.tempUnit");
        EXPECT_EQ(formatTemperature(36.6), c.automatic) << name << " with no setting";
        store.set("vantry.tempUnit", PropertyValue("celsius"));
        EXPECT_EQ(formatTemperature(36.6), "37°C") << name;
        store.set("vantry.tempUnit", PropertyValue("fahrenheit"));
        EXPECT_EQ(formatTemperature(36.6), "98°F") << name;
        store.remove("vantry.tempUnit");
    }
    if (hostMeasurement) ::setenv("LC_MEASUREMENT", hostMeasurement->c_str(), 1);
    else ::unsetenv("LC_MEASUREMENT");
    if (!skipped.empty()) GTEST_SKIP() << "locales absent:" << skipped;
}

TEST(ValueFormatting, TemperatureThatIsNotANumberReadsAsADash) {
    AppDefaults::store().set("vantry.tempUnit", PropertyValue("fahrenheit"));
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e300, -1e300};
    for (double reading : cases) EXPECT_EQ(formatTemperature(reading), "—") << reading;
    EXPECT_EQ(formatTemperature(-40), "-40°F");
    AppDefaults::store().remove("vantry.tempUnit");
}

}  // namespace
}  // namespace valueFormattingTest
}  // namespace vantry

namespace vantry {
namespace valueFormattingTest {
namespace {

// A count is worded in the form the locale's plural rules pick, whatever the
// language has: one and other in English, one, few and many in Polish, six
// forms in Arabic.
TEST(ValueFormatting, CountsTakeTheFormThePluralRulesPick) {
    const std::string english = "{count, plural, one {Paused # process} other {Paused # processes}}";
    const std::string polish = "{count, plural, one {# plik} few {# pliki} many {# plików} other {# pliku}}";
    const std::string arabic =
        "{count, plural, zero {zero #} one {one #} two {two #} few {few #} many {many #} other {other #}}";
    // An explicit form for nothing, as the Leftovers page words "no app".
    const std::string nothing = "{count, plural, =0 {No app} one {# app has} other {# apps have}}";
    const struct {
        const std::string* pattern;
        std::int64_t count;
        const char* locale;
        const char* text;
    } cases[] = {
        {&english, 0, "en_GB", "Paused 0 processes"},
        {&english, 1, "en_GB", "Paused 1 process"},
        {&english, 2, "en_GB", "Paused 2 processes"},
        {&english, 1234, "en_US", "Paused 1,234 processes"},
        {&polish, 1, "pl_PL", "1 plik"},
        {&polish, 3, "pl_PL", "3 pliki"},
        {&polish, 5, "pl_PL", "5 plików"},
        {&polish, 22, "pl_PL", "22 pliki"},
        {&arabic, 0, "ar_EG", "zero ٠"},
        {&arabic, 2, "ar_EG", "two ٢"},
        {&arabic, 11, "ar_EG", "many ١١"},
        {&nothing, 0, "en_GB", "No app"},
        {&nothing, 1, "en_GB", "1 app has"},
        {&nothing, 12, "en_GB", "12 apps have"},
    };
    // Each pattern is written in its locale's language, as a translation would be.
    const std::string before = sentenceLanguage();
    for (const auto& c : cases) {
        setSentenceLanguage(c.locale);
        EXPECT_EQ(formatCountMessage(*c.pattern, c.count, c.locale), c.text) << c.count << " in " << c.locale;
    }
    setSentenceLanguage(before);
    // Apostrophes in words stay as written; a pattern ICU cannot read comes back as it is.
    EXPECT_EQ(formatCountMessage("{count, plural, one {It's # app} other {They're # apps}}", 1, "en"), "It's 1 app");
    EXPECT_EQ(formatCountMessage("{count, plural, one {# app", 1, "en"), "{count, plural, one {# app");
}

}  // namespace
}  // namespace valueFormattingTest
}  // namespace vantry
