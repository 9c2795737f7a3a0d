#pragma once

#include <QWidget>

class QAbstractButton;

namespace vantry {

class KeepListSection;
class ModeStrip;
class SettingsRow;
class ToggleSwitch;
class VantryModel;
class WatchedFoldersSection;

// The Maintenance tab, top to bottom: Dry run; how caches and removed apps
// go (Permanent or Trash) and how eagerly Vantry speaks up, each subtitle
// following the choice; what Vantry may clear (package caches, build
// artifacts, app caches and logs); the keep list; the watched folders; the
// battery care note, with "Battery Settings" where the desktop has a power
// panel; and the promise that Vantry never deletes the user's own files.
// Every control changes its setting through the model and follows it back.
class MaintenanceSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit MaintenanceSettingsTab(VantryModel& model, QWidget* parent = nullptr);

    ToggleSwitch* dryRunSwitch() const { return dryRun_; }
    ModeStrip* cacheRemovalPicker() const { return cacheRemoval_; }
    ModeStrip* appRemovalPicker() const { return appRemoval_; }
    ModeStrip* sensitivityPicker() const { return sensitivity_; }
    SettingsRow* cacheRemovalRow() const { return cacheRow_; }
    SettingsRow* appRemovalRow() const { return appRow_; }
    SettingsRow* sensitivityRow() const { return sensitivityRow_; }
    SettingsRow* mayClearHeading() const { return mayClearHeading_; }
    ToggleSwitch* packageCachesSwitch() const { return packageCaches_; }
    ToggleSwitch* buildArtifactsSwitch() const { return buildArtifacts_; }
    ToggleSwitch* appCachesSwitch() const { return appCaches_; }
    KeepListSection* keepList() const { return keepList_; }
    WatchedFoldersSection* watchedFolders() const { return watched_; }
    SettingsRow* batteryRow() const { return batteryRow_; }

    static QString cacheRemovalSubtitle(bool permanent);
    static QString appRemovalSubtitle(bool permanent);
    static QString sensitivitySubtitle(int sensitivity);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // "Battery Settings" where the desktop has a power panel to open.
    void placeBatteryButton();

    VantryModel& model_;
    ToggleSwitch* dryRun_;
    ModeStrip* cacheRemoval_;
    ModeStrip* appRemoval_;
    ModeStrip* sensitivity_;
    SettingsRow* cacheRow_;
    SettingsRow* appRow_;
    SettingsRow* sensitivityRow_;
    SettingsRow* mayClearHeading_;
    ToggleSwitch* packageCaches_;
    ToggleSwitch* buildArtifacts_;
    ToggleSwitch* appCaches_;
    KeepListSection* keepList_;
    WatchedFoldersSection* watched_;
    SettingsRow* batteryRow_;
};

}  // namespace vantry
