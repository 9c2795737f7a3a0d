#pragma once

#include <functional>
#include <utility>

namespace vantry {

// One uninstall batch under way, for as long as the value lives: its end is
// reported exactly once, when it is destroyed or ended early, however the
// batch leaves (a return, a thrown error, a cancelled task). A quit asked
// for meanwhile waits for it.
class DestructiveBatch {
public:
    DestructiveBatch() = default;
    explicit DestructiveBatch(std::function<void()> end) : end_(std::move(end)) {}
    ~DestructiveBatch() { finish(); }

    DestructiveBatch(DestructiveBatch&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    DestructiveBatch& operator=(DestructiveBatch&& other) noexcept {
        if (this != &other) {
            finish();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    DestructiveBatch(const DestructiveBatch&) = delete;
    DestructiveBatch& operator=(const DestructiveBatch&) = delete;

    bool active() const { return static_cast<bool>(end_); }
    void finish() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }

private:
    std::function<void()> end_;
};

}  // namespace vantry
