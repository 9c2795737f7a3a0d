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
// received into frames and answers each request exactly once and in order.
// A malformed frame, an unknown operation or wrong arguments get a refusal
// reply ("malformed"), and then the connection ends.
class ConnectionSession {
public:
    using Handler = std::function<nlohmann::json(const DaemonRequest&)>;
    // Sends one whole frame; false when the peer is gone.
    using Sender = std::function<bool(std::string_view frame)>;

    ConnectionSession(Handler handler, Sender sender)
        : handler_(std::move(handler)), sender_(std::move(sender)) {}

    void append(std::string_view bytes) { decoder_.append(bytes); }
    // A whole frame (or a frame that can never be one) is waiting.
    bool hasWork() const { return !closeReason_ && decoder_.hasFrameOrError(); }
    // The length the frame being received declares.
    std::size_t declaredBytes() const { return decoder_.declaredBytes(); }
    // True when part of a frame is held.
    bool holdsPartialFrame() const { return decoder_.holdsPartialFrame(); }

    // Serves every whole frame held. False once the connection must close.
    bool serve();
    // append, then serve.
    bool feed(std::string_view bytes);

    bool isClosed() const { return closeReason_.has_value(); }
    // Why the connection was closed ("not JSON", "frame too large", ...).
    const std::optional<std::string>& closeReason() const { return closeReason_; }

private:
    bool refuse(std::uint64_t seq, std::string reason);

    Handler handler_;
    Sender sender_;
    FrameDecoder decoder_{kMaxRequestFrameBytes};
    std::optional<std::string> closeReason_;
};

}  // namespace vantry::daemon
