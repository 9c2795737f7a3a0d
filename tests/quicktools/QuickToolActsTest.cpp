#include "quicktools/services/QuickToolActs.h"

#include "QuickToolFakes.h"
#include "quicktools/services/QuickToolReadings.h"
#include "quicktools/views/QuickToolOptionsPanel.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitClock.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace quickToolActsTest {
namespace {

using test::listening;
using test::volume;
using Kind = QuickToolOutcome::Kind;
using Row = QuickToolOptionRow;

QuickToolOutcome switched(QuickToolID tool, bool on, std::optional<std::string> detail = std::nullopt) {
    return {tool, Kind::switched, on, std::move(detail), {}, {}};
}
QuickToolOutcome did(QuickToolID tool, std::vector<std::string> subjects = {}) {
    return {tool, Kind::did, false, std::nullopt, std::move(subjects), {}};
}
QuickToolOutcome failed(QuickToolID tool, std::string reason) {
    return {tool, Kind::failed, false, std::nullopt, {}, std::move(reason)};
}

// Keep Awake and presentation change their state inside the call.
class ActingQuickTools final : public test::RecordingQuickTools {
public:
    QuickToolsState* state = nullptr;
    bool awakeStarts = true;
    void setKeepAwake(bool on) override {
        RecordingQuickTools::setKeepAwake(on);
        state->setAwakeEnabled(on && awakeStarts);
    }
    void setPresentationMode(bool on) override {
        RecordingQuickTools::setPresentationMode(on);
        state->setPresentationActive(on);
    }
};

class QuickToolActs : public ::testing::Test {
protected:
    void SetUp() override {
        acting.state = &world.quickTools;
        world.services.quickTools = &acting;
    }
    std::vector<QuickToolOutcome> press(QuickToolID tool, bool withServices = true) {
        std::vector<QuickToolOutcome> outcomes;
        performQuickTool(tool, world.model(), withServices ? &world.services : nullptr,
                         [&](const QuickToolOutcome& outcome) { outcomes.push_back(outcome); });
        return outcomes;
    }
    std::vector<QuickToolOutcome> choose(QuickToolID tool, const Row& row, bool withServices = true) {
        std::vector<QuickToolOutcome> outcomes;
        performQuickToolRow(tool, row, world.model(), withServices ? &world.services : nullptr,
                            [&](const QuickToolOutcome& outcome) { outcomes.push_back(outcome); });
        return outcomes;
    }
    test::QuickToolWorld world;
    ActingQuickTools acting;
};

TEST_F(QuickToolActs, OnePressGivesOneOutcomeAndOneCall) {
    world.quickTools.setMicMuted(false);
    world.quickTools.setHiddenFilesShown(true);
    world.network.setSockets({listening(5173, 40, "node")});
    const struct {
        QuickToolID tool;
        QuickToolOutcome outcome;
        std::vector<std::string> calls;
    } cases[] = {
        {QuickToolID::dns, did(QuickToolID::dns), {"flushDNS"}},
        {QuickToolID::ip, did(QuickToolID::ip), {"copyLocalIP"}},
        {QuickToolID::strip, did(QuickToolID::strip), {"stripClipboard"}},
        // The microphone and hidden files change later: the outcome is what was asked.
        {QuickToolID::mic, switched(QuickToolID::mic, true), {"setMicMuted(true)"}},
        {QuickToolID::files, switched(QuickToolID::files, false), {"toggleHiddenFiles"}},
        {QuickToolID::present, switched(QuickToolID::present, true), {"setPresentationMode(true)"}},
        {QuickToolID::awake, switched(QuickToolID::awake, true), {"setKeepAwake(true)"}},
        {QuickToolID::ports, did(QuickToolID::ports, {"5173"}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.tool)));
        acting.calls.clear();
        EXPECT_EQ(press(c.tool), std::vector<QuickToolOutcome>{c.outcome});
        EXPECT_EQ(acting.calls, c.calls);
    }
    EXPECT_EQ(world.networkService.closed.size(), 1u);
}

TEST_F(QuickToolActs, WithoutServicesNothingIsCalledAndSwitchesReportTheirUnchangedState) {
    world.quickTools.setMicMuted(true);
    world.volumesAre({volume("d1", "Stick", true, false)});
    EXPECT_EQ(press(QuickToolID::mic, false), std::vector<QuickToolOutcome>{switched(QuickToolID::mic, true)});
    EXPECT_EQ(press(QuickToolID::awake, false), std::vector<QuickToolOutcome>{switched(QuickToolID::awake, false)});
    EXPECT_EQ(press(QuickToolID::dns, false), std::vector<QuickToolOutcome>{did(QuickToolID::dns)});
    // Ejecting without the devices service reports nothing at all.
    EXPECT_TRUE(press(QuickToolID::eject, false).empty());
    EXPECT_TRUE(choose(QuickToolID::eject, Row{"d1", "Stick"}, false).empty());
    EXPECT_TRUE(acting.calls.empty());
}

