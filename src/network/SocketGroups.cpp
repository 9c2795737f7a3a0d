/*
 * Sorts sockets into three groups for the network page and words the line that counts them.
 * SocketGroups::of fills, orders and then thins the groups, and networkSubtitle reads their sizes,
 * so its counts are free of repeated ids.
 */
#include "network/SocketGroups.h"

#include "base/CountWording.h"

#include <algorithm>
#include <set>

namespace vantry {

namespace {

void firstOfEachId(std::vector<NetworkSocket>& group) {
    std::set<std::string> seen;
    // insert() reports false for an id already seen, which marks the later socket for removal. The
    // set is captured by reference, so copies of the predicate share it.
    std::erase_if(group, [&](const NetworkSocket& socket) { return !seen.insert(socket.id).second; });
}

}  // namespace

SocketGroups SocketGroups::of(const std::vector<NetworkSocket>& sockets) {
    SocketGroups groups;
    for (const NetworkSocket& socket : sockets) {
        // Tested first, so a socket that isDevPort() accepts is not listed among the system's as
        // well. One that meets none of the three tests is left out.
        if (socket.isDevPort()) {
            groups.devListening.push_back(socket);
        } else if (socket.state == NetworkState::listening) {
            groups.systemListening.push_back(socket);
        } else if (socket.state == NetworkState::established) {
            groups.active.push_back(socket);
        }
    }
    auto byPort = [](const NetworkSocket& a, const NetworkSocket& b) { return a.port < b.port; };
    std::stable_sort(groups.devListening.begin(), groups.devListening.end(), byPort);
    std::stable_sort(groups.systemListening.begin(), groups.systemListening.end(), byPort);
    std::stable_sort(groups.active.begin(), groups.active.end(), [](const NetworkSocket& a, const NetworkSocket& b) {
        if (a.processName != b.processName) return a.processName < b.processName;
        return a.port < b.port;
    });
    // Done after sorting, so the socket kept for an id is the first in display order; the stable
    // sorts leave ties in input order.
    firstOfEachId(groups.devListening);
    firstOfEachId(groups.systemListening);
    firstOfEachId(groups.active);
    return groups;
}

std::string networkSubtitle(const std::vector<AppBandwidth>& usage, const SocketGroups& groups, bool collecting) {
    // The size of usage is not read while collecting.
    std::string text = (collecting ? std::string("Collecting traffic")
                                   : formatCountMessage("{count, plural, one {# active app} other {# active apps}}",
                                                        static_cast<std::int64_t>(usage.size()))) +
                       " · " +
                       std::to_string(groups.devListening.size() + groups.systemListening.size()) + " listening";
    if (!groups.active.empty())
        text += " · " + formatCountMessage("{count, plural, one {# connection} other {# connections}}",
                                           static_cast<std::int64_t>(groups.active.size()));
    return text + " · live";
}

}  // namespace vantry
