#include "FakeHelperServer.h"
#include "HelperTestSupport.h"

#include "helper/EnergyReading.h"
#include "helper/PrivilegedMaintenance.h"
#include "helper/services/EnergyService.h"
#include "model/services/PowerState.h"
#include "support/FakeCommandRunner.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantry::test {
namespace energyTest {
namespace {

using nlohmann::json;
using Action = FakeHelperServer::Action;
using ::testing::ElementsAre;

const char* kLaptopCap =
    "Capabilities for AC Power:\n displaysleep\n lowpowermode\n highpowermode\n"
    "Capabilities for Battery Power:\n lowpowermode\n";
const char* kLaptopCapOnAC = "Capabilities for AC Power:\n displaysleep\n lowpowermode\n highpowermode\n";
const char* kLaptopCustom =
    "Battery Power:\n Sleep On Power Button 1\n powermode            1\n"
    "AC Power:\n powermode 2\n displaysleep 10\n";

TEST(EnergyReadingTest, OfferedModesAndActiveSupply) {
    EXPECT_THAT(parseEnergyModes("x lowpowermode y"), ElementsAre(EnergyMode::automatic, EnergyMode::lowPower));
    EXPECT_THAT(parseEnergyModes("nothing"), ElementsAre(EnergyMode::automatic));
    EXPECT_THAT(parseEnergyModes(kLaptopCap),
                ElementsAre(EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower));
    EXPECT_EQ(parseActiveSupply(kLaptopCapOnAC), PowerSupply::ac);
    EXPECT_EQ(parseActiveSupply("capabilities for battery power:\n"), PowerSupply::battery);
    EXPECT_EQ(parseActiveSupply("Capabilities for AC Power\n"), std::nullopt);  // no colon
    EXPECT_EQ(parseActiveSupply(""), std::nullopt);
}

TEST(EnergyReadingTest, ProfilesPerSection) {
    auto laptop = parsePowerProfiles(kLaptopCustom);
    EXPECT_EQ(laptop, (PowerProfiles{true, true, EnergyMode::lowPower, EnergyMode::highPower}));
    EXPECT_EQ((EnergyReading{{}, laptop, PowerSupply::ac}).shownMode(), EnergyMode::highPower);
    EXPECT_EQ((EnergyReading{{}, laptop, std::nullopt}).shownMode(), EnergyMode::lowPower);

    auto desktop = parsePowerProfiles("AC Power:\n powermode 2\n");
    EXPECT_EQ(desktop, (PowerProfiles{false, true, std::nullopt, EnergyMode::highPower}));
    EXPECT_EQ((EnergyReading{{}, desktop, PowerSupply::battery}).shownMode(), EnergyMode::highPower);

    for (const char* value : {"0", "3", "9"}) {
        EXPECT_EQ(parsePowerProfiles(std::string("AC Power:\n\tpowermode ") + value + "\n").ac, EnergyMode::automatic);
    }
    EXPECT_EQ(parsePowerProfiles("AC Power:\n powermode high\n").ac, std::nullopt);
    // Before any header, and under a header without a colon: ignored.
    EXPECT_EQ(parsePowerProfiles(" powermode 1\nAC Power\n powermode 2\n"), (PowerProfiles{false, false, {}, {}}));
    // A later line of the same section wins.
    EXPECT_EQ(parsePowerProfiles("AC Power:\n powermode 1\n powermode 2\n").ac, EnergyMode::highPower);
    EXPECT_EQ((EnergyReading{{}, PowerProfiles{}, std::nullopt}).shownMode(), EnergyMode::automatic);

    EXPECT_EQ(settingValue("powermode", "  powermode\t 7 extra"), 7);
    EXPECT_EQ(settingValue("powermode", "powermode"), std::nullopt);
    EXPECT_EQ(settingValue("powermode", "xpowermode 1"), std::nullopt);
    EXPECT_EQ(settingValue("powermode", "powermode 1x"), std::nullopt);

    EXPECT_EQ(energyDoneText(EnergyMode::lowPower, true), "Energy Mode · Low Power — on battery and plugged in");
    EXPECT_EQ(energyDoneText(EnergyMode::highPower, false), "Energy Mode · High Power");
}

TEST(EnergyReadingTest, ToolFailuresGiveNoReading) {
    FakeCommandRunner commands;
    std::string why;
    EXPECT_EQ(readEnergy(commands, &why), std::nullopt);  // pmset missing, as on Linux
    EXPECT_EQ(why, "") << "an absent tool is no failure to report";
    why = "not read";
    commands.answer("/usr/bin/pmset", {"-g", "cap"}, {"", "", 3});
    EXPECT_EQ(readEnergy(commands, &why), std::nullopt);
    EXPECT_EQ(why, "/usr/bin/pmset exited 3");
    commands.answer("/usr/bin/pmset", {"-g", "cap"}, {kLaptopCap, "", 0});
    commands.answer("/usr/bin/pmset", {"-g", "custom"}, {"", "", 0});
    EXPECT_EQ(readEnergy(commands, &why), std::nullopt);
    EXPECT_EQ(why, "/usr/bin/pmset printed nothing");
    commands.answer("/usr/bin/pmset", {"-g", "custom"}, {kLaptopCustom, "", 0});
    auto reading = readEnergy(commands);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->profiles.battery, EnergyMode::lowPower);
    EXPECT_EQ(commands.calls().back().timeoutSeconds, std::optional<double>(20));
}

class EnergyServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApp(); }

    void start(const std::string& socketPath) {
        daemon = std::make_unique<FanDaemon>(endpointAt(socketPath), registration);
        EnergyServiceParts parts;
        parts.power = &power;
        parts.daemon = daemon.get();
        parts.commands = commands;
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string>) {
            toasts.push_back(text);
            styles.push_back(style);
        };
        parts.timings.daemonSeconds = 2;
        service = std::make_unique<EnergyService>(std::move(parts));
    }

    void laptopOnAC() {
        commands->answer("/usr/bin/pmset", {"-g", "cap"}, {kLaptopCapOnAC, "", 0});
        commands->answer("/usr/bin/pmset", {"-g", "custom"}, {kLaptopCustom, "", 0});
    }

    std::size_t prompts() const {
        std::size_t count = 0;
        for (const auto& call : commands->calls()) count += call.executable == "/bin/sh";
        return count;
    }

    TempFolder folder;
    std::shared_ptr<FakeRegistration> registration = std::make_shared<FakeRegistration>();
    std::shared_ptr<FakeCommandRunner> commands = std::make_shared<FakeCommandRunner>();
    PowerState power;
    std::unique_ptr<FanDaemon> daemon;
    std::unique_ptr<EnergyService> service;
    std::vector<std::string> toasts;
    std::vector<ToastStyle> styles;
};

