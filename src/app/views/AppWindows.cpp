#include "app/views/AppWindows.h"

#include "app/services/LaunchPhases.h"
#include "app/services/VantryAppDelegate.h"
#include "app/services/VantryModel.h"
#include "app/services/VantryMenuCommands.h"
#include "app/views/AppMenuBar.h"
#include "app/views/BuildAwareWindow.h"
#include "app/views/MainWindow.h"
#include "platform/qt/SystemTrayStatusItemHost.h"
#include "developer/EditorChoices.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/SettingsWindow.h"
#include "app/views/StatusItemController.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/ToastHost.h"
#include "ui/views/WindowPlacement.h"

#include <QApplication>
#include "platform/qt/WorkspaceURL.h"
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace vantry {

AppWindows::AppWindows(QObject* parent, HostFactory hosts) : QObject(parent), hosts_(std::move(hosts)) {
    if (!hosts_) hosts_ = [] { return std::make_unique<SystemTrayStatusItemHost>(); };
}

AppWindows::~AppWindows() {
    // A window being destroyed is no longer the type the filter compares it
    // as, and the delegate is not told about windows going at the end. The
    // dashboard's surface gets a close event from the dashboard's destructor.
    if (dashboardSurface_) dashboardSurface_->removeEventFilter(this);
    for (QWidget* window : {static_cast<QWidget*>(dashboard_.data()), static_cast<QWidget*>(buildAware_.data())}) {
        if (!window) continue;
        window->removeEventFilter(this);
        delete window;
    }
    if (settings_) {
        settings_->removeEventFilter(this);
        delete settings_.data();
    }
}

std::unique_ptr<StatusItemControlling> AppWindows::makeStatusItem(VantryAppDelegate& delegate) {
    auto controller = std::make_unique<StatusItemController>(delegate, hosts_());
    statusItem_ = controller.get();
    return controller;
}

StatusItemController* AppWindows::statusItem() const { return statusItem_; }

bool AppWindows::statusItemAvailable() const { return statusItem_ && statusItem_->isAvailable(); }

void AppWindows::presentAtLaunch(bool menuBarOnly) {
    if (menuBarOnly && statusItemAvailable()) return;
    openWindow(MainWindow::kSceneIdentifier);
}

// Without a tray nothing would be left to bring the app back: the last
// window closing quits, through the delegate's quit path.
void AppWindows::windowClosed() {
    if (!delegate_) return;
    for (QWidget* window : {static_cast<QWidget*>(dashboard_.data()), static_cast<QWidget*>(buildAware_.data()),
                            static_cast<QWidget*>(settings_.data())}) {
        if (window && window->isVisible()) return;
    }
    if (statusItemAvailable()) {
        emit restingInStatusItem();
        return;
    }
    delegate_->requestQuit();
}

bool AppWindows::otherWindowShows() const {
    for (QWidget* window : {static_cast<QWidget*>(buildAware_.data()), static_cast<QWidget*>(settings_.data())}) {
        if (window && window->isVisible() && !window->isMinimized()) return true;
    }
    return false;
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
        if (delegate_) {
            if (!services_) services_ = delegate_->services();
            KitEnvironment::addOverrides(dashboard_, EnvironmentOverrides{.services = &*services_});
            dashboard_->setCentralWidget(new DesktopDashboardView(delegate_->model()));
            // The model's current toast shows at the foot of the window.
            auto* toasts = new ToastHost(dashboard_);
            VantryModel* model = &delegate_->model();
            toasts->setToast(model->toast());
            connect(model, &VantryModel::toastChanged, toasts, [toasts, model] { toasts->setToast(model->toast()); });
        }
        LaunchPhases::shared().mark("main window made");
    }
    return *dashboard_;
}

SettingsWindow* AppWindows::settings() const { return settings_.data(); }

