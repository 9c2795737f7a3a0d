#include "app/services/SleepNotifications.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "overview/services/OverviewState.h"
#include "processes/services/ProcessState.h"
#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"
#include "support/JournalSleeps.h"
#include "support/PrivateBus.h"
#include "support/StandInLogin.h"
#include "support/TestEnvironment.h"
#include "system/JournalPowerLog.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

#include <rapidcheck.h>
#include <unicode/calendar.h>
#include <unicode/simpletz.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantry {
namespace awakeFollowsSleepTest {
namespace {

using namespace std::chrono;
using test::PrivateBus;

using test::JournalSleep;

// A step after launch: a sleep is written to the journal (or nothing is),
// then the machine wakes (logind says so) or the user opens the overview.
struct Step {
    std::optional<JournalSleep> written;
    bool wake = true;
};

std::string journalLines(const JournalSleep& sleep, Date dayStart) {
    std::string lines;
    for (const test::JournalEntry& entry : test::sleepEntries(sleep, dayStart)) lines += test::jsonLine(entry);
    return lines;
}

// After launch, each sleep written to the journal reaches the awake hours
// when the machine wakes or the overview opens, though the last reading is
// well under five minutes old; a wake or an opening with nothing new written
// answers as before. The expected hours are the generated sleeps' overlap
// with each hour, in a time zone that puts now at half past noon.
TEST(AwakeFollowsSleep, EachWakeOrOpeningReadsTheJournalAgain) {
    test::ensureApp();
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    test::StandInLogin login(bus.address());
    ASSERT_TRUE(login.owned());
    QDBusConnection watcherBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("sleep-watcher"));
    SleepNotifications notifications(watcherBus);
    ASSERT_TRUE(notifications.watching());

    const Date now = system_clock::now();
    const auto intoDay = duration_cast<seconds>(now.time_since_epoch()).count() % 86400;
    // Whole minutes, so that local now is 12:30 give or take a minute.
    auto offset = ((12 * 3600 + 1800 - intoDay) / 60) * 60;
    if (offset > 14 * 3600) offset -= 86400;
    if (offset < -12 * 3600) offset += 86400;
    const auto localNow = duration_cast<seconds>(now.time_since_epoch()).count() + offset;
    const Date dayStart = Date(seconds(localNow - localNow % 86400 - offset));
    const int nowHour = static_cast<int>((localNow % 86400) / 3600);
    ASSERT_EQ(nowHour, 12);
    const auto room = duration_cast<seconds>(now - dayStart).count() - 120;

    const auto run = test::runProperty(
        "AwakeFollowsSleep.EachWakeOrOpeningReadsTheJournalAgain",
        [&] {
            const auto count = *rc::gen::inRange(1, 6);
            // Rising moments of the day so far, each a gap after the one before.
            const long widest = room / (2 * count + 1);
            const auto gaps = *rc::gen::container<std::vector<long>>(static_cast<std::size_t>(2 * count),
                                                                      rc::gen::inRange<long>(1, widest));
            std::vector<long> points;
            long at = 60;
            for (long gap : gaps) points.push_back(at += gap);
            std::vector<Step> steps;
            for (int index = 0; index < count; ++index) {
                JournalSleep sleep{seconds(points[2 * index]), seconds(points[2 * index + 1])};
                sleep.bySleep = *rc::gen::arbitrary<bool>();
                sleep.byLogind = !sleep.bySleep || *rc::gen::arbitrary<bool>();
                steps.push_back({sleep, *rc::gen::arbitrary<bool>()});
                if (*rc::gen::inRange(0, 4) == 0) steps.push_back({std::nullopt, *rc::gen::arbitrary<bool>()});
            }

            auto commands = std::make_shared<test::FakeCommandRunner>();
            // Two days back a login: the journal begins before today.
            std::string journal = test::jsonLine(test::loginEntry(now - hours(48)));
            commands->answerAny(JournalPowerLog::kJournalctl, ShellResult{journal, "", 0});
            MemoryState memory;
            ProcessState process;
            OverviewState overview;
            MonitoringCoordinatorParts parts;
            parts.memory = &memory;
            parts.process = &process;
            parts.overview = &overview;
            parts.commands = commands;
            parts.wifi = [] { return std::optional<WiFiDetails>(); };
            parts.sleepHolders = [] { return std::optional<std::vector<SleepAssertions::Holder>>(); };
            parts.backup = [] { return std::optional<BackupAnswer>(); };
            parts.probeNVMeSMART = [] { return false; };
            parts.startupCapacityBytes = [] { return std::optional<std::int64_t>(1); };
            parts.calendar = [offset] {
                UErrorCode status = U_ZERO_ERROR;
                auto* zone = new icu::SimpleTimeZone(static_cast<int32_t>(offset * 1000), "Test");
                return std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(zone, status));
            };
            MonitoringCoordinator coordinator(std::move(parts));
            // The app's wiring: a wake asks the overview to read again, which the coordinator follows.
            QObject::connect(&notifications, &SleepNotifications::didWake, &overview, &OverviewState::askAwakeReading);
            QObject::connect(&overview, &OverviewState::awakeAsked, &coordinator,
                             &MonitoringCoordinator::readAwakeAgain);
            QSignalSpy read(&coordinator, &MonitoringCoordinator::awakeRead);
            coordinator.overviewTick();
            RC_ASSERT(QTest::qWaitFor([&] { return read.size() >= 1; }, 10000));

            std::vector<JournalSleep> written;
            for (const Step& step : steps) {
                if (step.written) {
                    written.push_back(*step.written);
                    journal += journalLines(*step.written, dayStart);
                    commands->answerAny(JournalPowerLog::kJournalctl, ShellResult{journal, "", 0});
                }
                const auto before = read.size();
                if (step.wake) {
                    login.prepareForSleep(true);
                    login.prepareForSleep(false);
                } else {
                    overview.askAwakeReading();
                }
                // The interval alone would not read: the last reading is seconds old.
                RC_ASSERT(QTest::qWaitFor([&] { return read.size() > before; }, 10000));
                const auto& hours = overview.awake();
                RC_ASSERT(hours.has_value());
                RC_ASSERT(hours->size() == 24u);
                const Date readAt = overview.awakeReadAt().value();
                for (int hour = 0; hour < 24; ++hour) {
                    const AwakeHour& shown = (*hours)[static_cast<std::size_t>(hour)];
                    RC_ASSERT(shown.hour == hour);
                    RC_ASSERT(shown.known == (hour <= nowHour));
                    if (!shown.known) continue;
                    const Date start = dayStart + std::chrono::hours(hour);
                    const Date end = std::min(start + std::chrono::hours(1), readAt);
                    const double expected = test::awakeShare(written, dayStart, start, end);
                    if (std::abs(shown.awake - expected) > 1e-3) {
                        RC_FAIL("hour " + std::to_string(hour) + " shows " + std::to_string(shown.awake) +
                                " awake, the journal says " + std::to_string(expected));
                    }
                }
            }
            RC_ASSERT(!coordinator.awakeReading());
        },
        40);
    EXPECT_TRUE(run.passed) << run.report;
    QDBusConnection::disconnectFromBus(QStringLiteral("sleep-watcher"));
}

}  // namespace
}  // namespace awakeFollowsSleepTest
}  // namespace vantry
