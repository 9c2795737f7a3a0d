#pragma once

#include "helper/HelperRegistration.h"
#include "model/PermissionID.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The file test for Full Disk Access: the first of the privacy databases and
// the Safari bookmarks that exists must open for reading. On Linux the
// permission is granted without it (there is no such gate); the test stays
// for the file layouts tests build through the system root.
class FullDiskAccessFileTest {
public:
    // The candidates: "/Library/Application Support/com.apple.TCC/TCC.db"
    // through the system root, then the home's own privacy database and
    // "Library/Safari/Bookmarks.plist". The home is read on the first call
    // and not again. Safe from any thread.
    const std::vector<std::string>& candidates() const;
    // granted when the first existing candidate opens (a failed one-byte read
    // changes nothing); denied when none exists or it will not open. Blocks
    // on one file; never on the main thread.
    PermissionStatus run() const;

private:
    mutable std::once_flag once_;
    mutable std::vector<std::string> candidates_;
};

// How the notification server answers whether the app may post: on Linux
// `authorized` while a server owns org.freedesktop.Notifications on the
// session bus, `denied` otherwise; `notDetermined` only where a system
// still has to ask.
enum class NotificationAuthorization { notDetermined, denied, authorized };

// notDetermined, denied and granted respectively.
PermissionStatus notificationPermission(NotificationAuthorization authorization);

// The helper daemon's service-management status as the permission reads it:
// enabled (1) is granted, requires approval (2) denied, and not registered
// (0), not found (3) or any other value notDetermined.
PermissionStatus helperPermission(int serviceManagementStatus);

// The service-management status of the helper from its systemd units: the
// socket unit enabled is 1; installed but off, or masked, is 0 (not
// registered: the user turns it on, no approval exists); missing is 3.
int serviceManagementStatus(HelperRegistrationStatus status);

}  // namespace vantry
