#include "app/DesktopNavigation.h"
#include "app/SectionRoute.h"
#include "app/SidebarBadge.h"
#include "app/StatusItemTexts.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantry {
namespace shellTextsTest {
namespace {

using Inputs = SidebarBadgeInputs;

Inputs cleanScan(bool scanning, std::optional<Inputs::CleanReading::Progress> progress,
                 std::optional<std::size_t> findings = std::nullopt) {
    Inputs inputs;
    inputs.clean = Inputs::CleanReading{scanning, progress, findings};
    return inputs;
}

TEST(SidebarBadge, EachPageReadsItsOwnState) {
    struct Case {
        const char* what;
        DesktopSection section;
        Inputs inputs;
        SidebarBadge expected;
    };
    Inputs diskScanning;
    diskScanning.diskScanning = true;
    Inputs checking;
    checking.updatesChecking = true;
    checking.updatesCollecting = false;
    checking.updateCount = 4;
    Inputs checkedNone;
    checkedNone.updatesCollecting = false;
    Inputs checkedThree = checkedNone;
    checkedThree.updateCount = 3;
    Inputs uncheckedList;
    uncheckedList.updateCount = 3;
    Inputs surveying;
    surveying.leftoverScanning = true;
    Inputs surveyed;
    surveyed.leftoverScanned = true;
    surveyed.attributedLeftovers = 5;
    Inputs unattributed = surveyed;
    unattributed.attributedLeftovers = 0;
    Inputs noSurveyRecord;
    noSurveyRecord.leftoverScanned = true;
    Inputs twoTools;
    twoTools.activeQuickTools = 2;

    const std::vector<Case> cases{
        {"disk scan", DesktopSection::disk, diskScanning, SidebarBadge::progress()},
        {"disk idle", DesktopSection::disk, {}, SidebarBadge::none()},
        {"updates checking", DesktopSection::updates, checking, SidebarBadge::progress()},
        {"updates: none found", DesktopSection::updates, checkedNone, SidebarBadge::none()},
        {"updates: three", DesktopSection::updates, checkedThree, SidebarBadge::counted(3)},
        {"updates not read yet", DesktopSection::updates, uncheckedList, SidebarBadge::progress()},
        {"leftovers surveying", DesktopSection::leftovers, surveying, SidebarBadge::progress()},
        {"leftovers found", DesktopSection::leftovers, surveyed, SidebarBadge::counted(5)},
        {"leftovers all unattributed", DesktopSection::leftovers, unattributed, SidebarBadge::none()},
        {"leftovers without a survey", DesktopSection::leftovers, noSurveyRecord, SidebarBadge::none()},
        {"clean 3 of 10", DesktopSection::clean, cleanScan(true, {{3, 10}}), SidebarBadge::progress(0.3)},
        {"clean 0 of 10", DesktopSection::clean, cleanScan(true, {{0, 10}}), SidebarBadge::progress()},
        {"clean 10 of 10", DesktopSection::clean, cleanScan(true, {{10, 10}}), SidebarBadge::progress()},
        {"clean no targets", DesktopSection::clean, cleanScan(true, {{4, 0}}), SidebarBadge::progress()},
        {"clean before progress", DesktopSection::clean, cleanScan(true, std::nullopt), SidebarBadge::progress()},
        {"clean 12 findings", DesktopSection::clean, cleanScan(false, std::nullopt, 12), SidebarBadge::counted(12)},
        {"clean no findings", DesktopSection::clean, cleanScan(false, std::nullopt, 0), SidebarBadge::none()},
        {"clean without services", DesktopSection::clean, {}, SidebarBadge::none()},
        {"toolbox two on", DesktopSection::toolbox, twoTools, SidebarBadge::counted(2)},
        {"toolbox none on", DesktopSection::toolbox, {}, SidebarBadge::none()},
        {"other pages never", DesktopSection::devices, checkedThree, SidebarBadge::none()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sidebarBadge(c.section, c.inputs), c.expected) << c.what;
    }
    const SidebarBadge ring = sidebarBadge(DesktopSection::clean, cleanScan(true, {{3, 10}}));
    ASSERT_TRUE(ring.fraction);
    EXPECT_DOUBLE_EQ(*ring.fraction, 0.3);
    EXPECT_EQ(ring.rowBadgeNumber(), 0u);
    EXPECT_EQ(SidebarBadge::counted(12).rowBadgeNumber(), 12u);
}

TEST(StatusItemTexts, MetricsLineShowsReclaimableOnlyFromOneGigabyteWithAPid) {
    Snapshot reading;
    reading.freeGB = 6.2;
    reading.safeReclaimGB = 0.99;
    reading.safeReclaimPids = {42};
    const std::string cpuLine = "CPU 13% \u00b7 " + formatSizeGB(6.2);
    EXPECT_EQ(StatusItemTexts::metricsText(reading, 12.6), cpuLine);
    reading.safeReclaimGB = 1.0;
    EXPECT_EQ(StatusItemTexts::metricsText(reading, 12.6), "\u2193" + formatSizeGB(1.0) + " reclaimable");
    reading.safeReclaimPids.clear();
    EXPECT_EQ(StatusItemTexts::metricsText(reading, 12.6), cpuLine);
    // No reading, or one that is no usable number: a dash, still with the free amount.
    for (std::optional<double> cpu : {std::optional<double>(), std::optional(std::nan("")),
                                      std::optional(std::numeric_limits<double>::infinity())}) {
        EXPECT_EQ(StatusItemTexts::metricsText(reading, cpu), "CPU \u2014 \u00b7 " + formatSizeGB(6.2));
    }
}

TEST(StatusItemTexts, NudgeOnlyWhileMemoryIsUnderPressure) {
    Snapshot reading;
    reading.safeReclaimGB = 5;
    reading.safeReclaimPids = {7};
    EXPECT_FALSE(StatusItemTexts::nudgeText(true, MenuState::flowing, reading));
    EXPECT_FALSE(StatusItemTexts::nudgeText(false, MenuState::clogged, reading));
    EXPECT_EQ(StatusItemTexts::nudgeText(true, MenuState::clogged, reading), "\u2193" + formatSizeGB(5));
    EXPECT_EQ(StatusItemTexts::nudgeText(true, MenuState::backingUp, reading), "\u2193" + formatSizeGB(5));
    reading.safeReclaimPids.clear();
    EXPECT_FALSE(StatusItemTexts::nudgeText(true, MenuState::clogged, reading));
}

TEST(StatusItemTexts, ToolTipNamesTheStateAndTheOrphans) {
    EXPECT_EQ(StatusItemTexts::toolTipText(MenuState::flowing, 0), "Vantry: flowing freely");
    EXPECT_EQ(StatusItemTexts::toolTipText(MenuState::paused, 1),
              "Vantry: paused — Autopilot snoozed · 1 agent orphan");
    EXPECT_EQ(StatusItemTexts::toolTipText(MenuState::clogged, 3),
              "Vantry: clogged — swapping to disk · 3 agent orphans");
    // The tray writes no text beside its picture: the line goes under the state.
    EXPECT_EQ(StatusItemTexts::trayToolTip(MenuState::flowing, 0, MenuBarDisplay::metrics, "CPU 5%", "\u21932 GB"),
              "Vantry: flowing freely\nCPU 5%");
    EXPECT_EQ(StatusItemTexts::trayToolTip(MenuState::clogged, 0, MenuBarDisplay::runner, "CPU 5%", "\u21932 GB"),
              "Vantry: clogged — swapping to disk\n\u21932 GB");
    EXPECT_EQ(StatusItemTexts::trayToolTip(MenuState::flowing, 0, MenuBarDisplay::runner, "CPU 5%", std::nullopt),
              "Vantry: flowing freely");
}

TEST(DesktopNavigation, GatedPagesGiveWayToTheOverview) {
    const std::set<FeatureFlag> none;
    EXPECT_EQ(effectiveSection(DesktopSection::network, none), DesktopSection::dashboard);
    EXPECT_EQ(effectiveSection(DesktopSection::fleet, none), DesktopSection::dashboard);
    EXPECT_EQ(effectiveSection(DesktopSection::developer, none), DesktopSection::dashboard);
    EXPECT_EQ(effectiveSection(DesktopSection::network, {FeatureFlag::network}), DesktopSection::network);
    EXPECT_EQ(effectiveSection(DesktopSection::clean, none), DesktopSection::clean);
    EXPECT_EQ(navigationTitle(DesktopSection::dashboard), "");
    EXPECT_EQ(navigationTitle(DesktopSection::startup), "Opens at login");
}

TEST(SectionRoute, RoutesAreEqualByCaseAndPayload) {
    EXPECT_EQ(SectionRoute::appProfile("org.gnome.Calculator"), SectionRoute::appProfile("org.gnome.Calculator"));
    EXPECT_NE(SectionRoute::appProfile("a"), SectionRoute::appProfile("b"));
    EXPECT_EQ(SectionRoute::systemGroup(SystemGroup::dock), SectionRoute::systemGroup(SystemGroup::dock));
    EXPECT_NE(SectionRoute::systemGroup(SystemGroup::dock), SectionRoute::systemGroup(SystemGroup::finder));
    EXPECT_NE(SectionRoute::systemLedger(), SectionRoute::systemGroup(SystemGroup::screenshots));
    EXPECT_EQ(SectionRoute::systemLedger(), SectionRoute::systemLedger());
    EXPECT_EQ(SectionRoute::appProfile("x").appIdentifier(), "x");
    EXPECT_TRUE(SectionRoute::systemLedger().isSystemLedger());
}

}  // namespace
}  // namespace shellTextsTest
}  // namespace vantry
