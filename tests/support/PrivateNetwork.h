#pragma once

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vantry::test {

// Runs `body` on a thread of its own inside a new network namespace whose
// loopback is up, so that nothing but the test opens TCP sockets there (the
// machine's other processes move their own namespace's counters). The
// thread's net files are /proc/thread-self/net. False, without running
// `body`, when this user may not make a namespace (it takes CAP_SYS_ADMIN).
inline bool inPrivateNetwork(const std::function<void()>& body) {
    bool made = false;
    std::thread worker([&] {
        if (::unshare(CLONE_NEWNET) != 0) return;
        const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (control < 0) return;
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        const bool up = ::ioctl(control, SIOCGIFFLAGS, &request) == 0 &&
                        (request.ifr_flags |= IFF_UP, ::ioctl(control, SIOCSIFFLAGS, &request) == 0);
        ::close(control);
        if (!up) return;
        made = true;
        body();
    });
    worker.join();
    return made;
}

// A thread that lives in a new network namespace of its own (loopback up)
// and runs what it is handed there, one call at a time, while the test's
// main thread goes on with its event loop: a socket it opens stays in that
// namespace wherever it is read. `made()` is false when no namespace could
// be made (it takes CAP_SYS_ADMIN); `run` then does nothing.
class PrivateNetworkThread {
public:
    PrivateNetworkThread() : worker_([this] { serve(); }) {
        std::unique_lock lock(mutex_);
        woken_.wait(lock, [this] { return started_; });
    }
    ~PrivateNetworkThread() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        woken_.notify_all();
        worker_.join();
    }
    PrivateNetworkThread(const PrivateNetworkThread&) = delete;
    PrivateNetworkThread& operator=(const PrivateNetworkThread&) = delete;

    bool made() const { return made_; }
    // The thread's id, for its /proc/<pid>/task/<tid>/net.
    pid_t tid() const { return tid_; }
    // Runs `work` in the namespace and waits for it.
    void run(const std::function<void()>& work) {
        if (!made_) return;
        std::unique_lock lock(mutex_);
        work_ = &work;
        woken_.notify_all();
        woken_.wait(lock, [this] { return work_ == nullptr; });
    }

private:
    void serve() {
        tid_ = ::gettid();
        bool made = false;
        if (::unshare(CLONE_NEWNET) == 0) {
            const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            ifreq request{};
            std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
            made = control >= 0 && ::ioctl(control, SIOCGIFFLAGS, &request) == 0 &&
                   (request.ifr_flags |= IFF_UP, ::ioctl(control, SIOCSIFFLAGS, &request) == 0);
            if (control >= 0) ::close(control);
        }
        std::unique_lock lock(mutex_);
        made_ = made;
        started_ = true;
        woken_.notify_all();
        for (;;) {
            woken_.wait(lock, [this] { return ending_ || work_ != nullptr; });
            if (work_) {
                (*work_)();
                work_ = nullptr;
                woken_.notify_all();
                continue;
            }
            return;
        }
    }

    std::mutex mutex_;
    std::condition_variable woken_;
    const std::function<void()>* work_ = nullptr;
    bool started_ = false;
    bool ending_ = false;
    bool made_ = false;
    pid_t tid_ = 0;
    std::thread worker_;
};

}  // namespace vantry::test
