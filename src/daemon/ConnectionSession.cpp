#include "daemon/ConnectionSession.h"

#include "privileged/DaemonReply.h"

namespace vantry::daemon {

bool ConnectionSession::feed(std::string_view bytes) {
    if (closeReason_) return false;
    decoder_.append(bytes);
    while (true) {
        auto frame = decoder_.next();
        if (!frame) {
            closeReason_ = std::string(describe(frame.error()));
            return false;
        }
        if (!*frame) return true;
        auto request = parseRequest(**frame);
        if (!request) {
            closeReason_ = std::string(describe(request.error()));
            return false;
        }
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
