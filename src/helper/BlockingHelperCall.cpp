/*
 * Sends one request to the helper and waits for its reply using plain poll, send and recv on the
 * calling thread. One deadline is fixed at the start, and each wait gets only what is left of it.
 * The frame goes out in as many pieces as the socket takes, then received bytes feed a decoder
 * until it yields a frame, which must be a JSON object carrying the request's number.
 */
#include "helper/BlockingHelperCall.h"

#include "privileged/DaemonRequest.h"
#include "privileged/FrameDecoder.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace vantry {

namespace {

using Clock = std::chrono::steady_clock;

// Closes the socket on every way out of the call.
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

int remainingMilliseconds(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because poll would take that as a wait without end.
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::expected<nlohmann::json, std::string> callHelperBlocking(const HelperEndpoint& endpoint, DaemonOperation operation,
                                                              const nlohmann::json& arguments,
                                                              std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    auto connected = connectToHelper(endpoint);
    if (!connected) return std::unexpected(std::string(userMessage(connected.error())));
    Descriptor socket{*connected};

    constexpr std::uint64_t seq = 1;
    std::string frame = encodeFrame(requestPayload(seq, operation, arguments));
    std::string_view unsent = frame;
    while (!unsent.empty()) {
        pollfd entry{socket.fd, POLLOUT, 0};
        int ready = ::poll(&entry, 1, remainingMilliseconds(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::unexpected(std::string("Vantry's helper did not answer in time."));
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would by
        // default end the process.
        ssize_t sent = ::send(socket.fd, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (sent <= 0) return std::unexpected(std::string("The connection to the helper was interrupted."));
        unsent.remove_prefix(static_cast<std::size_t>(sent));
    }

    FrameDecoder decoder(kMaxReplyFrameBytes);
    char buffer[16384];
    while (true) {
        // The decoder is asked before each read: a failure means unreadable bytes, an empty value
        // that more are needed.
        auto next = decoder.next();
        if (!next) return std::unexpected(std::string("The helper's reply could not be read."));
        if (*next) {
            // Parsing without exceptions gives a discarded value for bad JSON, which is checked
            // below.
            auto reply = nlohmann::json::parse(**next, nullptr, false);
            auto replySeq = reply.is_object() ? reply.find("seq") : reply.end();
            if (reply.is_discarded() || !reply.is_object() || replySeq == reply.end() ||
                !replySeq->is_number_unsigned() || replySeq->get<std::uint64_t>() != seq) {
                return std::unexpected(std::string("The helper's reply could not be read."));
            }
            return reply;
        }
        int left = remainingMilliseconds(deadline);
        if (left == 0) return std::unexpected(std::string("Vantry's helper did not answer in time."));
        pollfd entry{socket.fd, POLLIN, 0};
        int ready = ::poll(&entry, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        // Goes back to the deadline check, which returns the error once nothing is left.
        if (ready == 0) continue;
        if (ready < 0) return std::unexpected(std::string("The connection to the helper was interrupted."));
        ssize_t got = ::recv(socket.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Zero bytes means the helper closed before a whole frame came.
        if (got <= 0) return std::unexpected(std::string("The connection to the helper was interrupted."));
        decoder.append(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

}  // namespace vantry
