#include "privileged/FrameDecoder.h"

#include <algorithm>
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

namespace {

std::uint32_t lengthAt(const std::string& buffer, std::size_t offset) {
    const auto* header = reinterpret_cast<const unsigned char*>(buffer.data() + offset);
    return (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) | (std::uint32_t{header[2]} << 8) |
           std::uint32_t{header[3]};
}

// A buffer larger than this is given back whole once it holds nothing.
constexpr std::size_t kKeptCapacity = 64 * 1024;

}  // namespace

void FrameDecoder::append(std::string_view bytes) {
    // Drop what was consumed before the buffer grows further.
    if (offset_ > 0) {
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    // Room for exactly the frame in hand, once its length is known (never
    // more than the cap allows), so a half-sent frame holds what it sent.
    if (buffer_.size() < kFrameHeaderBytes && buffer_.size() + bytes.size() >= kFrameHeaderBytes) {
        std::string header = buffer_;
        header.append(bytes.substr(0, kFrameHeaderBytes - buffer_.size()));
        const std::size_t size = lengthAt(header, 0);
        constexpr std::size_t kMostReserved = 16u * 1024 * 1024;
        if (size > 0 && size <= maxPayload_) {
            buffer_.reserve(std::max(kFrameHeaderBytes + std::min<std::size_t>(size, kMostReserved), bytes.size()));
        }
    }
    buffer_.append(bytes);
}

bool FrameDecoder::hasFrameOrError() const {
    const std::size_t available = buffer_.size() - offset_;
    if (available < kFrameHeaderBytes) return false;
    const std::uint32_t size = lengthAt(buffer_, offset_);
    return size == 0 || size > maxPayload_ || available - kFrameHeaderBytes >= size;
}

std::size_t FrameDecoder::declaredBytes() const {
    if (buffer_.size() - offset_ < kFrameHeaderBytes) return 0;
    return lengthAt(buffer_, offset_);
}

std::expected<std::optional<std::string>, FrameError> FrameDecoder::next() {
    std::size_t available = buffer_.size() - offset_;
    if (available < kFrameHeaderBytes) return std::optional<std::string>();
    const std::uint32_t size = lengthAt(buffer_, offset_);
    if (size == 0) return std::unexpected(FrameError::emptyFrame);
    if (size > maxPayload_) return std::unexpected(FrameError::tooLarge);
    if (available - kFrameHeaderBytes < size) return std::optional<std::string>();
    std::string payload = buffer_.substr(offset_ + kFrameHeaderBytes, size);
    offset_ += kFrameHeaderBytes + size;
    if (offset_ == buffer_.size()) {
        if (buffer_.capacity() > kKeptCapacity) {
            std::string().swap(buffer_);
        } else {
            buffer_.clear();
        }
        offset_ = 0;
    }
    return std::optional<std::string>(std::move(payload));
}

}  // namespace vantry
