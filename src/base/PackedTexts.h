#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Many texts in one buffer, read back by position: one allocation for all of
// them rather than one each, for columns of a large list (folded names).
class PackedTexts {
public:
    void reserve(std::size_t count) { starts_.reserve(count + 1); }
    void push_back(std::string_view text) {
        text_ += text;
        starts_.push_back(text_.size());
    }

    std::size_t size() const { return starts_.size() - 1; }
    bool empty() const { return size() == 0; }
    // The text at `index`, viewing the buffer.
    std::string_view operator[](std::size_t index) const {
        return std::string_view(text_).substr(starts_[index], starts_[index + 1] - starts_[index]);
    }

    friend bool operator==(const PackedTexts&, const PackedTexts&) = default;

private:
    std::string text_;
    // Text i runs from starts_[i] to starts_[i + 1].
    std::vector<std::size_t> starts_{0};
};

}  // namespace vantry
