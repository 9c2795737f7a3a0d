/*
 * Starts a tray's programs beside the app, tells when the tray is ready to take icons, and finds
 * an icon in a screenshot of the bar. The constructor launches the programs in the session's
 * display and bus without judging the result. waitUntilUp has to follow: it reports a program that
 * did not start, then polls the bus or the X selection, depending on the kind. iconIn needs no
 * running host, only a shot with the bar along its top.
 */
#include "live/LiveTrayHost.h"

#include "live/LiveSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>

namespace vantry::live {

namespace {

// Given to both kinds of bar. iconIn does not compare with it but reads the ground from the shot.
constexpr const char* kBarGround = "#e8e8e8";

// Whether a tray manager owns screen 0's XEmbed tray selection.
bool traySelectionOwned(const std::string& display) {
    // xcb_connect returns a connection object even when it fails, so the error has to be asked for
    // and the object disconnected either way.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        static constexpr char name[] = "_NET_SYSTEM_TRAY_S0";
        // The length leaves out the closing NUL: 19 characters. The 0 lets the server create a
        // missing atom, so before any tray has run the answer is simply "no owner".
        auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (atom) {
            auto* owner = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

bool hostRegistered(const QString& address) {
    const QString name = QStringLiteral("live-tray-host");
    bool registered = false;
    {
        // The inner block destroys this handle and the interface in use before the connection is
        // dropped by name below. Each poll thus opens a fresh connection under the same name.
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
            // Only the beginning is compared, as a host adds an ending of its own to the name. The
            // watcher alone is not enough: without a host no bar shows the icons.
            for (const QString& service : bus.interface()->registeredServiceNames().value())
                if (service.startsWith(QLatin1String("org.kde.StatusNotifierHost"))) registered = true;
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return registered;
}

}  // namespace

LiveTrayHost::LiveTrayHost(const LiveSession& session, Kind kind) : kind_(kind), display_(session.display()) {
    const QProcessEnvironment app = session.environment();
    busAddress_ = app.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Starts empty, not from this process's environment, so just these five variables and a HOME
    // apart from the app's reach the tray programs.
    QProcessEnvironment environment;
    for (const char* name : {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "PATH", "LANG"})
        environment.insert(QString::fromLatin1(name), app.value(QString::fromLatin1(name)));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString((session.home().parent_path() / "wm").string()));
    const QString height = QString::number(kBarHeight);
    const QString ground = QString::fromLatin1(kBarGround);
    // trayer's tint is its ground where it draws one of its own.
    const QString tint = QStringLiteral("0x") + ground.mid(1);
    // The order counts: the watcher is started before the bar that registers with it. For trayer,
    // mid(1) above drops the "#", turning "#e8e8e8" into "0xe8e8e8".
    const std::vector<std::pair<QString, QStringList>> programs =
        kind == Kind::statusNotifier
            ? std::vector<std::pair<QString, QStringList>>{{QStringLiteral("status-notifier-watcher"), {}},
                                                          {QStringLiteral("gtk-sni-tray-standalone"),
                                                           {"--top", "--beginning", "--size", height, "--color", ground}}}
            : std::vector<std::pair<QString, QStringList>>{
                  {QStringLiteral("trayer"),
                   {"--edge", "top", "--align", "left", "--widthtype", "percent", "--width", "100", "--heighttype",
                    "pixel", "--height", height, "--SetDockType", "true", "--SetPartialStrut", "true", "--transparent",
                    "true", "--alpha", "0", "--tint", tint}}};
    for (const auto& [program, arguments] : programs) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, arguments);
        // The result is not looked at here. A program that failed to start is no longer Running,
        // which waitUntilUp finds.
        process->waitForStarted(5000);
        processes_.push_back(std::move(process));
    }
}

LiveTrayHost::~LiveTrayHost() {
    // Ends them in reverse, the bar before its watcher. Each gets 3 seconds to leave by itself
    // before it is killed.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000)) (*it)->kill();
        (*it)->waitForFinished(3000);
    }
}

std::string LiveTrayHost::waitUntilUp(int milliseconds) {
    // Checked once, before the polling. A program that ends later shows up only as the timeout's
    // message.
    for (const auto& process : processes_)
        if (process->state() != QProcess::Running)
            return process->program().toStdString() + " did not start (scripts/bootstrap installs it)";
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (up()) return {};
        QThread::msleep(100);
    }
    return kind_ == Kind::statusNotifier ? "the StatusNotifierItem host did not register on the bus"
                                         : "trayer took no hold of the screen's tray selection";
}

bool LiveTrayHost::up() const {
    return kind_ == Kind::statusNotifier ? hostRegistered(busAddress_) : traySelectionOwned(display_);
}

std::optional<QRect> LiveTrayHost::iconIn(const QImage& shot) {
    if (shot.isNull() || shot.height() < kBarHeight) return std::nullopt;
    // The ground is read at the far right, halfway down the bar, because icons gather at the left
    // end.
    const QRgb ground = shot.pixel(shot.width() - 1, kBarHeight / 2);
    QRect box;
    for (int y = 0; y < kBarHeight; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != ground) box |= QRect(x, y, 1, 1);
    // Anything wider than two bar heights, 56 pixels, is not one icon: a 22 pixel icon passes,
    // while marks at both ends of the bar make a box that does not.
    if (box.isEmpty() || box.width() > 2 * kBarHeight) return std::nullopt;
    return box;
}

}  // namespace vantry::live
