#include "apps/services/AppsState.h"
#include "overview/OverviewQueries.h"
#include "overview/services/OverviewState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace overviewStateTest {
namespace {

using namespace std::chrono;

TEST(OverviewStateTest, AFreshStateAndNotifyOnChange) {
    test::ensureApp();
    OverviewState state;
    EXPECT_EQ(state.backup(), std::optional<BackupStatus>(BackupStates::Unknown{}));
    EXPECT_EQ(state.macModel(), (MacModelName{"This Computer", std::nullopt}));
    EXPECT_FALSE(state.hasNVMeSMART());
    EXPECT_FALSE(state.readAt());
    EXPECT_FALSE(state.updatesReadAt());
    EXPECT_FALSE(state.sleepHolders());
    EXPECT_TRUE(state.pendingUpdates().empty());
    EXPECT_TRUE(state.wifiTrail().empty());

    QSignalSpy overview(&state, &OverviewState::overviewChanged);
    state.setBackup(BackupStatus{BackupStates::Running{}});
    state.setBackup(BackupStatus{BackupStates::Running{}});
    EXPECT_EQ(overview.count(), 1);
    state.setBackup(BackupStatus{BackupStates::Running{0.4}});
    EXPECT_EQ(overview.count(), 2);
    state.setBackup(std::nullopt);  // no backup tool here
    EXPECT_EQ(overview.count(), 3);

    QSignalSpy updates(&state, &OverviewState::updatesChanged);
    std::vector<PendingUpdate> list{{"apt", "2.6.2", "apt:apt", true, std::nullopt}};
    state.setPendingUpdates(list);
    state.setPendingUpdates(list);
    EXPECT_EQ(updates.count(), 1);
}

TEST(OverviewStateTest, TheWiFiTrail) {
    test::ensureApp();
    OverviewState state;
    QSignalSpy wifi(&state, &OverviewState::wifiChanged);
    WiFiReading reading{WiFiSignalBand::usable, -61, std::nullopt, 300.0};
    state.recordWiFi(reading);
    state.recordWiFi(reading);
    EXPECT_EQ(state.wifiTrail(), (std::vector<double>{-61, -61}));
    EXPECT_EQ(wifi.count(), 2);  // the trail grew both times
    state.recordWiFi(std::nullopt);
    EXPECT_FALSE(state.wifi());
    EXPECT_EQ(state.wifiTrail().size(), 2u);
    EXPECT_EQ(wifi.count(), 3);
    state.recordWiFi(std::nullopt);
    EXPECT_EQ(wifi.count(), 3);
    for (int rssi = -1; rssi >= -61; --rssi) state.recordWiFi(WiFiReading{WiFiSignalBand::weak, rssi, std::nullopt, {}});
    ASSERT_EQ(state.wifiTrail().size(), 60u);
    EXPECT_EQ(state.wifiTrail().front(), -2);
    EXPECT_EQ(state.wifiTrail().back(), -61);
}

TEST(OverviewStateTest, PublishingUpdates) {
    test::ensureApp();
    OverviewState state;
    const Date at = sys_days{year{2025} / May / 1};
    state.publishUpdates(std::nullopt, at);
    EXPECT_EQ(state.updatesReadAt(), at);
    EXPECT_TRUE(state.pendingUpdates().empty());

    SoftwareUpdateReading reading;
    reading.updates = {{"Firmware", "2", "fwupd:a", false, 5}};
    state.publishUpdates(reading, at + hours(1));
    EXPECT_FALSE(state.macOSUpdateTitle());
    reading.updates.push_back({"apt", "2.6.2", "apt:apt", true, std::nullopt});
    state.publishUpdates(reading, at + hours(2));
    EXPECT_EQ(state.macOSUpdateTitle(), "Update the system");
    EXPECT_EQ(state.pendingUpdates().size(), 2u);
    EXPECT_EQ(state.updatesReadAt(), at + hours(2));
    // A missing reading keeps the list and stamps the time alone.
    state.publishUpdates(std::nullopt, at + hours(3));
    EXPECT_EQ(state.pendingUpdates().size(), 2u);
    EXPECT_EQ(state.updatesReadAt(), at + hours(3));
}

TEST(OverviewStateTest, DerivedQueries) {
    test::ensureApp();
    const Date now = sys_days{year{2025} / May / 1};
    auto app = [&](const char* name, std::optional<Date> lastUsed) {
        return InstalledApp(name, name, std::string("/Applications/") + name + ".app", std::nullopt, "1", 0, 0, {},
                            lastUsed, std::nullopt, false, false, "", false, std::nullopt);
    };
    const std::vector<InstalledApp> apps{app("Old", now - hours(24 * 400)), app("Edge", now - hours(24 * 365)),
                                         app("Unmeasured", std::nullopt), app("Older", now - hours(24 * 366))};
    std::vector<std::string> names;
    for (const auto& unused : appsUnusedFor(apps, now, 365 * 86'400.0)) names.push_back(unused.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Old", "Older"}));

    auto item = [](const char* label, BTMItem::Section section, bool enabled) {
        BTMItem entry;
        entry.name = label;
        entry.section = section;
        entry.enabled = enabled;
        return entry;
    };
    auto login = enabledOpenAtLogin({item("a", BTMItem::Section::openAtLogin, true),
                                     item("b", BTMItem::Section::openAtLogin, false),
                                     item("c", BTMItem::Section::allowInBackground, true),
                                     item("d", BTMItem::Section::openAtLogin, true)});
    ASSERT_EQ(login.size(), 2u);
    EXPECT_EQ(login[1].name, "d");

    AppsState appsState;
    OverviewState overview;
    EXPECT_FALSE(OverviewState::hasOverviewReadings(appsState, overview));
    overview.setUpdatesReadAt(now);
    EXPECT_TRUE(OverviewState::hasOverviewReadings(appsState, overview));
    OverviewState fresh;
    appsState.setStartupScanned(true);
    EXPECT_TRUE(OverviewState::hasOverviewReadings(appsState, fresh));
    AppsState withApps;
    withApps.setInstalled({app("One", std::nullopt)});
    EXPECT_TRUE(OverviewState::hasOverviewReadings(withApps, fresh));
}

}  // namespace
}  // namespace overviewStateTest
}  // namespace vantry
