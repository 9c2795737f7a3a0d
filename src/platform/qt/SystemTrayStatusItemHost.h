#pragma once

#include "platform/qt/StatusItemHost.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class QDBusServiceWatcher;
class QSystemTrayIcon;

namespace vantry {

// The status item on QSystemTrayIcon (none on the offscreen and minimal
// platforms, which never have a tray, nor on Wayland while no tray is there). Availability is Qt's
// `isSystemTrayAvailable()`, asked again when the StatusNotifierItem
// watcher comes or goes on the session bus, and every few seconds while no
// host is there (an X11 tray manager that starts later). When a host
// appears the icon is made anew, so it can take the path that host offers,
// and gets the picture, tooltip and menu it had.
class SystemTrayStatusItemHost final : public StatusItemHost {
    Q_OBJECT
public:
    explicit SystemTrayStatusItemHost(QObject* parent = nullptr);
    ~SystemTrayStatusItemHost() override;

    bool available() const override { return available_; }
    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void setMenu(QMenu* menu) override;
    void popUpMenu() override;
    QRect anchorRect() const override;
    Qt::KeyboardModifiers modifiers() const override;
    // An X11 tray's "_NET_SYSTEM_TRAY_COLORS" foreground (nothing elsewhere).
    std::optional<QColor> panelInk() const override;

    static constexpr int kPollMilliseconds = 5000;

    // Whether an icon is asked of Qt on `platform`: on X11 always (Qt follows
    // the tray manager coming and going), elsewhere only while a tray is
    // there. Without a StatusNotifier host Qt falls back to its X11 tray,
    // which on another platform connects to a signal only X11 has.
    static bool asksForIcon(const QString& platform, bool trayAvailable);

private:
    void makeIcon();
    void recheck();

    std::unique_ptr<QSystemTrayIcon> tray_;
    QDBusServiceWatcher* watcher_ = nullptr;
    QTimer poll_;
    QIcon icon_;
    QString toolTip_;
    QPointer<QMenu> menu_;
    bool available_ = false;
};

}  // namespace vantry
