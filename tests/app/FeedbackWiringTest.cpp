#include "DelegateHarness.h"

#include "app/services/VantryMenuCommands.h"
#include "feedback/services/FeedbackService.h"
#include "feedback/services/FeedbackState.h"
#include "app/services/PermissionsState.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace vantry {
namespace feedbackWiringTest {
namespace {

// The feedback service is built once, sits in the container, and the menu
// command opens the sheet with the permissions the model has recorded granted.
TEST(FeedbackWiringTest, TheMenuCommandOpensTheSheetThroughTheOneService) {
    // The system named is the fixture's, never the machine's own.
    test::TempFolder system;
    system.write("usr/lib/os-release", "NAME=\"Fixture Linux\"\nVERSION_ID=\"7\"\n");
    test::ScopedSystemRoot root(system.path());
    test::DelegateHarness harness;
    harness.attachWindows();
    auto& delegate = *harness.delegate;
    FeedbackService& feedback = delegate.feedback();
    EXPECT_EQ(&delegate.feedback(), &feedback);
    EXPECT_EQ(delegate.services().feedback, static_cast<FeedbackServicing*>(&feedback));

    VantryModel& model = harness.model();
    model.permissions().record(PermissionID::notifications, PermissionStatus::granted);
    model.permissions().record(PermissionID::inputMonitoring, PermissionStatus::denied);
    model.permissions().record(PermissionID::fullDiskAccess, PermissionStatus::granted);
    VantryMenuCommands commands(delegate);
    commands.perform(MenuCommand::sendFeedback);
    EXPECT_TRUE(model.showFeedback());
    ASSERT_TRUE(model.feedback().diagnostics());
    EXPECT_EQ(model.feedback().diagnostics()->grantedPermissions,
              (std::vector<std::string>{"fullDiskAccess", "notifications"}));
    ASSERT_TRUE(model.feedback().environment());
    EXPECT_EQ(model.feedback().environment()->osVersion, "Fixture Linux 7");
    // This build sets no relay: nothing can be sent.
    EXPECT_FALSE(feedback.sendingConfigured());

    feedback.close();
    EXPECT_FALSE(model.showFeedback());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200) QCoreApplication::processEvents();
}

}  // namespace
}  // namespace feedbackWiringTest
}  // namespace vantry
