#include "daemon/ConnectionSession.h"

#include "privileged/DaemonRefusal.h"
#include "privileged/DaemonReply.h"

namespace vantry::daemon {

bool ConnectionSession::refuse(std::uint64_t seq, std::string reason) {
    closeReason_ = std::move(reason);
    sender_(encodeFrame(encodeJson(refusalReply(seq, DaemonRefusal::malformed))));
    return false;
}

bool ConnectionSession::feed(std::string_view bytes) {
    if (closeReason_) return false;
    append(bytes);
    return serve();
}

bool ConnectionSession::serve() {
    if (closeReason_) return false;
    while (true) {
        auto frame = decoder_.next();
        if (!frame) return refuse(0, std::string(describe(frame.error())));
        if (!*frame) return true;
        auto request = parseRequest(**frame);
        if (!request) return refuse(readableSequence(**frame), std::string(describe(request.error())));
        std::string payload = encodeJson(handler_(*request));
        if (payload.size() > kMaxReplyFrameBytes) {
            closeReason_ = "reply too large";
            return false;
        }
        if (!sender_(encodeFrame(payload))) {
            closeReason_ = "peer gone";
            return false;
        }
    }
}

}  // namespace vantry::daemon