TEST_F(QuickToolActs, KeepAwakeThatCannotStartSaysOff) {
    acting.awakeStarts = false;
    EXPECT_EQ(press(QuickToolID::awake), std::vector<QuickToolOutcome>{switched(QuickToolID::awake, false)});
}

TEST_F(QuickToolActs, SubjectsOfferDevelopmentPortsByPortAndEjectableDrives) {
    world.network.setSockets({
        listening(8080, 10, "python3"),
        listening(5432, 11, "postgres"),  // a service port
        listening(3000, 12, "node", std::string("web"), SpawnerKind::container),
        listening(4200, 13, "ng", std::string("shop"), SpawnerKind::shell),
        listening(9000, 14, "minio", {}, SpawnerKind::daemon),
        listening(3000, 15, "node", std::string("api")),
        listening(3000, 15, "node", std::string("api")),  // its IPv6 twin
    });
    auto established = listening(5173, 16, "vite");
    established.state = NetworkState::established;
    auto sockets = world.network.sockets();
    sockets.push_back(established);
    world.network.setSockets(sockets);
    world.volumesAre({volume("root", "System", false, true), volume("d1", "Stick", true, false, 32'500'000'000),
                      volume("d2", "Card", true, true), volume("d3", "Backup", true, false, 0, {"rsync", "tar"})});

    const QuickToolSubjects subjects = quickToolSubjects(world.model());
    const std::vector<QuickToolPort> ports{{"3000", 3000, "api"}, {"3000", 3000, "api"}, {"4200", 4200, "shop"},
                                           {"8080", 8080, "python3"}};
    EXPECT_EQ(subjects.ports, ports);
    ASSERT_EQ(subjects.drives.size(), 2u);
    EXPECT_EQ(subjects.drives[0], (QuickToolDrive{"d1", "Stick", std::string("32.5 GB"), std::nullopt}));
    EXPECT_EQ(subjects.drives[1], (QuickToolDrive{"d3", "Backup", std::nullopt, std::string("rsync")}));
    EXPECT_EQ(subjects.addresses.computerName, "studio");
    EXPECT_FALSE(subjects.addresses.network);
    world.name.clear();
    EXPECT_FALSE(quickToolSubjects(world.model()).addresses.computerName);
}

TEST_F(QuickToolActs, EndingPortHoldersClosesOnlyWhatStillPassesTheRuleAsTheProcessTheListingSaw) {
    auto unknownStart = listening(8080, 21, "python3");
    unknownStart.startTime = 0;
    world.network.setSockets({
        listening(3000, 20, "node"),
        listening(3000, 20, "node"),
        listening(3000, 30, "dockerd", {}, SpawnerKind::daemon),  // same port, not a development listener
        unknownStart,
    });
    std::vector<QuickToolOutcome> outcomes;
    endPortHolders({{"3000", 3000, "node"}, {"3000", 3000, "node"}, {"8080", 8080, "python3"}}, world.model(),
                   &world.services, [&](const QuickToolOutcome& outcome) { outcomes.push_back(outcome); });
    EXPECT_EQ(outcomes, std::vector<QuickToolOutcome>{did(QuickToolID::ports, {"3000", "3000", "8080"})});
    ASSERT_EQ(world.networkService.closed.size(), 2u);
    for (const auto& socket : world.networkService.closed) {
        EXPECT_EQ(socket.pid, 20);
        EXPECT_EQ(socket.startTime, 1020u);
    }
}

TEST_F(QuickToolActs, PortsFailWhenNothingQualifiesOrTheChosenHolderHasGone) {
    world.network.setSockets({listening(22, 5, "sshd")});
    EXPECT_EQ(press(QuickToolID::ports),
              std::vector<QuickToolOutcome>{failed(QuickToolID::ports, "nothing is listening on a development port")});
    EXPECT_EQ(choose(QuickToolID::ports, Row{"5173", "Port 5173"}),
              std::vector<QuickToolOutcome>{failed(QuickToolID::ports, "nothing is holding that port now")});
    world.network.setSockets({listening(5173, 9, "vite"), listening(5173, 10, "vite")});
    EXPECT_EQ(choose(QuickToolID::ports, Row{"5173", "Port 5173"}),
              std::vector<QuickToolOutcome>{did(QuickToolID::ports, {"5173"})});
    ASSERT_EQ(world.networkService.closed.size(), 1u);
    EXPECT_EQ(world.networkService.closed[0].pid, 9);
}

TEST_F(QuickToolActs, APortsPressEndsWhatListensAfterAFreshListing) {
    // The last listing saw nothing; a server started since.
    world.network.setSockets({});
    world.networkService.onRefresh = [this] { world.network.setScanning(true); };
    std::vector<QuickToolOutcome> outcomes;
    performQuickTool(QuickToolID::ports, world.model(), &world.services,
                     [&](const QuickToolOutcome& outcome) { outcomes.push_back(outcome); });
    EXPECT_TRUE(outcomes.empty()) << "it waits for the listing";
    EXPECT_EQ(world.networkService.refreshes, 1);
    world.network.setSockets({listening(5173, 9, "vite")});
    world.network.setScanning(false);
    EXPECT_EQ(outcomes, std::vector<QuickToolOutcome>{did(QuickToolID::ports, {"5173"})});
    ASSERT_EQ(world.networkService.closed.size(), 1u);
    EXPECT_EQ(world.networkService.closed[0].pid, 9);

    // A listing already under way may have begun before the server: one more is read.
    outcomes.clear();
    world.networkService.closed.clear();
    world.network.setSockets({});
    world.network.setScanning(true);
    performQuickTool(QuickToolID::ports, world.model(), &world.services,
                     [&](const QuickToolOutcome& outcome) { outcomes.push_back(outcome); });
    world.network.setScanning(false);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(world.networkService.refreshes, 3);
    world.network.setSockets({listening(8000, 12, "python3")});
    world.network.setScanning(false);
    EXPECT_EQ(outcomes, std::vector<QuickToolOutcome>{did(QuickToolID::ports, {"8000"})});
    // Once only: a later listing reports nothing more.
    world.network.setScanning(true);
    world.network.setScanning(false);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(QuickToolActs, EjectSweepOutcomes) {
    const EjectRefusal held{"Backup", {{0, 7, "mds", 1}}, "busy"};
    const EjectRefusal bare{"Card", {}, "busy"};
    const struct {
        const char* name;
        std::vector<std::string> ejected;
        std::vector<EjectRefusal> refused;
        bool listingFailed;
        QuickToolOutcome outcome;
    } cases[] = {
        {"listing failed", {"Stick"}, {}, true,
         failed(QuickToolID::eject, "this computer's list of drives could not be read")},
        {"every drive refused", {}, {held, bare}, false, failed(QuickToolID::eject, "Backup is in use by mds")},
        {"refused without a holder", {}, {bare}, false, failed(QuickToolID::eject, "Card is in use")},
        {"one went, one refused", {"Stick"}, {held}, false, did(QuickToolID::eject, {"Stick"})},
        {"nothing to eject", {}, {}, false, did(QuickToolID::eject)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ejectSweepOutcome(c.ejected, c.refused, c.listingFailed), c.outcome);
    }
}

TEST_F(QuickToolActs, EjectReportsWhenTheSweepEnds) {
    const auto outcomes = std::make_shared<std::vector<QuickToolOutcome>>();
    performQuickTool(QuickToolID::eject, world.model(), &world.services,
                     [outcomes](const QuickToolOutcome& outcome) { outcomes->push_back(outcome); });
    EXPECT_TRUE(outcomes->empty());
    ASSERT_TRUE(world.devicesService.sweep);
    world.devicesService.sweep(EjectSweep{{"Stick", "Card"}, {}, {"Odd"}, false});
    EXPECT_EQ(*outcomes, std::vector<QuickToolOutcome>{did(QuickToolID::eject, {"Stick", "Card"})});
}

TEST_F(QuickToolActs, DriveRowsEjectThatDriveOrSayItIsGone) {
    world.volumesAre({volume("d1", "Stick", true, false)});
    const auto outcomes = std::make_shared<std::vector<QuickToolOutcome>>();
    auto report = [outcomes](const QuickToolOutcome& outcome) { outcomes->push_back(outcome); };
    performQuickToolRow(QuickToolID::eject, Row{"gone", "Gone"}, world.model(), &world.services, report);
    performQuickToolRow(QuickToolID::eject, Row{"d1", "Stick"}, world.model(), &world.services, report);
    ASSERT_EQ(world.devicesService.ejected, std::vector<std::string>{"d1"});
    world.devicesService.single(std::nullopt);
    performQuickToolRow(QuickToolID::eject, Row{"d1", "Stick"}, world.model(), &world.services, report);
    world.devicesService.single(std::string("Couldn't eject Stick \u00b7 in use by vim"));
    EXPECT_EQ(*outcomes, (std::vector<QuickToolOutcome>{failed(QuickToolID::eject, "that drive is no longer connected"),
                                                        did(QuickToolID::eject, {"Stick"}),
                                                        failed(QuickToolID::eject, "Couldn't eject Stick \u00b7 in use by vim")}));
    // A row that cannot be chosen is not performed: it fails with its reason.
    Row busy{"d1", "Stick"};
    busy.unavailable = "in use by vim";
    EXPECT_EQ(choose(QuickToolID::eject, busy), std::vector<QuickToolOutcome>{failed(QuickToolID::eject, "in use by vim")});
    EXPECT_EQ(world.devicesService.ejected.size(), 2u);
}

TEST_F(QuickToolActs, AddressRowsCopyWhatTheyName) {
    EXPECT_EQ(choose(QuickToolID::ip, Row{"internet", "Internet address"}), std::vector<QuickToolOutcome>{did(QuickToolID::ip)});
    EXPECT_EQ(choose(QuickToolID::ip, Row{"name", "Computer name"}), std::vector<QuickToolOutcome>{did(QuickToolID::ip, {"studio"})});
    world.name.clear();
    EXPECT_EQ(choose(QuickToolID::ip, Row{"name", "Computer name"}), std::vector<QuickToolOutcome>{did(QuickToolID::ip, {""})});
    EXPECT_EQ(choose(QuickToolID::ip, Row{"network", "Network address"}), std::vector<QuickToolOutcome>{did(QuickToolID::ip)});
    EXPECT_EQ(acting.calls, (std::vector<std::string>{"copyPublicIP", "copyComputerName", "copyComputerName", "copyLocalIP"}));
}

TEST_F(QuickToolActs, AwakeRowsChooseAndReportTheStateAfterwards) {
    Row screen{"screen", "Keep the screen on too"};
    screen.role = Row::Role::modifier;
    // Off: the modifier only flips the choice.
    EXPECT_EQ(choose(QuickToolID::awake, screen), std::vector<QuickToolOutcome>{switched(QuickToolID::awake, false)});
    EXPECT_TRUE(world.quickTools.awakeConfig().display);
    EXPECT_TRUE(acting.calls.empty());
    // A timed row turns it on; the detail is the end the service stores.
    acting.calls.clear();
    const auto outcomes = choose(QuickToolID::awake, Row{"indefinite", "Until I turn it off"});
    EXPECT_EQ(outcomes, std::vector<QuickToolOutcome>{switched(QuickToolID::awake, true)});
    EXPECT_EQ(world.quickTools.awakeConfig().duration, AwakeDuration::indefinite);
    world.quickTools.setAwakeUntil(std::chrono::system_clock::now() + std::chrono::hours(1));
    const auto timed = choose(QuickToolID::awake, Row{"hour", "One hour"});
    ASSERT_EQ(timed.size(), 1u);
    ASSERT_TRUE(timed[0].detail);
    EXPECT_EQ(timed[0].detail->rfind("Until ", 0), 0u);
    EXPECT_EQ(acting.calls, (std::vector<std::string>{"setKeepAwake(true)", "setKeepAwake(true)"}));
}

TEST_F(QuickToolActs, OutcomesCompareByContentInOrder) {
    EXPECT_NE(did(QuickToolID::ports, {"3000", "5173"}), did(QuickToolID::ports, {"5173", "3000"}));
    EXPECT_EQ(switched(QuickToolID::mic, true), switched(QuickToolID::mic, true));
    EXPECT_NE(switched(QuickToolID::mic, true), switched(QuickToolID::files, true));
}

// The port rows of the options panel must be held 1.4 s before they end anything.
TEST_F(QuickToolActs, PortRowsReleasedEarlyEndNothing) {
    test::ensureApp();
    test::KitClock clock;
    world.network.setSockets({listening(5173, 9, "vite")});
    auto options = QuickToolOptions::ports(quickToolSubjects(world.model()).ports);
    ASSERT_TRUE(options);
    QuickToolOptionsPanel panel(*options, [this](const Row& row) { choose(QuickToolID::ports, row); });
    panel.show();
    auto* port = panel.rows()[1];
    QTest::mousePress(port, Qt::LeftButton, {}, port->rect().center());
    clock.advance(std::chrono::milliseconds(1000));
    QTest::mouseRelease(port, Qt::LeftButton, {}, port->rect().center());
    clock.advance(std::chrono::milliseconds(2000));
    EXPECT_TRUE(world.networkService.closed.empty());
    QTest::mousePress(port, Qt::LeftButton, {}, port->rect().center());
    clock.advance(std::chrono::milliseconds(1400));
    QTest::mouseRelease(port, Qt::LeftButton, {}, port->rect().center());
    ASSERT_EQ(world.networkService.closed.size(), 1u);
    EXPECT_EQ(world.networkService.closed[0].port, 5173);
}

}  // namespace
}  // namespace quickToolActsTest
}  // namespace vantry
