#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace vantry {

// Seconds since the user's last input, as the login manager's session
// (org.freedesktop.login1, the caller's own session) reports it: 0 while the
// session is not idle, the time since it went idle otherwise. Nothing when
// there is no system bus or no session answers; callers read that as "not
// idle". Blocking; callable from any thread.
std::optional<double> secondsSinceLastInput();

// The rule over the session's two properties: IdleHint and IdleSinceHint
// (microseconds since 1970).
double idleSecondsFrom(bool idleHint, std::uint64_t idleSinceMicros, std::chrono::system_clock::time_point now);

}  // namespace vantry
