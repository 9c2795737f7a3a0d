#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/KeyboardSettings.h"
#include "tweaks/PreferenceReading.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantry {
namespace desktopTweakKeysTest {
namespace {

using V = PreferenceValue;

TEST(DesktopTweakKeysTest, TheDesktopComesFromTheSessionsNames) {
    const std::pair<const char*, DesktopFamily> cases[] = {
        {"GNOME", DesktopFamily::gnome},      {"ubuntu:GNOME", DesktopFamily::gnome},
        {"GNOME-Classic:GNOME", DesktopFamily::gnome}, {"KDE", DesktopFamily::kde},
        {"XFCE", DesktopFamily::other},       {"", DesktopFamily::other},
    };
    for (const auto& [names, family] : cases) EXPECT_EQ(desktopFamily(names), family) << names;
}

// Each keyboard key's desktop key, and its conversion both ways.
TEST(DesktopTweakKeysTest, KeyboardKeysMapToGnomesKeysWithTheirUnits) {
    struct Case {
        const char* key;
        const char* desktopKey;
        V pageValue;
        V desktopValue;
    };
    const Case cases[] = {
        {"ApplePressAndHoldEnabled", "repeat", V::boolean(false), V::boolean(true)},
        {"ApplePressAndHoldEnabled", "repeat", V::boolean(true), V::boolean(false)},
        {"InitialKeyRepeat", "delay", V::integer(25), V::integer(375)},
        {"InitialKeyRepeat", "delay", V::integer(14), V::integer(210)},
        {"KeyRepeat", "repeat-interval", V::integer(2), V::integer(30)},
        {"KeyRepeat", "repeat-interval", V::integer(1), V::integer(15)},
    };
    for (const auto& c : cases) {
        const auto* row = DesktopTweakKeys::find(KeyboardKey::kDomain, c.key, DesktopFamily::gnome);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->desktopDomain, "gsettings:org.gnome.desktop.peripherals.keyboard");
        EXPECT_EQ(row->desktopKey, c.desktopKey);
        EXPECT_EQ(DesktopTweakKeys::dconfPath("org.gnome.desktop.peripherals.keyboard", c.desktopKey),
                  "/org/gnome/desktop/peripherals/keyboard/" + std::string(c.desktopKey));
        EXPECT_EQ(DesktopTweakKeys::toDesktop(*row, c.pageValue), c.desktopValue) << c.key;
        EXPECT_EQ(DesktopTweakKeys::fromDesktop(*row, c.desktopValue), c.pageValue) << c.key;
    }
    // Nothing is known on KDE until it is checked there, nor elsewhere.
    for (const auto& key : KeyboardKey::all()) {
        EXPECT_EQ(DesktopTweakKeys::find(KeyboardKey::kDomain, key.name, DesktopFamily::kde), nullptr);
        EXPECT_EQ(DesktopTweakKeys::find(KeyboardKey::kDomain, key.name, DesktopFamily::other), nullptr);
    }
}

// Milliseconds the page cannot show exactly are rounded to 15 ms steps and
// held to the steppers' ranges; values of the wrong kind read as nothing.
TEST(DesktopTweakKeysTest, MillisecondsReadBackRoundedAndClamped) {
    const auto* delay = DesktopTweakKeys::find(KeyboardKey::kDomain, "InitialKeyRepeat", DesktopFamily::gnome);
    const auto* interval = DesktopTweakKeys::find(KeyboardKey::kDomain, "KeyRepeat", DesktopFamily::gnome);
    ASSERT_TRUE(delay && interval);
    const std::tuple<const DesktopTweakKey*, std::optional<V>, std::optional<V>> cases[] = {
        {delay, V::integer(500), V::integer(33)},    // 33.3
        {delay, V::integer(502), V::integer(33)},
        {delay, V::integer(517), V::integer(34)},    // 34.47
        {delay, V::integer(2000), V::integer(120)},  // 133 is past the stepper
        {delay, V::integer(0), V::integer(1)},
        {interval, V::integer(30), V::integer(2)},
        {interval, V::integer(1000), V::integer(30)},
        {delay, V::string("375"), V::integer(25)},
        {delay, V::boolean(true), std::nullopt},
        {delay, std::nullopt, std::nullopt},
    };
    for (const auto& [row, desktop, page] : cases) EXPECT_EQ(DesktopTweakKeys::fromDesktop(*row, desktop), page);
    EXPECT_EQ(DesktopTweakKeys::toDesktop(*delay, V::integer(500)), V::integer(1800));  // held to 120 steps
    EXPECT_EQ(DesktopTweakKeys::toDesktop(*delay, V::boolean(true)), std::nullopt);
}

TEST(DesktopTweakKeysTest, LenientReadersFollowTheirRules) {
    const std::pair<std::optional<V>, std::optional<std::int64_t>> integers[] = {
        {V::string("2"), 2},       {V::string("+2"), 2},         {V::string("-2"), -2},
        {V::string(" 2"), std::nullopt}, {V::string("2ms"), std::nullopt}, {V::string(""), std::nullopt},
        {V::string("+"), std::nullopt},  {V::string("99999999999999999999"), std::nullopt},
        {V::string("-9223372036854775808"), std::numeric_limits<std::int64_t>::min()},
        {V::real(25.9), 25},       {V::real(-2.5), -2},          {V::real(1e300), std::nullopt},
        {V::real(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {V::boolean(true), std::nullopt}, {V::integer(7), 7},     {std::nullopt, std::nullopt},
    };
    for (const auto& [value, expected] : integers) EXPECT_EQ(readPreferenceInteger(value), expected);

    const std::pair<std::optional<V>, std::optional<bool>> flags[] = {
        {V::string("Yes"), true}, {V::string("TRUE"), true}, {V::string("1"), true}, {V::string("on"), false},
        {V::integer(0), false},   {V::integer(3), true},     {V::real(-0.0), false}, {V::real(0.1), true},
        {V::boolean(false), false}, {std::nullopt, std::nullopt},
    };
    for (const auto& [value, expected] : flags) EXPECT_EQ(readPreferenceFlag(value), expected);
}

}  // namespace
}  // namespace desktopTweakKeysTest
}  // namespace vantry
