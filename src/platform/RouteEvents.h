#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantry {

// One change rtnetlink told of: a link added, changed (up, down, renamed) or
// removed, an address added or removed, or a default route added or removed
// (the routes the link reading reads; the kernel's own local and prefix
// routes are left out).
struct RouteEvent {
    enum class Kind { linkChanged, linkRemoved, addressAdded, addressRemoved, defaultRouteAdded, defaultRouteRemoved };
    Kind kind = Kind::linkChanged;
    int index = 0;          // the interface's index (a route's output interface; 0 when it names none)
    std::string interface;  // its name where the message carries one (links, IPv4 addresses)
    bool up = false;        // a link's IFF_UP
    std::string address;    // an address event's address as inet_ntop writes it
    int prefixLength = 0;   // an address event's prefix
    friend bool operator==(const RouteEvent&, const RouteEvent&) = default;
};

struct RouteEventBatch {
    std::vector<RouteEvent> events;
    // The kernel dropped events while nobody read (ENOBUFS), or a datagram
    // did not fit: what they told is lost, so everything read from links,
    // addresses and routes must be read again.
    bool overflowed = false;
};

// The events of one datagram. A message or attribute whose length runs past
// what was received ends the reading of the datagram there; messages of
// other types, and the wireless-extensions events a link notice carries, are
// passed over.
void readRouteEvents(const std::uint8_t* bytes, std::size_t length, std::vector<RouteEvent>& into);

// A NETLINK_ROUTE socket joined to the link, IPv4 and IPv6 address and IPv4
// and IPv6 route groups of the opening thread's network namespace. Poll
// `descriptor()` for reading and call `consume()` at each wake.
class RouteEventWatch {
public:
    // Nothing when the socket cannot be opened or bound; `error` (when
    // given) is then the errno that refused it.
    static std::unique_ptr<RouteEventWatch> open(int* error = nullptr);
    ~RouteEventWatch();
    RouteEventWatch(const RouteEventWatch&) = delete;
    RouteEventWatch& operator=(const RouteEventWatch&) = delete;

    int descriptor() const { return fd_; }
    // Every datagram waiting now, without waiting for more.
    RouteEventBatch consume();

private:
    explicit RouteEventWatch(int fd);
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace vantry
