/*
 * Checks the permission model as plain data and state, without any service around it. The first
 * tests compare raw strings, catalog rows and button titles with fixed tables, and feed exit codes
 * with error text to the classifier of Apple events runs. The rest drive a PermissionsState
 * directly: they record statuses and run outcomes, then look at the four things it keeps together,
 * namely the known statuses, the awaited grants, the pending relaunches and the app that refused
 * automation. Recording a grant is the step that clears the last three.
 */
#include "base/RawEnum.h"
#include "model/AppleEventsOutcome.h"
#include "app/PermissionCatalog.h"
#include "app/services/PermissionsState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace permissionModelTest {
namespace {

using Status = PermissionStatus;
using Kind = AppleEventsOutcome::Kind;

TEST(PermissionModel, IdsAndStatusesRoundTripTheirRawValuesExactly) {
    for (PermissionID id : allCases<PermissionID>()) EXPECT_EQ(enumFromRaw<PermissionID>(rawValue(id)), id);
    // Raw strings match by exact case: the capital F alone makes this unknown, and an unknown
    // string gives no value instead of a default.
    EXPECT_EQ(enumFromRaw<PermissionID>("FullDiskAccess"), std::nullopt);
    EXPECT_EQ(enumFromRaw<PermissionStatus>("notDetermined"), Status::notDetermined);
    // A near synonym is refused too; the accepted spelling is "notDetermined".
    EXPECT_EQ(enumFromRaw<PermissionStatus>("undetermined"), std::nullopt);
}

TEST(PermissionModel, TheCatalogHasOneEntryPerPermissionInOrder) {
    const auto& catalog = PermissionDescriptor::catalog();
    const auto ids = allCases<PermissionID>();
    ASSERT_EQ(catalog.size(), ids.size());
    for (std::size_t index = 0; index < ids.size(); ++index) {
        EXPECT_EQ(catalog[index].id, ids[index]);
        // Addresses are compared, not contents: forID must hand out the catalog's own entry, so a
        // lookup that returned a copy would fail here even with equal fields.
        EXPECT_EQ(&PermissionDescriptor::forID(ids[index]), &catalog[index]);
    }
    struct Row {
        PermissionID id;
        PermissionDetection detection;
        SettingsPane pane;
        std::optional<PrivacyAnchor> anchor;
        bool requiresRelaunch;
    };
    // Rows that lead to the notifications or login items pane carry no anchor, since an anchor
    // names a section of the privacy pane. Of these rows, App Management is the one whose grant
    // takes effect after a relaunch.
    const std::vector<Row> rows{
        {PermissionID::fullDiskAccess, PermissionDetection::probed, SettingsPane::privacyAndSecurity,
         PrivacyAnchor::allFiles, false},
        {PermissionID::appManagement, PermissionDetection::observed, SettingsPane::privacyAndSecurity,
         PrivacyAnchor::appBundles, true},
        {PermissionID::automation, PermissionDetection::observed, SettingsPane::privacyAndSecurity,
         PrivacyAnchor::automation, false},
        {PermissionID::notifications, PermissionDetection::probed, SettingsPane::notifications, std::nullopt, false},
        {PermissionID::privilegedHelper, PermissionDetection::probed, SettingsPane::loginItems, std::nullopt, false},
        {PermissionID::inputMonitoring, PermissionDetection::probed, SettingsPane::privacyAndSecurity,
         PrivacyAnchor::listenEvent, false},
    };
    for (const auto& row : rows) {
        const auto& entry = PermissionDescriptor::forID(row.id);
        SCOPED_TRACE(rawValue(row.id));
        EXPECT_EQ(entry.detection, row.detection);
        EXPECT_EQ(entry.pane, row.pane);
        EXPECT_EQ(entry.anchor, row.anchor);
        EXPECT_EQ(entry.requiresRelaunch, row.requiresRelaunch);
    }
    EXPECT_EQ(PermissionDescriptor::forID(PermissionID::privilegedHelper).title, "Background helper");
}

TEST(PermissionModel, TheActionTitleAsksOnlyWhileAPromptCanStillShow) {
    for (PermissionID id : allCases<PermissionID>()) {
        const auto& entry = PermissionDescriptor::forID(id);
        for (Status status : allCases<PermissionStatus>()) {
            std::string_view expected = "Open Settings";
            // Both conditions must hold. Notifications while notDetermined reads "Allow", but once
            // denied it reads "Open Settings"; Full Disk Access reads "Open Settings" even while
            // notDetermined.
            if (status == Status::notDetermined &&
                (id == PermissionID::notifications || id == PermissionID::inputMonitoring)) {
                expected = "Allow";
            }
            // Installed but off, the helper is turned on in one step whatever its recorded status.
            if (id == PermissionID::privilegedHelper) expected = "Turn On";
            EXPECT_EQ(entry.actionTitle(status), expected) << rawValue(id) << " " << rawValue(status);
        }
    }
}

TEST(PermissionModel, AppleEventsOutcomesAreReadFromTheExitAndTheErrorText) {
    struct Case {
        int exit;
        std::string err;
        AppleEventsOutcome expected;
    };
    // Exit 0 wins over any error text, so the first row is ok despite its -1743. On a failed exit
    // the code in parentheses picks the kind: -1743 is denied, -1744 is consentRequired, and
    // without it the result is failed with no target, even when the text names Finder. The name
    // stops at a line break of any sort, including a vertical tab and the UTF-8 line separator E2
    // 80 A8, and loses its quotes and final period.
    const std::vector<Case> cases{
        {0, "Not authorized to send Apple events to System Events. (-1743)", {Kind::ok, std::nullopt}},
        {1, "Not authorized to send Apple events to System Events. (-1743)", {Kind::denied, "System Events"}},
        {1, "execution error: Not authorized to send Apple events to \"Finder\"", {Kind::failed, std::nullopt}},
        {1, "(-1743)", {Kind::denied, std::nullopt}},
        {1, "Apple events to 'Music'\nmore (-1744)", {Kind::consentRequired, "Music"}},
        {1, "Apple events to Photos\xE2\x80\xA8(-1743)", {Kind::denied, "Photos"}},
        {1, "Apple events to Mail\vx (-1743)", {Kind::denied, "Mail"}},
        {1, "Apple events to \" '. (-1743)", {Kind::denied, std::nullopt}},  // nothing left of the name
        {1, "error -1743 without parentheses", {Kind::failed, std::nullopt}},
        {2, "", {Kind::failed, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(AppleEventsOutcome::classify(c.exit, c.err), c.expected) << c.err;
    // The name is read from the text alone, so it is found here without an error code, although
    // classify drops it when the outcome is failed.
    EXPECT_EQ(AppleEventsOutcome::targetName("could not send Apple events to \"Finder\""), "Finder");
    EXPECT_EQ(AppleEventsOutcome::targetName("apple events to Finder."), std::nullopt);  // case matters
}

// GoogleTest builds a new fixture for each test, so state starts with nothing known, awaited or
// pending.
struct StateTest : ::testing::Test {
    void SetUp() override { test::ensureApp(); }
    PermissionsState state;
};

TEST_F(StateTest, AGrantEndsTheWaitThePendingRelaunchAndTheRefusingApp) {
    state.recordAppleEvents({Kind::denied, "System Events"});
    state.insertAwaitingGrant(PermissionID::automation);
    state.insertPendingRelaunch(PermissionID::automation);
    EXPECT_EQ(state.status(PermissionID::automation), Status::denied);
    EXPECT_EQ(state.automationTarget(), "System Events");

    // A refusal recorded again clears nothing, and still tells every observer of known.
    QSignalSpy known(&state, &PermissionsState::knownChanged);
    // Created after the target was set to "System Events", so it counts later changes alone. Its
    // single signal at the end shows that the repeated refusal left the target untouched and the
    // grant cleared it once.
    QSignalSpy target(&state, &PermissionsState::automationTargetChanged);
    state.record(PermissionID::automation, Status::denied);
    EXPECT_EQ(known.size(), 1);
    EXPECT_TRUE(state.awaitingGrant().contains(PermissionID::automation));
    EXPECT_TRUE(state.pendingRelaunch().contains(PermissionID::automation));

    // A successful run counts as a grant here because automation was known as denied; the same
    // outcome with nothing known would record nothing.
    state.recordAppleEvents({Kind::ok, std::nullopt});
    EXPECT_EQ(state.status(PermissionID::automation), Status::granted);
    EXPECT_FALSE(state.awaitingGrant().contains(PermissionID::automation));
    EXPECT_FALSE(state.pendingRelaunch().contains(PermissionID::automation));
    EXPECT_EQ(state.automationTarget(), std::nullopt);
    EXPECT_EQ(target.size(), 1);
}

TEST_F(StateTest, WhatAppleEventsRunsRecordDependsOnWhatIsKnown) {
    struct Case {
        std::optional<Status> before;
        AppleEventsOutcome outcome;
        std::optional<Status> after;  // none: nothing recorded
        std::optional<std::string> target;
    };
    // A successful run proves a grant only against an earlier denial: denied becomes granted,
    // while notDetermined and unknown stay as they were. A failed run says nothing about
    // permission, so granted survives it. Denied and consentRequired are recorded even when no app
    // name could be read, and the target then stays empty.
    const std::vector<Case> cases{
        {std::nullopt, {Kind::ok, std::nullopt}, std::nullopt, std::nullopt},
        {Status::notDetermined, {Kind::ok, std::nullopt}, Status::notDetermined, std::nullopt},
        {Status::denied, {Kind::ok, std::nullopt}, Status::granted, std::nullopt},
        {std::nullopt, {Kind::consentRequired, "Music"}, Status::notDetermined, "Music"},
        {std::nullopt, {Kind::consentRequired, std::nullopt}, Status::notDetermined, std::nullopt},
        {Status::granted, {Kind::failed, std::nullopt}, Status::granted, std::nullopt},
        {std::nullopt, {Kind::failed, std::nullopt}, std::nullopt, std::nullopt},
        {std::nullopt, {Kind::denied, std::nullopt}, Status::denied, std::nullopt},
    };
    for (const auto& c : cases) {
        PermissionsState fresh;
        if (c.before) fresh.record(PermissionID::automation, *c.before);
        fresh.recordAppleEvents(c.outcome);
        if (c.after) {
            EXPECT_EQ(fresh.known().at(PermissionID::automation), *c.after);
        } else {
            // Looks in known() and not at status(), because the point is that no entry was made,
            // which a status value could not show.
            EXPECT_FALSE(fresh.known().contains(PermissionID::automation));
        }
        EXPECT_EQ(fresh.automationTarget(), c.target);
        // Automation's grant needs no relaunch.
        EXPECT_TRUE(fresh.pendingRelaunch().empty());
    }
}

TEST_F(StateTest, ABlockedAppMoveLeavesAppManagementDeniedAndPendingARelaunch) {
    // One call has two effects for App Management: the status becomes denied and a relaunch
    // becomes pending. No app is named, so the automation target stays empty.
    state.recordObservedDenial(PermissionID::appManagement, std::nullopt);
    EXPECT_EQ(state.status(PermissionID::appManagement), Status::denied);
    EXPECT_TRUE(state.pendingRelaunch().contains(PermissionID::appManagement));
    EXPECT_EQ(state.automationTarget(), std::nullopt);
    // A recorded grant takes the permission out of the pending relaunches, as it does for
    // automation.
    state.record(PermissionID::appManagement, Status::granted);
    EXPECT_TRUE(state.pendingRelaunch().empty());
}

}  // namespace
}  // namespace permissionModelTest
}  // namespace vantry
