#include "daemon/DaemonServer.h"

#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "privileged/DaemonRefusal.h"
#include "privileged/DaemonReply.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace vantry::daemon {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// One connection's turn at reading before the loop looks at the others.
constexpr std::size_t kReadPerTurn = 1024 * 1024;
// A reply the caller does not take within this is given up with its connection.
constexpr int kSendMilliseconds = 30'000;
// A frame this large leaves its pages to the system once served.
constexpr std::size_t kLargeFrame = 256 * 1024;

bool sendAll(int fd, std::string_view bytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendMilliseconds);
    while (!bytes.empty()) {
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{fd, POLLOUT, 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    }
    return true;
}

}  // namespace

struct DaemonServer::Connection {
    Connection(int descriptor, PeerProcess process, FanEngine& engine, const ServiceContext& context,
               const RequestGate& gate)
        : fd(descriptor),
          peer(std::move(process)),
          handler(engine, peer.uid(), peer.pid(), context),
          session(
              [this, &gate](const DaemonRequest& request) {
                  if (auto refusal = gate.admit(peer, request.operation)) return refusalReply(request.seq, *refusal);
                  return handler.handle(request);
              },
              [this](std::string_view frame) { return sendAll(fd, frame); }) {}

    int fd;
    PeerProcess peer;
    RequestHandler handler;
    ConnectionSession session;
    // Set while a worker has it; the loop neither reads it nor closes it then.
    bool busy = false;
    bool closed = false;
    std::size_t announced = 0;  // what it counts in announcedBytes_
    Clock::time_point lastActive = Clock::now();
};

void DaemonServer::run(int listeningSocket) {
    ::fcntl(listeningSocket, F_SETFL, ::fcntl(listeningSocket, F_GETFL) | O_NONBLOCK);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) std::abort();
    epoll_event listening{};
    listening.events = EPOLLIN;
    listening.data.fd = listeningSocket;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listeningSocket, &listening);
    for (std::size_t index = 0; index < std::max<std::size_t>(1, limits_.workers); ++index) {
        std::thread([this] { work(); }).detach();
    }
    epoll_event events[64];
    while (true) {
        int ready = ::epoll_wait(epoll_, events, 64, 250);
        for (int index = 0; index < ready; ++index) {
            if (events[index].data.fd == listeningSocket) {
                accept(listeningSocket);
                continue;
            }
            std::shared_ptr<Connection> connection;
            {
                std::lock_guard guard(lock_);
                auto found = connections_.find(events[index].data.fd);
                if (found != connections_.end()) connection = found->second;
            }
            if (connection) readFrom(connection);
        }
        sweep();
    }
}

void DaemonServer::accept(int listeningSocket) {
    while (true) {
        int fd = ::accept4(listeningSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            admit(fd);
            continue;
        }
        if (errno == EINTR) continue;
        // Out of descriptors: the waiting ones stay queued for the next turn.
        return;
    }
}

void DaemonServer::admit(int fd) {
    auto peer = PeerProcess::ofConnection(fd);
    auto refuse = [&](const std::string& why) {
        ucred credentials{};
        socklen_t size = sizeof credentials;
        ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size);
        daemonLog().error("refused connection from pid {} uid {}: {}", pub(credentials.pid), pub(credentials.uid),
                          pub(why));
        ::close(fd);
    };
    if (!peer) return refuse(peer.error());
    // The second fence: dropped without a word, nothing read or written.
    if (auto screened = screenExecutable(*peer, allowedClients_); !screened) return refuse(screened.error());
    std::lock_guard guard(lock_);
    if (connections_.size() >= limits_.connectionsInAll) return refuse("too many connections in all");
    if (perUser_[peer->uid()] >= limits_.connectionsPerUser) return refuse("too many connections of this user");
    daemonLog().notice("accepted connection from pid {} uid {}", pub(peer->pid()), pub(peer->uid()));
    ++perUser_[peer->uid()];
    auto connection = std::make_shared<Connection>(fd, std::move(*peer), engine_, context_, gate_);
    connections_.emplace(fd, connection);
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    event.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
}

