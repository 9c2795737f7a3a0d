#include "FakeHelperServer.h"
#include "HelperTestSupport.h"

#include "helper/BlockingHelperCall.h"
#include "helper/HelperEndpoint.h"
#include "helper/MaintenanceTaskID.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <thread>

namespace vantry::test {
namespace fanDaemonTest {
namespace {

using nlohmann::json;
using Action = FakeHelperServer::Action;
using Clock = std::chrono::steady_clock;
using HelperReplies::OkMessage;


std::size_t occurrences(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

class FanDaemonTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApp(); }

    // Time-outs are the calls' own: no administrator's prompt to wait for.
    std::unique_ptr<FanDaemon> clientFor(const std::string& socketPath) {
        auto client = std::make_unique<FanDaemon>(endpointAt(socketPath), registration);
        client->promptSeconds = 0;
        return client;
    }

    std::string hwmonTree() { return writeFanHwmonTree(folder); }

    TempFolder folder;
    std::shared_ptr<FakeRegistration> registration = std::make_shared<FakeRegistration>();
};

TEST_F(FanDaemonTest, TalksToTheRealDaemonOverOneSharedConnection) {
    DaemonProcess daemon(folder, {.hwmonRoot = hwmonTree()});
    ASSERT_TRUE(waitForSocket(daemon.socketPath()));
    auto client = clientFor(daemon.socketPath());

    // Two calls started before either reply share the one connection.
    auto first = client->capabilities(8);
    auto second = client->setFan(0, true, 3480, 12);
    auto fans = await(std::move(first));
    auto written = await(std::move(second));
    ASSERT_EQ(fans.size(), 1u);
    EXPECT_EQ(fans[0].minRPM, 1200);
    EXPECT_EQ(fans[0].maxRPM, 5000);
    EXPECT_TRUE(fans[0].controllable);
    EXPECT_EQ(written, (OkMessage{true, std::nullopt}));
    EXPECT_EQ(readFile(folder / "hwmon/hwmon0/fan1_target"), "3480\n");
    EXPECT_TRUE(client->hasConnection());
    EXPECT_EQ(occurrences(daemon.log(), "accepted connection"), 1u);

    // The ping answers the version, on a connection of its own.
    EXPECT_EQ(await(client->pingAsync(8)), std::optional<std::string>("16"));
    EXPECT_EQ(occurrences(daemon.log(), "accepted connection"), 2u);

    auto reset = await(client->resetAllToAuto(12));
    EXPECT_TRUE(reset.ok);
}

TEST_F(FanDaemonTest, PingNeverQueuesBehindALongCall) {
    // Rebuilding the system's "Open With" lists takes eight seconds in this daemon.
    std::string slowTool = writeScript(folder, "tools/update-desktop-database", "#!/bin/sh\nsleep 8\necho done\n");
    DaemonProcess daemon(folder, {.tools = {{"update-desktop-database", slowTool}}});
    std::filesystem::create_directories(daemon.systemRoot() + "/usr/share/applications");
    ASSERT_TRUE(waitForSocket(daemon.socketPath()));
    auto client = clientFor(daemon.socketPath());

    auto longCall = client->runMaintenanceAsync({"launchservices"}, 20);
    auto start = Clock::now();
    auto version = await(client->pingAsync(5));
    EXPECT_EQ(version, std::optional<std::string>("16"));
    EXPECT_LT(secondsSince(start), 5.0) << "the ping did not wait for the long call";

    auto results = await(std::move(longCall));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].id, "launchservices");
    EXPECT_TRUE(results[0].ok);
}

TEST_F(FanDaemonTest, BlockingHandBackUsesItsOwnConnectionAndARealDeadline) {
    {
        DaemonProcess daemon(folder, {.hwmonRoot = hwmonTree()});
        ASSERT_TRUE(waitForSocket(daemon.socketPath()));
        auto client = clientFor(daemon.socketPath());
        ASSERT_TRUE(await(client->setFan(0, true, 5000, 12)).ok);
        // No event loop runs while it waits: the quit path blocks the main thread.
        EXPECT_TRUE(client->resetAllToAutoBlocking(20));
        EXPECT_EQ(readFile(folder / "hwmon/hwmon0/pwm1_enable"), "2\n");
    }
    TempFolder other;
    {
        FakeHelperServer silent(other, [](const DaemonRequest&) { return Action{Action::silent}; });
        FanDaemon client(endpointAt(silent.path()), registration);
        auto start = Clock::now();
        EXPECT_FALSE(client.resetAllToAutoBlocking(0.3));
        EXPECT_GE(secondsSince(start), 0.29);
        EXPECT_LT(secondsSince(start), 10.0);  // a real deadline, with room for a loaded machine
    }
    TempFolder third;
    FakeHelperServer refusing(third, [](const DaemonRequest&) {
        return Action{Action::reply, json{{"ok", false}, {"error", "SMC unavailable"}}};
    });
    FanDaemon client(endpointAt(refusing.path()), registration);
    auto start = Clock::now();
    EXPECT_FALSE(client.resetAllToAutoBlocking(20));
    EXPECT_LT(secondsSince(start), 10.0);  // the refusal ends the wait, not the deadline
}

