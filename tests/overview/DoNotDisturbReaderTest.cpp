#include "overview/services/DoNotDisturbReader.h"
#include "support/FakeCommandRunner.h"
#include "support/PrivateBus.h"
#include "support/RecordedBusService.h"
#include "support/TestEnvironment.h"

#include <QDBusVariant>

#include <gtest/gtest.h>

namespace vantry {
namespace doNotDisturbReaderTest {
namespace {

const std::vector<std::string> kBanners{"get", "org.gnome.desktop.notifications", "show-banners"};

TEST(DoNotDisturbReaderTest, GsettingsAnswers) {
    test::FakeCommandRunner runner;
    struct Case {
        ShellResult result;
        std::optional<bool> showBanners;
    };
    for (const auto& c : std::vector<Case>{
             {{"true\n", "", 0}, true},
             {{"false\n", "", 0}, false},
             {{"", "No such schema “org.gnome.desktop.notifications”\n", 1}, std::nullopt},
             {{"'maybe'\n", "", 0}, std::nullopt},
             {{"", "", -1}, std::nullopt},
         }) {
        runner.answer(DoNotDisturbReader::kGsettings, kBanners, c.result);
        EXPECT_EQ(DoNotDisturbReader::gsettingsShowBanners(runner), c.showBanners) << c.result.out << c.result.err;
    }
}

TEST(DoNotDisturbReaderTest, FromThePortalTheNotificationServerAndGsettings) {
    test::ensureApp();
    test::PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection reader = QDBusConnection::connectToBus(bus.address(), "dnd-reader");
    ASSERT_TRUE(reader.isConnected());
    test::FakeCommandRunner runner;

    // Nothing answers: unknown.
    EXPECT_EQ(DoNotDisturbReader::read(reader, runner), std::nullopt);
    // gsettings alone.
    runner.answer(DoNotDisturbReader::kGsettings, kBanners, {"false\n", "", 0});
    EXPECT_EQ(DoNotDisturbReader::read(reader, runner), std::optional<bool>(true));
    runner.answer(DoNotDisturbReader::kGsettings, kBanners, {"true\n", "", 0});
    EXPECT_EQ(DoNotDisturbReader::read(reader, runner), std::optional<bool>(false));

    {
        // The portal wins over gsettings; its older Read wraps the value once more.
        test::RecordedBusService portal(bus.address(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop");
        ASSERT_TRUE(portal.registered());
        QStringList asked;
        portal.object().answers["Read"] = [&asked](const QDBusMessage& call) {
            asked = {call.arguments().value(0).toString(), call.arguments().value(1).toString()};
            return test::replyWith(call, QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(false)))));
        };
        EXPECT_EQ(DoNotDisturbReader::portalShowBanners(reader), std::optional<bool>(false));
        EXPECT_EQ(asked, (QStringList{"org.gnome.desktop.notifications", "show-banners"}));
        EXPECT_EQ(DoNotDisturbReader::read(reader, runner), std::optional<bool>(true));

        portal.object().answers["ReadOne"] = [](const QDBusMessage& call) {
            return test::replyWith(call, QVariant::fromValue(QDBusVariant(true)));
        };
        EXPECT_EQ(DoNotDisturbReader::read(reader, runner), std::optional<bool>(false));

        // A server that says it is inhibited turns it on whatever the banners.
        test::RecordedBusService notifications(bus.address(), "org.freedesktop.Notifications",
                                               "/org/freedesktop/Notifications");
        ASSERT_TRUE(notifications.registered());
        bool inhibited = true;
        notifications.object().answers["Get"] = [&inhibited](const QDBusMessage& call) {
            if (call.arguments().value(1).toString() != "Inhibited")
                return call.createErrorReply("org.freedesktop.DBus.Error.UnknownProperty", "no such property");
            return test::replyWith(call, QVariant::fromValue(QDBusVariant(inhibited)));
        };
        EXPECT_EQ(DoNotDisturbReader::notificationsInhibited(reader), std::optional<bool>(true));
        EXPECT_EQ(DoNotDisturbReader::read(reader, runner), std::optional<bool>(true));
        inhibited = false;
        EXPECT_EQ(DoNotDisturbReader::read(reader, runner), std::optional<bool>(false));

        // An answer of the wrong kind is no answer.
        portal.object().answers["ReadOne"] = [](const QDBusMessage& call) {
            return test::replyWith(call, QVariant::fromValue(QDBusVariant(QStringLiteral("false"))));
        };
        portal.object().answers["Read"] = portal.object().answers["ReadOne"];
        EXPECT_EQ(DoNotDisturbReader::portalShowBanners(reader), std::nullopt);
    }
    QDBusConnection::disconnectFromBus("dnd-reader");
}

}  // namespace
}  // namespace doNotDisturbReaderTest
}  // namespace vantry
