#include "daemon/DaemonServer.h"

#include "daemon/ConnectionSession.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace vantry::daemon {

namespace {

bool sendAll(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

}  // namespace

void DaemonServer::run(int listeningSocket) {
    while (true) {
        int connection = ::accept4(listeningSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            continue;
        }
        auto caller = screenCaller(connection, allowedClients_);
        if (!caller) {
            // Dropped without a word: nothing is read from it or written to it.
            ucred credentials{};
            socklen_t size = sizeof credentials;
            ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size);
            daemonLog().error("refused connection from pid {} uid {}: {}", pub(credentials.pid), pub(credentials.uid),
                        pub(caller.error()));
            ::close(connection);
            continue;
        }
        daemonLog().notice("accepted XPC connection from pid {} uid {}", pub(caller->pid), pub(caller->uid));
        {
            std::lock_guard guard(countLock_);
            ++activeConnections_;
        }
        std::thread([this, connection, accepted = *caller] { serve(connection, accepted); }).detach();
    }
}

void DaemonServer::serve(int connection, Caller caller) {
    RequestHandler handler(engine_, caller.uid, context_);
    ConnectionSession session([&handler](const DaemonRequest& request) { return handler.handle(request); },
                              [connection](std::string_view frame) { return sendAll(connection, frame); });
    std::string buffer(65536, '\0');
    while (true) {
        ssize_t got = ::recv(connection, buffer.data(), buffer.size(), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (!session.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
            daemonLog().error("closed connection from pid {}: {}", pub(caller.pid), pub(session.closeReason().value_or("")));
            break;
        }
    }
    ::close(connection);
    connectionEnded();
}

void DaemonServer::connectionEnded() {
    std::int64_t remaining = 0;
    {
        std::lock_guard guard(countLock_);
        remaining = --activeConnections_;
    }
    if (remaining > 0) return;  // other connections still rely on the fans as they are
    engine_.handBackAll();
}

}  // namespace vantry::daemon
