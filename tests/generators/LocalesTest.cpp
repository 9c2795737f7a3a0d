#include "support/GenLocales.h"
#include "support/GenProperty.h"

#include <gtest/gtest.h>

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <set>

namespace vantry {
namespace localesTest {
namespace {

// What each test locale calls a Sunday and puts between units and decimals.
struct LocaleFacts {
    std::string sunday;
    std::string decimalPoint;
};
const std::map<std::string, LocaleFacts>& facts() {
    static const std::map<std::string, LocaleFacts> table = {
        {"C", {"Sunday", "."}},          {"en_US.UTF-8", {"Sunday", "."}}, {"de_DE.UTF-8", {"Sonntag", ","}},
        {"fr_FR.UTF-8", {"dimanche", ","}}, {"ja_JP.UTF-8", {"日曜日", "."}},
    };
    return table;
}

// Under a generated setting the C library reads each category from its own
// variable: digits from LC_NUMERIC when set apart, day names from LC_TIME.
TEST(LocalesTest, EachCategoryFollowsItsOwnVariable) {
    if (auto compiled = test::compiledLocales(); !compiled) GTEST_SKIP() << compiled.error();
    auto run = test::runProperty("locale categories apart", [] {
        const auto setting = *test::genLocaleSetting();
        test::ScopedLocale scoped(setting);
        RC_ASSERT(scoped.problem() == std::string());
        const auto& numeric = facts().at(setting.numeric.value_or(setting.lang));
        const auto& time = facts().at(setting.time.value_or(setting.lang));
        RC_ASSERT(std::string(std::localeconv()->decimal_point) == numeric.decimalPoint);
        RC_ASSERT(std::string(::nl_langinfo(DAY_1)) == time.sunday);
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(LocalesTest, TheScopeRestoresTheLocaleItFound) {
    if (auto compiled = test::compiledLocales(); !compiled) GTEST_SKIP() << compiled.error();
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* lang = std::getenv("LANG");
    const std::string langBefore = lang ? lang : "<unset>";
    {
        test::ScopedLocale scoped({"de_DE.UTF-8", "ja_JP.UTF-8", "fr_FR.UTF-8"});
        ASSERT_EQ(scoped.problem(), "");
        EXPECT_STREQ(std::getenv("LANG"), "de_DE.UTF-8");
        EXPECT_EQ(std::getenv("LC_ALL"), nullptr);
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    lang = std::getenv("LANG");
    EXPECT_EQ(lang ? lang : "<unset>", langBefore);
}

TEST(LocalesTest, SettingsCoverEveryLocaleAndSetCategoriesApart) {
    std::set<std::string> langs;
    bool numericApart = false, timeApart = false, plain = false;
    for (const auto& setting : test::samples(test::genLocaleSetting())) {
        langs.insert(setting.lang);
        numericApart = numericApart || (setting.numeric && *setting.numeric != setting.lang);
        timeApart = timeApart || (setting.time && *setting.time != setting.lang);
        plain = plain || (!setting.numeric && !setting.time);
    }
    EXPECT_EQ(langs.size(), test::testLocales().size());
    EXPECT_TRUE(numericApart && timeApart && plain);
}

}  // namespace
}  // namespace localesTest
}  // namespace vantry