TEST_F(FanDaemonTest, SilentDaemonGivesEveryFallbackAtItsTimeOut) {
    FakeHelperServer silent(folder, [](const DaemonRequest&) { return Action{Action::silent}; });
    auto client = clientFor(silent.path());
    auto start = Clock::now();
    EXPECT_EQ(await(client->setFan(0, true, 3000, 0.2)), (OkMessage{false, "Fan control timed out"}));
    EXPECT_GE(secondsSince(start), 0.19);
    EXPECT_EQ(await(client->resetAllToAuto(0.1)), (OkMessage{false, "Handing the fans back timed out"}));
    EXPECT_TRUE(await(client->capabilities(0.1)).empty());
    EXPECT_EQ(await(client->pingAsync(0.1)), std::nullopt);
    EXPECT_TRUE(await(client->runMaintenanceAsync({"dns"}, 0.1)).empty());
    EXPECT_EQ(await(client->fetchSystemConnections(0.1)), SystemConnections{});
    EXPECT_EQ(await(client->removeAsPrivileged({"/Library/Caches/x"}, PrivilegedRemoval::Target::systemCache, true,
                                               0.1)),
              std::nullopt);
    EXPECT_FALSE(await(client->probeReachable(false, 0.1)));
    EXPECT_TRUE(await(client->probeReachable(true, 0.1)));
}

TEST_F(FanDaemonTest, LateReplyIsDroppedAndTheConnectionStaysUsable) {
    FakeHelperServer slow(folder, [](const DaemonRequest& request) {
        if (request.operation == DaemonOperation::capabilities) {
            return Action{Action::reply, json{{"data", json::array()}}, 300ms};
        }
        return Action{Action::reply, json{{"ok", true}, {"error", nullptr}}};
    });
    auto client = clientFor(slow.path());
    EXPECT_EQ(await(client->removeAsPrivileged({"/Library/Caches/x"}, PrivilegedRemoval::Target::systemCache, true,
                                               0.1)),
              std::nullopt);
    // The removal's late answer (an empty list) reaches nobody; the next call
    // gets its own reply.
    EXPECT_EQ(await(client->setFan(0, false, 0, 2)), (OkMessage{true, std::nullopt}));
}

TEST_F(FanDaemonTest, RepliesThatDoNotDecodeGiveTheFallbackNeverAPartialList) {
    FakeHelperServer odd(folder, [](const DaemonRequest& request) {
        switch (request.operation) {
            case DaemonOperation::capabilities:
                return Action{Action::reply, json{{"data", json::array({json{{"index", 0},
                                                                             {"minRPM", 1},
                                                                             {"maxRPM", 2},
                                                                             {"currentRPM", 1},
                                                                             {"controllable", true}},
                                                                        json{{"index", "one"}}})}}};
            case DaemonOperation::runMaintenance: return Action{Action::reply, json{{"data", "[]"}}};
            case DaemonOperation::removeSystemCachePaths:
                return Action{Action::reply, json{{"data", json::array({json{{"path", 3}}})}}};
            default: return Action{Action::reply, json{{"ok", "yes"}}};
        }
    });
    auto client = clientFor(odd.path());
    EXPECT_TRUE(await(client->capabilities(2)).empty());
    EXPECT_TRUE(await(client->runMaintenanceAsync({"dns"}, 2)).empty());
    EXPECT_EQ(await(client->removeAsPrivileged({"/Library/Caches/x"}, PrivilegedRemoval::Target::systemCache, true,
                                               2)),
              std::nullopt);
    EXPECT_EQ(await(client->setFan(0, true, 1, 2)), (OkMessage{false, "The helper's reply could not be read."}));
}

