#pragma once

#include <string_view>

// Names both programs agree on.
namespace vantry::DaemonIdentity {

// The service name (the systemd units carry it too).
inline constexpr std::string_view kServiceName = "com.vantry.bellows";
// The answer of the ping operation; the app replaces a daemon that answers
// anything else.
inline constexpr std::string_view kHelperVersion = "16";
// The socket the systemd socket unit listens on.
inline constexpr std::string_view kSocketPath = "/run/com.vantry.bellows.sock";
// What turns the installed helper on, as a person types it in a terminal
// (the app runs the same through the administrator prompt).
inline constexpr std::string_view kTurnOnCommand = "pkexec systemctl enable --now com.vantry.bellows.socket";
// Where the packages install the two programs; the daemon admits callers
// running exactly the installed app.
inline constexpr std::string_view kInstalledAppExecutable = "/usr/bin/vantry";
inline constexpr std::string_view kInstalledDaemonExecutable = "/usr/libexec/vantry/com.vantry.bellows";

}  // namespace vantry::DaemonIdentity
