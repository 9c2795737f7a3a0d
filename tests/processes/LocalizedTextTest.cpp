#include "base/services/LocalizedText.h"

#include "support/TestEnvironment.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>

namespace vantry {
namespace localizedTextTest {
namespace {

TEST(LocalizedText, ACountedSentenceTakesItsPluralFormThenItsArguments) {
    test::ensureApp();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale before = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("en_GB"), status);
    const char* key = "{count, plural, one {Quit # process · %@ freed} other {Quit # processes · %@ freed}}";
    EXPECT_EQ(localizedCount(key, 1, {"512 MB"}), "Quit 1 process · 512 MB freed");
    EXPECT_EQ(localizedCount(key, 3, {"1.5 GB"}), "Quit 3 processes · 1.5 GB freed");
    EXPECT_EQ(localizedCount("{count, plural, one {# app} other {# apps}}", 0), "0 apps");
    EXPECT_EQ(localizedText("Quit %@ · %lld still running", {"Foo", "2"}), "Quit Foo · 2 still running");
    icu::Locale::setDefault(before, status);
}

}  // namespace
}  // namespace localizedTextTest
}  // namespace vantry
