#pragma once

#include "ui/views/AccessibleControl.h"

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace vantry {

class KitText;
class LearnedPreferencesView;
class SelectChip;
class ToggleSwitch;
class ValueStepper;
class VantryModel;

// The "Nightly" schedule chip that is not active yet: a disabled chip at
// half opacity under a "Soon" tag. One element for assistive technology:
// "Nightly", "Coming soon, not yet active".
class NightlyChip : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit NightlyChip(QWidget* parent = nullptr);
    SelectChip* chip() const { return chip_; }
    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return tr("Nightly"); }
    QString accessibleValue() const override { return tr("Coming soon, not yet active"); }
    QAccessible::State accessibleState(QAccessible::State state) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SelectChip* chip_;
    QWidget* soon_;
};

// The Autopilot tab, top to bottom: the Autopilot switch; when it may reap
// (idle, tight; Nightly to come) and the two memory switches, both usable
// and at full opacity only while Autopilot is on; the keep-free disk
// stepper as a disabled preview; the safety note; what is protected from
// Autopilot; and today's memory sweeps. Every control changes its setting
// through the model and follows the autopilot state back.
class AutopilotSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit AutopilotSettingsTab(VantryModel& model, QWidget* parent = nullptr);

    ToggleSwitch* autopilotSwitch() const { return autopilot_; }
    SelectChip* idleChip() const { return idle_; }
    SelectChip* tightChip() const { return tight_; }
    NightlyChip* nightly() const { return nightly_; }
    ToggleSwitch* pauseBuildsSwitch() const { return pauseBuilds_; }
    ToggleSwitch* preClearSwitch() const { return preClear_; }
    ValueStepper* keepFreeStepper() const { return stepper_; }
    QWidget* scheduleGroup() const { return schedule_; }
    QWidget* memoryGroup() const { return memory_; }
    QWidget* diskGroup() const { return disk_; }
    LearnedPreferencesView* learned() const { return learned_; }
    // The sweep rows shown, each as "<label>  <time · amount>"; empty with the empty line.
    QStringList sweepRows() const;
    KitText* noSweepsLine() const { return noSweeps_; }
    // The opacity a group is drawn at now.
    static double opacityOf(const QWidget* group);

private:
    void refresh();
    void refreshSweeps();

    VantryModel& model_;
    ToggleSwitch* autopilot_;
    SelectChip* idle_;
    SelectChip* tight_;
    NightlyChip* nightly_;
    ToggleSwitch* pauseBuilds_;
    ToggleSwitch* preClear_;
    ValueStepper* stepper_;
    QWidget* schedule_;
    QWidget* memory_;
    QWidget* disk_;
    LearnedPreferencesView* learned_;
    QVBoxLayout* sweeps_;
    KitText* noSweeps_ = nullptr;
};

}  // namespace vantry
