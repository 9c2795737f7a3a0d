#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace vantry {

// One notable thing the app did, stamped with the uptime clock. The one-byte
// raw values of kind and subject are what the hang marker file stores.
struct Breadcrumb {
    enum class Kind : std::uint8_t {
        route = 1,
        userAction = 2,
        workBegan = 3,
        workEnded = 4,
        permissionAsked = 5,
        daemonCall = 6,
        daemonReturned = 7,
    };

    enum class Subject : std::uint8_t {
        dashboard = 1,
        ask = 2,
        appsRunning = 3,
        fleet = 4,
        disk = 5,
        developer = 6,
        apps = 7,
        devices = 8,
        network = 9,
        checkup = 10,
        clean = 11,
        browsers = 12,
        toolbox = 13,
        system = 14,
        settings = 20,
        menuBar = 21,
        update = 22,
        feedback = 24,
        launch = 25,
        daemon = 26,
        permissions = 27,
        memory = 28,
    };

    Kind kind = Kind::route;
    Subject subject = Subject::launch;
    std::uint64_t uptimeNanos = 0;

    friend bool operator==(const Breadcrumb&, const Breadcrumb&) = default;

    static std::optional<Kind> kindFromRaw(std::uint8_t raw);
    static std::optional<Subject> subjectFromRaw(std::uint8_t raw);
};

constexpr std::uint8_t rawValue(Breadcrumb::Kind kind) { return static_cast<std::uint8_t>(kind); }
constexpr std::uint8_t rawValue(Breadcrumb::Subject subject) { return static_cast<std::uint8_t>(subject); }

}  // namespace vantry

template <>
struct std::hash<vantry::Breadcrumb> {
    std::size_t operator()(const vantry::Breadcrumb& crumb) const noexcept {
        std::size_t seed = std::hash<std::uint64_t>{}(crumb.uptimeNanos);
        seed ^= (std::size_t(rawValue(crumb.kind)) << 8 | rawValue(crumb.subject)) + 0x9e3779b97f4a7c15ULL + (seed << 6) +
                (seed >> 2);
        return seed;
    }
};
