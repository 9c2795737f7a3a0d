#include "KitTesting.h"
#include "support/PortalStandIn.h"

#include "platform/qt/DesktopAppearance.h"
#include "platform/qt/PortalSettingsSource.h"
#include "ui/views/KitEnvironment.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace portalSettingsLiveTest {
namespace {

using test::PortalBus;
using test::PortalStandIn;

// Counts the environment changes a window is told about.
class Listener : public QWidget {
public:
    int changes = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == KitEnvironment::changeEventType()) ++changes;
        return QWidget::event(event);
    }
};

// Runs inside a session bus of its own (see the test below): the portal
// reader of the product, the session bus of the process, a stand-in portal.
TEST(PortalOnASessionBus, DISABLED_InsideASessionBus) {
    test::ensureApp();
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus";
    PortalBus bus;
    PortalStandIn portal;
    portal.values["org.freedesktop.appearance"] = {{"color-scheme", 2u}, {"contrast", 0u}};
    portal.values["org.gnome.desktop.interface"] = {{"enable-animations", true}};
    ASSERT_TRUE(bus.publish(&portal));

    auto* source = new PortalSettingsSource;
    EXPECT_TRUE(source->listening());
    DesktopAppearance appearance{std::unique_ptr<DesktopSettingsSource>(source)};
    ASSERT_TRUE(QTest::qWaitFor([&] { return appearance.reading().prefersDark.has_value(); }, 5000));
    EXPECT_EQ(appearance.reading().prefersDark, false);
    EXPECT_EQ(portal.reads, 1);

    KitEnvironment::shared().followDesktop(&appearance);
    Listener window;
    window.show();
    EXPECT_EQ(KitEnvironment::of(&window).colorScheme, ColorScheme::light);
    const int before = window.changes;

    // The desktop turns dark, then asks for high contrast and no motion: each
    // reaches the open window at once, through the bus.
    bus.change("org.freedesktop.appearance", "color-scheme", 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KitEnvironment::of(&window).colorScheme == ColorScheme::dark; }, 5000));
    EXPECT_GT(window.changes, before);
    bus.change("org.freedesktop.appearance", "contrast", 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KitEnvironment::of(&window).increaseContrast; }, 5000));
    bus.change("org.gnome.desktop.interface", "enable-animations", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KitEnvironment::of(&window).reduceMotion; }, 5000));

    // A portal that starts again is read again.
    portal.values["org.freedesktop.appearance"]["color-scheme"] = 2u;
    const int readsBefore = portal.reads;
    ASSERT_TRUE(bus.restart());
    ASSERT_TRUE(QTest::qWaitFor([&] { return KitEnvironment::of(&window).colorScheme == ColorScheme::light; }, 5000));
    EXPECT_GT(portal.reads, readsBefore);

    KitEnvironment::shared().followDesktop(&DesktopAppearance::shared());
}

// The portal reader of the product follows a real session bus: the test runs
// its other half in a fresh bus made by dbus-run-session and reads its verdict.
TEST(PortalOnASessionBus, ChangesReachOpenWindowsThroughTheBus) {
    const QString runner = QStandardPaths::findExecutable("dbus-run-session");
    ASSERT_FALSE(runner.isEmpty()) << "dbus-run-session comes with dbus-daemon (scripts/bootstrap)";
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    child.setProcessEnvironment(environment);
    child.start(runner, {"--", QFile::symLinkTarget("/proc/self/exe"),
                         "--gtest_also_run_disabled_tests", "--gtest_filter=PortalOnASessionBus.DISABLED_InsideASessionBus"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
}  // namespace portalSettingsLiveTest
}  // namespace vantry

