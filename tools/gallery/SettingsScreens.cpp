#include "gallery/SettingsScreens.h"

#include "app/services/LocalizationManager.h"
#include "app/services/VantryModel.h"
#include "developer/services/ToolsState.h"
#include "model/services/SettingsState.h"
#include "shell/services/PermissionsState.h"
#include "shell/views/SettingsWindow.h"
#include "ui/views/Hairline.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsPaneIllustration.h"
#include "ui/views/SettingsRowLabel.h"
#include "ui/views/WindowGround.h"

#include <QVBoxLayout>

namespace vantry {

namespace {

QWidget* settingsOn(SettingsTab tab, PermissionStatus helper = PermissionStatus::granted) {
    auto* model = new VantryModel;
    model->setSettingsTab(tab);
    model->settings().setLaunchAtLogin(true);
    model->tools().setPreferredEditor("Visual Studio Code");
    auto& permissions = model->permissions();
    permissions.record(PermissionID::fullDiskAccess, PermissionStatus::granted);
    permissions.record(PermissionID::notifications, PermissionStatus::denied);
    permissions.record(PermissionID::privilegedHelper, helper);
    auto* localization = new LocalizationManager({"en", "de", "fr"});
    auto* window = new SettingsWindow(*model, localization, [] {
        return std::vector<std::string>{"Kate", "Text Editor", "Visual Studio Code"};
    });
    model->setParent(window);
    localization->setParent(window);
    window->present();
    return window;
}

QWidget* settingsKit() {
    auto* ground = new WindowGround(tokens::surfaceWell);
    auto* column = ground->contentLayout();
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* group = new SettingsGroup;
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(16, 8, 16, 8);
    list->addWidget(new SettingsRowLabel("gearshape", "Panel & Tray", tokens::brand2, QString("3 changes")));
    list->addWidget(new Hairline);
    list->addWidget(new SettingsRowLabel("power", "Start-up", tokens::teal));
    list->addWidget(new Hairline);
    list->addWidget(new SettingsRowLabel("folder", "Screenshots", tokens::amber, QString("1 issue"), true));
    group->addRow(rows);
    column->addWidget(group);
    column->addWidget(new SettingsPaneIllustration(SettingsPaneDepiction{
        {"General", "Appearance", "Notifications", "Privacy & Security", "Lock Screen"},
        3,
        "Full Disk Access",
        "Apps listed here can read data the system protects, like mail and backups.",
        4,
        2}));
    column->addStretch(1);
    return ground;
}

}  // namespace

std::vector<Screen> settingsScreens() {
    const QSize window{720, 640};
    return {
        {"settings-general", [] { return settingsOn(SettingsTab::general); }, window},
        {"settings-privacy-helper-approved", [] { return settingsOn(SettingsTab::privacy); }, window},
        {"settings-privacy-helper-switched-off",
         [] { return settingsOn(SettingsTab::privacy, PermissionStatus::denied); }, window},
        {"settings-privacy-helper-not-installed",
         [] { return settingsOn(SettingsTab::privacy, PermissionStatus::notDetermined); }, window},
        {"settings-appearance", [] { return settingsOn(SettingsTab::appearance); }, window},
        {"settings-autopilot-unbuilt", [] { return settingsOn(SettingsTab::autopilot); }, window},
        {"settings-kit", settingsKit, {560, 520}},
    };
}

}  // namespace vantry
