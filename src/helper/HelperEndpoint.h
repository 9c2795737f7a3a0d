#pragma once

#include "privileged/DaemonIdentity.h"

#include <sys/types.h>

#include <expected>
#include <string>
#include <string_view>

namespace vantry {

// Where the helper daemon listens and who must own that end. Only a socket
// owned by the trusted owner (root in the product), in a folder that only
// root or that owner can write, answered by a peer running as that owner, is
// taken for the helper: any other could pose as it and read the paths the app
// asks it to remove.
struct HelperEndpoint {
    std::string socketPath{DaemonIdentity::kSocketPath};
    uid_t trustedOwner = 0;
};

enum class HelperConnectError { missing, notASocket, untrustedOwner, untrustedFolder, refused, untrustedPeer };

std::string_view userMessage(HelperConnectError error);

// A connected stream socket (close-on-exec, blocking) to the helper after
// every check passed; the caller owns the descriptor.
std::expected<int, HelperConnectError> connectToHelper(const HelperEndpoint& endpoint);

}  // namespace vantry
