#include "app/views/AppWindows.h"

#include "app/services/VantryAppDelegate.h"
#include "app/services/VantryModel.h"
#include "app/services/VantryMenuCommands.h"
#include "app/views/AppMenuBar.h"
#include "app/views/BuildAwareWindow.h"
#include "app/views/MainWindow.h"
#include "ui/views/ToastHost.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QUrl>

namespace vantry {

AppWindows::AppWindows(QObject* parent) : QObject(parent) {}

AppWindows::~AppWindows() {
    delete dashboard_.data();
    delete buildAware_.data();
}

void AppWindows::attach(VantryAppDelegate& delegate) {
    delegate_ = &delegate;
    commands_ = new VantryMenuCommands(delegate, this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && delegate_) delegate_->appDidBecomeActive();
    });
    delegate.installWindowActions(this, this);
}

MainWindow& AppWindows::makeDashboard() {
    if (!dashboard_) {
        dashboard_ = new MainWindow();
        if (commands_) dashboard_->setMenuBar(new AppMenuBar(*commands_, dashboard_));
        dashboard_->installEventFilter(this);
        // The model's current toast shows at the foot of the window.
        if (delegate_) {
            auto* toasts = new ToastHost(dashboard_);
            VantryModel* model = &delegate_->model();
            toasts->setToast(model->toast());
            connect(model, &VantryModel::toastChanged, toasts, [toasts, model] { toasts->setToast(model->toast()); });
        }
    }
    return *dashboard_;
}

void AppWindows::openWindow(std::string_view identifier) {
    QWidget* window = nullptr;
    if (identifier == MainWindow::kSceneIdentifier) {
        window = &makeDashboard();
    } else if (identifier == BuildAwareWindow::kSceneIdentifier) {
        if (!buildAware_) buildAware_ = new BuildAwareWindow();
        window = buildAware_;
    }
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
}

// Window managers let a program bring forward only its own windows.
void AppWindows::activate() {
    if (dashboard_ && dashboard_->isVisible()) dashboard_->activateWindow();
}

void AppWindows::bringDashboardForward() {
    if (!dashboard_) return;
    if (dashboard_->isMinimized()) dashboard_->showNormal();
    dashboard_->raise();
    dashboard_->activateWindow();
}

DashboardPresence AppWindows::dashboardPresence() const {
    if (!dashboard_) return DashboardPresence::none;
    if (dashboard_->isMinimized()) return DashboardPresence::miniaturised;
    return dashboard_->isVisible() ? DashboardPresence::visible : DashboardPresence::hidden;
}

void AppWindows::openExternalURL(std::string_view address) {
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))));
}

// Not QCoreApplication::quit(): that sends a quit event, which would ask
// the delegate to quit all over again.
void AppWindows::quit() { QCoreApplication::exit(0); }

bool AppWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dashboard_ && delegate_) {
        switch (event->type()) {
            case QEvent::Show: delegate_->dashboardDidAppear(); break;
            case QEvent::Hide: delegate_->dashboardDidDisappear(); break;
            case QEvent::WindowStateChange:
                delegate_->windowOcclusionChanged(!dashboard_->isMinimized() && dashboard_->isVisible());
                break;
            default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantry
