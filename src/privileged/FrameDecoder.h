#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The daemon's frames: a 4-byte big-endian length N, then N bytes of one
// UTF-8 JSON object. N is at least 1.
inline constexpr std::size_t kFrameHeaderBytes = 4;
inline constexpr std::size_t kMaxRequestFrameBytes = 16u * 1024 * 1024;
// A reply is bounded only by what the length field can say: a request of many
// short paths answers with far more bytes than it took.
inline constexpr std::size_t kMaxReplyFrameBytes = 0xFFFFFFFFu;

std::string encodeFrame(std::string_view payload);

enum class FrameError { emptyFrame, tooLarge };

std::string_view describe(FrameError error);

// Cuts a byte stream into frame payloads. After an error the stream is not
// usable any more (the length prefix can no longer be trusted).
class FrameDecoder {
public:
    explicit FrameDecoder(std::size_t maxPayloadBytes) : maxPayload_(maxPayloadBytes) {}

    void append(std::string_view bytes);

    // The next whole payload; nothing when more bytes are needed.
    std::expected<std::optional<std::string>, FrameError> next();

    // True when some bytes of an unfinished frame are held.
    bool holdsPartialFrame() const { return buffer_.size() > offset_; }

private:
    std::size_t maxPayload_;
    std::string buffer_;
    std::size_t offset_ = 0;
};

}  // namespace vantry
