#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;

namespace vantry {

class GlobalShortcutRegistrar;
class KitText;
class ModeStrip;
class QuickToolArranger;
class SettingsRow;
class ShortcutRecorder;
class ToggleSwitch;
class VantryModel;

// What the Menu Bar tab reaches beyond the model: the global shortcuts and
// whether the desktop shows a tray.
struct MenuBarHost {
    GlobalShortcutRegistrar* shortcuts = nullptr;
    // True when a tray shows the status item; left empty, there is one.
    std::function<bool()> trayAvailable;
};

// The Menu Bar tab, top to bottom: what the tray item shows (its tooltip
// line: Runner or Metrics) with a preview of its style; the two global
// shortcuts; the alerts, headed by a banner while notifications are off;
// and the quick tools arranger. Without a tray, Display and the arranger
// are disabled under a line that says why; their values are kept. Every
// control changes its setting through the model and follows it back.
class MenuBarSettingsTab : public QWidget {
    Q_OBJECT
public:
    MenuBarSettingsTab(VantryModel& model, MenuBarHost host, QWidget* parent = nullptr);

    ModeStrip* displayPicker() const { return display_; }
    KitText* noTrayLine() const { return noTray_; }
    ShortcutRecorder* openRecorder() const { return openRecorder_; }
    ShortcutRecorder* awakeRecorder() const { return awakeRecorder_; }
    // The alert switches, in the order shown.
    const std::array<ToggleSwitch*, 7>& alertSwitches() const { return alerts_; }
    const std::array<SettingsRow*, 7>& alertRows() const { return alertRows_; }
    // The notifications-off banner while it shows, else nothing.
    QWidget* notificationsBanner() const;
    QAbstractButton* openNotificationSettingsButton() const { return openNotifications_; }
    QWidget* alertsGroup() const { return alertsGroup_; }
    QuickToolArranger* arranger() const { return arranger_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void refreshBanner();

    VantryModel& model_;
    ModeStrip* display_;
    KitText* noTray_ = nullptr;
    ShortcutRecorder* openRecorder_;
    ShortcutRecorder* awakeRecorder_;
    std::array<ToggleSwitch*, 7> alerts_{};
    std::array<SettingsRow*, 7> alertRows_{};
    QWidget* alertsGroup_;
    QWidget* banner_;
    QWidget* bannerLine_;
    QAbstractButton* openNotifications_;
    QuickToolArranger* arranger_;
};

}  // namespace vantry
