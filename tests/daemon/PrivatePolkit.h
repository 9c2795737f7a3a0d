#pragma once

#include "support/TestEnvironment.h"

#include <sys/types.h>

#include <string>
#include <vector>

// The real polkitd of Debian on a private system bus, for a test body that
// runs in a private mount namespace (VANTRY_IN_PRIVATE_MOUNTS): polkit's
// actions are the package's policy file alone, its rules the test's own, and
// the test's users exist in this namespace only. DBUS_SYSTEM_BUS_ADDRESS
// names the private bus for every process started after it (the daemon).
// Nothing of the host's polkit, bus or users is read or changed.
namespace vantry::test {

struct PolkitUser {
    std::string name;
    uid_t uid = 0;
};

class PrivatePolkit {
public:
    // `rules` is the text of one rules.d file (JavaScript).
    PrivatePolkit(const TempFolder& folder, const std::string& rules, const std::vector<PolkitUser>& users);
    ~PrivatePolkit();
    PrivatePolkit(const PrivatePolkit&) = delete;
    PrivatePolkit& operator=(const PrivatePolkit&) = delete;

    // Why the fixture could not be made ("" when it runs).
    const std::string& error() const { return error_; }
    // What `pkaction --verbose --action-id <id>` prints.
    std::string describeAction(const std::string& id) const;

    // A rules.d text: for these users, each action id answers as given
    // ("YES", "NO", "AUTH_ADMIN"); every other question is not handled.
    static std::string rulesAnswering(const std::vector<std::pair<std::string, std::string>>& userAnswers,
                                      const std::vector<std::string>& actionIds);

private:
    std::string folder_;
    std::string error_;
    pid_t bus_ = -1;
    pid_t polkitd_ = -1;
};

// The policy file the package installs.
std::string packagePolicyFile();

}  // namespace vantry::test
