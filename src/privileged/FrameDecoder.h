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
// The largest request: the app's longest removal list (it splits longer ones
// into several requests), some 20,000 paths of 200 bytes.
inline constexpr std::size_t kMaxRequestFrameBytes = 4u * 1024 * 1024;
// A reply is bounded only by what the length field can say: a request of many
// short paths answers with far more bytes than it took.
inline constexpr std::size_t kMaxReplyFrameBytes = 0xFFFFFFFFu;

std::string encodeFrame(std::string_view payload);

enum class FrameError { emptyFrame, tooLarge };

std::string_view describe(FrameError error);

// Cuts a byte stream into frame payloads. After an error the stream is not
// usable any more (the length prefix can no longer be trusted). Its memory is
// what the frame in hand needs: reserved once when the length is known, and
// given back when no frame is in hand.
class FrameDecoder {
public:
    explicit FrameDecoder(std::size_t maxPayloadBytes) : maxPayload_(maxPayloadBytes) {}

    void append(std::string_view bytes);

    // The next whole payload; nothing when more bytes are needed.
    std::expected<std::optional<std::string>, FrameError> next();

    // True when some bytes of an unfinished frame are held.
    bool holdsPartialFrame() const { return buffer_.size() > offset_; }
    // True when next() has a payload or an error to give without more bytes.
    bool hasFrameOrError() const;
    // The length the frame in hand declares (0 before its header is whole).
    std::size_t declaredBytes() const;

private:
    std::size_t maxPayload_;
    std::string buffer_;
    std::size_t offset_ = 0;
};

}  // namespace vantry
