#pragma once

#include "app/services/ApplicationControl.h"
#include "app/services/WindowOpening.h"
#include "app/views/BuildAwareWindow.h"
#include "app/views/MainWindow.h"
#include "model/services/AppServices.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

namespace vantry {

class SettingsWindow;
class StatusItemController;
class StatusItemControlling;
class StatusItemHost;
class VantryAppDelegate;
class VantryMenuCommands;

// The app's two windows, its status item and the application as the
// delegate drives them: opens "dashboard" (the main window with its pages)
// and "buildAware" and the settings window (making each once), tells the delegate when the main
// window comes on screen, goes away, is minimised or restored, and when the
// app becomes active. Closing the last window quits through the delegate
// while no tray shows the status item; with one the app stays there. A
// Linux desktop has no Dock icon to hide, so the activation policy is only
// kept. Main thread.
class AppWindows : public QObject, public WindowOpening, public ApplicationControl {
    Q_OBJECT
public:
    using HostFactory = std::function<std::unique_ptr<StatusItemHost>()>;

    // The status item lives in the desktop's tray unless `hosts` says otherwise.
    explicit AppWindows(QObject* parent = nullptr, HostFactory hosts = {});
    ~AppWindows() override;

    // Connects the windows to the delegate and hands it the open action.
    void attach(VantryAppDelegate& delegate);

    // The status item, for the delegate to make at launch.
    std::unique_ptr<StatusItemControlling> makeStatusItem(VantryAppDelegate& delegate);
    StatusItemController* statusItem() const;
    bool statusItemAvailable() const;

    // Opens the main window at launch, unless the app lives in the menu bar
    // only and a tray shows it there (without a tray nothing else could
    // bring the app forward).
    void presentAtLaunch(bool menuBarOnly);

    void openWindow(std::string_view identifier) override;

    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
    std::optional<ActivationPolicy> activationPolicy() const { return policy_; }
    void activate() override;
    void bringDashboardForward() override;
    DashboardPresence dashboardPresence() const override;
    void openExternalURL(std::string_view address) override;
    void showAlert(std::string_view message, std::string_view informative) override;
    void quit() override;

    MainWindow* dashboard() const { return dashboard_; }
    SettingsWindow* settings() const;
    BuildAwareWindow* buildAware() const { return buildAware_; }

signals:
    // The last window closed and the app lives on in the tray.
    void restingInStatusItem();
    // The main window was minimised while no other window of the app shows.
    void restingMinimized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& makeDashboard();
    void windowClosed();
    void centreOnDashboard(QWidget& window) const;
    // Whether a window of the app other than the main one is on screen.
    bool otherWindowShows() const;

    HostFactory hosts_;
    QPointer<VantryAppDelegate> delegate_;
    QPointer<StatusItemController> statusItem_;
    // What the main window's views find in their environment.
    std::optional<AppServices> services_;
    VantryMenuCommands* commands_ = nullptr;
    QPointer<MainWindow> dashboard_;
    // The main window's native window, whose exposure says whether it is covered.
    QPointer<QWindow> dashboardSurface_;
    QPointer<BuildAwareWindow> buildAware_;
    QPointer<SettingsWindow> settings_;
    // The main window's minimising has been announced since it last showed.
    bool minimizedAnnounced_ = false;
    std::optional<ActivationPolicy> policy_;
};

}  // namespace vantry
