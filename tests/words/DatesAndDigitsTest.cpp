// A date inside a sentence or a header is in the sentence's language (the
// app's translation, English), never LC_TIME's or LANG's; digits follow
// LC_NUMERIC where the user set it, else the translation's locale. Under
// LANG=fr_FR the Overview once read "jeudi 31 décembre" above "Good
// morning", and LANG=de_DE with LC_NUMERIC=C still wrote "61,37 GB".
#include "base/CountWording.h"
#include "base/SentenceLanguage.h"
#include "browsers/BrowserWording.h"
#include "overview/OverviewVerdict.h"
#include "support/GenLocales.h"
#include "support/GenProperty.h"
#include "support/TestEnvironment.h"
#include "ui/RelativeDateFormatting.h"
#include "ui/ValueFormatting.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vantry {
namespace datesAndDigitsTest {
namespace {

using namespace std::chrono_literals;

// Thursday 31 December 2026, noon UTC.
Date newYearsEve() {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::getGMT()->clone(), icu::Locale("en_US"), status);
    calendar.set(2026, UCAL_DECEMBER, 31, 12, 0, 0);
    return Date(std::chrono::milliseconds(static_cast<std::int64_t>(calendar.getTime(status))));
}

std::unique_ptr<icu::Calendar> utc() {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), status));
}

// What each test locale writes between the units and the decimals, and
// between thousands ("C" groups nothing).
struct Marks {
    std::string decimal, group;
};
Marks marksOf(const std::string& locale) {
    if (locale == "C") return {".", ""};
    if (locale.starts_with("de_DE")) return {",", "."};
    if (locale.starts_with("fr_FR")) return {",", "\u202F"};
    return {".", ","};
}

// Pins ICU's own time zone for the scope, so the 31st is the 31st wherever the test runs.
class UtcForIcu {
public:
    UtcForIcu() : saved_(icu::TimeZone::createDefault()) { icu::TimeZone::setDefault(*icu::TimeZone::getGMT()); }
    ~UtcForIcu() { icu::TimeZone::setDefault(*saved_); }

private:
    std::unique_ptr<icu::TimeZone> saved_;
};

// What a sentence of the app holds on the 31st, formatted under the scope's locale.
struct Written {
    std::string overview, browsers, relative, figure, count;
};

Written writtenNow() {
    const UtcForIcu utcZone;
    const Date eve = newYearsEve();
    return {overviewDateLine(eve, *utc()), BrowserWording::abbreviatedDate(eve),
            formatRelativeDate(eve - 72h, eve, RelativeDatePresentation::named), formatSizeGB(61.37),
            formatCountMessage("{count, plural, one {# file} other {# files}}", 1234)};
}

TEST(DatesAndDigits, DatesAreEnglishAndDigitsFollowLcNumericUnderEveryLocale) {
    if (auto compiled = test::compiledLocales(); !compiled) GTEST_SKIP() << compiled.error();
    auto run = test::runProperty("dates and digits under generated locales", [] {
        const auto setting = *test::genLocaleSetting();
        test::ScopedLocale scoped(setting);
        RC_ASSERT(scoped.problem() == std::string());
        const test::ScopedIcuDefault icu(setting.lang);
        const Written written = writtenNow();
        RC_ASSERT(written.overview == std::string("Thursday, December 31"));
        RC_ASSERT(written.browsers == std::string("Dec 31, 2026"));
        RC_ASSERT(written.relative == std::string("3 days ago"));
        // Digits: LC_NUMERIC's when set, else the translation's: English, in
        // the user's own variety of it when the user's locale is English.
        const bool english = setting.lang == "C" || setting.lang.starts_with("en");
        const Marks marks = marksOf(setting.numeric.value_or(english ? setting.lang : "en_US"));
        RC_ASSERT(written.figure == "61" + marks.decimal + "37 GB");
        RC_ASSERT(written.count == "1" + marks.group + "234 files");
    });
    EXPECT_TRUE(run.passed) << run.report;
}

// The cases the issue names, and a user whose own locale speaks English.
TEST(DatesAndDigits, NamedLocales) {
    const struct {
        const char* what;
        const char* icuDefault;           // the user's own locale, as ICU read it
        std::optional<const char*> numeric;  // LC_NUMERIC, when set
        const char* overview;
        const char* browsers;
        const char* figure;
    } cases[] = {
        {"LANG=fr_FR", "fr_FR", std::nullopt, "Thursday, December 31", "Dec 31, 2026", "61.37 GB"},
        {"LANG=ja_JP", "ja_JP", std::nullopt, "Thursday, December 31", "Dec 31, 2026", "61.37 GB"},
        {"LANG=he_IL", "he_IL", std::nullopt, "Thursday, December 31", "Dec 31, 2026", "61.37 GB"},
        {"LANG=de_DE, LC_NUMERIC=C", "de_DE", "C", "Thursday, December 31", "Dec 31, 2026", "61.37 GB"},
        {"LANG=de_DE, LC_NUMERIC=de_DE", "de_DE", "de_DE.UTF-8", "Thursday, December 31", "Dec 31, 2026", "61,37 GB"},
        {"LANG=en_GB", "en_GB", std::nullopt, "Thursday, 31 December", "31 Dec 2026", "61.37 GB"},
        {"LANG=en_US, LC_NUMERIC=fr_FR", "en_US", "fr_FR.UTF-8", "Thursday, December 31", "Dec 31, 2026", "61,37 GB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ScopedIcuDefault icu(c.icuDefault);
        test::ScopedEnv all("LC_ALL", "");
        test::ScopedEnv numeric("LC_NUMERIC", c.numeric.value_or(""));
        const Written written = writtenNow();
        EXPECT_EQ(written.overview, c.overview);
        EXPECT_EQ(written.browsers, c.browsers);
        EXPECT_EQ(written.figure, c.figure);
    }
}

// A translation in use brings its own language to the dates, and the user's
// region only when the user speaks it.
TEST(DatesAndDigits, TheSentenceLocaleIsTheTranslationsWithTheUsersOwnRegion) {
    const std::string before = sentenceLanguage();
    const struct {
        const char* language;
        const char* user;
        const char* sentence;
    } cases[] = {
        {"en", "en_GB", "en_GB"}, {"en", "fr_FR", "en"},    {"en", "C", "en_US_POSIX"},
        {"de", "de_AT", "de_AT"}, {"de", "en_US", "de"},    {"fr", "fr_CA.UTF-8", "fr_CA"},
        {"en", "ja_JP.UTF-8@x", "en"},
    };
    for (const auto& c : cases) {
        setSentenceLanguage(c.language);
        EXPECT_EQ(sentenceLocale(c.user), c.sentence) << c.language << " " << c.user;
    }
    setSentenceLanguage(before);
}

}  // namespace
}  // namespace datesAndDigitsTest
}  // namespace vantry
