// Feeds arbitrary bytes to the daemon's connection protocol (frame decoder and
// request parser) with a handler that only counts. Nothing may crash, every
// well-formed request before the first malformed frame is answered exactly
// once, and nothing is answered after it.
#include "daemon/ConnectionSession.h"
#include "platform/Log.h"
#include "privileged/DaemonReply.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace vantry;

// What the daemon should answer: the well-formed requests before the first
// malformed frame (a trailing partial frame is simply not complete yet).
std::size_t expectedReplies(std::string_view bytes) {
    FrameDecoder decoder(kMaxRequestFrameBytes);
    decoder.append(bytes);
    std::size_t count = 0;
    while (true) {
        auto frame = decoder.next();
        if (!frame || !*frame) return count;
        if (!parseRequest(**frame)) return count;
        ++count;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setEchoLevel(LogLevel::fault);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t handled = 0;
    std::size_t sent = 0;
    daemon::ConnectionSession session(
        [&handled](const DaemonRequest& request) {
            ++handled;
            return textReply(request.seq, "ok");
        },
        [&sent](std::string_view frame) {
            if (frame.size() < kFrameHeaderBytes) __builtin_trap();
            ++sent;
            return true;
        });

    // Two deliveries, split where the first byte says, so frames cross reads.
    std::size_t split = size == 0 ? 0 : static_cast<std::size_t>(data[0]) % (size + 1);
    bool open = session.feed(bytes.substr(0, split));
    if (open) open = session.feed(bytes.substr(split));
    if (!open && session.feed("\0\0\0\x02{}")) __builtin_trap();  // closed stays closed

    if (handled != sent) __builtin_trap();
    if (handled != expectedReplies(bytes)) __builtin_trap();
    return 0;
}
