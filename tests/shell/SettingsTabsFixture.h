#pragma once

// The settings window over a model of its own and a recording permissions
// service.
#include "FakeShellServices.h"
#include "SettingsWindowFixture.h"

#include "app/services/LocalizationManager.h"
#include "app/services/VantryModel.h"
#include "clean/CleanLedgerStore.h"
#include "clean/services/CleanService.h"
#include "helper/services/MaintenanceState.h"
#include "model/AppDefaults.h"
#include "model/StoredValues.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "platform/qt/GlobalShortcuts.h"
#include "app/services/AutopilotState.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "app/views/AutopilotSettingsTab.h"
#include "app/views/KeepListSection.h"
#include "app/views/LearnedPreferencesView.h"
#include "app/views/MaintenanceSettingsTab.h"
#include "app/views/MenuBarSettingsTab.h"
#include "app/views/QuickToolArranger.h"
#include "app/views/SettingsWindow.h"
#include "app/views/ShortcutRecorder.h"
#include "app/views/ToggleSwitch.h"
#include "app/views/WatchedFoldersSection.h"
#include "support/MotionChecks.h"
#include "support/TestEnvironment.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/MotionScope.h"
#include "ui/views/RowCollapse.h"
#include "ui/views/SelectChip.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/ValueStepper.h"

#include <QAccessible>
#include <QDir>
#include <QScrollArea>
#include <QKeySequenceEdit>
#include <QMimeData>
#include <QTest>

#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

namespace vantry::settingstabstest {

// The Maintenance, Autopilot and Menu Bar tabs of the settings window driven
// as a user would: every control's write into the store (read back from the
// file), the keep list against a real clean service, watched folders from a
// picker and from drops of a real tree, what Autopilot protects, today's
// sweeps, the alerts banner, the quick tools arranger dragged with the mouse
// and a shortcut recorded through the registrar.

// The permissions service as the Menu Bar tab reaches it.
class RecordingPermissions final : public PermissionsServicing {
public:
    explicit RecordingPermissions(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;
    bool opens = true;
    void ask(PermissionID) override {}
    void recheck(PermissionID) override {}
    void openSettings(PermissionID id) override { calls.push_back("openSettings " + std::string(rawValue(id))); }
    bool canOpenSettings(PermissionID) const override { return opens; }
    bool canAsk(PermissionID) const override { return true; }
    void settleAwaitingGrants() override {}
    void relaunch() override {}
};

struct SettingsTabsTest : test::SettingsWindowFixture {
    SettingsTabsTest() {
        fake.services.permissions = &permissions;
        model.setShell(&fake, &shellLifetime);
        model.loadSettings();
    }

    std::unique_ptr<SettingsWindow> open(SettingsTab tab, MenuBarHost host = {}) {
        return openWindow(tab, {"en"}, {}, std::move(host));
    }
    std::optional<bool> storedBool(const char* key) {
        AppDefaults::store().reloadForTesting();
        auto value = AppDefaults::store().object(key);
        if (!value || !value->asBool()) return std::nullopt;
        return *value->asBool();
    }

    RecordingPermissions permissions{fake.calls};
};

using test::pickSegment;

// The row a list is closing over, still standing in it; none when it went at once.
inline QWidget* leavingRow(const QWidget* list) {
    for (auto* leaving : list->findChildren<QWidget*>(QString::fromLatin1(RowCollapse::kLeavingName))) {
        if (!ChildSwap::isRetired(leaving)) return leaving;
    }
    return nullptr;
}

// Runs the closing row's animation to `fraction` of its length.
inline void closeTo(QWidget& leaving, double fraction) {
    KitAnimation& run = leaving.findChild<MotionScope*>()->animation();
    run.setCurrentTime(static_cast<int>(run.totalDuration() * fraction));
}

using test::setReduceMotion;

inline QString texts(const QWidget* root) {
    QStringList all;
    for (auto* text : root->findChildren<KitText*>()) {
        if (text->isVisibleTo(root->window())) all << text->text();
    }
    return all.join('\n');
}

}  // namespace vantry::settingstabstest
