#pragma once

#include "network/AppBandwidth.h"
#include "network/NetworkSocket.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// A row of the traffic tree: an app with its rates and totals, or one of the
// remote hosts it talks to (hosts carry no figures of their own).
struct FlowNode {
    enum class Kind { app, host };

    std::string id;  // the app's id; a host: "<app id>|<host name>"
    Kind kind = Kind::app;
    std::string name;
    std::optional<std::string> bundlePath;
    double downBps = 0;
    double upBps = 0;
    std::uint64_t totalDown = 0;
    std::uint64_t totalUp = 0;
    std::optional<std::string> subtitle;
    std::vector<std::int32_t> pids;
    std::optional<std::string> remote;
    std::optional<std::vector<FlowNode>> children;

    friend bool operator==(const FlowNode&, const FlowNode&) = default;

    // The node of one app with its hosts (established sockets of its pids,
    // named by `dnsNames` when a name is known, one per name, sorted by name),
    // or nothing when `query` (trimmed and lowercased; empty for none)
    // matches neither the app's name nor any host.
    static std::optional<FlowNode> appNode(const AppBandwidth& app, const std::vector<NetworkSocket>& sockets,
                                           const std::map<std::string, std::string>& dnsNames,
                                           const ProcessSnapshot* snapshot, std::string_view query);

    struct Label {
        std::string name;
        std::optional<std::string> subtitle;
        friend bool operator==(const Label&, const Label&) = default;
    };
    // The app's shown name and subtitle ("pid N", " · project").
    static Label appLabel(const AppBandwidth& app, const ProcessSnapshot* snapshot);

    // True for text such as "2.1.0" or "10.4".
    static bool isDottedNumber(std::string_view text);
};

// The node of the id in the tree, depth first in pre-order; nothing for no id.
const FlowNode* findNode(const std::vector<FlowNode>& tree, const std::optional<std::string>& id);

}  // namespace vantry
