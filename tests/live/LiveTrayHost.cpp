#include "live/LiveTrayHost.h"

#include "live/LiveSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>

namespace vantry::live {

namespace {

constexpr const char* kBarGround = "#e8e8e8";

bool hostRegistered(const QString& address) {
    const QString name = QStringLiteral("live-tray-host");
    bool registered = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
            for (const QString& service : bus.interface()->registeredServiceNames().value())
                if (service.startsWith(QLatin1String("org.kde.StatusNotifierHost"))) registered = true;
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return registered;
}

}  // namespace

LiveTrayHost::LiveTrayHost(const LiveSession& session) {
    const QProcessEnvironment app = session.environment();
    busAddress_ = app.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcessEnvironment environment;
    for (const char* name : {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "PATH", "LANG"})
        environment.insert(QString::fromLatin1(name), app.value(QString::fromLatin1(name)));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString((session.home().parent_path() / "wm").string()));
    const std::vector<std::pair<QString, QStringList>> programs{
        {QStringLiteral("status-notifier-watcher"), {}},
        {QStringLiteral("gtk-sni-tray-standalone"),
         {"--top", "--beginning", "--size", QString::number(kBarHeight), "--color", QString::fromLatin1(kBarGround)}}};
    for (const auto& [program, arguments] : programs) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, arguments);
        process->waitForStarted(5000);
        processes_.push_back(std::move(process));
    }
}

LiveTrayHost::~LiveTrayHost() {
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000)) (*it)->kill();
        (*it)->waitForFinished(3000);
    }
}

std::string LiveTrayHost::waitUntilUp(int milliseconds) {
    for (const auto& process : processes_)
        if (process->state() != QProcess::Running)
            return process->program().toStdString() + " did not start (scripts/bootstrap installs it)";
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (hostRegistered(busAddress_)) return {};
        QThread::msleep(100);
    }
    return "the StatusNotifierItem host did not register on the bus";
}

std::optional<QRect> LiveTrayHost::iconIn(const QImage& shot) {
    if (shot.isNull() || shot.height() < kBarHeight) return std::nullopt;
    const QRgb ground = shot.pixel(shot.width() - 1, kBarHeight / 2);
    QRect box;
    for (int y = 0; y < kBarHeight; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != ground) box |= QRect(x, y, 1, 1);
    if (box.isEmpty() || box.width() > 2 * kBarHeight) return std::nullopt;
    return box;
}

}  // namespace vantry::live