TEST_F(EnergyServiceTest, WithoutPmsetTheStateStaysAsItWas) {
    start(folder / "none.sock");
    power.setEnergyMode(EnergyMode::lowPower);
    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return commands->calls().size() >= 1; }, 20'000));
    QTest::qWait(50);
    EXPECT_EQ(power.energyMode(), EnergyMode::lowPower);
    EXPECT_THAT(power.energyModes(), ElementsAre(EnergyMode::automatic));
}

TEST_F(EnergyServiceTest, HelperSetsTheModeWithoutAPrompt) {
    laptopOnAC();
    FakeHelperServer fake(folder, [](const DaemonRequest& request) {
        return Action{Action::reply, json{{"data", json::array({json{{"id", request.arguments.taskIDs.at(0)},
                                                                     {"ok", true}, {"exit", 0}, {"output", ""}}})}}};
    });
    start(fake.path());
    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.energyMode() == EnergyMode::highPower; }, 20'000));
    EXPECT_THAT(power.energyModes(), ElementsAre(EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower));

    service->setMode(EnergyMode::lowPower);
    EXPECT_EQ(power.energyMode(), EnergyMode::lowPower);  // shown at once
    EXPECT_TRUE(power.energyBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
    EXPECT_THAT(toasts, ElementsAre("Energy Mode · Low Power — on battery and plugged in"));
    EXPECT_FALSE(power.energyBusy());
    EXPECT_EQ(prompts(), 0u);
    EXPECT_EQ(fake.requests().at(0).arguments.taskIDs, (std::vector<std::string>{"energy.1"}));
    // The fresh reading puts back what pmset says (still high power here).
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.energyMode() == EnergyMode::highPower; }, 20'000));
}