void AppWindows::openWindow(std::string_view identifier) {
    if (identifier == kSettingsWindowIdentifier) {
        if (!delegate_) return;
        if (!settings_) {
            auto choices = [] { return EditorChoices::installedEditors(); };
            settings_ = new SettingsWindow(delegate_->model(), &delegate_->localization(), choices);
            QPointer<AppWindows> self(this);
            settings_->setMenuBarHost(MenuBarHost{delegate_->globalShortcuts(),
                                                  [self] { return self && self->statusItemAvailable(); }});
            if (!services_) services_ = delegate_->services();
            KitEnvironment::addOverrides(settings_, EnvironmentOverrides{.services = &*services_});
            settings_->installEventFilter(this);
        }
        if (!settings_->isVisible()) centreOnDashboard(*settings_);
        settings_->present();
        return;
    }
    QWidget* window = nullptr;
    if (identifier == MainWindow::kSceneIdentifier) {
        window = &makeDashboard();
    } else if (identifier == BuildAwareWindow::kSceneIdentifier) {
        if (!buildAware_) {
            buildAware_ = new BuildAwareWindow(delegate_ ? &delegate_->model() : nullptr);
            if (delegate_) {
                services_ = delegate_->services();
                KitEnvironment::addOverrides(buildAware_, EnvironmentOverrides{.services = &*services_});
            }
            buildAware_->installEventFilter(this);
        }
        window = buildAware_;
    }
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    if (window == dashboard_ && !dashboardSurface_ && dashboard_->windowHandle()) {
        dashboardSurface_ = dashboard_->windowHandle();
        dashboardSurface_->installEventFilter(this);
    }
}

// Over the middle of the main window, where the user is looking, inside the
// screen; placed by the window manager when no main window shows.
void AppWindows::centreOnDashboard(QWidget& window) const {
    if (!dashboard_ || !dashboard_->isVisible() || dashboard_->isMinimized()) return;
    const QMargins frame = WindowPlacement::frameOf(&window);
    const QSize framed = window.size().grownBy(frame);
    const QPoint at = dashboard_->frameGeometry().center() - QPoint(framed.width() / 2, framed.height() / 2);
    WindowPlacement::place(&window, {window.size(), at, frame, window.minimumSize()});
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
    openWorkspaceURL(QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))));
}

void AppWindows::showAlert(std::string_view message, std::string_view informative) {
    QWidget* parent = dashboard_ && dashboard_->isVisible() ? dashboard_.data() : nullptr;
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Vantry"),
                      QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())), QMessageBox::Ok,
                      parent);
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(QString::fromUtf8(informative.data(), static_cast<qsizetype>(informative.size())));
    alert.exec();
}

// Not QCoreApplication::quit(): that sends a quit event, which would ask
// the delegate to quit all over again.
void AppWindows::quit() { QCoreApplication::exit(0); }

bool AppWindows::eventFilter(QObject* watched, QEvent* event) {
    // Once the window has gone from the screen.
    if (event->type() == QEvent::Close && (watched == dashboard_ || watched == buildAware_ || watched == settings_)) {
        QTimer::singleShot(0, this, &AppWindows::windowClosed);
    }
    // Covered by other windows, or shown again (where the window system tells).
    if (watched == dashboardSurface_ && event->type() == QEvent::Expose && delegate_ && dashboard_) {
        delegate_->windowOcclusionChanged(dashboardSurface_->isExposed() && !dashboard_->isMinimized());
    }
    if (watched == dashboard_ && delegate_) {
        switch (event->type()) {
            case QEvent::Show: delegate_->dashboardDidAppear(); break;
            case QEvent::Hide: delegate_->dashboardDidDisappear(); break;
            case QEvent::WindowStateChange:
                delegate_->windowOcclusionChanged(!dashboard_->isMinimized() && dashboard_->isVisible());
                // Once a minimising: the window system may report the state again.
                if (!dashboard_->isMinimized()) {
                    minimizedAnnounced_ = false;
                } else if (!minimizedAnnounced_ && !otherWindowShows()) {
                    minimizedAnnounced_ = true;
                    emit restingMinimized();
                }
                break;
            default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantry
