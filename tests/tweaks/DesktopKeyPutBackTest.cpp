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

// The windows page over the real tweak service, following dconf on `bus`,
// and what its animations switch shows (none before its first reading).
struct AnimationsPage {
    AnimationsPage(std::shared_ptr<DesktopSettingsStore> store, const std::string& ledger, QDBusConnection bus)
        : system({.prefs = std::move(store), .ledgerPath = ledger, .family = DesktopFamily::gnome, .desktopBus = bus}) {
        services.systemTweaks = &system.tweaks();
        services.dialogSettings = &system.dialogs();
        KitEnvironment::setOverrides(&page, EnvironmentOverrides{.reduceMotion = true, .services = &services});
        page.resize(700, 500);
        page.show();
    }
    std::optional<bool> animationsShown() const {
        if (!page.group() || !page.group()->animationsSwitch()) return std::nullopt;
        return page.group()->animationsSwitch()->isOn();
    }
    SystemServices system;
    AppServices services;
    DialogSettingsPage page{{}};
};

// The desktop puts a key back 1 s after Vantry wrote it (another writer,
// as GNOME's own settings would): within 2 s of that write the page's switch
// shows the desktop's value, the ledger marks the change put back by the
// desktop, and "Changed by Vantry" no longer counts it as Vantry's.
TEST_F(DesktopSession, AKeyTheDesktopPutsBackShowsPutBackWithinTwoSeconds) {
    test::ensureApp();
    QDBusConnection watched = QDBusConnection::connectToBus(bus->address(), "desktop-key-watch");
    ASSERT_TRUE(watched.isConnected());
    {
        AnimationsPage shown(store, folder / "Vantry/system-ledger.json", watched);
        auto& [system, services, page] = shown;
        auto animationsShown = [&] { return shown.animationsShown(); };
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

// A key Vantry never changed, set by the desktop with the page open (GNOME's
// own settings, another tool): the page shows the desktop's value within
// 2 s without being opened again, and nothing becomes Vantry's change.
TEST_F(DesktopSession, AKeyVantryNeverChangedFollowsTheDesktopWithThePageOpen) {
    test::ensureApp();
    QDBusConnection watched = QDBusConnection::connectToBus(bus->address(), "desktop-key-watch-shown");
    ASSERT_TRUE(watched.isConnected());
    {
        AnimationsPage shown(store, folder / "Vantry/system-ledger.json", watched);
        auto& [system, services, page] = shown;
        auto animationsShown = [&] { return shown.animationsShown(); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return animationsShown() == true; }, 10'000));
        for (bool on : {false, true}) {
            ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", "org.gnome.desktop.interface", "enable-animations",
                                                          on ? "true" : "false"})
                            .succeeded());
            EXPECT_TRUE(QTest::qWaitFor([&] { return animationsShown() == on; }, 2'000))
                << "the desktop set animations " << (on ? "on" : "off") << "; the page still shows them "
                << (on ? "off" : "on");
        }
        EXPECT_TRUE(system.tweaks().entries().empty()) << "the desktop's own change is not Vantry's";
    }
    QDBusConnection::disconnectFromBus("desktop-key-watch-shown");
}

}  // namespace
}  // namespace desktopKeyPutBackTest
}  // namespace vantry
