#include "app/services/SleepNotifications.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "overview/services/OverviewState.h"
#include "processes/services/ProcessState.h"
#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "system/JournalPowerLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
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

// One sleep, as the journal keeps it: when it began and ended, and which of
// systemd-sleep and logind wrote its lines (both do on most machines).
struct Sleep {
    seconds from{};
    seconds to{};
    bool bySleep = true;
    bool byLogind = true;
};

// A step after launch: a sleep is written to the journal (or nothing is),
// then the machine wakes (logind says so) or the user opens the overview.
struct Step {
    std::optional<Sleep> written;
    bool wake = true;
};

std::string entry(Date at, const char* identifier, const char* message) {
    const auto micros = duration_cast<microseconds>(at.time_since_epoch()).count();
    return "{\"__REALTIME_TIMESTAMP\":\"" + std::to_string(micros) + "\",\"SYSLOG_IDENTIFIER\":\"" + identifier +
           "\",\"MESSAGE\":\"" + message + "\"}\n";
}

std::string journalLines(const Sleep& sleep, Date dayStart) {
    std::string lines;
    const Date from = dayStart + sleep.from, to = dayStart + sleep.to;
    if (sleep.byLogind) lines += entry(from, "systemd-logind", "The system will suspend now!");
    if (sleep.bySleep) lines += entry(from + milliseconds(300), "systemd-sleep", "Entering sleep state 'suspend'...");
    if (sleep.bySleep) lines += entry(to, "systemd-sleep", "System returned from sleep state.");
    if (sleep.byLogind) lines += entry(to + milliseconds(200), "systemd-logind", "Operation 'sleep' finished.");
    return lines;
}

// The share of [start, end) the machine was awake, from the sleeps written.
double awakeShare(const std::vector<Sleep>& sleeps, Date dayStart, Date start, Date end) {
    const double span = duration<double>(end - start).count();
    double slept = 0;
    for (const Sleep& sleep : sleeps) {
        const Date from = std::max(start, dayStart + sleep.from), to = std::min(end, dayStart + sleep.to);
        if (to > from) slept += duration<double>(to - from).count();
    }
    return 1.0 - slept / span;
}

// The login manager's name owned on a private bus; it sends what logind sends.
struct FakeLogin {
    explicit FakeLogin(const QString& address)
        : connection(QDBusConnection::connectToBus(address, QStringLiteral("fake-login1"))) {
        owned = connection.isConnected() && connection.registerService(QStringLiteral("org.freedesktop.login1"));
    }
    ~FakeLogin() { QDBusConnection::disconnectFromBus(QStringLiteral("fake-login1")); }
    void prepareForSleep(bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        connection.send(signal);
    }
    QDBusConnection connection;
    bool owned = false;
};

// After launch, each sleep written to the journal reaches the awake hours
// when the machine wakes or the overview opens, though the last reading is
// well under five minutes old; a wake or an opening with nothing new written
// answers as before. The expected hours are the generated sleeps' overlap
// with each hour, in a time zone that puts now at half past noon.
TEST(AwakeFollowsSleep, EachWakeOrOpeningReadsTheJournalAgain) {
    test::ensureApp();
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    FakeLogin login(bus.address());
    ASSERT_TRUE(login.owned);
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
                Sleep sleep{seconds(points[2 * index]), seconds(points[2 * index + 1])};
                sleep.bySleep = *rc::gen::arbitrary<bool>();
                sleep.byLogind = !sleep.bySleep || *rc::gen::arbitrary<bool>();
                steps.push_back({sleep, *rc::gen::arbitrary<bool>()});
                if (*rc::gen::inRange(0, 4) == 0) steps.push_back({std::nullopt, *rc::gen::arbitrary<bool>()});
            }

            auto commands = std::make_shared<test::FakeCommandRunner>();
            // Two days back a login: the journal begins before today.
            std::string journal = entry(now - hours(48), "systemd-logind", "New session 3 of user pat.");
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

            std::vector<Sleep> written;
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
                    const double expected = awakeShare(written, dayStart, start, end);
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
