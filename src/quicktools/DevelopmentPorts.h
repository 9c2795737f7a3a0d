#pragma once

#include "network/NetworkSocket.h"

#include <string>
#include <vector>

namespace vantry {

// The sockets the development-ports tool offers: listening, on no
// well-known service port, not run by a container or daemon; by port, in
// listing order within one port. Not merged: two addresses give two entries.
std::vector<NetworkSocket> developmentSockets(const std::vector<NetworkSocket>& sockets);

// Who holds a socket, as the tool names it: its project, else its process.
std::string portHolder(const NetworkSocket& socket);

}  // namespace vantry
