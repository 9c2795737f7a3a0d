#pragma once

#include "app/AppURL.h"
#include "platform/Log.h"

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace vantry {

// Keeps one copy of the app per user. The first copy holds a lock file and
// listens on a socket in the user's runtime folder; a later copy finds the
// lock held, hands the running copy the address it was started with and
// quits. The running copy accepts a hand-off only from its own user and
// only when it is exactly one of the app's routes.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        primary,      // this is the only copy
        handedOff,    // another copy runs and took the address
        unreachable,  // another copy runs but could not be told
    };

    // `folder`: where the lock and the socket live (the user's runtime
    // folder, private to the user, by default).
    explicit SingleInstance(QString folder = defaultFolder(), QString name = QStringLiteral("vantry"),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultFolder();

    // Becomes the running copy, or hands `address` to the one that runs.
    Claim claim(const std::string& address);
    bool listening() const { return server_ && server_->isListening(); }
    QString socketPath() const;

    // The longest socket path a socket address holds.
    static std::size_t maxSocketPathLength();
    // The connected peer of a local socket runs as `uid`.
    static bool peerHasUid(int socketDescriptor, uid_t uid);

    // Longest hand-off line accepted, newline excluded.
    static constexpr std::size_t kMaxAddressLength = 256;

signals:
    // A second launch handed over one of the app's routes.
    void routeReceived(AppRoute route);

private:
    void listen();
    void accept();
    bool handOff(const std::string& address);

    QString folder_;
    QString name_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    Log log_{"launch"};
};

}  // namespace vantry
