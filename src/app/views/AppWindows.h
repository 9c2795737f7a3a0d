#pragma once

#include "app/services/ApplicationControl.h"
#include "app/services/WindowOpening.h"
#include "app/views/BuildAwareWindow.h"
#include "app/views/MainWindow.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace vantry {

class VantryAppDelegate;
class VantryMenuCommands;

// The app's two windows and the application as the delegate drives them:
// opens "dashboard" and "buildAware" (making each once), tells the delegate
// when the main window comes on screen, goes away, is minimised or
// restored, and when the app becomes active. A Linux desktop has no Dock
// icon to hide, so the activation policy is only kept. Main thread.
class AppWindows : public QObject, public WindowOpening, public ApplicationControl {
    Q_OBJECT
public:
    explicit AppWindows(QObject* parent = nullptr);
    ~AppWindows() override;

    // Connects the windows to the delegate and hands it the open action.
    void attach(VantryAppDelegate& delegate);

    void openWindow(std::string_view identifier) override;

    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
    std::optional<ActivationPolicy> activationPolicy() const { return policy_; }
    void activate() override;
    void bringDashboardForward() override;
    DashboardPresence dashboardPresence() const override;
    void openExternalURL(std::string_view address) override;
    void quit() override;

    MainWindow* dashboard() const { return dashboard_; }
    BuildAwareWindow* buildAware() const { return buildAware_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& makeDashboard();

    QPointer<VantryAppDelegate> delegate_;
    VantryMenuCommands* commands_ = nullptr;
    QPointer<MainWindow> dashboard_;
    QPointer<BuildAwareWindow> buildAware_;
    std::optional<ActivationPolicy> policy_;
};

}  // namespace vantry
