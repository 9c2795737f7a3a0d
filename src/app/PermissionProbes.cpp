#include "app/PermissionProbes.h"

#include "platform/FileStatus.h"
#include "platform/QuietFile.h"
#include "platform/SystemRoot.h"

namespace vantry {

const std::vector<std::string>& FullDiskAccessFileTest::candidates() const {
    std::call_once(once_, [this] {
        const std::string home = homeFolder();
        candidates_ = {
            SystemRoot::resolve("/Library/Application Support/com.apple.TCC/TCC.db"),
            home + "/Library/Application Support/com.apple.TCC/TCC.db",
            home + "/Library/Safari/Bookmarks.plist",
        };
    });
    return candidates_;
}

PermissionStatus FullDiskAccessFileTest::run() const {
    for (const auto& path : candidates()) {
        if (!FileStatus::read(path, true)) continue;
        QuietFile file(path);
        if (!file.isOpen()) return PermissionStatus::denied;
        (void)file.readPrefix(1);
        return PermissionStatus::granted;
    }
    return PermissionStatus::denied;
}

PermissionStatus notificationPermission(NotificationAuthorization authorization) {
    switch (authorization) {
        case NotificationAuthorization::authorized: return PermissionStatus::granted;
        case NotificationAuthorization::denied: return PermissionStatus::denied;
        case NotificationAuthorization::notDetermined: return PermissionStatus::notDetermined;
    }
    return PermissionStatus::notDetermined;
}

PermissionStatus helperPermission(int serviceManagementStatus) {
    switch (serviceManagementStatus) {
        case 1: return PermissionStatus::granted;
        case 2: return PermissionStatus::denied;
        default: return PermissionStatus::notDetermined;
    }
}

int serviceManagementStatus(HelperRegistrationStatus status) {
    switch (status) {
        case HelperRegistrationStatus::enabled: return 1;
        case HelperRegistrationStatus::notFound: return 3;
        case HelperRegistrationStatus::requiresApproval:
        case HelperRegistrationStatus::notRegistered: return 0;
    }
    return 3;
}

}  // namespace vantry