TEST_F(FanDaemonTest, InterruptionFailsPendingCallsAndTheNextCallReconnects) {
    std::atomic<int> setFans{0};
    FakeHelperServer flaky(folder, [&](const DaemonRequest& request) {
        if (request.operation == DaemonOperation::setFan && setFans++ == 0) return Action{Action::close};
        return Action{Action::reply, json{{"ok", true}, {"error", nullptr}}};
    });
    auto client = clientFor(flaky.path());
    int interruptions = 0;
    client->onInterruption = [&] { ++interruptions; };

    EXPECT_EQ(await(client->setFan(0, true, 1, 5)),
              (OkMessage{false, "The connection to the helper was interrupted."}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return interruptions == 1; }, 20'000));
    EXPECT_FALSE(client->hasConnection());

    EXPECT_EQ(await(client->setFan(0, true, 1, 5)), (OkMessage{true, std::nullopt}));
    EXPECT_EQ(flaky.connectionsAccepted(), 2);
    EXPECT_EQ(interruptions, 1);

    // A frame that is not JSON interrupts too.
    TempFolder other;
    FakeHelperServer garbled(other, [](const DaemonRequest&) { return Action{Action::garbage}; });
    auto second = clientFor(garbled.path());
    EXPECT_TRUE(await(second->capabilities(5)).empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second->hasConnection(); }, 20'000));
}

TEST_F(FanDaemonTest, ClosingTheConnectionEndsPendingCallsWithTheirErrorValue) {
    FakeHelperServer silent(folder, [](const DaemonRequest&) { return Action{Action::silent}; });
    auto client = clientFor(silent.path());
    auto pending = client->setFan(0, true, 1, 10);
    auto start = Clock::now();
    client->closeConnection();
    EXPECT_EQ(await(std::move(pending)), (OkMessage{false, "The connection to the helper was invalidated."}));
    EXPECT_LT(secondsSince(start), 5.0) << "ended by the close, not the 10 s time-out";

    bool dropped = false;
    ASSERT_TRUE(client->proxy([](const std::string&) {}).has_value());
    client->dropConnection([&] { dropped = true; });
    EXPECT_TRUE(client->hasConnection());  // later, on the main thread
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropped; }, 20'000));
    EXPECT_FALSE(client->hasConnection());
}

TEST_F(FanDaemonTest, GuardsAnswerWithoutContactingTheDaemon) {
    FakeHelperServer server(folder, [](const DaemonRequest&) {
        return Action{Action::reply, json{{"text", "dump"}, {"data", json::array()}}};
    });
    auto client = clientFor(server.path());
    // An empty path list, even with the helper enabled.
    EXPECT_EQ(await(client->removeViaHelper({}, PrivilegedRemoval::Target::trashItem)), std::nullopt);

    registration->current = HelperRegistrationStatus::requiresApproval;
    EXPECT_EQ(await(client->removeViaHelper({"/Library/Caches/x"}, PrivilegedRemoval::Target::systemCache)),
              std::nullopt);
    EXPECT_EQ(await(client->fetchSystemConnections(1)), SystemConnections{});
    EXPECT_FALSE(await(client->probeReachable(false, 1)));
    EXPECT_EQ(server.connectionsAccepted(), 0);

    registration->current = HelperRegistrationStatus::enabled;
    EXPECT_EQ(await(client->fetchSystemConnections(1)), (SystemConnections{"dump", std::nullopt}));
    auto removed = await(client->removeViaHelper({"/Library/Caches/x"}, PrivilegedRemoval::Target::appBundle));
    ASSERT_TRUE(removed);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].operation, DaemonOperation::removeAppBundles);
    EXPECT_TRUE(requests[1].arguments.permanent);
}

TEST_F(FanDaemonTest, NamesThatAreNotUTF8AreNeverSentAltered) {
    FakeHelperServer server(folder, [](const DaemonRequest&) {
        return Action{Action::reply, json{{"data", json::array()}, {"ok", true}, {"error", nullptr}}};
    });
    auto client = clientFor(server.path());
    const std::string odd = "/var/cache/app/caf\xe9";  // Latin-1, as an old archive may leave it
    auto removed = await(client->removeViaHelper({"/var/cache/app/plain", odd}, PrivilegedRemoval::Target::systemCache));
    EXPECT_TRUE(removed.has_value());
    EXPECT_EQ(await(client->removeViaHelper({odd}, PrivilegedRemoval::Target::systemCache)), std::nullopt);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].arguments.paths, std::vector<std::string>{"/var/cache/app/plain"});
}