void DaemonServer::readFrom(const std::shared_ptr<Connection>& connection) {
    char chunk[kReadChunk];
    std::size_t taken = 0;
    bool ended = false;
    while (taken < kReadPerTurn) {
        ssize_t got = ::recv(connection->fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            connection->session.append(std::string_view(chunk, static_cast<std::size_t>(got)));
            taken += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        ended = true;  // end of stream or a broken connection
        break;
    }
    std::lock_guard guard(lock_);
    if (taken > 0) connection->lastActive = Clock::now();
    // What the frame in hand announced counts against all connections' room.
    const std::size_t announced = connection->session.declaredBytes();
    if (announced != connection->announced) {
        announcedBytes_ -= connection->announced;
        connection->announced = 0;
        // A length past the cap is refused as malformed when it is served.
        if (announced <= kMaxRequestFrameBytes) {
            if (announcedBytes_ + announced > limits_.announcedBytesInAll) {
                return closeLocked(connection, "frames announced by all connections exceed the helper's room");
            }
            connection->announced = announced;
            announcedBytes_ += announced;
        }
    }
    if (connection->session.hasWork()) {
        connection->busy = true;
        queue_.push_back(connection);
        workToDo_.notify_one();
        return;
    }
    if (ended) return closeLocked(connection, "closed by the caller");
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    event.data.fd = connection->fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, connection->fd, &event);
}

void DaemonServer::work() {
    while (true) {
        std::shared_ptr<Connection> connection;
        {
            std::unique_lock guard(lock_);
            workToDo_.wait(guard, [this] { return !queue_.empty(); });
            connection = std::move(queue_.front());
            queue_.pop_front();
            ++working_;
        }
        serve(connection);
        std::lock_guard guard(lock_);
        --working_;
    }
}

void DaemonServer::serve(const std::shared_ptr<Connection>& connection) {
    const std::size_t frameBytes = connection->announced;
    const bool open = connection->session.serve();
    // Large requests leave many small blocks behind in this thread's arena.
    if (frameBytes >= kLargeFrame) ::malloc_trim(0);
    std::lock_guard guard(lock_);
    announcedBytes_ -= connection->announced;
    connection->announced = 0;
    connection->lastActive = Clock::now();
    connection->busy = false;
    if (!open) {
        daemonLog().error("closed connection from pid {}: {}", pub(connection->peer.pid()),
                          pub(connection->session.closeReason().value_or("")));
        return closeLocked(connection, "");
    }
    rearm(connection);
}

void DaemonServer::rearm(const std::shared_ptr<Connection>& connection) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    event.data.fd = connection->fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, connection->fd, &event);
}

void DaemonServer::closeLocked(const std::shared_ptr<Connection>& connection, const std::string& why) {
    if (connection->closed) return;
    connection->closed = true;
    if (!why.empty()) daemonLog().notice("closed connection from pid {}: {}", pub(connection->peer.pid()), pub(why));
    announcedBytes_ -= connection->announced;
    connection->announced = 0;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, connection->fd, nullptr);
    ::close(connection->fd);
    connections_.erase(connection->fd);
    if (auto user = perUser_.find(connection->peer.uid()); user != perUser_.end() && --user->second == 0) {
        perUser_.erase(user);
    }
    if (!connections_.empty()) return;  // other connections still rely on the fans as they are
    emptySince_ = Clock::now();
    // The engine's lock is never taken under this one for long: the hand-back
    // runs on a thread of its own.
    std::thread([this] { engine_.handBackAll(); }).detach();
}

void DaemonServer::sweep() {
    const auto now = Clock::now();
    std::vector<std::shared_ptr<Connection>> idle;
    {
        std::lock_guard guard(lock_);
        for (const auto& [fd, connection] : connections_) {
            if (connection->busy || connection->handler.holdsForcedFans()) continue;
            if (now - connection->lastActive >= limits_.idleTimeout) idle.push_back(connection);
        }
        for (const auto& connection : idle) closeLocked(connection, "idle");
        if (!limits_.exitWhenIdle || !connections_.empty() || working_ > 0 || !queue_.empty()) return;
        if (now - emptySince_ < *limits_.exitWhenIdle) return;
    }
    daemonLog().notice("no connection for a while: exiting; the socket starts the helper again when it is needed");
    engine_.handBackAll();
    std::fflush(stderr);
    ::_exit(0);
}

}  // namespace vantry::daemon
