#include "HelperTestSupport.h"

#include "app/services/VantryModel.h"
#include "helper/SystemdHelperRegistration.h"
#include "helper/services/FanService.h"
#include "model/services/AppServices.h"
#include "privileged/DaemonIdentity.h"
#include "platform/CommandRunner.h"
#include "app/views/HelperApprovalPrompt.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "model/services/PowerState.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitTesting.h"
#include "ui/views/ActionButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TintPillButton.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <mutex>

namespace vantry {
namespace helperApprovalPromptTest {
namespace {

const QString kCommand = QString::fromUtf8(DaemonIdentity::kTurnOnCommand.data());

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

TEST_F(HelperPrompt, SameTextsAndTurnOnWhateverTheStatusWithTheCommandShown) {
    HelperApprovalPrompt prompt(model);
    KitEnvironment::setOverrides(&prompt, {.services = &services});
    prompt.show();
    const QString title = "Turn on Vantry's background helper";
    const QString message =
        "Vantry's helper is installed but switched off. Turn it on once and Vantry reads startup apps and services "
        "with no password. To do it yourself, type this in a terminal:";
    for (PermissionStatus status :
         {PermissionStatus::notDetermined, PermissionStatus::denied, PermissionStatus::notDetermined}) {
        model.permissions().record(PermissionID::privilegedHelper, status);
        EXPECT_TRUE(test::findText(&prompt, title));
        EXPECT_TRUE(test::findText(&prompt, message));
        EXPECT_EQ(prompt.primaryButton()->text(), "Turn On");
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&prompt)->text(QAccessible::Name), title + ". " + message);
    ASSERT_NE(prompt.command(), nullptr);
    EXPECT_TRUE(prompt.command()->isVisible());
    EXPECT_EQ(prompt.command()->text(), "pkexec systemctl enable --now com.vantry.bellows.socket");
    EXPECT_EQ(prompt.command()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(prompt.command()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Without the fan service the button does nothing, and never asks the permissions service.
    test::click(prompt.primaryButton());
    EXPECT_FALSE(prompt.turningOn());
    EXPECT_TRUE(permissions.calls.empty());
}

TEST_F(HelperPrompt, RecheckJudgesTheRecordedStatusAndShowsTheFootnoteWhileOff) {
    HelperApprovalPrompt prompt(model);
    KitEnvironment::setOverrides(&prompt, {.services = &services});
    prompt.show();
    EXPECT_FALSE(prompt.footnote()->isVisible());
    EXPECT_FALSE(prompt.recheck());
    EXPECT_TRUE(prompt.stillDenied());
    EXPECT_TRUE(prompt.footnote()->isVisible());
    EXPECT_EQ(prompt.footnote()->text(), "Still switched off. Turning it on needs an administrator: press Turn On, or "
                                         "type " + kCommand + " in a terminal.");
    model.permissions().record(PermissionID::privilegedHelper, PermissionStatus::granted);
    EXPECT_TRUE(prompt.recheck());
    EXPECT_FALSE(prompt.stillDenied());
    // The footnote fades out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.footnote()->isVisible(); }, 5'000));
    EXPECT_EQ(permissions.calls, (std::vector<std::string>{"recheck privilegedHelper", "recheck privilegedHelper"}));
}

TEST_F(HelperPrompt, TheBannerDefaultsToTheCatalogAndCallsTheHostsStepWithoutServices) {
    int hostSteps = 0;
    PermissionRequestBanner banner(model, PermissionID::notifications, {}, PermissionRequestBanner::Tone::warning,
                                   PermissionRequestBanner::Layout::inline_, [&hostSteps] { ++hostSteps; });
    banner.show();
    EXPECT_EQ(banner.title(), "Vantry needs Notifications");
    EXPECT_EQ(banner.message(),
              "Lets Vantry warn you before your computer freezes, while you're in another app. Nothing else is ever sent.");
    EXPECT_EQ(banner.primaryButton()->text(), "Allow");
    EXPECT_EQ(banner.command(), nullptr);
    test::click(banner.primaryButton());
    EXPECT_FALSE(banner.recheck());
    EXPECT_EQ(hostSteps, 1);
    EXPECT_TRUE(permissions.calls.empty());
    EXPECT_EQ(banner.footnote()->text(),
              "Still switched off. Allow Vantry's notifications in your desktop's notification settings.");
    model.permissions().record(PermissionID::notifications, PermissionStatus::denied);
    EXPECT_EQ(banner.primaryButton()->text(), "Open Settings");
}

// pkexec as the machine answers it: each run is recorded, and an accepted
// prompt enables the socket the way systemctl does, with a link.
class RecordedPkexec final : public CommandRunner {
public:
    explicit RecordedPkexec(std::function<int()> answer) : answer_(std::move(answer)) {}
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        std::lock_guard lock(mutex_);
        QStringList words{QString::fromStdString(std::filesystem::path(executable).filename())};
        for (const auto& argument : arguments) {
            words << QString::fromStdString(argument.starts_with('/') ? std::filesystem::path(argument).filename().string()
                                                                      : argument);
        }
        calls_ << words.join(' ');
        const int exit = answer_();
        return {"", exit == 126 ? "Error executing command as another user: Request dismissed" : "", exit};
    }
    QStringList calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::function<int()> answer_;
    mutable std::mutex mutex_;
    QStringList calls_;
};

TEST_F(HelperPrompt, TurnOnRunsTheShownCommandThroughPkexecThenRechecks) {
    const struct {
        const char* what;
        bool accepted;
    } cases[] = {{"accepted", true}, {"dismissed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder root;
        test::ScopedSystemRoot scoped(root.path());
        root.write("usr/lib/systemd/system/com.vantry.bellows.socket", "[Socket]\n");
        root.write("usr/lib/systemd/system/com.vantry.bellows.service", "[Service]\n");
        // The administrator step waits for the test, so "while it runs" is checked while it really runs.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        auto pkexec = std::make_shared<RecordedPkexec>([&, released] {
            released.wait_for(std::chrono::seconds(30));
            if (!c.accepted) return 126;
            root.mkdir("etc/systemd/system/sockets.target.wants");
            root.symlink("etc/systemd/system/sockets.target.wants/com.vantry.bellows.socket",
                         "/usr/lib/systemd/system/com.vantry.bellows.socket");
            return 0;
        });
        FanDaemon daemon(test::endpointAt(root / "absent.sock"), std::make_shared<SystemdHelperRegistration>(pkexec));
        PowerState power;
        std::vector<test::RecordedToast> toasts;
        FanServiceParts parts;
        parts.power = &power;
        parts.daemon = &daemon;
        parts.showToast = [&](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.recordHelperPermission = [&](HelperPermission permission) {
            model.permissions().record(PermissionID::privilegedHelper,
                                          permission == HelperPermission::granted  ? PermissionStatus::granted
                                          : permission == HelperPermission::denied ? PermissionStatus::denied
                                                                                   : PermissionStatus::notDetermined);
        };
        parts.timings.pingSeconds = 0.2;
        parts.timings.rechecks = {};
        FanService fans(std::move(parts));
        fans.refresh();
        // Installed but off reads as not yet decided.
        ASSERT_EQ(model.permissions().status(PermissionID::privilegedHelper), PermissionStatus::notDetermined);

        AppServices withFans{.fans = &fans};
        HelperApprovalPrompt prompt(model);
        KitEnvironment::setOverrides(&prompt, {.services = &withFans});
        prompt.show();
        QSignalSpy finished(&prompt, &HelperApprovalPrompt::turnOnFinished);
        test::click(prompt.primaryButton());
        EXPECT_TRUE(prompt.turningOn());
        EXPECT_FALSE(prompt.primaryButton()->isEnabled());
        test::click(prompt.primaryButton());  // a second press while it runs starts nothing
        release.set_value();
        ASSERT_TRUE(finished.wait(20'000));

        // The program the administrator prompt ran is the command the prompt shows.
        EXPECT_EQ(pkexec->calls(), QStringList{kCommand});
        EXPECT_EQ(finished.front().front().toBool(), c.accepted);
        EXPECT_FALSE(prompt.turningOn());
        EXPECT_TRUE(prompt.primaryButton()->isEnabled());
        EXPECT_EQ(model.permissions().status(PermissionID::privilegedHelper),
                  c.accepted ? PermissionStatus::granted : PermissionStatus::notDetermined);
        EXPECT_EQ(prompt.stillDenied(), !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.footnote()->isVisible(); }, 5'000));
        } else {
            EXPECT_TRUE(prompt.footnote()->isVisible());
        }
        if (c.accepted) {
            EXPECT_TRUE(std::none_of(toasts.begin(), toasts.end(),
                                     [](const auto& toast) { return toast.style == ToastStyle::error; }));
        } else {
            ASSERT_FALSE(toasts.empty());
            EXPECT_EQ(toasts.front(), (test::RecordedToast{"Couldn't enable Vantry's privileged helper: The "
                                                           "administrator prompt was dismissed, so nothing was "
                                                           "switched.",
                                                           ToastStyle::error, std::nullopt}));
        }
    }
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
    EXPECT_EQ(banner.primaryButton()->text(), "Open Settings");
}

}  // namespace
}  // namespace helperApprovalPromptTest
}  // namespace vantry