TEST_F(EnergyServiceTest, AHelperFailureIsTheOutcomeAndNoPromptIsTried) {
    laptopOnAC();
    FakeHelperServer fake(folder, [](const DaemonRequest&) {
        return Action{Action::reply, json{{"data", json::array({json{{"id", "energy.2"}, {"ok", false}, {"exit", -1},
                                                                     {"output", "Unknown maintenance task"}}})}}};
    });
    start(fake.path());
    service->setMode(EnergyMode::highPower);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
    EXPECT_THAT(toasts, ElementsAre("Couldn't set Energy Mode — Unknown maintenance task"));
    EXPECT_EQ(styles.back(), ToastStyle::error);
    EXPECT_EQ(prompts(), 0u);
}

TEST_F(EnergyServiceTest, WithoutTheHelperOnePromptIsAskedAndCancellingRestoresTheMode) {
    laptopOnAC();
    registration->current = HelperRegistrationStatus::requiresApproval;
    commands->answer("/bin/sh", {"-c", PrivilegedMaintenance::adminPromptScript("pmset -a powermode 1")},
                     {"", "0:42: execution error: User canceled. (-128)", 1});
    start(folder / "none.sock");
    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.energyMode() == EnergyMode::highPower; }, 20'000));
    service->setMode(EnergyMode::lowPower);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
    EXPECT_THAT(toasts, ElementsAre("Couldn't set Energy Mode — Cancelled at the admin prompt"));
    EXPECT_EQ(prompts(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.energyMode() == EnergyMode::highPower; }, 20'000));

    // A helper that is enabled but silent also ends at the prompt.
    toasts.clear();
    registration->current = HelperRegistrationStatus::enabled;
    FakeHelperServer silent(folder, [](const DaemonRequest&) { return Action{Action::silent}; });
    start(silent.path());
    commands->answer("/bin/sh", {"-c", PrivilegedMaintenance::adminPromptScript("pmset -a powermode 2")}, {"", "", 0});
    service->setMode(EnergyMode::highPower);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
    EXPECT_THAT(toasts, ElementsAre("Energy Mode · High Power"));  // no profiles read by this service yet
    EXPECT_EQ(prompts(), 2u);
}

TEST(EnergyPromptTest, PromptResultsAndDetails) {
    FakeCommandRunner commands;
    const auto script = PrivilegedMaintenance::adminPromptScript("pmset -a powermode 0");
    EXPECT_EQ(EnergyService::runWithAdminPrompt(commands, "pmset -a powermode 0", 120),
              (EnergyService::PromptResult{false, "No such file or directory"}));
    EXPECT_EQ(commands.calls().at(0).timeoutSeconds, std::optional<double>(120));
    commands.answer("/bin/sh", {"-c", script}, {"", "", 0});
    EXPECT_EQ(EnergyService::runWithAdminPrompt(commands, "pmset -a powermode 0", 120),
              (EnergyService::PromptResult{true, std::nullopt}));
    commands.answer("/bin/sh", {"-c", script}, {"", "Error -128", 1});
    EXPECT_EQ(EnergyService::runWithAdminPrompt(commands, "pmset -a powermode 0", 120),
              (EnergyService::PromptResult{false, "Cancelled at the admin prompt"}));
}

}  // namespace
}  // namespace energyTest
}  // namespace vantry::test
