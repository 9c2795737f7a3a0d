#include "files/DiskFormat.h"
#include "disk/ScanValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantry {
namespace scanValueWordingTest {
namespace {

TEST(ScanValueWordingTest, AgePhrases) {
    struct Case {
        double seconds;
        const char* phrase;
    };
    const std::vector<Case> cases{
        {0, "a month ago"},
        {1'296'000, "a month ago"},        // half a month
        {3'888'000, "2 months ago"},       // exactly 1.5 months goes up
        {15'768'000, "6 months ago"},
        {29'959'199, "12 months ago"},     // a second under 0.95 year
        {29'959'200, "a year ago"},        // 0.95 year
        {31'536'000, "a year ago"},
        {47'304'000, "2 years ago"},       // 1.5 years goes up
        {63'072'000, "2 years ago"},
        {157'680'000, "5 years ago"},
        {-100, "a month ago"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScanValue::agePhrase(c.seconds), c.phrase) << c.seconds;
        EXPECT_EQ(ScanValue::text(ScanValue::age(c.seconds)), c.phrase) << c.seconds;
    }
}

TEST(ScanValueWordingTest, ValueTexts) {
    struct Case {
        ScanValue value;
        std::string text;
    };
    const std::vector<Case> cases{
        {ScanValue::bytes(500'000'000), "500 MB"},
        {ScanValue::bytes(10'000'000'000), "10 GB"},
        {ScanValue::bytes(-5), diskByteFormatter().string(0)},
        {ScanValue::count(1), "once"},
        {ScanValue::count(0), "0 times"},
        {ScanValue::count(10), "10 times"},
        {ScanValue::kind("public.folder"), "public.folder"},
        {ScanValue::place(DiskCategoryID::downloads), "Downloads"},
        {ScanValue::place(DiskCategoryID::music), "Music & Audio"},
        {ScanValue::text("  as typed "), "  as typed "},
        {ScanValue::nothing(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ScanValue::text(c.value), c.text);
    EXPECT_EQ(ScanValue::countPhrase(-2), "-2 times");
}

TEST(ScanValueWordingTest, PresetChoices) {
    auto bytes = [](std::vector<std::int64_t> list) {
        std::vector<ScanValue> values;
        for (auto number : list) values.push_back(ScanValue::bytes(number));
        return values;
    };
    EXPECT_EQ(ScanValue::choices(ScanValue::bytes(2'000'000'000)),
              bytes({100'000'000, 500'000'000, 1'000'000'000, 2'000'000'000, 5'000'000'000, 10'000'000'000}));
    EXPECT_EQ(ScanValue::choices(ScanValue::bytes(500'000'000)),
              bytes({100'000'000, 500'000'000, 1'000'000'000, 5'000'000'000, 10'000'000'000}));
    EXPECT_EQ(ScanValue::choices(ScanValue::bytes(20'000'000'000)).back(), ScanValue::bytes(20'000'000'000));

    EXPECT_EQ(ScanValue::choices(ScanValue::count(4)),
              (std::vector{ScanValue::count(1), ScanValue::count(3), ScanValue::count(4), ScanValue::count(5),
                           ScanValue::count(10)}));
    EXPECT_EQ(ScanValue::choices(ScanValue::count(3)).size(), 4u);

    EXPECT_EQ(ScanValue::choices(ScanValue::age(1'728'000)),
              (std::vector{ScanValue::age(1'728'000), ScanValue::age(15'768'000), ScanValue::age(31'536'000),
                           ScanValue::age(63'072'000), ScanValue::age(157'680'000)}));
    EXPECT_EQ(ScanValue::choices(ScanValue::age(100'000'000))[3], ScanValue::age(100'000'000));

    for (const auto& none : {ScanValue::kind("public.item"), ScanValue::place(DiskCategoryID::trash),
                             ScanValue::text("x"), ScanValue::nothing()}) {
        EXPECT_TRUE(ScanValue::choices(none).empty());
    }
}

}  // namespace
}  // namespace scanValueWordingTest
}  // namespace vantry
