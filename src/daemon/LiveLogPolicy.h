#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vantry::daemon {

// The helper's own rule for system logs, whatever polkit answers: from
// /var/log only rotated or compressed logs, or logs nobody has written for
// the clean look's age, ever go. Never a log a service is writing (one open
// for writing, auth.log, syslog, kern.log, dpkg.log, apt/history.log and the
// current file of any rotated family as they are now), never one written in
// the last day.
enum class KeptLog { beingWritten, writtenToday, currentLog };

inline constexpr auto kFreshLogAge = std::chrono::hours(24);
inline constexpr auto kStaleLogAge = std::chrono::hours(24 * 7);

// "syslog.2.gz", "dpkg.log.1", "auth.log-20240101", "kern.log.old".
bool isRotatedLogName(std::string_view name);

// Why the item must stay, or nothing when it may go. `systemPath` is the
// item as the rules name it ("/var/log/syslog.2.gz"); `onDisk` the same item
// as this process reaches it (through the system root). An item that cannot
// be read is kept as being written.
std::optional<KeptLog> whyLogIsKept(const std::string& systemPath, const std::string& onDisk,
                                    std::chrono::system_clock::time_point now);

std::string_view describe(KeptLog kept);

}  // namespace vantry::daemon
