#include "PowerProfilesStandIn.h"

#include "app/services/VantryModel.h"
#include "helper/EnergyReading.h"
#include "helper/services/EnergyService.h"
#include "model/services/AppServices.h"
#include "model/services/PowerState.h"
#include "processes/views/BatterySaverView.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"
#include "ui/KitTesting.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantry::test {
namespace energyTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(EnergyProfileTest, TheDaemonsProfilesAreTheModesInTheirOwnOrder) {
    struct Case {
        std::vector<std::string> offered;
        std::string active;
        std::optional<EnergyReading> reading;
    };
    const std::vector<Case> cases{
        {{"power-saver", "balanced", "performance"}, "balanced",
         EnergyReading{{EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower}, EnergyMode::automatic}},
        // The daemon's order is not the modes' order.
        {{"performance", "power-saver", "balanced"}, "performance",
         EnergyReading{{EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower}, EnergyMode::highPower}},
        // Hardware without a performance profile.
        {{"power-saver", "balanced"}, "power-saver",
         EnergyReading{{EnergyMode::automatic, EnergyMode::lowPower}, EnergyMode::lowPower}},
        // A profile this app does not know is neither offered nor shown.
        {{"power-saver", "balanced", "balanced-performance"}, "balanced-performance",
         EnergyReading{{EnergyMode::automatic, EnergyMode::lowPower}, EnergyMode::automatic}},
        {{"quiet"}, "quiet", std::nullopt},
        {{}, "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(energyReadingOf(c.active, c.offered), c.reading) << c.active;
    for (EnergyMode mode : allCases<EnergyMode>()) EXPECT_EQ(energyModeOfProfile(profileOfEnergyMode(mode)), mode);
    EXPECT_EQ(energyDoneText(EnergyMode::lowPower), "Energy Mode · Low Power");
}

class EnergyServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus.address(), "energy-client"));
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override {
        sheet.reset();
        service.reset();
        client.reset();
        QDBusConnection::disconnectFromBus("energy-client");
    }

    void startDaemon(QStringList offered, QString active) {
        daemon = std::make_unique<PowerProfilesStandIn>(bus.address(), std::move(offered), std::move(active));
        ASSERT_TRUE(daemon->registered());
    }

    EnergyService& startService() {
        EnergyServiceParts parts;
        parts.power = &model.power();
        parts.systemBus = *client;
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.timings.callMilliseconds = 5000;
        service = std::make_unique<EnergyService>(std::move(parts));
        services.energy = service.get();
        service->refresh();
        return *service;
    }

    BatterySaverView& openSheet() {
        sheet = std::make_unique<BatterySaverView>(model.process(), model.vitals(), model.power(), [] {});
        KitEnvironment::setOverrides(sheet.get(), {.services = &services});
        sheet->resize(BatterySaverView::kWidth, BatterySaverView::kMaxHeight);
        sheet->show();
        return *sheet;
    }

    // The service's first reading has landed: `modes` offered, or none and a reason.
    bool read(std::size_t modes) {
        return QTest::qWaitFor(
            [&] {
                const auto& power = model.power();
                return modes == 0 ? !power.energyUnavailable().empty() : power.energyModes().size() == modes;
            },
            10'000);
    }

    PrivateBus bus;
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<PowerProfilesStandIn> daemon;
    ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    VantryModel model;
    AppServices services;
    std::unique_ptr<EnergyService> service;
    std::unique_ptr<BatterySaverView> sheet;
    std::vector<RecordedToast> toasts;
};

TEST_F(EnergyServiceTest, TheStripShowsThreeProfilesAndAChoiceChangesTheDaemonsProfile) {
    startDaemon({"power-saver", "balanced", "performance"}, "balanced");
    startService();
    ASSERT_TRUE(read(3));
    auto& view = openSheet();
    ModeStrip* strip = view.energyStrip();
    ASSERT_TRUE(strip && strip->isVisible());
    EXPECT_EQ(strip->labels(), (QStringList{"Auto", "Low", "High"}));
    EXPECT_EQ(strip->selected(), 0);
    EXPECT_FALSE(view.energyNote()->isVisible());

    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->segmentRect(1).center().toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 10'000));
    EXPECT_EQ(daemon->active(), "power-saver");
    EXPECT_EQ(daemon->sets(), 1);
    EXPECT_THAT(toasts, ElementsAre(RecordedToast{"Energy Mode · Low Power", ToastStyle::success, "bolt.fill"}));
    EXPECT_EQ(model.power().energyMode(), EnergyMode::lowPower);
    EXPECT_FALSE(model.power().energyBusy());
    EXPECT_EQ(strip->selected(), 1);
}

