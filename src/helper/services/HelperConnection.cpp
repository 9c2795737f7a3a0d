#include "helper/services/HelperConnection.h"

#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "privileged/DaemonRequest.h"

#include <QLocalSocket>
#include <QMetaObject>

#include <unistd.h>

namespace vantry {

std::expected<std::unique_ptr<HelperConnection>, HelperConnectError> HelperConnection::open(
    const HelperEndpoint& endpoint) {
    auto descriptor = connectToHelper(endpoint);
    if (!descriptor) {
        helperLog().error("helper connection refused: {}", pub(userMessage(descriptor.error())));
        return std::unexpected(descriptor.error());
    }
    return std::unique_ptr<HelperConnection>(new HelperConnection(*descriptor));
}

HelperConnection::HelperConnection(int descriptor) : socket_(new QLocalSocket(this)) {
    if (!socket_->setSocketDescriptor(descriptor, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(descriptor);
        live_ = false;
        return;
    }
    connect(socket_, &QLocalSocket::readyRead, this, &HelperConnection::readReplies);
    // The helper closes a connection that has been idle; with nothing asked
    // that is no interruption, and the next call opens another.
    connect(socket_, &QLocalSocket::disconnected, this, [this] { fail(kInterrupted, !pending_.empty()); });
    connect(socket_, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        fail(kInterrupted, !pending_.empty());
    });
}

HelperConnection::~HelperConnection() {
    // Whatever is still pending ends through its error callback.
    auto pending = std::exchange(pending_, {});
    for (auto& [seq, call] : pending) call.onError(kInvalidated);
}

void HelperConnection::send(DaemonOperation operation, const nlohmann::json& arguments, ReplyHandler onReply,
                            ErrorHandler onError) {
    if (!live_) {
        // Told later, like any other error, so callers never re-enter.
        QMetaObject::invokeMethod(this, [onError] { onError(kInterrupted); }, Qt::QueuedConnection);
        return;
    }
    std::uint64_t seq = ++nextSeq_;
    pending_.emplace(seq, Pending{std::move(onReply), std::move(onError)});
    std::string frame = encodeFrame(requestPayload(seq, operation, arguments));
    if (socket_->write(frame.data(), static_cast<qint64>(frame.size())) != static_cast<qint64>(frame.size())) {
        QMetaObject::invokeMethod(this, [this] { fail(kInterrupted, true); }, Qt::QueuedConnection);
        return;
    }
    socket_->flush();
}

void HelperConnection::readReplies() {
    QByteArray bytes = socket_->readAll();
    decoder_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (live_) {
        auto next = decoder_.next();
        if (!next) {
            helperLog().error("helper sent a malformed frame: {}", pub(describe(next.error())));
            fail(kInterrupted, true);
            return;
        }
        if (!*next) return;
        auto reply = nlohmann::json::parse(**next, nullptr, false);
        auto seq = reply.is_object() ? reply.find("seq") : reply.end();
        if (seq == reply.end() || !seq->is_number_unsigned() || !pending_.contains(seq->get<std::uint64_t>())) {
            helperLog().error("helper sent a reply to no pending request");
            fail(kInterrupted, true);
            return;
        }
        auto node = pending_.extract(seq->get<std::uint64_t>());
        node.mapped().onReply(reply);
    }
}

void HelperConnection::fail(const char* description, bool emitInterrupted) {
    if (!live_) return;
    live_ = false;
    socket_->disconnect(this);
    socket_->abort();
    auto pending = std::exchange(pending_, {});
    for (auto& [seq, call] : pending) call.onError(description);
    if (emitInterrupted) emit interrupted();
}

void HelperConnection::invalidate() { fail(kInvalidated, false); }

}  // namespace vantry
