#include "app/services/SingleInstance.h"

#include "app/AppURL.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantry {

namespace {

constexpr int kConnectAttempts = 20;
constexpr int kAttemptMilliseconds = 100;
constexpr int kWriteMilliseconds = 2000;

}  // namespace

SingleInstance::SingleInstance(QString folder, QString name, QObject* parent)
    : QObject(parent),
      folder_(std::move(folder)),
      name_(std::move(name)),
      lock_(folder_ + QLatin1Char('/') + name_ + QStringLiteral(".lock")) {
    // A lock is stale only when the process that holds it is gone.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

QString SingleInstance::defaultFolder() {
    // Qt checks that the folder is the user's own and private (0700), and
    // makes a private one when $XDG_RUNTIME_DIR is not set.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::socketPath() const { return folder_ + QLatin1Char('/') + name_ + QStringLiteral(".socket"); }

std::size_t SingleInstance::maxSocketPathLength() { return sizeof(sockaddr_un::sun_path) - 1; }

bool SingleInstance::peerHasUid(int socketDescriptor, uid_t uid) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return length == sizeof credentials && credentials.uid == uid;
}

SingleInstance::Claim SingleInstance::claim(const std::string& address) {
    if (folder_.isEmpty()) {
        log_.error("There is no runtime folder; this copy runs without the single-instance check.");
        return Claim::primary;
    }
    QDir().mkpath(folder_);
    if (lock_.tryLock(0)) {
        listen();
        return Claim::primary;
    }
    if (lock_.error() != QLockFile::LockFailedError) {
        log_.error("The single-instance lock could not be taken; this copy runs on its own.");
        return Claim::primary;
    }
    return handOff(address) ? Claim::handedOff : Claim::unreachable;
}

void SingleInstance::listen() {
    QString path = socketPath();
    if (static_cast<std::size_t>(path.toLocal8Bit().size()) > maxSocketPathLength()) {
        log_.error("The runtime folder's path is too long for a socket; later launches cannot hand over to this one.");
        return;
    }
    // Any socket left there belongs to a run that crashed: this copy holds the lock.
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        log_.error("Later launches cannot hand over to this one: {}", server_->errorString().toStdString());
        server_.reset();
        return;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerHasUid(static_cast<int>(socket->socketDescriptor()), ::geteuid())) {
            log_.error("A hand-off from another user was refused.");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (static_cast<std::size_t>(socket->bytesAvailable()) > kMaxAddressLength) {
                    log_.error("An over-long hand-off was refused.");
                    socket->abort();
                }
                return;
            }
            QByteArray line = socket->readLine(static_cast<qint64>(kMaxAddressLength) + 2).trimmed();
            socket->disconnectFromServer();
            if (auto route = AppURL::routeFor(std::string_view(line.constData(), line.size()))) {
                emit routeReceived(*route);
            } else {
                log_.error("A hand-off that is not one of the app's routes was ignored.");
            }
        });
    }
}

bool SingleInstance::handOff(const std::string& address) {
    QString path = socketPath();
    if (static_cast<std::size_t>(path.toLocal8Bit().size()) > maxSocketPathLength()) {
        log_.error("Another copy runs, but the runtime folder's path is too long to reach it; nothing was handed over.");
        return false;
    }
    QLocalSocket socket;
    // The running copy may be starting and not listening yet.
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        socket.connectToServer(path);
        if (socket.waitForConnected(kAttemptMilliseconds)) break;
        socket.abort();
        QThread::msleep(kAttemptMilliseconds);
    }
    if (socket.state() != QLocalSocket::ConnectedState) {
        log_.error("Another copy runs but did not answer; nothing was handed over.");
        return false;
    }
    socket.write(QByteArray::fromStdString(address + "\n"));
    bool written = socket.waitForBytesWritten(kWriteMilliseconds);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteMilliseconds);
    if (!written) log_.error("Another copy runs but the hand-off could not be written.");
    return written;
}

}  // namespace vantry