TEST_F(FanDaemonTest, NoDaemonGivesTheUnreachableValues) {
    auto client = clientFor(folder / "nothing-here.sock");
    EXPECT_EQ(await(client->setFan(0, true, 1, 5)), (OkMessage{false, "Fan daemon unreachable"}));
    EXPECT_EQ(await(client->resetAllToAuto(5)), (OkMessage{false, "Fan daemon unreachable"}));
    EXPECT_FALSE(client->resetAllToAutoBlocking(2));
    EXPECT_FALSE(client->hasConnection());
}

// The helper closes a connection left idle; with nothing asked on it that is
// no interruption of the helper (nothing to reconcile), and the next call
// simply connects again.
TEST_F(FanDaemonTest, AnIdleConnectionTheHelperClosesIsNoInterruption) {
    DaemonProcess daemon(folder, {.extraArguments = {"--idle-timeout", "0.5"}});
    ASSERT_TRUE(waitForSocket(daemon.socketPath()));
    auto client = clientFor(daemon.socketPath());
    int interruptions = 0;
    client->onInterruption = [&] { ++interruptions; };
    EXPECT_TRUE(await(client->capabilities(8)).empty());
    ASSERT_TRUE(daemon.waitForLog(": idle"));
    QTest::qWait(200);
    EXPECT_EQ(interruptions, 0);
    EXPECT_TRUE(await(client->capabilities(8)).empty());
    EXPECT_EQ(occurrences(daemon.log(), "accepted connection"), 2u);
    EXPECT_EQ(interruptions, 0);
}

TEST_F(FanDaemonTest, OnlyASocketOwnedByTheTrustedOwnerIsTakenForTheHelper) {
    FakeHelperServer server(folder, [](const DaemonRequest&) { return Action{Action::reply, json{{"text", "16"}}}; });
    auto trusted = connectToHelper(endpointAt(server.path()));
    ASSERT_TRUE(trusted.has_value());
    ::close(*trusted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connectionsAccepted() == 1; }, 20'000));

    HelperEndpoint otherOwner{server.path(), ::getuid() + 1};
    EXPECT_EQ(connectToHelper(otherOwner).error(), HelperConnectError::untrustedOwner);
    FanDaemon client(otherOwner, registration);
    EXPECT_EQ(await(client.pingAsync(1)), std::nullopt);
    EXPECT_EQ(await(client.setFan(0, true, 1, 1)), (OkMessage{false, "Fan daemon unreachable"}));
    EXPECT_EQ(server.connectionsAccepted(), 1);

    EXPECT_EQ(connectToHelper(endpointAt(folder / "missing.sock")).error(), HelperConnectError::missing);
    EXPECT_EQ(connectToHelper(endpointAt(folder.write("plain-file", "x"))).error(), HelperConnectError::notASocket);

    ::chmod(folder.path().c_str(), 0777);
    EXPECT_EQ(connectToHelper(endpointAt(server.path())).error(), HelperConnectError::untrustedFolder);
    ::chmod(folder.path().c_str(), 0700);
}

TEST_F(FanDaemonTest, BlockingCallReportsWhyNoReplyCame) {
    auto missing = callHelperBlocking(endpointAt(folder / "none.sock"), DaemonOperation::ping, json::object(), 1s);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Vantry's helper is not running.");

    FakeHelperServer garbled(folder, [](const DaemonRequest&) { return Action{Action::garbage}; });
    auto unreadable = callHelperBlocking(endpointAt(garbled.path()), DaemonOperation::ping, json::object(), 1s);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error(), "The helper's reply could not be read.");
}

// An act that asks an administrator waits for the prompt on top of its own
// time-out; one that asks nobody does not.
TEST_F(FanDaemonTest, AnAdministratorsPromptIsPartOfTheActsWait) {
    FakeHelperServer silent(folder, [](const DaemonRequest&) { return Action{Action::silent}; });
    auto client = clientFor(silent.path());
    client->promptSeconds = 0.6;
    auto start = Clock::now();
    EXPECT_TRUE(await(client->capabilities(0.1)).empty());
    EXPECT_LT(secondsSince(start), 0.6);
    start = Clock::now();
    EXPECT_EQ(await(client->setFan(0, true, 3000, 0.1)), (OkMessage{false, "Fan control timed out"}));
    EXPECT_GE(secondsSince(start), 0.69);
}

