#pragma once

#include "base/RawEnum.h"

#include <sys/types.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Which launch daemons and agents the helper may switch on and off: a property
// list of the right shape in "/Library/LaunchDaemons" or "/Library/LaunchAgents",
// owned by root and writable by nobody else, declaring the label asked for,
// outside Apple's namespace, not a security agent and not the helper itself.
namespace vantry::PrivilegedLaunchd {

struct GuiDomain {
    uid_t uid = 0;
    friend bool operator==(const GuiDomain&, const GuiDomain&) = default;
};
struct SystemDomain {
    friend bool operator==(const SystemDomain&, const SystemDomain&) = default;
};
using Domain = std::variant<GuiDomain, SystemDomain>;

// "gui/501" or "system".
std::string domainText(const Domain& domain);
// "gui/501/<label>" or "system/<label>".
std::string serviceTarget(const Domain& domain, std::string_view label);

enum class Refusal { shape, appleNamespace, ownService, unreadable, labelMismatch, unsafeOwnership, securityAgent };

struct Allowed {
    Domain domain;
    friend bool operator==(const Allowed&, const Allowed&) = default;
};
struct Refused {
    Refusal refusal;
    friend bool operator==(const Refused&, const Refused&) = default;
};
using Outcome = std::variant<Allowed, Refused>;

enum class FileSafety { unusable, unsafe, safe };

inline constexpr std::string_view kLabelAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_";
inline constexpr std::size_t kLongestLabel = 255;
inline constexpr std::string_view kAgentsFolder = "/Library/LaunchAgents";
inline constexpr std::string_view kDaemonsFolder = "/Library/LaunchDaemons";
inline constexpr long long kLargestPropertyList = 1'048'576;
inline constexpr std::string_view kOwnLabel = "com.vantry.bellows";

bool isValidLabel(std::string_view label);
bool hasValidShape(std::string_view plistPath, std::string_view label);
FileSafety fileSafety(std::string_view plistPath);
std::optional<std::string> declaredLabel(std::string_view plistPath);

// Judges the item for a caller with `peerUid`. The property list is opened
// once, without following links, and judged by that descriptor alone. Reads
// only; changes nothing.
Outcome evaluate(std::string_view plistPath, std::string_view label, uid_t peerUid);

}  // namespace vantry::PrivilegedLaunchd

namespace vantry {
template <>
struct RawNames<PrivilegedLaunchd::Refusal> {
    static constexpr std::array names{"shape",        "appleNamespace",  "ownService",   "unreadable",
                                      "labelMismatch", "unsafeOwnership", "securityAgent"};
};
}  // namespace vantry
