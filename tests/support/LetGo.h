#pragma once

#include <functional>
#include <utility>

namespace vantry::test {

// Runs `release` as the scope ends, however it ends: a step that fails and
// returns early still lets go of what the test holds (a gate, a pool's
// threads, a held scan), before the objects declared ahead of it go and wait
// for that work. Declared after them, so it goes first.
class LetGo {
public:
    explicit LetGo(std::function<void()> release) : release_(std::move(release)) {}
    ~LetGo() {
        if (release_) release_();
    }
    LetGo(const LetGo&) = delete;
    LetGo& operator=(const LetGo&) = delete;

private:
    std::function<void()> release_;
};

}  // namespace vantry::test
