// A key Vantry wrote, put back by the desktop: the real gsettings and dconf
// on a private session bus, the pages over the real tweak service.
#include "DesktopSession.h"

#include "model/services/AppServices.h"
#include "tweaks/services/SystemServices.h"
#include "tweaks/views/DesktopSystemView.h"
#include "tweaks/views/DialogSettingsPage.h"
#include "tweaks/views/SystemLedgerPage.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ToggleSwitch.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace desktopKeyPutBackTest {
namespace {

using V = PreferenceValue;
using desktopsession::DesktopSession;

// The desktop puts a key back 1 s after Vantry wrote it (another writer,
// as GNOME's own settings would): within 2 s of that write the page's switch
// shows the desktop's value, the ledger marks the change put back by the
// desktop, and "Changed by Vantry" no longer counts it as Vantry's.
TEST_F(DesktopSession, AKeyTheDesktopPutsBackShowsPutBackWithinTwoSeconds) {
    test::ensureApp();
    QDBusConnection watched = QDBusConnection::connectToBus(bus->address(), "desktop-key-watch");
    ASSERT_TRUE(watched.isConnected());
    {
        SystemServices system({.prefs = store, .ledgerPath = folder / "Vantry/system-ledger.json",
                               .family = DesktopFamily::gnome, .desktopBus = watched});
        AppServices services;
        services.systemTweaks = &system.tweaks();
        services.dialogSettings = &system.dialogs();
        DialogSettingsPage page({});
        KitEnvironment::setOverrides(&page, EnvironmentOverrides{.reduceMotion = true, .services = &services});
        page.resize(700, 500);
        page.show();
        auto animationsShown = [&]() -> std::optional<bool> {
            if (!page.group() || !page.group()->animationsSwitch()) return std::nullopt;
            return page.group()->animationsSwitch()->isOn();
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return animationsShown() == true; }, 10'000));

        page.perform(DialogKey::windowAnimations(), V::boolean(false));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.inFlight() == 0 && animationsShown() == false; }, 10'000));
        ASSERT_EQ(gsettingsGet("org.gnome.desktop.interface", "enable-animations"), "false");
        ASSERT_EQ(system.tweaks().entries().size(), 1u);
        EXPECT_FALSE(system.tweaks().entries()[0].putBackAt);
        DesktopSystemView overview([](std::optional<SystemGroup>) {});
        KitEnvironment::setOverrides(&overview, EnvironmentOverrides{.reduceMotion = true, .services = &services});
        EXPECT_EQ(overview.ledgerCount(), 1u);

        // One second on, the desktop sets it back.
        QTest::qWait(1000);
        ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", "org.gnome.desktop.interface", "enable-animations", "true"})
                        .succeeded());
        QElapsedTimer since;
        since.start();
        const bool followed = QTest::qWaitFor(
            [&] { return animationsShown() == true && !system.tweaks().entries().empty() &&
                         system.tweaks().entries()[0].putBackAt.has_value(); },
            2'000);
        EXPECT_TRUE(followed) << "after " << since.elapsed() << " ms the page shows "
                              << (animationsShown() == true ? "on" : "off");
        EXPECT_EQ(overview.ledgerCount(), 0u) << "the change is the desktop's now";
        // The ledger keeps what to revert to, and says the desktop put it back.
        ASSERT_EQ(system.tweaks().entries().size(), 1u);
        EXPECT_EQ(system.tweaks().entries()[0].appliedValue, V::boolean(false));
        SystemLedgerPage ledger({});
        KitEnvironment::setOverrides(&ledger, EnvironmentOverrides{.reduceMotion = true, .services = &services});
        ledger.show();
        auto* mark = ledger.findChild<KitText*>(QStringLiteral("putBackByDesktop"));
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->text().startsWith(QStringLiteral("Put back by the desktop")));

        // Vantry's value written again is Vantry's change again.
        page.perform(DialogKey::windowAnimations(), V::boolean(false));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.inFlight() == 0 && animationsShown() == false; }, 10'000));
        EXPECT_FALSE(system.tweaks().entries()[0].putBackAt);
        EXPECT_EQ(overview.ledgerCount(), 1u);
    }
    QDBusConnection::disconnectFromBus("desktop-key-watch");
}

}  // namespace
}  // namespace desktopKeyPutBackTest
}  // namespace vantry
