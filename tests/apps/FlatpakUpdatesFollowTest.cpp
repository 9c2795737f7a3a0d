#include "apps/AppsServiceTestSupport.h"

#include "support/FlatpakStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vantry {
namespace flatpakUpdatesFollowTest {
namespace {

using namespace test::flatpakacts;

// Acts done back to back, as one command line or a script does them, or
// the user's own Check updates.
struct Burst { std::vector<Act> acts; };
struct CheckPressed {};
using Step = std::variant<Burst, CheckPressed>;

rc::Gen<Step> steps() {
    using namespace rc;
    return gen::weightedOneOf<Step>({
        {5, gen::map(gen::container<std::vector<Act>>(*gen::inRange(1, 5), acts(true)),
                     [](std::vector<Act> a) -> Step { return Burst{std::move(a)}; })},
        {1, gen::just<Step>(CheckPressed{})},
    });
}

// The apps service over the machine's runner and the stand-in flatpak,
// nothing else to ask: the system's installation is there with one app at
// launch, the user's is not made yet. Checked once, as at launch.
class FlatpakUpdatesFollow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& app : kApps) flatpak.publish(app, "b0");
        ASSERT_TRUE(truth.apply(Installed{false, 0}));
        ASSERT_TRUE(flatpak.perform(Installed{false, 0}, truth));
        harness.parts.commands = systemCommandRunner();
        harness.parts.updateSources.bundles = [] { return std::vector<InstalledBundle>{}; };
        harness.parts.updateSources.fetch = [](const AppFeedRequest&) -> QCoro::Task<std::optional<std::string>> {
            co_return std::nullopt;
        };
        harness.parts.updateSources.debianTools = [] { return std::optional<AppUpdateFeeds::LinuxUpdaters>(); };
        harness.parts.timings.flatpakQuiet = std::chrono::milliseconds(100);
        harness.parts.timings.flatpakLongest = std::chrono::milliseconds(1000);
        harness.apps.updatesWaiting().setSystemUpdates({});
        check();
    }
    void TearDown() override { harness.release(); }

    void check() {
        const int before[2] = {flatpak.cachedReads(false), flatpak.cachedReads(true)};
        harness.service().checkForUpdates();
        ASSERT_TRUE(harness.waitFor([&] { return harness.apps.updatesChecked() && !harness.apps.updatesChecking(); }));
        truth.checked();
        // The check's own fetch is read from the cache once after it; that passes before the next step
        // (the step after compares what each installation was read, so a read missing here fails there).
        (void)QTest::qWaitFor([&] {
            return std::ranges::all_of(std::array{false, true}, [&](bool user) {
                return !truth.of(user).made || flatpak.cachedReads(user) > before[user];
            });
        }, 3'000);
        QTest::qWait(250);
    }
    std::set<std::string> listed() const {
        std::set<std::string> ids;
        for (const auto& update : harness.apps.updates()) ids.insert(update.id);
        return ids;
    }
    // What the Updates page lists and counts against the truth ("" when they agree).
    std::string compare() {
        const auto want = truth.listed();
        const bool agrees = QTest::qWaitFor(
            [&] { return listed() == want && harness.apps.updatesWaiting().value().all.size() == want.size(); }, 5'000);
        std::string wrong;
        if (!agrees) {
            auto names = [](const std::set<std::string>& ids) {
                std::string text;
                for (const auto& id : ids) text += id + " ";
                return text;
            };
            wrong += "Updates lists [" + names(listed()) + "] counting " +
                     std::to_string(harness.apps.updatesWaiting().value().all.size()) + ", flatpak's state says [" +
                     names(want) + "]; ";
        }
        for (bool user : {true, false})
            if (flatpakInstallationMade(user) != truth.of(user).made)
                wrong += std::string("the ") + where(user) + " installation is " +
                         (truth.of(user).made ? "not made" : "made by a reading") + "; ";
        return wrong;
    }
    bool flatpakInstallationMade(bool user) const {
        return std::filesystem::is_directory(flatpak.installation(user) + "/repo");
    }

    test::FlatpakStandIn flatpak;
    test::TempFolder temp;
    test::AppsServiceHarness harness{temp};
    State truth;
};

// After each burst of changes made outside Vantry, the Updates page lists
// and counts what flatpak's installations and cache say, each changed
// installation read from the cache once, and the other not at all; a check
// in between fetches. Cases follow one another on the same running app.
TEST_F(FlatpakUpdatesFollow, TheUpdatesListFollowsEachInstallationAfterEveryBurst) {
    if (HasFatalFailure()) return;
    ASSERT_EQ(compare(), "");
    auto run = test::runProperty(
        "flatpak updates follow their installations",
        [&] {
            const auto sequence = *rc::gen::container<std::vector<Step>>(*rc::gen::inRange(1, 4), steps());
            std::string said;
            for (const Step& step : sequence) {
                if (std::holds_alternative<CheckPressed>(step)) {
                    said += "Check updates; ";
                    check();
                    const std::string wrong = compare();
                    if (!wrong.empty()) RC_FAIL(said + "\n  " + wrong);
                    continue;
                }
                const int before[2] = {flatpak.cachedReads(false), flatpak.cachedReads(true)};
                truth.user.changed = truth.system.changed = false;
                for (const Act& act : std::get<Burst>(step).acts) {
                    said += describe(act) + ", ";
                    const bool accepted = truth.apply(act);
                    if (flatpak.perform(act, truth) != accepted)
                        RC_FAIL(said + (accepted ? " refused by flatpak" : " taken by flatpak"));
                }
                said += "; ";
                truth.settled();
                std::string wrong = compare();
                auto wanted = [&](bool user) { return before[user] + (truth.of(user).changed ? 1 : 0); };
                // The counts are compared just below: the wait only gives the reads their time.
                (void)QTest::qWaitFor([&] { return flatpak.cachedReads(true) >= wanted(true) &&
                                             flatpak.cachedReads(false) >= wanted(false); }, 3'000);
                // A second read of the same burst would come within the quiet time.
                QTest::qWait(250);
                for (bool user : {true, false}) {
                    if (flatpak.cachedReads(user) != wanted(user))
                        wrong += std::string("the ") + where(user) + " installation was read " +
                                 std::to_string(flatpak.cachedReads(user) - before[user]) + " times for the burst, " +
                                 std::to_string(wanted(user) - before[user]) + " wanted; ";
                }
                if (!wrong.empty()) RC_FAIL(said + "\n  " + wrong);
            }
        },
        80);
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace flatpakUpdatesFollowTest
}  // namespace vantry
