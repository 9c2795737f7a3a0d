#include "checkup/services/CheckupBusReaders.h"
#include "support/PrivateBus.h"
#include "support/StandInLogin.h"
#include "support/TestEnvironment.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>

#include <sys/stat.h>

namespace vantry {
namespace checkupBusReadersTest {

// Recorded bus replies in their wire shapes.
using FakeInhibitor = test::LoginInhibitor;
struct FakeUnit {
    QString name, description, load, active, sub, following;
    QDBusObjectPath path;
    uint jobId = 0;
    QString jobType;
    QDBusObjectPath jobPath;
};

QDBusArgument& operator<<(QDBusArgument& argument, const FakeUnit& unit) {
    argument.beginStructure();
    argument << unit.name << unit.description << unit.load << unit.active << unit.sub << unit.following << unit.path
             << unit.jobId << unit.jobType << unit.jobPath;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, FakeUnit& unit) {
    argument.beginStructure();
    argument >> unit.name >> unit.description >> unit.load >> unit.active >> unit.sub >> unit.following >> unit.path >>
        unit.jobId >> unit.jobType >> unit.jobPath;
    argument.endStructure();
    return argument;
}

}  // namespace checkupBusReadersTest
}  // namespace vantry

Q_DECLARE_METATYPE(vantry::checkupBusReadersTest::FakeUnit)