TEST_F(EnergyServiceTest, ADaemonWithoutPerformanceOffersTwo) {
    startDaemon({"power-saver", "balanced"}, "power-saver");
    startService();
    ASSERT_TRUE(read(2));
    auto& view = openSheet();
    ASSERT_TRUE(view.energyStrip());
    EXPECT_EQ(view.energyStrip()->labels(), (QStringList{"Auto", "Low"}));
    EXPECT_EQ(view.energyStrip()->selected(), 1);
}

TEST_F(EnergyServiceTest, WithoutTheDaemonTheStripIsUnavailableWithItsReason) {
    startService();
    ASSERT_TRUE(read(0));
    EXPECT_TRUE(model.power().energyModes().empty());
    auto& view = openSheet();
    EXPECT_TRUE(!view.energyStrip() || !view.energyStrip()->isVisible());
    ASSERT_TRUE(view.energyNote());
    EXPECT_TRUE(view.energyNote()->isVisible());
    EXPECT_THAT(view.energyNote()->text().toStdString(), HasSubstr("power-profiles-daemon"));
    EXPECT_THAT(view.energyNote()->text().toStdString(), HasSubstr("not running"));

    // Choosing is not possible: nothing is offered.
    service->setMode(EnergyMode::lowPower);
    EXPECT_FALSE(model.power().energyBusy());
    EXPECT_TRUE(toasts.empty());
}

// power-profiles-daemon started after the app: its name taken on the bus
// brings the open sheet's strip within 5 s, with no restart and no other
// reading asked for; stopped again, the strip goes and the reason returns.
TEST_F(EnergyServiceTest, ADaemonStartedAfterTheAppReachesTheOpenStrip) {
    startService();
    ASSERT_TRUE(read(0));
    auto& view = openSheet();
    ASSERT_TRUE(view.energyNote() && view.energyNote()->isVisible());
    startDaemon({"power-saver", "balanced", "performance"}, "power-saver");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view.energyStrip() && view.energyStrip()->isVisible() && !view.energyNote()->isVisible(); }, 5'000))
        << "the daemon that came is not on the strip";
    EXPECT_EQ(view.energyStrip()->labels(), (QStringList{"Auto", "Low", "High"}));
    EXPECT_EQ(view.energyStrip()->selected(), 1);
    EXPECT_TRUE(model.power().energyUnavailable().empty());

    daemon.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.energyNote()->isVisible(); }, 5'000)) << "the daemon that went";
    EXPECT_TRUE(model.power().energyModes().empty());
    EXPECT_THAT(view.energyNote()->text().toStdString(), HasSubstr("not running"));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(EnergyServiceTest, ARefusedChangeIsSaidAndTheModeInForceComesBack) {
    startDaemon({"power-saver", "balanced", "performance"}, "balanced");
    startService();
    ASSERT_TRUE(read(3));
    daemon->refuse();
    service->setMode(EnergyMode::highPower);
    EXPECT_EQ(model.power().energyMode(), EnergyMode::highPower) << "shown at once, before the daemon answers";
    EXPECT_TRUE(model.power().energyBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 10'000));
    EXPECT_THAT(toasts, ElementsAre(RecordedToast{"Couldn't set Energy Mode — the system did not permit it",
                                                  ToastStyle::error, "exclamationmark.triangle"}));
    EXPECT_EQ(daemon->active(), "balanced");
    EXPECT_EQ(model.power().energyMode(), EnergyMode::automatic);
    EXPECT_FALSE(model.power().energyBusy());
}

TEST_F(EnergyServiceTest, AChangeMadeElsewhereIsFollowed) {
    startDaemon({"power-saver", "balanced", "performance"}, "balanced");
    startService();
    ASSERT_TRUE(read(3));
    daemon->changeElsewhere("performance");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.power().energyMode() == EnergyMode::highPower; }, 10'000));
    EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace energyTest
}  // namespace vantry::test
