#include "privileged/FrameDecoder.h"

#include <cstdint>

namespace vantry {

std::string encodeFrame(std::string_view payload) {
    auto size = static_cast<std::uint32_t>(payload.size());
    std::string frame;
    frame.reserve(kFrameHeaderBytes + payload.size());
    frame.push_back(static_cast<char>((size >> 24) & 0xFF));
    frame.push_back(static_cast<char>((size >> 16) & 0xFF));
    frame.push_back(static_cast<char>((size >> 8) & 0xFF));
    frame.push_back(static_cast<char>(size & 0xFF));
    frame.append(payload);
    return frame;
}

std::string_view describe(FrameError error) {
    switch (error) {
        case FrameError::emptyFrame: return "empty frame";
        case FrameError::tooLarge: return "frame too large";
    }
    return "bad frame";
}

void FrameDecoder::append(std::string_view bytes) {
    // Drop what was consumed before the buffer grows further.
    if (offset_ > 0 && offset_ * 2 >= buffer_.size()) {
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    buffer_.append(bytes);
}

std::expected<std::optional<std::string>, FrameError> FrameDecoder::next() {
    std::size_t available = buffer_.size() - offset_;
    if (available < kFrameHeaderBytes) return std::optional<std::string>();
    const auto* header = reinterpret_cast<const unsigned char*>(buffer_.data() + offset_);
    std::uint32_t size = (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) |
                         (std::uint32_t{header[2]} << 8) | std::uint32_t{header[3]};
    if (size == 0) return std::unexpected(FrameError::emptyFrame);
    if (size > maxPayload_) return std::unexpected(FrameError::tooLarge);
    if (available - kFrameHeaderBytes < size) return std::optional<std::string>();
    std::string payload = buffer_.substr(offset_ + kFrameHeaderBytes, size);
    offset_ += kFrameHeaderBytes + size;
    if (offset_ == buffer_.size()) {
        buffer_.clear();
        offset_ = 0;
    }
    return std::optional<std::string>(std::move(payload));
}

}  // namespace vantry