// A refusal is the helper's answer, said as itself where the user reads the
// outcome: the fan's message, each path's problem, each task's output.
TEST_F(FanDaemonTest, EachRefusalIsSaidAsItself) {
    // (kind, the sentence, the app's own refusal: who refused)
    const std::vector<std::tuple<std::string, std::string, Refusal>> kinds{
        {"notAuthorized", "Not authorised: the system's policy does not let Vantry's helper do that for you.",
         Refusal::notPermitted},
        {"dismissed", "The administrator prompt was dismissed, so nothing was done.", Refusal::dismissed},
        {"noWayToAsk",
         "This needs an administrator's password, and the system has no way to ask for it here (no authentication "
         "agent is running), so nothing was done.",
         Refusal::noWayToAsk},
        {"authorityUnavailable",
         "The system's authorisation service (polkit) is not running, so Vantry's helper cannot be asked to act.",
         Refusal::noWayToAsk},
    };
    for (const auto& [kind, sentence, who] : kinds) {
        TempFolder place;
        FakeHelperServer refusing(place, [kind](const DaemonRequest&) {
            return Action{Action::reply, json{{"refusal", kind}}};
        });
        auto client = clientFor(refusing.path());
        EXPECT_EQ(await(client->setFan(0, true, 3000, 5)), (OkMessage{false, sentence})) << kind;
        auto removed = await(client->removeAsPrivileged({"/Library/Caches/a", "/Library/Caches/b"},
                                                        PrivilegedRemoval::Target::systemCache, true, 5));
        ASSERT_TRUE(removed) << kind;
        ASSERT_EQ(removed->size(), 2u);
        for (const auto& record : *removed) {
            EXPECT_FALSE(record.removed);
            EXPECT_EQ(record.problem, sentence) << kind;
        }
        auto tasks = await(client->runMaintenanceAsync({"dns"}, 5));
        ASSERT_EQ(tasks.size(), 1u) << kind;
        EXPECT_FALSE(tasks[0].ok);
        // The task's outcome is the refusal, never a missing tool.
        const Outcome ended = maintenanceHelperOutcome(tasks[0]);
        EXPECT_EQ(ended.kind, OutcomeKind::refused) << kind;
        EXPECT_EQ(ended.detail, sentence);
        EXPECT_TRUE(ended.isRefusal(who)) << kind;
        ASSERT_TRUE(client->lastRefusal());
        EXPECT_EQ(rawValue(*client->lastRefusal()), kind);
        // The connection listing carries its own refusal, never an empty listing.
        const SystemConnections connections = await(client->fetchSystemConnections(5));
        EXPECT_EQ(connections.listing, std::nullopt) << kind;
        ASSERT_TRUE(connections.refusal) << kind;
        EXPECT_EQ(HelperReplies::refusalSentence(*connections.refusal), sentence);
    }
}

// However many paths a removal names, each request fits the helper's frame
// cap, and the paths arrive whole and in order.
TEST_F(FanDaemonTest, LongRemovalListsAreSentInRequestsThatFitTheCap) {
    std::mutex seenLock;
    std::vector<std::size_t> sizes;
    std::vector<std::string> received;
    FakeHelperServer recording(folder, [&](const DaemonRequest& request) {
        json records = json::array();
        std::lock_guard guard(seenLock);
        sizes.push_back(request.arguments.paths.size());
        for (const auto& path : request.arguments.paths) {
            received.push_back(path);
            records.push_back({{"path", path}, {"removed", true}});
        }
        return Action{Action::reply, json{{"data", records}}};
    });
    auto client = clientFor(recording.path());
    std::vector<std::string> paths;
    // About 9 MB of paths: three requests at least.
    for (int index = 0; index < 40'000; ++index) paths.push_back("/Library/Caches/" + std::string(200, 'p') + std::to_string(index));
    auto removed = await(client->removeAsPrivileged(paths, PrivilegedRemoval::Target::systemCache, true, 60));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->size(), paths.size());
    EXPECT_EQ(received, paths);
    EXPECT_GE(sizes.size(), 3u);
    for (const auto& batch : FanDaemon::removalBatches(paths)) {
        EXPECT_LE(requestPayload(1, DaemonOperation::removeSystemCachePaths, json{{"paths", batch}}).size() + 4,
                  kMaxRequestFrameBytes);
    }
}

}  // namespace
}  // namespace fanDaemonTest
}  // namespace vantry::test