namespace vantry {
namespace checkupBusReadersTest {
namespace {

using namespace std::chrono;

using test::PrivateBus;
using test::replyWith;
using RecordedService = test::RecordedBusService;

TEST(CheckupBusReadersTest, InhibitorsFailedUnitsAndFirmwareFromRecordedReplies) {
    test::ensureApp();
    qDBusRegisterMetaType<FakeInhibitor>();
    qDBusRegisterMetaType<QList<FakeInhibitor>>();
    qDBusRegisterMetaType<FakeUnit>();
    qDBusRegisterMetaType<QList<FakeUnit>>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection reader = QDBusConnection::connectToBus(bus.address(), "checkup-reader");
    ASSERT_TRUE(reader.isConnected());

    // Nothing on the bus: sources this computer does not have.
    const Date now = sys_days{year{2025} / April / 7};
    // No process of this machine is asked for its start.
    CheckupBusReaders::InhibitorSightings sightings({}, [](std::int32_t) {
        return std::optional<CheckupBusReaders::InhibitorSightings::ProcessStart>();
    });
    EXPECT_EQ(CheckupBusReaders::inhibitors(reader, now, sightings).error().kind, ProbeError::Kind::toolMissing);
    EXPECT_EQ(CheckupBusReaders::failedUnits(reader).error().kind, ProbeError::Kind::toolMissing);
    EXPECT_EQ(CheckupBusReaders::firmwareUpgrades(reader).value(), 0);

    {
        RecordedService login(bus.address(), "org.freedesktop.login1", "/org/freedesktop/login1");
        ASSERT_TRUE(login.registered());
        login.object().answers["ListInhibitors"] = [](const QDBusMessage& call) {
            QList<FakeInhibitor> list{{"sleep", "Video Player", "Playing", "block", 1000, 4242},
                                      {"idle:sleep", "Backup", "Copying", "delay", 0, 17},
                                      {"handle-lid-switch", "GNOME", "Lid", "block", 1000, 99},
                                      {"idle", "Editor", "Typing", "block", 1000, 77}};
            return replyWith(call, QVariant::fromValue(list));
        };
        auto first = CheckupBusReaders::inhibitors(reader, now, sightings);
        ASSERT_TRUE(first) << first.error().userMessage();
        ASSERT_EQ(first->size(), 2u);
        // Seen at the first look: held at least since then.
        EXPECT_EQ((*first)[0], (SleepAssertions::Holder{4242, "Video Player", "PreventSystemSleep", 0, true}));
        EXPECT_EQ((*first)[1], (SleepAssertions::Holder{77, "Editor", "PreventUserIdleSystemSleep", 0, true}));
        // Held from the first sighting on.
        auto later = CheckupBusReaders::inhibitors(reader, now + hours(3), sightings);
        ASSERT_TRUE(later);
        EXPECT_EQ((*later)[0].held, 3 * 3600.0);

        login.object().answers["ListInhibitors"] = [](const QDBusMessage& call) {
            return replyWith(call, QVariant(QStringLiteral("not a list")));
        };
        EXPECT_EQ(CheckupBusReaders::inhibitors(reader, now, sightings).error().kind,
                  ProbeError::Kind::unrecognisedOutput);
    }
    {
        RecordedService systemd(bus.address(), "org.freedesktop.systemd1", "/org/freedesktop/systemd1");
        ASSERT_TRUE(systemd.registered());
        QStringList asked;
        systemd.object().answers["ListUnitsFiltered"] = [&asked](const QDBusMessage& call) {
            asked = call.arguments().value(0).toStringList();
            QList<FakeUnit> units{{"backup.service", "Backup", "loaded", "failed", "failed", "",
                                   QDBusObjectPath("/u/1"), 0, "", QDBusObjectPath("/")}};
            return replyWith(call, QVariant::fromValue(units));
        };
        EXPECT_EQ(CheckupBusReaders::failedUnits(reader).value(), (std::vector<std::string>{"backup.service"}));
        EXPECT_EQ(asked, QStringList{"failed"});
    }
    {
        RecordedService fwupd(bus.address(), "org.freedesktop.fwupd", "/");
        ASSERT_TRUE(fwupd.registered());
        fwupd.object().answers["GetDevices"] = [](const QDBusMessage& call) {
            auto device = [](const char* id, qulonglong flags) {
                QVariantMap map;
                map.insert("DeviceId", QString(id));
                map.insert("Flags", QVariant::fromValue(flags));
                return map;
            };
            // The third is not updatable.
            QList<QVariantMap> devices{device("a", 2), device("b", 2), device("c", 0)};
            return replyWith(call, QVariant::fromValue(devices));
        };
        fwupd.object().answers["GetUpgrades"] = [](const QDBusMessage& call) {
            if (call.arguments().value(0).toString() == "a") {
                QVariantMap upgrade;
                upgrade.insert("Version", QString("2.0"));
                return replyWith(call, QVariant::fromValue(QList<QVariantMap>{upgrade}));
            }
            return call.createErrorReply("org.freedesktop.fwupd.NothingToDo", "No upgrades");
        };
        EXPECT_EQ(CheckupBusReaders::firmwareUpgrades(reader).value(), 1);
    }
    QDBusConnection::disconnectFromBus("checkup-reader");
}

// How long a holder has kept the computer awake goes on across a restart of
// the app: its sightings are kept in a file by the holder's pid and its
// process's start, a pid used again by another process starts afresh, a time
// is never longer than the process has run, and a holder first seen at the
// first look of a run is "at least" that long. Each expected time is worked
// out here from the moments the steps happen at.
TEST(CheckupBusReadersTest, AHoldersTimeIsKeptAcrossARestart) {
    using Sightings = CheckupBusReaders::InhibitorSightings;
    test::TempFolder folder;
    const std::string file = folder / "Vantry/awake-sightings.json";
    ASSERT_EQ(::mkdir((folder / "Vantry").c_str(), 0700), 0);
    const Date launch = sys_days{year{2026} / March / 1} + hours(9);
    // The processes as the table would answer: pid → (start ticks, start).
    std::map<std::int32_t, Sightings::ProcessStart> processes{{4242, {1'000, launch - hours(5)}},
                                                               {77, {2'000, launch - minutes(10)}}};
    auto startOf = [&](std::int32_t pid) -> std::optional<Sightings::ProcessStart> {
        auto found = processes.find(pid);
        if (found == processes.end()) return std::nullopt;
        return found->second;
    };
    struct Seen {
        double seconds;
        bool atLeast;
    };
    // One reading: the holders listed, and how each comes out.
    auto reading = [](Sightings& sightings, Date now, const std::vector<std::pair<std::int32_t, std::string>>& listed) {
        std::map<std::string, Seen> out;
        for (const auto& [pid, what] : listed) {
            const auto held = sightings.held(pid, what, now);
            out[std::to_string(pid) + " " + what] = {held.seconds, held.atLeast};
        }
        sightings.endReading();
        return out;
    };
    {
        Sightings first(file, startOf);
        auto seen = reading(first, launch, {{4242, "Player|sleep"}});
        EXPECT_EQ(seen["4242 Player|sleep"].seconds, 0);
        EXPECT_TRUE(seen["4242 Player|sleep"].atLeast) << "it held before the first look";
        seen = reading(first, launch + hours(1), {{4242, "Player|sleep"}, {77, "Editor|idle"}});
        EXPECT_EQ(seen["4242 Player|sleep"].seconds, 3600);
        EXPECT_TRUE(seen["4242 Player|sleep"].atLeast);
        EXPECT_EQ(seen["77 Editor|idle"].seconds, 0);
        EXPECT_FALSE(seen["77 Editor|idle"].atLeast) << "not there at the last look: it began since";
    }
    {
        // The app quit and started again two hours on: the times go on.
        Sightings restarted(file, startOf);
        auto seen = reading(restarted, launch + hours(3), {{4242, "Player|sleep"}, {77, "Editor|idle"}});
        EXPECT_EQ(seen["4242 Player|sleep"].seconds, 3 * 3600);
        EXPECT_TRUE(seen["4242 Player|sleep"].atLeast);
        EXPECT_EQ(seen["77 Editor|idle"].seconds, 2 * 3600);
        EXPECT_FALSE(seen["77 Editor|idle"].atLeast);

        // 4242 ended and its pid went to another process, which holds the same.
        processes[4242] = {9'000, launch + hours(3) + minutes(20)};
        seen = reading(restarted, launch + hours(3) + minutes(30), {{4242, "Player|sleep"}});
        EXPECT_EQ(seen["4242 Player|sleep"].seconds, 0) << "a pid used again is another holder";
        EXPECT_FALSE(seen["4242 Player|sleep"].atLeast);
        seen = reading(restarted, launch + hours(4), {{4242, "Player|sleep"}});
        EXPECT_EQ(seen["4242 Player|sleep"].seconds, 30 * 60);
    }
    {
        // 77 is listed no more: a restart does not bring its time back.
        Sightings again(file, startOf);
        auto seen = reading(again, launch + hours(5), {{77, "Editor|idle"}, {4242, "Player|sleep"}});
        EXPECT_EQ(seen["77 Editor|idle"].seconds, 0);
        EXPECT_TRUE(seen["77 Editor|idle"].atLeast);
        EXPECT_EQ(seen["4242 Player|sleep"].seconds, 60 * 60 + 30 * 60);
    }
    // A time kept from before the process even started (the clock was set
    // back between runs) is cut to how long the process has run.
    {
        std::ofstream(file) << R"([{"key": "77|2000|Editor|idle", "first": )"
                            << duration_cast<seconds>((launch - hours(30)).time_since_epoch()).count()
                            << R"(, "atLeast": false}])";
        Sightings planted(file, startOf);
        auto seen = reading(planted, launch + hours(6), {{77, "Editor|idle"}});
        EXPECT_EQ(seen["77 Editor|idle"].seconds, duration<double>(hours(6) + minutes(10)).count());
    }
}

}  // namespace
}  // namespace checkupBusReadersTest
}  // namespace vantry
