#pragma once

// The real gsettings and dconf on a private session bus, for the tests of
// the desktop settings store and of the keys it follows.
#include "platform/CommandRunner.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "tweaks/DesktopSettingsStore.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vantry::desktopsession {

inline std::string trimmedOutput(ShellResult result) {
    while (!result.out.empty() && result.out.back() == '\n') result.out.pop_back();
    return result.out;
}

// The real gsettings and dconf, on a private bus with a private dconf
// database, so nothing of the developer's desktop is read or changed.
struct DesktopSession : ::testing::Test {
    test::TempFolder folder;
    std::unique_ptr<test::ScopedEnv> config;
    std::unique_ptr<test::ScopedEnv> runtime;
    std::unique_ptr<test::ScopedEnv> busAddress;
    std::unique_ptr<test::PrivateBus> bus;
    std::shared_ptr<DesktopSettingsStore> store;

    void SetUp() override {
        for (const char* tool : {"gsettings", "dconf", "dbus-daemon"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
        const std::string run = folder.mkdir("run");
        std::filesystem::permissions(run, std::filesystem::perms::owner_all);
        config = std::make_unique<test::ScopedEnv>("XDG_CONFIG_HOME", folder.mkdir("config"));
        runtime = std::make_unique<test::ScopedEnv>("XDG_RUNTIME_DIR", run);
        // The bus starts the dconf service with the folders above.
        bus = std::make_unique<test::PrivateBus>(std::vector{test::dconfBusService()});
        ASSERT_FALSE(bus->address().isEmpty());
        busAddress = std::make_unique<test::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", bus->address().toStdString());
        store = std::make_shared<DesktopSettingsStore>(systemCommandRunner());
    }
    void TearDown() override {
        store.reset();
        busAddress.reset();
        bus.reset();
        runtime.reset();
        config.reset();
    }

    std::string dconfRead(const std::string& key) {
        return trimmedOutput(runCommand("/usr/bin/dconf", {"read", "/org/gnome/desktop/peripherals/keyboard/" + key}));
    }
    std::string gsettingsGet(const std::string& schema, const std::string& key) {
        return trimmedOutput(runCommand("/usr/bin/gsettings", {"get", schema, key}));
    }
};

}  // namespace vantry::desktopsession
