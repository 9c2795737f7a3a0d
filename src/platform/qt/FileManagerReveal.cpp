#include "platform/qt/FileManagerReveal.h"

#include "platform/DesktopApplications.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include "platform/qt/WorkspaceURL.h"
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <chrono>

namespace vantry {

namespace {

void openParentFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!openWorkspaceURL(QUrl::fromLocalFile(folder))) {
        Log("workspace").info("could not open the folder of {}", priv(path.toStdString()));
    }
}

constexpr const char* kFileManagerService = "org.freedesktop.FileManager1";

bool fileManagerOnBus(QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface()) return false;
    const QString service = QString::fromLatin1(kFileManagerService);
    if (bus.interface()->isServiceRegistered(service)) return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

// An installed application that opens folders, as the desktop picks one.
bool folderOpenerInstalled() {
    return DesktopApplications(DesktopApplications::Folders::current()).defaultFor({"inode/directory"}).has_value();
}

bool desktopHasFileManager() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return fileManagerOnBus(bus) || folderOpenerInstalled();
}

using Clock = std::chrono::steady_clock;

std::function<bool()>& probe() {
    static std::function<bool()> asks = desktopHasFileManager;
    return asks;
}

std::optional<std::pair<Clock::time_point, bool>>& lastAnswer() {
    static std::optional<std::pair<Clock::time_point, bool>> asked;
    return asked;
}

}  // namespace

void setFileManagerProbe(std::function<bool()> asks) {
    probe() = asks ? std::move(asks) : std::function<bool()>(desktopHasFileManager);
    lastAnswer().reset();
}

Outcome fileManagerPresence() {
    auto& asked = lastAnswer();
    const auto now = Clock::now();
    if (!asked || now - asked->first > std::chrono::seconds(5)) asked = std::pair{now, probe()()};
    return asked->second ? Outcome::succeeded() : Outcome::missing("a file manager");
}

std::optional<std::string> revealUnavailableReason() {
    if (fileManagerPresence().isDone()) return std::nullopt;
    return std::string("No file manager is installed");
}

Outcome revealInFileManager(const std::string& path) {
    const QString item = QString::fromStdString(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!fileManagerOnBus(bus)) {
        // Nothing to ask: a press that opens nothing says so rather than
        // doing nothing.
        if (!folderOpenerInstalled()) {
            Log("workspace").info("no file manager is installed to show {}", priv(path));
            return Outcome::missing("a file manager");
        }
        openParentFolder(item);
        return Outcome::succeeded();
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kFileManagerService), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(item).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [item](QDBusPendingCallWatcher* finished) {
        QDBusPendingReply<> reply = *finished;
        if (reply.isError()) openParentFolder(item);
        finished->deleteLater();
    });
    return Outcome::succeeded();
}

}  // namespace vantry
