#include "helper/SystemdHelperRegistration.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry::test {
namespace helperRegistrationTest {
namespace {

class HelperRegistrationTest : public ::testing::Test {
protected:
    void install(const std::string& folderName = "usr/lib/systemd/system") {
        root.write(folderName + "/com.vantry.bellows.socket", "[Socket]\n");
        root.write(folderName + "/com.vantry.bellows.service", "[Service]\n");
    }
    void enable(const std::string& folderName = "etc/systemd/system") {
        root.mkdir(folderName + "/sockets.target.wants");
        root.symlink(folderName + "/sockets.target.wants/com.vantry.bellows.socket",
                     "/usr/lib/systemd/system/com.vantry.bellows.socket");
    }

    TempFolder root;
    ScopedSystemRoot scoped{root.path()};
    std::shared_ptr<FakeCommandRunner> commands = std::make_shared<FakeCommandRunner>();
    SystemdHelperRegistration registration{commands};
};

TEST_F(HelperRegistrationTest, StatusComesFromSystemdsFiles) {
    EXPECT_EQ(registration.status(), HelperRegistrationStatus::notFound);
    root.write("usr/lib/systemd/system/com.vantry.bellows.socket", "[Socket]\n");
    EXPECT_EQ(registration.status(), HelperRegistrationStatus::notFound);  // the service unit is missing
    install();
    EXPECT_EQ(registration.status(), HelperRegistrationStatus::requiresApproval);
    enable();
    EXPECT_EQ(registration.status(), HelperRegistrationStatus::enabled);
    root.symlink("etc/systemd/system/com.vantry.bellows.socket", "/dev/null");
    EXPECT_EQ(registration.status(), HelperRegistrationStatus::notRegistered);
}

TEST_F(HelperRegistrationTest, UnitsInstalledLocallyAndEnabledByAVendorPresetCount) {
    install("etc/systemd/system");
    EXPECT_EQ(registration.status(), HelperRegistrationStatus::requiresApproval);
    enable("usr/lib/systemd/system");
    EXPECT_EQ(registration.status(), HelperRegistrationStatus::enabled);
}

TEST_F(HelperRegistrationTest, ActionsAskAnAdministratorThroughPkexec) {
    auto missing = registration.registerService();
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("an administrator must install it"), std::string::npos);
    EXPECT_TRUE(commands->calls().empty());

    install();
    commands->answerAny("/usr/bin/pkexec", ShellResult{"", "", 0});
    EXPECT_TRUE(registration.registerService());
    EXPECT_TRUE(registration.unregisterService());
    auto calls = commands->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arguments,
              (std::vector<std::string>{"/bin/systemctl", "enable", "--now", "com.vantry.bellows.socket"}));
    EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"/bin/systemctl", "disable", "--now",
                                                            "com.vantry.bellows.socket", "com.vantry.bellows.service"}));
    EXPECT_TRUE(calls[0].timeoutSeconds.has_value());

    commands->answerAny("/usr/bin/pkexec", ShellResult{"", "Error executing command as another user: Request dismissed", 126});
    EXPECT_EQ(registration.registerService().error(), "The administrator prompt was dismissed, so nothing was switched.");
    // systemctl's own words stay in the log.
    commands->answerAny("/usr/bin/pkexec", ShellResult{"", "Failed to enable unit: Unit file is masked.\n", 1});
    EXPECT_EQ(registration.openApproval().error(), "systemctl could not turn on Vantry's helper.");
}

TEST_F(HelperRegistrationTest, NoPromptProgramSaysAnAdministratorMustDoIt) {
    install();
    auto result = registration.registerService();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "The administrator prompt (pkexec) is missing, so nothing was switched.");
}

}  // namespace
}  // namespace helperRegistrationTest
}  // namespace vantry::test
