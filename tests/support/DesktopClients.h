#pragma once

#include "platform/ProcessControl.h"
#include "platform/WindowServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantry::test {

// Waits until `ready` holds, polling every 20 ms, at most `limit`.
template <class Ready>
bool pollUntil(Ready ready, std::chrono::milliseconds limit = std::chrono::milliseconds(10'000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// openbox managing `display` for the scope; not running when it cannot
// start (running() then says so, and failure() why).
class WindowManagerProcess {
public:
    explicit WindowManagerProcess(const std::string& display) {
        if (display.empty()) {
            failure_ = "no display to manage";
            return;
        }
        if (::access("/usr/bin/openbox", X_OK) != 0) {
            failure_ = "openbox is not installed (scripts/bootstrap installs it)";
            return;
        }
        // A start that dies at once (seen on a loaded machine, its reason
        // unknown) is tried again; one that hangs is not.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (start(display) != Start::endedAtOnce) break;
        }
    }
    ~WindowManagerProcess() { stop(); }
    WindowManagerProcess(const WindowManagerProcess&) = delete;
    WindowManagerProcess& operator=(const WindowManagerProcess&) = delete;

    bool running() const { return running_; }
    const std::string& failure() const { return failure_; }
    pid_t pid() const { return pid_; }

private:
    enum class Start { running, endedAtOnce, failed };

    Start start(const std::string& display) {
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, "DISPLAY=", 8) != 0) env.emplace_back(*entry);
        }
        env.push_back("DISPLAY=" + display);
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        char log[] = "/tmp/vantry-openbox-XXXXXX";
        const int logFd = ::mkstemp(log);
        if (logFd >= 0) ::unlink(log);  // read through the descriptor, gone with it
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // It writes its messages to standard output.
        for (int out : {1, 2}) {
            if (logFd >= 0) {
                posix_spawn_file_actions_adddup2(&actions, logFd, out);
            } else {
                posix_spawn_file_actions_addopen(&actions, out, "/dev/null", O_WRONLY, 0);
            }
        }
        char program[] = "/usr/bin/openbox";
        char disable[] = "--sm-disable";
        char* argv[] = {program, disable, nullptr};
        if (::posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        Start outcome = Start::failed;
        if (pid_ <= 0) {
            failure_ = "openbox could not be started";
        } else {
            // Ready once it owns the window manager selection and manages a
            // window mapped after that (it takes the selection before it
            // manages anything). A loaded machine may take a while to start it.
            int status = 0;
            bool exited = false;
            const bool selected = pollUntil(
                [&] {
                    if (::waitpid(pid_, &status, WNOHANG) == pid_) exited = true;
                    return exited || desktopShellWindows(display).windowManager.has_value();
                },
                std::chrono::seconds(30));
            if (exited) {
                pid_ = -1;
                outcome = Start::endedAtOnce;
                failure_ = "openbox ended at once (" + endText(status) + "): " + tail(logFd);
            } else if (!selected) {
                failure_ = "openbox took no window manager selection in 30 s: " + tail(logFd);
            } else if (!managesAProbe(display)) {
                failure_ = "openbox managed no window mapped after it started: " + tail(logFd);
            } else {
                running_ = true;
                outcome = Start::running;
                failure_.clear();
            }
            if (!running_) stop();
        }
        if (logFd >= 0) ::close(logFd);
        return outcome;
    }

    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    static std::string endText(int status) {
        if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
        return "status " + std::to_string(status);
    }

    // The last of what openbox wrote.
    static std::string tail(int fd) {
        if (fd < 0) return "(its output was not kept)";
        std::string text;
        char chunk[512];
        ssize_t count = 0;
        while ((count = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()))) > 0) {
            text.append(chunk, static_cast<std::size_t>(count));
        }
        if (text.empty()) return "(it wrote nothing)";
        return text.size() > 600 ? text.substr(text.size() - 600) : text;
    }

    static bool managesAProbe(const std::string& display) {
        int screenNumber = 0;
        xcb_connection_t* c = xcb_connect(display.c_str(), &screenNumber);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return false;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        bool managed = false;
        for (int attempt = 0; attempt < 40 && !managed; ++attempt) {
            xcb_unmap_window(c, probe);
            xcb_map_window(c, probe);
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            managed = pollUntil(
                [&] {
                    auto listed = clientWindows(display);
                    return listed && std::find(listed->begin(), listed->end(), probe) != listed->end();
                },
                std::chrono::milliseconds(250));
        }
        xcb_destroy_window(c, probe);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
        // The probe's departure is in the list before the first test window comes.
        pollUntil([&] {
            auto listed = clientWindows(display);
            return listed && std::find(listed->begin(), listed->end(), probe) == listed->end();
        });
        return managed;
    }

    pid_t pid_ = -1;
    bool running_ = false;
    std::string failure_;
};

// A real X client in a child process: one top-level window carrying its
// pid and WM_DELETE_WINDOW. Asked to close, it exits, or, when it is a
// stubborn one (an app asking to save), keeps its window open. Ended and
// reaped with the scope.
class XClientChild {
public:
    XClientChild(const std::string& display, bool closesWhenAsked) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            run(display, closesWhenAsked, fds[1]);  // never returns
        }
        ::close(fds[1]);
        if (pid_ > 0) {
            pollfd ready{fds[0], POLLIN, 0};
            char byte = 0;
            mapped_ = ::poll(&ready, 1, 10'000) == 1 && ::read(fds[0], &byte, 1) == 1;
            if (auto token = currentProcessToken(pid_)) token_ = *token;
        }
        ::close(fds[0]);
    }
    ~XClientChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XClientChild(const XClientChild&) = delete;
    XClientChild& operator=(const XClientChild&) = delete;

    // Whether its window was mapped and the window manager lists one of its windows.
    bool shown(const std::string& display) const {
        return mapped_ && pollUntil([&] {
                   auto windows = onScreenWindowList(display);
                   for (const auto& window : windows)
                       if (window.ownerPid == pid_) return true;
                   return false;
               });
    }
    pid_t pid() const { return pid_; }
    const ProcessToken& token() const { return token_; }
    bool alive() const { return isProcessAlive(token_); }

private:
    [[noreturn]] static void run(const std::string& display, bool closesWhenAsked, int readyFd) {
        int screenNumber = 0;
        xcb_connection_t* c = xcb_connect(display.c_str(), &screenNumber);
        if (xcb_connection_has_error(c)) ::_exit(2);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        auto intern = [c](const char* name) {
            auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
            const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
            return atom;
        };
        const xcb_atom_t protocols = intern("WM_PROTOCOLS");
        const xcb_atom_t deleteWindow = intern("WM_DELETE_WINDOW");
        const xcb_atom_t wmPid = intern("_NET_WM_PID");
        const xcb_window_t window = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 40, 40, 240, 120, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        const std::uint32_t self = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmPid, XCB_ATOM_CARDINAL, 32, 1, &self);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
        const char title[] = "Notes";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
        xcb_map_window(c, window);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        const char ready = 1;
        (void)!::write(readyFd, &ready, 1);
        ::close(readyFd);
        while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
            const bool closeAsked = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                                    reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] == deleteWindow;
            std::free(event);
            if (closeAsked && closesWhenAsked) {
                xcb_destroy_window(c, window);
                xcb_disconnect(c);
                ::_exit(0);
            }
        }
        ::_exit(3);
    }

    pid_t pid_ = -1;
    bool mapped_ = false;
    ProcessToken token_{};
};

}  // namespace vantry::test
