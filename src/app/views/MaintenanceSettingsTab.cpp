#include "app/views/MaintenanceSettingsTab.h"

#include "app/services/AppShellServicing.h"
#include "app/services/VantryModel.h"
#include "helper/services/MaintenanceState.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "app/views/KeepListSection.h"
#include "app/views/SettingsControls.h"
#include "app/views/ToggleSwitch.h"
#include "app/views/WatchedFoldersSection.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WrappedText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace vantry {

QString MaintenanceSettingsTab::cacheRemovalSubtitle(bool permanent) {
    return permanent ? tr("Deletes permanently \u2014 frees the shown space immediately.")
                     : tr("Moves to the Trash \u2014 recover it in Files.");
}

QString MaintenanceSettingsTab::appRemovalSubtitle(bool permanent) {
    return permanent ? tr("Deletes apps and their related files permanently \u2014 there is no way back.")
                     : tr("Moves them to the Trash \u2014 put them back from Files.");
}

QString MaintenanceSettingsTab::sensitivitySubtitle(int sensitivity) {
    switch (static_cast<Sensitivity>(sensitivity)) {
        case Sensitivity::relaxed: return tr("Vantry only speaks up when your computer is genuinely struggling.");
        case Sensitivity::balanced: return tr("A balanced nudge when pressure climbs \u2014 the recommended setting.");
        case Sensitivity::eager: return tr("Vantry nudges early and keeps things spacious at all times.");
    }
    return {};
}

MaintenanceSettingsTab::MaintenanceSettingsTab(VantryModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    VantryModel* owner = &model;
    const SettingsState* settings = &model.settings();
    const MaintenanceState* maintenance = &model.maintenance();

    // 1. Dry run.
    dryRun_ = SettingsControls::settingsSwitch(
        tr("Dry run"), [maintenance] { return maintenance->dryRun(); },
        [owner, maintenance] { owner->setMaintenanceDryRun(!maintenance->dryRun()); });
    auto* dryRunGroup = new SettingsGroup;
    dryRunGroup->addRow(new SettingsRow(
        tr("Dry run"), tr("Preview the exact commands Checkup\u2019s Optimize would run \u2014 without executing anything."),
        dryRun_));
    column->addWidget(dryRunGroup);

    // 2. How things go.
    const SettingsValues& values = settings->values();
    cacheRemoval_ = SettingsControls::segmentedPicker(tr("Cache Removal"), {tr("Permanent"), tr("Trash")},
                                                      values.cacheRemovalPermanent ? 0 : 1, [owner](int index) {
                                                          owner->setCacheRemovalPermanent(index == 0);
                                                      });
    appRemoval_ = SettingsControls::segmentedPicker(tr("App Removal"), {tr("Permanent"), tr("Trash")},
                                                    values.appRemovalPermanent ? 0 : 1, [owner](int index) {
                                                        owner->setAppRemovalPermanent(index == 0);
                                                    });
    sensitivity_ = SettingsControls::segmentedPicker(
        tr("Cleaning sensitivity"), {tr("Relaxed"), tr("Balanced"), tr("Eager")}, static_cast<int>(values.sensitivity),
        [owner](int index) { owner->setSensitivity(static_cast<Sensitivity>(index)); });
    cacheRow_ = new SettingsRow(tr("Cache Removal"), cacheRemovalSubtitle(values.cacheRemovalPermanent), cacheRemoval_);
    appRow_ = new SettingsRow(tr("App Removal"), appRemovalSubtitle(values.appRemovalPermanent), appRemoval_);
    sensitivityRow_ = new SettingsRow(tr("Cleaning sensitivity"),
                                      sensitivitySubtitle(static_cast<int>(values.sensitivity)), sensitivity_);
    auto* cleaning = new SettingsGroup;
    cleaning->addRow(cacheRow_);
    cleaning->addRow(new Hairline);
    cleaning->addRow(appRow_);
    cleaning->addRow(new Hairline);
    cleaning->addRow(sensitivityRow_);
    column->addWidget(cleaning);

    // 3. What may be cleared.
    packageCaches_ = SettingsControls::settingsSwitch(
        tr("Package manager caches"), [settings] { return settings->values().clearPackageCaches; },
        [owner] { owner->toggleClearPackageCaches(); });
    buildArtifacts_ = SettingsControls::settingsSwitch(
        tr("Build artifacts"), [settings] { return settings->values().clearBuildArtifacts; },
        [owner] { owner->toggleClearBuildArtifacts(); });
    appCaches_ = SettingsControls::settingsSwitch(
        tr("App caches & logs"), [settings] { return settings->values().clearAppCaches; },
        [owner] { owner->toggleClearAppCaches(); });
    mayClearHeading_ = new SettingsRow(tr("What Vantry may clear"),
                                       tr("Caches and build junk are reclaimable; your files never are."), nullptr);
    auto* mayClear = new SettingsGroup;
    mayClear->addRow(mayClearHeading_);
    mayClear->addRow(new Hairline);
    mayClear->addRow(new SettingsRow(tr("Package manager caches"), std::nullopt, packageCaches_));
    mayClear->addRow(new Hairline);
    mayClear->addRow(new SettingsRow(tr("Build artifacts"), std::nullopt, buildArtifacts_));
    mayClear->addRow(new Hairline);
    mayClear->addRow(new SettingsRow(tr("App caches & logs"), std::nullopt, appCaches_));
    column->addWidget(mayClear);

    // 4 and 5. What is never offered, and the folders watched.
    keepList_ = new KeepListSection;
    column->addWidget(keepList_);
    watched_ = new WatchedFoldersSection(model);
    column->addWidget(watched_);

    // 6. Battery care.
    batteryRow_ = new SettingsRow(
        tr("Battery Care"),
        tr("The system manages optimized charging to slow battery aging \u2014 Vantry can\u2019t override the charge limit."),
        nullptr);
    auto* battery = new SettingsGroup;
    battery->addRow(batteryRow_);
    column->addWidget(battery);

    // 7. The promise, outside any group.
    auto* note = new QHBoxLayout;
    note->setContentsMargins(4, 2, 4, 0);
    note->setSpacing(8);
    note->addWidget(new SymbolGlyph("shield", pixelSize(TextStyle::callout), tokens::inkMuted), 0, Qt::AlignTop);
    note->addWidget(wrappedText(tr("Vantry never deletes Documents, Downloads, or anything you made."),
                                styleFont(TextStyle::callout), tokens::inkMuted),
                    1);
    column->addLayout(note);
    column->addStretch(1);

    connect(settings, &SettingsState::fieldChanged, this, &MaintenanceSettingsTab::refresh);
    connect(maintenance, &MaintenanceState::flagsChanged, this, &MaintenanceSettingsTab::refresh);
}

void MaintenanceSettingsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeBatteryButton();
}

void MaintenanceSettingsTab::placeBatteryButton() {
    if (batteryRow_->accessory()) return;
    const AppServices* services = KitEnvironment::of(this).services;
    AppShellServicing* shell = services ? services->shell : nullptr;
    if (!shell || !shell->canOpenSystemSettingsPane(SystemSettingsLink::battery)) return;
    QPointer<QWidget> self(this);
    batteryRow_->setAccessory(SettingsControls::settingsButton(tr("Battery Settings"), [self] {
        const AppServices* found = self ? KitEnvironment::of(self).services : nullptr;
        if (found && found->shell) found->shell->openSystemSettingsPane(SystemSettingsLink::battery);
    }));
}

void MaintenanceSettingsTab::refresh() {
    const SettingsValues& values = model_.settings().values();
    dryRun_->refresh();
    packageCaches_->refresh();
    buildArtifacts_->refresh();
    appCaches_->refresh();
    cacheRemoval_->setSelected(values.cacheRemovalPermanent ? 0 : 1);
    appRemoval_->setSelected(values.appRemovalPermanent ? 0 : 1);
    sensitivity_->setSelected(static_cast<int>(values.sensitivity));
    cacheRow_->subtitleText()->setText(cacheRemovalSubtitle(values.cacheRemovalPermanent));
    appRow_->subtitleText()->setText(appRemovalSubtitle(values.appRemovalPermanent));
    sensitivityRow_->subtitleText()->setText(sensitivitySubtitle(static_cast<int>(values.sensitivity)));
}

}  // namespace vantry
