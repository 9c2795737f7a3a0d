#pragma once

#include "network/services/NetworkService.h"
#include "network/services/NetworkServicing.h"

#include <utility>
#include <vector>

namespace vantry::readingsFollowPropertyTest {

// The network service forwards listings to the real one; a close is recorded
// only, so the listener stays as the test made it.
class ListingNetwork final : public NetworkServicing {
public:
    explicit ListingNetwork(NetworkService& real) : real_(real) {}
    void refreshSockets() override { real_.refreshSockets(); }
    void refreshUsage() override { real_.refreshUsage(); }
    void closePort(NetworkSocket socket) override { closed.push_back(std::move(socket)); }
    std::vector<NetworkSocket> closed;

private:
    NetworkService& real_;
};

}  // namespace vantry::readingsFollowPropertyTest
