#include "model/services/AppServices.h"
#include "app/services/VantryModel.h"
#include "shell/views/HelperApprovalPrompt.h"
#include "shell/services/PermissionsServicing.h"
#include "shell/services/PermissionsState.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitTesting.h"
#include "ui/views/ActionButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TintPillButton.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace vantry {
namespace {

class RecordingPermissions final : public PermissionsServicing {
public:
    std::vector<std::string> calls;
    void ask(PermissionID id) override { calls.push_back("ask " + std::string(rawValue(id))); }
    void recheck(PermissionID id) override { calls.push_back("recheck " + std::string(rawValue(id))); }
    void openSettings(PermissionID id) override { calls.push_back("openSettings " + std::string(rawValue(id))); }
    bool canOpenSettings(PermissionID) const override { return true; }
    bool canAsk(PermissionID) const override { return asks; }
    bool asks = true;
    void settleAwaitingGrants() override { calls.push_back("settleAwaitingGrants"); }
    void relaunch() override { calls.push_back("relaunch"); }
};

class HelperPrompt : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    VantryModel model;
    RecordingPermissions permissions;
    AppServices services{.permissions = &permissions};
};

TEST_F(HelperPrompt, ShowsOnlyForAHelperInstalledButNotEnabled) {
    const struct {
        HelperRegistrationStatus status;
        bool wanted;
    } cases[] = {
        {HelperRegistrationStatus::requiresApproval, true},  // installed, socket not enabled
        {HelperRegistrationStatus::notRegistered, true},     // installed, socket masked
        {HelperRegistrationStatus::enabled, false},
        {HelperRegistrationStatus::notFound, false},  // not installed: nothing to approve
    };
    for (const auto& c : cases) EXPECT_EQ(HelperApprovalPrompt::isWanted(c.status), c.wanted) << int(c.status);
}

TEST_F(HelperPrompt, SameTextsWhateverTheStatusTheButtonFollowsIt) {
    HelperApprovalPrompt prompt(model);
    KitEnvironment::setOverrides(&prompt, {.services = &services});
    prompt.show();
    const QString title = "Enable Vantry's background helper";
    const QString message =
        "Login & background items live in a protected macOS database. Approve the helper once and Vantry reads it with "
        "no password — the same source as System Settings ▸ Login Items.";
    EXPECT_TRUE(test::findText(&prompt, title));
    EXPECT_TRUE(test::findText(&prompt, message));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&prompt)->text(QAccessible::Name), title + ". " + message);
    EXPECT_EQ(prompt.primaryButton()->text(), "Enable");

    model.permissions().record(PermissionID::privilegedHelper, PermissionStatus::denied);
    EXPECT_EQ(prompt.primaryButton()->text(), "Open System Settings");
    EXPECT_TRUE(test::findText(&prompt, title));
    test::click(prompt.primaryButton());
    EXPECT_EQ(permissions.calls, (std::vector<std::string>{"ask privilegedHelper"}));
}

TEST_F(HelperPrompt, RecheckJudgesTheRecordedStatusAndShowsTheFootnoteWhileOff) {
    HelperApprovalPrompt prompt(model);
    KitEnvironment::setOverrides(&prompt, {.services = &services});
    prompt.show();
    EXPECT_FALSE(prompt.footnote()->isVisible());
    EXPECT_FALSE(prompt.recheck());
    EXPECT_TRUE(prompt.stillDenied());
    EXPECT_TRUE(prompt.footnote()->isVisible());
    model.permissions().record(PermissionID::privilegedHelper, PermissionStatus::granted);
    EXPECT_TRUE(prompt.recheck());
    EXPECT_FALSE(prompt.stillDenied());
    EXPECT_FALSE(prompt.footnote()->isVisible());
    EXPECT_EQ(permissions.calls, (std::vector<std::string>{"recheck privilegedHelper", "recheck privilegedHelper"}));
}

TEST_F(HelperPrompt, TheBannerDefaultsToTheCatalogAndCallsTheHostsStepWithoutServices) {
    int hostSteps = 0;
    PermissionRequestBanner banner(model, PermissionID::notifications, {}, PermissionRequestBanner::Tone::warning,
                                   PermissionRequestBanner::Layout::inline_, [&hostSteps] { ++hostSteps; });
    banner.show();
    EXPECT_EQ(banner.title(), "Vantry needs Notifications");
    EXPECT_EQ(banner.message(),
              "Lets Vantry warn you before your Mac freezes, while you're in another app. Nothing else is ever sent.");
    EXPECT_EQ(banner.primaryButton()->text(), "Allow");
    test::click(banner.primaryButton());
    EXPECT_FALSE(banner.recheck());
    EXPECT_EQ(hostSteps, 1);
    EXPECT_TRUE(permissions.calls.empty());
}

// An ask that could only open settings this desktop lacks is not offered;
// the recheck stays.
TEST_F(HelperPrompt, TheBannerHidesAnAskThatCouldDoNothingHere) {
    permissions.asks = false;
    PermissionRequestBanner banner(model, PermissionID::fullDiskAccess, {}, PermissionRequestBanner::Tone::warning,
                                   PermissionRequestBanner::Layout::stacked);
    KitEnvironment::setOverrides(&banner, {.services = &services});
    banner.show();
    EXPECT_FALSE(banner.primaryButton()->isVisible());
    EXPECT_TRUE(banner.recheckButton()->isVisible());
    permissions.asks = true;
    model.permissions().record(PermissionID::fullDiskAccess, PermissionStatus::denied);
    EXPECT_TRUE(banner.primaryButton()->isVisible());
    EXPECT_EQ(banner.primaryButton()->text(), "Open System Settings");
}

}  // namespace
}  // namespace vantry
