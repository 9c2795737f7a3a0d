#pragma once

#include "helper/HelperRegistration.h"

#include <memory>
#include <string>
#include <vector>

namespace vantry {

class CommandRunner;

// The helper's registration as systemd keeps it, read from systemd's own
// files through the system root:
//  - notFound: the socket or the service unit is not installed;
//  - notRegistered: installed, but an administrator masked the socket unit;
//  - requiresApproval: installed, but the socket unit is not enabled;
//  - enabled: the socket unit is wanted by sockets.target.
// Changing any of that needs root: the actions ask for an administrator
// through pkexec, each as one program with its arguments.
class SystemdHelperRegistration final : public HelperRegistration {
public:
    explicit SystemdHelperRegistration(std::shared_ptr<CommandRunner> commands);

    HelperRegistrationStatus status() const override;
    std::expected<void, std::string> registerService() override;
    std::expected<void, std::string> unregisterService() override;
    std::expected<void, std::string> openApproval() override;

    static std::string socketUnit();
    static std::string serviceUnit();
    // The unit folders systemd reads, most important first.
    static const std::vector<std::string>& unitFolders();

private:
    std::expected<void, std::string> administer(std::vector<std::string> systemctlArguments);

    std::shared_ptr<CommandRunner> commands_;
};

}  // namespace vantry
