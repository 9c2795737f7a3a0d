#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantry::test {

// A private X server for the scope (nothing when Xvfb cannot start).
class VirtualDisplay {
public:
    explicit VirtualDisplay(std::string screen = "1280x800x24") {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // dup2 clears close-on-exec
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char program[] = "/usr/bin/Xvfb";
        std::vector<std::string> args{program, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&server_, program, &actions, nullptr, argv.data(), environ) != 0) server_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The server writes the number and a newline once it takes clients;
        // the pipe stays open until it is gone, or a late write would end it.
        readEnd_ = fds[0];
        std::string number;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server_ > 0 && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{readEnd_, POLLIN, 0};
            if (::poll(&ready, 1, 100) != 1) continue;
            char chunk[16];
            ssize_t count = ::read(readEnd_, chunk, sizeof chunk);
            if (count <= 0) break;
            number.append(chunk, static_cast<std::size_t>(count));
        }
        if (number.find('\n') != std::string::npos) name_ = ":" + std::to_string(std::atoi(number.c_str()));
    }
    ~VirtualDisplay() {
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
        if (readEnd_ >= 0) ::close(readEnd_);
    }
    const std::string& name() const { return name_; }
    pid_t serverPid() const { return server_; }

    // A connection to the server, once it takes clients (a busy machine may
    // take a moment); null when it does not. The caller disconnects it.
    xcb_connection_t* connect() const {
        if (name_.empty()) return nullptr;
        for (int attempt = 0; attempt < 100; ++attempt) {
            int screen = 0;
            xcb_connection_t* c = xcb_connect(name_.c_str(), &screen);
            if (!xcb_connection_has_error(c)) return c;
            xcb_disconnect(c);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }

private:
    pid_t server_ = -1;
    int readEnd_ = -1;
    std::string name_;
};

inline xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply) atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace vantry::test
