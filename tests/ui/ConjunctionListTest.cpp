#include "ui/ConjunctionList.h"

#include <gtest/gtest.h>

namespace vantry {
namespace conjunctionListTest {
namespace {

TEST(ConjunctionList, JoinsItemsAsTheLocaleWritesThem) {
    const struct {
        std::vector<std::string> items;
        std::string locale;
        std::string text;
    } cases[] = {
        {{}, "en_US", ""},
        {{"a"}, "en_US", "a"},
        {{"a", "b"}, "en_US", "a and b"},
        {{"Computer", "usr", "share"}, "en_US", "Computer, usr, and share"},
        {{"Computer", "usr", "share"}, "en_GB", "Computer, usr and share"},
        {{"a", "b", "c"}, "de_DE", "a, b und c"},
        {{"Ärger", "Öl"}, "fr_FR", "Ärger et Öl"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatConjunctionList(c.items, c.locale), c.text) << c.locale;
}

}  // namespace
}  // namespace conjunctionListTest
}  // namespace vantry
