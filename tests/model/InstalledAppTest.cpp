#include "model/InstalledApp.h"

#include "platform/MainBundle.h"

#include <gtest/gtest.h>

namespace vantry {
namespace installedAppTest {
namespace {

using namespace std::chrono_literals;

InstalledApp app(std::optional<std::string> bundleId) {
    return InstalledApp("id", "Example", "/Applications/Example.app", std::move(bundleId), "1.0", 10, 20, {},
                        std::nullopt, std::nullopt, false, false, "Example Corp", false, std::nullopt);
}

// Restores the built-in bundle information after a test replaced it.
struct BundleInfoGuard {
    ~BundleInfoGuard() { MainBundle::setInfoDictionaryForTesting(std::nullopt); }
};

TEST(InstalledAppTest, RelativeAgeWording) {
    const Date now = std::chrono::system_clock::now();
    const auto day = 24h;
    struct Case {
        std::optional<Date> date;
        const char* text;
    } cases[] = {
        {std::nullopt, "unknown"},
        {now, "today"},
        {now - 23h, "today"},
        {now + day, "today"},  // the future counts as today
        {now - day, "yesterday"},
        {now - std::chrono::duration_cast<Date::duration>(day * 1.9), "yesterday"},
        {now - 2 * day, "2d ago"},
        {now - 5 * day, "5d ago"},
        {now - 29 * day, "29d ago"},
        {now - 30 * day, "1mo ago"},
        {now - 59 * day, "1mo ago"},
        {now - 364 * day, "12mo ago"},
        {now - 365 * day, "1y ago"},
        {now - 729 * day, "1y ago"},
        {now - 800 * day, "2y ago"},
        {now - 4000 * day, "10y ago"},  // plain digits, no grouping
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relativeAgeText(c.date, now), c.text) << c.text;
    }
}

TEST(InstalledAppTest, RelativeAgeOfTheDistantPastIsCountedInYears) {
    // More than 292 years apart: too far for one nanosecond difference.
    const Date now = std::chrono::sys_days{std::chrono::year{2026} / std::chrono::January / 1};
    EXPECT_EQ(relativeAgeText(distantPast(), now), "348y ago");
    EXPECT_EQ(relativeAgeText(distantFuture(), distantPast()), "today");
}

TEST(InstalledAppTest, OwnBundleIsNotSelf) {
    BundleInfoGuard guard;
    ASSERT_EQ(MainBundle::bundleIdentifier(), "com.dunmarrow.vantry");
    EXPECT_FALSE(app("com.dunmarrow.vantry").isNotSelf());
    EXPECT_TRUE(app("com.example.other").isNotSelf());
    EXPECT_TRUE(app(std::nullopt).isNotSelf());

    // Without an identifier of its own, only an app without one counts as self.
    MainBundle::setInfoDictionaryForTesting(PropertyValue::Dictionary{{"CFBundleName", "Vantry"}});
    EXPECT_FALSE(app(std::nullopt).isNotSelf());
    EXPECT_TRUE(app("com.dunmarrow.vantry").isNotSelf());
}

TEST(InstalledAppTest, VersionTextFallsBackToADash) {
    EXPECT_EQ(bundleVersionText({{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "210"}}), "2.1");
    EXPECT_EQ(bundleVersionText({{"CFBundleShortVersionString", 2}, {"CFBundleVersion", "210"}}), "210");
    EXPECT_EQ(bundleVersionText({{"CFBundleShortVersionString", 2.5}, {"CFBundleVersion", 210}}), "—");
    EXPECT_EQ(bundleVersionText({}), "—");
}

TEST(InstalledAppTest, BrowsedByIdAndSearchKeys) {
    InstalledApp withId = app("com.example.app");
    const Browsable& item = withId;
    EXPECT_EQ(item.browseID(), "id");
    EXPECT_EQ(item.searchKeys(), (std::vector<std::string>{"Example", "com.example.app", "Example Corp"}));
    EXPECT_EQ(app(std::nullopt).searchKeys()[1], "");

    // Copies are independent values.
    InstalledApp copy = withId;
    copy.appBytes = 99;
    EXPECT_EQ(withId.appBytes, 10);
}

}  // namespace
}  // namespace installedAppTest
}  // namespace vantry
