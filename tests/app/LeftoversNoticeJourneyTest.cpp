// The leftovers notification as a person meets it, through a notification
// server on a private session bus: what each departure posts, and what
// pressing Skip, closing the notice unread, or opening the review then
// closing it answers. Each answer holds: nothing answered is posted again.
#include "DelegateHarness.h"

#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "disk/services/DiskState.h"
#include "leftovers/LeftoverScan.h"
#include "model/AppDefaults.h"
#include "support/PrivateBus.h"
#include "support/StandInNotificationServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace vantry {
namespace leftoversNoticeJourneyTest {
namespace {

using test::DelegateHarness;

TEST(LeftoversNoticeJourney, SkipClosingUnreadAndOpeningTheReviewAreAnswersAndAnExpiredNoticeIsNot) {
    test::ensureApp();
    test::PrivateBus privateBus;
    if (privateBus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    AppDefaults::store().removeAll();
    test::StandInNotificationServer server(privateBus.address());
    auto bus = QDBusConnection::connectToBus(privateBus.address(), "journey-client");
    auto center = std::make_shared<FreedesktopNotifications>(bus);
    {
        DelegateHarness harness(false, false, {}, nullptr, {}, center);
        harness.launch();
        // No screen for the panel at the top: the notification carries the offer.
        harness.notchWindow->screen = std::nullopt;
        test::TempFolder leftovers;
        LeftoverScan page;
        auto depart = [&](const std::string& name) {
            AppLedgerRecord record;
            record.bundlePath = "/Applications/" + name + ".app";
            record.identity.displayName = name;
            AttributedPath kept;
            kept.path = leftovers / name;
            std::ofstream(kept.path) << std::string(4096, 'x');
            kept.sizeBytes = 4096;
            kept.evidence = AttributionEvidence::bundleIDAnchored;
            AppFootprint footprint;
            footprint.paths = {kept};
            // The Leftovers page offers it too: an offer says only what the page offers.
            LeftoverItem item;
            item.id = kept.path;
            item.name = name;
            item.root = LeftoverRoot::applicationSupport;
            item.paths = {kept.path};
            item.sizeBytes = kept.sizeBytes;
            const LeftoverOwner owner{name, std::nullopt, record.bundlePath,
                                      std::chrono::system_clock::now() - std::chrono::days(3)};
            item.verdict = LeftoverVerdict{LeftoverVerdict::Attributed{owner, {LeftoverProof::Ledger{}}}};
            page.items.push_back(item);
            harness.model().disk().setLeftoverScan(page);
            auto departed = harness.model().apps().departed();
            departed.push_back(record);
            harness.model().apps().setDeparted(departed);
            harness.model().apps().setFootprint(record.bundlePath, footprint);
            harness.delegate->apps().offerLeftovers({}, {});
            return record.bundlePath;
        };
        const auto answer = [&](const std::string& key) -> std::optional<LeftoversAnswerKind> {
            const auto* found = harness.delegate->apps().leftoversAnswers().find(key);
            return found ? std::optional(found->kind) : std::nullopt;
        };
        struct Step {
            const char* what;
            std::string app;
            QString title;  // what the notice's title names
            QString press;  // empty: nothing pressed
            std::optional<uint> closeReason;
            std::optional<LeftoversAnswerKind> answered;
            std::vector<std::string> calls;
        };
        const std::vector<Step> steps{
            {"Skip", "Tool", "Tool", "vantry.leftovers.skip", std::nullopt, LeftoversAnswerKind::wavedAway, {}},
            {"closed unread", "Other", "Other", {}, 2, LeftoversAnswerKind::wavedAway, {}},
            {"expired unread", "Stale", "Stale", {}, 1, LeftoversAnswerKind::offered, {}},
            // Stale was never answered: the next notice carries it with Third.
            {"See what stayed, then closed", "Third", "Two apps", "vantry.leftovers.move", 2, LeftoversAnswerKind::actedOn,
             {"apps.openLeftoversReview(/Applications/Stale.app,/Applications/Third.app)"}},
        };
        for (const auto& step : steps) {
            const std::size_t before = server.notified.size();
            const std::string key = depart(step.app);
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.notified.size() == before + 1; }, 10'000)) << step.what;
            EXPECT_TRUE(server.notified.back().title.contains(step.title)) << step.what;
            EXPECT_TRUE(server.notified.back().actions.contains("vantry.leftovers.skip")) << step.what;
            const uint id = server.ids.back();
            harness.callLog.clear();
            if (!step.press.isEmpty()) server.invoke(id, step.press);
            if (step.closeReason) server.close(id, *step.closeReason);
            QTest::qWait(300);
            EXPECT_EQ(answer(key), step.answered) << step.what;
            EXPECT_EQ(harness.callLog, step.calls) << step.what;
        }
        EXPECT_EQ(answer("/Applications/Stale.app"), LeftoversAnswerKind::actedOn) << "answered with Third";
        // Every app has been answered: looking again posts nothing.
        const std::size_t posted = server.notified.size();
        harness.delegate->apps().offerLeftovers({}, {});
        QTest::qWait(300);
        EXPECT_EQ(server.notified.size(), posted);
    }
    center.reset();
    QDBusConnection::disconnectFromBus("journey-client");
}

}  // namespace
}  // namespace leftoversNoticeJourneyTest
}  // namespace vantry
