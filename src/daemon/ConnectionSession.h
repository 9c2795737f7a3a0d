#pragma once

#include "privileged/DaemonRequest.h"
#include "privileged/FrameDecoder.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vantry::daemon {

// The protocol side of one connection, apart from the socket: cuts the bytes
// received into frames, answers each well-formed request exactly once and in
// order, and ends the connection, without a reply, at the first malformed
// frame.
class ConnectionSession {
public:
    using Handler = std::function<nlohmann::json(const DaemonRequest&)>;
    // Sends one whole frame; false when the peer is gone.
    using Sender = std::function<bool(std::string_view frame)>;

    ConnectionSession(Handler handler, Sender sender)
        : handler_(std::move(handler)), sender_(std::move(sender)) {}

    // Takes received bytes and serves every request they complete. False once
    // the connection must close.
    bool feed(std::string_view bytes);

    bool isClosed() const { return closeReason_.has_value(); }
    // Why the connection was closed ("not JSON", "frame too large", ...).
    const std::optional<std::string>& closeReason() const { return closeReason_; }

private:
    Handler handler_;
    Sender sender_;
    FrameDecoder decoder_{kMaxRequestFrameBytes};
    std::optional<std::string> closeReason_;
};

}  // namespace vantry::daemon
