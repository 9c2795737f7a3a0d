#pragma once

#include "helper/HelperEndpoint.h"
#include "privileged/DaemonOperation.h"
#include "privileged/FrameDecoder.h"

#include <QObject>

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class QLocalSocket;

namespace vantry {

// One live connection to the helper daemon, on the main thread. Requests
// carry increasing sequence numbers; replies are matched to them by number.
// When the connection breaks (end of stream, a socket error, a reply that is
// not a frame of a pending request) every pending request gets its error
// callback once and `interrupted` is emitted; the object is spent then. The
// helper closing an idle connection, with nothing pending, is no interruption.
class HelperConnection : public QObject {
    Q_OBJECT
public:
    using ReplyHandler = std::function<void(const nlohmann::json& reply)>;
    using ErrorHandler = std::function<void(const std::string& description)>;

    static std::expected<std::unique_ptr<HelperConnection>, HelperConnectError> open(const HelperEndpoint& endpoint);
    ~HelperConnection() override;

    bool isLive() const { return live_; }

    // Sends one request. Exactly one of the handlers runs later, never from
    // inside this call.
    void send(DaemonOperation operation, const nlohmann::json& arguments, ReplyHandler onReply, ErrorHandler onError);

    // Closes the connection for good; pending requests get their error callback.
    void invalidate();

    static constexpr const char* kInterrupted = "The connection to the helper was interrupted.";
    static constexpr const char* kInvalidated = "The connection to the helper was invalidated.";

signals:
    void interrupted();

private:
    explicit HelperConnection(int descriptor);
    void readReplies();
    void fail(const char* description, bool emitInterrupted);

    struct Pending {
        ReplyHandler onReply;
        ErrorHandler onError;
    };

    QLocalSocket* socket_ = nullptr;
    FrameDecoder decoder_{kMaxReplyFrameBytes};
    std::uint64_t nextSeq_ = 0;
    std::map<std::uint64_t, Pending> pending_;
    bool live_ = true;
};

}  // namespace vantry
