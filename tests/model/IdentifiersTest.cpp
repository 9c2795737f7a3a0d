#include "model/BuildPhase.h"
#include "model/DesktopSection.h"
#include "model/QuickToolID.h"
#include "model/SettingsChoices.h"
#include "model/SettingsTab.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vantry {
namespace identifiersTest {
namespace {

TEST(IdentifiersTest, EverySectionHasItsOwnTitleAndASymbol) {
    std::set<std::string_view> titles;
    for (DesktopSection section : kAllDesktopSections) {
        EXPECT_FALSE(title(section).empty());
        EXPECT_FALSE(symbol(section).empty());
        titles.insert(title(section));
    }
    EXPECT_EQ(titles.size(), kAllDesktopSections.size());
    EXPECT_EQ(title(DesktopSection::startup), "Opens at login");
    EXPECT_EQ(symbol(DesktopSection::ask), "sparkle");
    EXPECT_EQ(symbol(DesktopSection::fleet), "sparkles");
    EXPECT_EQ(title(DesktopSection::system), "System");
    EXPECT_EQ(symbol(DesktopSection::system), "gearshape.2");
}

TEST(IdentifiersTest, SettingsTabsMatchTheirLabelsExactly) {
    EXPECT_EQ(enumFromRaw<SettingsTab>("Status Panel"), SettingsTab::menuBar);
    EXPECT_EQ(enumFromRaw<SettingsTab>("status panel"), std::nullopt);
    EXPECT_EQ(enumFromRaw<SettingsTab>("MenuBar"), std::nullopt);
    EXPECT_EQ(enumFromRaw<SettingsTab>("Menu Bar "), std::nullopt);
    auto tabs = allCases<SettingsTab>();
    EXPECT_EQ(tabs.front(), SettingsTab::general);
    EXPECT_EQ(tabs.back(), SettingsTab::menuBar);
}

TEST(IdentifiersTest, QuickToolsReadTheirStoredNamesExactly) {
    EXPECT_EQ(enumFromRaw<QuickToolID>("Eject"), std::nullopt);
    EXPECT_EQ(enumFromRaw<QuickToolID>("eject"), QuickToolID::eject);
    EXPECT_EQ(rawValue(QuickToolID::eject), "eject");
    std::string order;
    for (QuickToolID tool : allCases<QuickToolID>()) order += std::string(rawValue(tool)) + " ";
    EXPECT_EQ(order, "dns ip ports strip mic files present awake eject ");
    EXPECT_EQ(shortLabel(QuickToolID::dns), "DNS");
    EXPECT_EQ(shortLabel(QuickToolID::present), "Present");
}

TEST(IdentifiersTest, ChoiceSettingsCodeAsTheirRawStrings) {
    EXPECT_EQ(allCases<ScanEffect>().size(), 4u);
    EXPECT_EQ(enumFromRaw<ScanEffect>("off"), ScanEffect::off);
    EXPECT_EQ(enumFromRaw<ScanEffect>("none"), std::nullopt);
    EXPECT_EQ(enumFromRaw<CardStyle>("Liquid"), std::nullopt);
    EXPECT_EQ(enumFromRaw<TempUnit>("auto"), TempUnit::automatic);

    nlohmann::json encoded = TempUnit::fahrenheit;
    EXPECT_EQ(encoded.dump(), "\"fahrenheit\"");
    EXPECT_EQ(nlohmann::json("eager").get<Sensitivity>(), Sensitivity::eager);
    // A string that is no raw value fails to decode.
    EXPECT_THROW(nlohmann::json("Eager").get<Sensitivity>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json(3).get<AppearanceMode>(), nlohmann::json::exception);
}

TEST(IdentifiersTest, BuildPhaseHasFourIntegerRawValues) {
    EXPECT_EQ(buildPhaseFromRaw(4), std::nullopt);
    EXPECT_EQ(buildPhaseFromRaw(-1), std::nullopt);
    EXPECT_EQ(buildPhaseFromRaw(0), BuildPhase::watching);
    EXPECT_EQ(rawValue(BuildPhase::doneIdle), 3);
}

}  // namespace
}  // namespace identifiersTest
}  // namespace vantry
