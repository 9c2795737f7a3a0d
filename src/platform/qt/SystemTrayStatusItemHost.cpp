#include "platform/qt/SystemTrayStatusItemHost.h"

#include "platform/WindowServer.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace vantry {

namespace {

StatusItemHost::Click clickOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger: return StatusItemHost::Click::trigger;
        case QSystemTrayIcon::Context: return StatusItemHost::Click::context;
        case QSystemTrayIcon::DoubleClick: return StatusItemHost::Click::doubleClick;
        case QSystemTrayIcon::MiddleClick: return StatusItemHost::Click::middle;
        case QSystemTrayIcon::Unknown: break;
    }
    return StatusItemHost::Click::unknown;
}

// Platforms that never have a tray: nothing to wait for.
bool platformCanHaveTray(const QString& platform) {
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool platformCanHaveTray() { return platformCanHaveTray(QGuiApplication::platformName()); }

}  // namespace

bool SystemTrayStatusItemHost::asksForIcon(const QString& platform, bool trayAvailable) {
    if (!platformCanHaveTray(platform)) return false;
    return trayAvailable || platform == QLatin1String("xcb");
}

SystemTrayStatusItemHost::SystemTrayStatusItemHost(QObject* parent) : StatusItemHost(parent) {
    available_ = platformCanHaveTray() && QSystemTrayIcon::isSystemTrayAvailable();
    makeIcon();
    if (QDBusConnection::sessionBus().isConnected()) {
        watcher_ = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                           QDBusConnection::sessionBus(),
                                           QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { recheck(); });
    }
    poll_.setInterval(kPollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &SystemTrayStatusItemHost::recheck);
    if (!available_ && platformCanHaveTray()) poll_.start();
}

SystemTrayStatusItemHost::~SystemTrayStatusItemHost() = default;

void SystemTrayStatusItemHost::makeIcon() {
    if (tray_) tray_->hide();
    tray_.reset();
    if (!asksForIcon(QGuiApplication::platformName(), available_)) return;
    tray_ = std::make_unique<QSystemTrayIcon>();
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { emit activated(clickOf(reason)); });
    if (menu_) tray_->setContextMenu(menu_);
    tray_->setToolTip(toolTip_);
    if (!icon_.isNull()) {
        tray_->setIcon(icon_);
        tray_->show();
    }
}

void SystemTrayStatusItemHost::recheck() {
    const bool now = platformCanHaveTray() && QSystemTrayIcon::isSystemTrayAvailable();
    if (now == available_) return;
    available_ = now;
    if (now) {
        poll_.stop();
        makeIcon();
    } else if (platformCanHaveTray()) {
        poll_.start();
    }
    emit availabilityChanged(now);
}

void SystemTrayStatusItemHost::setIcon(const QIcon& icon) {
    icon_ = icon;
    if (!tray_) return;
    tray_->setIcon(icon);
    if (!tray_->isVisible()) tray_->show();
}

void SystemTrayStatusItemHost::setToolTip(const QString& text) {
    toolTip_ = text;
    if (tray_) tray_->setToolTip(text);
}

void SystemTrayStatusItemHost::setMenu(QMenu* menu) {
    menu_ = menu;
    if (tray_) tray_->setContextMenu(menu);
}

void SystemTrayStatusItemHost::popUpMenu() {
    if (menu_) menu_->popup(QCursor::pos());
}

QRect SystemTrayStatusItemHost::anchorRect() const { return tray_ ? tray_->geometry() : QRect(); }

Qt::KeyboardModifiers SystemTrayStatusItemHost::modifiers() const { return QGuiApplication::queryKeyboardModifiers(); }

std::optional<QColor> SystemTrayStatusItemHost::panelInk() const {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    const auto ink = systemTrayInk();
    if (!ink) return std::nullopt;
    return QColor::fromRgba64(ink->red, ink->green, ink->blue);
}

}  // namespace vantry
