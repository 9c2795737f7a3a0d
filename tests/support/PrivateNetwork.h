#pragma once

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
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

}  // namespace vantry::test
