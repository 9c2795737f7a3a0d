#pragma once

#include "privileged/DaemonReply.h"
#include "privileged/DaemonRequest.h"
#include "privileged/FrameDecoder.h"
#include "support/TestEnvironment.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantry::test {

// A stand-in daemon on a socket in a temporary folder: it reads request
// frames and answers each as the test's script says (a reply, a reply after a
// delay, silence, bytes that are not a frame, or closing the connection).
class FakeHelperServer {
public:
    struct Action {
        enum Kind { reply, silent, close, garbage } kind = reply;
        nlohmann::json body = nlohmann::json::object();  // merged with {"seq"}
        std::chrono::milliseconds delay{0};
    };
    using Script = std::function<Action(const DaemonRequest&)>;

    FakeHelperServer(const TempFolder& folder, Script script) : path_(folder / "fake.sock"), script_(std::move(script)) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0) {
            throw std::runtime_error("fake helper cannot listen");
        }
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~FakeHelperServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        {
            std::lock_guard guard(mutex_);
            for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& worker : workers_) worker.join();
        for (int fd : connections_) ::close(fd);
        ::close(listener_);
    }

    const std::string& path() const { return path_; }
    int connectionsAccepted() const { return accepted_; }
    std::vector<DaemonRequest> requests() const {
        std::lock_guard guard(mutex_);
        return requests_;
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd entry{listener_, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++accepted_;
            std::lock_guard guard(mutex_);
            connections_.push_back(fd);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        FrameDecoder decoder(kMaxRequestFrameBytes);
        char buffer[4096];
        while (!stop_) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            decoder.append(std::string_view(buffer, static_cast<std::size_t>(got)));
            while (true) {
                auto frame = decoder.next();
                if (!frame || !*frame) break;
                auto request = parseRequest(**frame);
                if (!request) break;
                {
                    std::lock_guard guard(mutex_);
                    requests_.push_back(*request);
                }
                Action action = script_(*request);
                if (action.delay.count() > 0) std::this_thread::sleep_for(action.delay);
                if (action.kind == Action::silent) continue;
                if (action.kind == Action::close) {
                    ::shutdown(fd, SHUT_RDWR);
                    return;
                }
                std::string bytes;
                if (action.kind == Action::garbage) {
                    bytes = encodeFrame("this is not json");
                } else {
                    nlohmann::json body = action.body;
                    body["seq"] = request->seq;
                    bytes = encodeFrame(encodeJson(body));
                }
                ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            }
        }
    }

    std::string path_;
    Script script_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
    std::vector<DaemonRequest> requests_;
};

}  // namespace vantry::test
