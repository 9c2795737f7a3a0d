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
        {"InitialKeyRepeat", "delay", V::integer(500), V::integer(500)},
        {"InitialKeyRepeat", "delay", V::integer(510), V::integer(510)},
        {"KeyRepeat", "repeat-interval", V::integer(30), V::integer(30)},
        {"KeyRepeat", "repeat-interval", V::integer(1), V::integer(1)},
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

// The page shows the desktop's milliseconds as they are: no rounding, no
// range of its own; text holding a number reads as it, other kinds as nothing.
TEST(DesktopTweakKeysTest, MillisecondsPassThroughAsTheDesktopKeepsThem) {
    const auto* delay = DesktopTweakKeys::find(KeyboardKey::kDomain, "InitialKeyRepeat", DesktopFamily::gnome);
    const auto* interval = DesktopTweakKeys::find(KeyboardKey::kDomain, "KeyRepeat", DesktopFamily::gnome);
    ASSERT_TRUE(delay && interval);
    const std::tuple<const DesktopTweakKey*, std::optional<V>, std::optional<V>> cases[] = {
        {delay, V::integer(500), V::integer(500)},
        {delay, V::integer(495), V::integer(495)},
        {delay, V::integer(2000), V::integer(2000)},
        {delay, V::integer(0), V::integer(0)},
        {interval, V::integer(30), V::integer(30)},
        {interval, V::integer(4'294'967'295), V::integer(4'294'967'295)},
        {delay, V::string("375"), V::integer(375)},
        {delay, V::boolean(true), std::nullopt},
        {delay, std::nullopt, std::nullopt},
    };
    for (const auto& [row, desktop, page] : cases) EXPECT_EQ(DesktopTweakKeys::fromDesktop(*row, desktop), page);
    EXPECT_EQ(DesktopTweakKeys::toDesktop(*delay, V::integer(510)), V::integer(510));
    EXPECT_EQ(DesktopTweakKeys::toDesktop(*delay, V::boolean(true)), std::nullopt);
}

// Hidden files live in GTK 4's key and GTK 3's: the setting has a row for
// each, GTK 4's first, each named on its own in the ledger.
TEST(DesktopTweakKeysTest, HiddenFilesMapToBothGtkFileChooserKeys) {
    const auto rows = DesktopTweakKeys::rowsOf("com.apple.finder", "AppleShowAllFiles", DesktopFamily::gnome);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->desktopDomain, "gsettings:org.gtk.gtk4.Settings.FileChooser");
    EXPECT_EQ(rows[1]->desktopDomain, "gsettings:org.gtk.Settings.FileChooser");
    for (const auto* row : rows) {
        EXPECT_EQ(row->desktopKey, "show-hidden");
        EXPECT_EQ(DesktopTweakKeys::forDesktopKey(row->desktopDomain, row->desktopKey), row);
    }
    EXPECT_EQ(DesktopTweakKeys::dconfPath("org.gtk.Settings.FileChooser", "show-hidden"),
              "/org/gtk/settings/file-chooser/show-hidden");
    EXPECT_NE(rows[0]->title, rows[1]->title);
    EXPECT_EQ(DesktopTweakKeys::find("com.apple.finder", "AppleShowAllFiles", DesktopFamily::gnome), rows[0]);
    EXPECT_TRUE(DesktopTweakKeys::rowsOf("com.apple.finder", "AppleShowAllFiles", DesktopFamily::kde).empty());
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
