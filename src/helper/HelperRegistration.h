#pragma once

#include "base/RawEnum.h"

#include <expected>
#include <string>

namespace vantry {

// Where the helper daemon stands with the service manager. Read afresh at
// every decision; never cached.
enum class HelperRegistrationStatus { notRegistered, enabled, requiresApproval, notFound };

template <>
struct RawNames<HelperRegistrationStatus> {
    static constexpr std::array names{"notRegistered", "enabled", "requiresApproval", "notFound"};
};

// Registers, unregisters and reads the status of the helper daemon. The
// errors are sentences for the user, passed on unchanged.
class HelperRegistration {
public:
    virtual ~HelperRegistration() = default;
    virtual HelperRegistrationStatus status() const = 0;
    virtual std::expected<void, std::string> registerService() = 0;
    virtual std::expected<void, std::string> unregisterService() = 0;
    // Where the user approves a registered helper. On Linux that is an
    // administrator's approval of the socket unit.
    virtual std::expected<void, std::string> openApproval() = 0;
};

}  // namespace vantry
