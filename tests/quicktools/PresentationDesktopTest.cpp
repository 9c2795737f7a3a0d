// Presentation mode over the desktop's real settings: gsettings and dconf on
// a private bus with a private database, and a profile whose only database
// is read-only, so a write that does not land is seen as it is.
#include "QuickToolsServiceFixture.h"

#include "support/PrivateBus.h"
#include "tweaks/DesktopSettingsStore.h"

#include <QStandardPaths>

#include <filesystem>
#include <fstream>

namespace vantry {
namespace presentationDesktopTest {

using quicktoolsservicetest::QuickToolsServiceTest;
using test::RecordedToast;

constexpr const char* kSchema = "org.gnome.desktop.notifications";

std::string trimmed(ShellResult result) {
    while (!result.out.empty() && result.out.back() == '\n') result.out.pop_back();
    return result.out;
}

struct PresentationDesktopTest : QuickToolsServiceTest {
    std::unique_ptr<test::ScopedEnv> config;
    std::unique_ptr<test::ScopedEnv> runtime;
    std::unique_ptr<test::ScopedEnv> profile;
    std::unique_ptr<test::ScopedEnv> busAddress;
    std::unique_ptr<test::PrivateBus> bus;

    // The session; `readOnly` puts the settings behind a profile whose one
    // database is a compiled, read-only file.
    void startDesktop(bool readOnly) {
        for (const char* tool : {"gsettings", "dconf", "dbus-daemon"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
        const std::string run = folder.mkdir("run");
        std::filesystem::permissions(run, std::filesystem::perms::owner_all);
        config = std::make_unique<test::ScopedEnv>("XDG_CONFIG_HOME", folder.mkdir("config"));
        runtime = std::make_unique<test::ScopedEnv>("XDG_RUNTIME_DIR", run);
        if (readOnly) {
            const std::string locked = folder / "locked.db";
            ASSERT_TRUE(runCommand("/usr/bin/dconf", {"compile", locked, folder.mkdir("keys")}).succeeded());
            const std::string path = folder.write("profile", "file-db:" + locked + "\n");
            profile = std::make_unique<test::ScopedEnv>("DCONF_PROFILE", path);
        }
        bus = std::make_unique<test::PrivateBus>(std::vector{test::dconfBusService()});
        ASSERT_FALSE(bus->address().isEmpty());
        busAddress = std::make_unique<test::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", bus->address().toStdString());
        service.reset();  // it holds the fixture's own tweak service
        system = std::make_unique<SystemServices>(SystemServices::Parts{
            .prefs = std::make_shared<DesktopSettingsStore>(systemCommandRunner()),
            .ledgerPath = folder / "ledger.json",
            .family = DesktopFamily::gnome});
        service = make();
        state.setPresentationConfig({.hideDesktopIcons = false, .doNotDisturb = true, .muteMic = false,
                                     .clearClipboard = false});
    }
    void TearDown() override {
        service.reset();
        system.reset();
        busAddress.reset();
        bus.reset();
        profile.reset();
        runtime.reset();
        config.reset();
    }
    // The user's own value (empty: unset) and what the desktop uses.
    std::string stored() {
        return trimmed(runCommand("/usr/bin/dconf", {"read", "/org/gnome/desktop/notifications/show-banners"}));
    }
    std::string used() { return trimmed(runCommand("/usr/bin/gsettings", {"get", kSchema, "show-banners"})); }
};

TEST_F(PresentationDesktopTest, AReadOnlySettingsDatabaseIsSaidAsAFailureNeverAsOn) {
    startDesktop(true);
    if (HasFatalFailure() || IsSkipped()) return;
    service->setPresentationMode(true);
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].text, "Presentation mode on \u2014 Do Not Disturb could not be turned on");
    EXPECT_EQ(toasts[0].style, ToastStyle::error);
    EXPECT_EQ(used(), "true") << "banners still show";
    EXPECT_TRUE(system->tweaks().entries().empty()) << "a write that did not land leaves no ledger entry";
}

// On then off puts back exactly what was there: an unset key is reset, not
// pinned to the default; the user's own value comes back as theirs.
TEST_F(PresentationDesktopTest, OffPutsBackExactlyWhatWasThere) {
    startDesktop(false);
    if (HasFatalFailure() || IsSkipped()) return;
    struct Case {
        const char* name;
        std::optional<std::string> own;  // none: unset
        std::string storedAfter;
    };
    const Case cases[] = {{"unset", std::nullopt, ""}, {"banners off of the user's own", "false", "false"},
                          {"banners on of the user's own", "true", "true"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        if (c.own) {
            ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"set", kSchema, "show-banners", *c.own}).succeeded());
        } else {
            ASSERT_TRUE(runCommand("/usr/bin/gsettings", {"reset", kSchema, "show-banners"}).succeeded());
        }
        service->setPresentationMode(true);
        ASSERT_TRUE(waitForToasts(1));
        EXPECT_EQ(toasts[0], (RecordedToast{"Presentation mode on", ToastStyle::success, "tv"}));
        EXPECT_EQ(used(), "false") << "Do Not Disturb is on, read back";
        service->setPresentationMode(false);
        ASSERT_TRUE(waitForToasts(2));
        EXPECT_EQ(toasts[1], (RecordedToast{"Presentation mode off", ToastStyle::info, "tv"}));
        EXPECT_EQ(stored(), c.storedAfter);
    }
}

}  // namespace presentationDesktopTest
}  // namespace vantry
