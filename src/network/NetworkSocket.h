#pragma once

#include "processes/ProcessSnapshot.h"
#include "processes/Spawner.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vantry {

// The state of a listed TCP socket.
enum class NetworkState { listening, established };

std::string_view rawValue(NetworkState state);  // "listening", "established"
std::optional<NetworkState> networkStateFromRaw(std::string_view raw);

// One TCP socket of a local process, as the socket listing found it.
struct NetworkSocket {
    std::string id;  // "<pid>:<address>:<state>", e.g. "812:*:5432:listening"
    std::int32_t pid = 0;  // 0 when the listing carried no readable pid
    // The start time of that process as the process scan (or /proc) read it,
    // 0 when unknown: with the pid it names the process a port close acts on.
    std::uint64_t startTime = 0;
    std::string processName;
    std::optional<std::string> project;
    std::optional<SpawnerKind> spawnerKind;
    int port = 0;  // local
    NetworkState state = NetworkState::listening;
    std::string address;  // as lsof prints its name field: "*:5432", "10.0.0.2:50000->198.51.100.4:443"
    std::optional<std::string> remote;  // the part after "->"

    // The host of `remote`: inside the first brackets, else before the last
    // ":", else the whole text; absent when `remote` is absent or empty.
    std::optional<std::string> remoteHost() const;
    // A listener on a port of no well-known service, not run by a container
    // or daemon.
    bool isDevPort() const;

    // 22, 53, 80, 443, 88, 548, 631, 1024, 5353, 5432, 6379, 3306, 27017,
    // 11211, 2375, 2376.
    static const std::set<int>& servicePorts();

    friend bool operator==(const NetworkSocket&, const NetworkSocket&) = default;
};

}  // namespace vantry
