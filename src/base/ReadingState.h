#pragma once

#include "base/Outcome.h"

namespace vantry {

// The unit a fact's value is in. Every surface formats the value by it, so a
// figure is never written as another kind (a processor share as bytes).
enum class ReadingUnit { none, count, bytes, bytesPerSecond, percent };

// How the reading of one fact stands: collecting while no reading of it has
// ended, then the outcome the last one ended with — done (a value was read),
// nothing (read, and there is none: empty, at rest), could not read,
// unavailable. A surface shows one of these at a time, never two.
class ReadingState {
public:
    static ReadingState collecting() { return ReadingState(); }
    static ReadingState ended(Outcome outcome) {
        ReadingState state;
        state.collecting_ = false;
        state.outcome_ = std::move(outcome);
        return state;
    }

    bool isCollecting() const { return collecting_; }
    // Ended with a value.
    bool isRead() const { return !collecting_ && outcome_.isDone(); }
    // Ended, and there was nothing to read.
    bool isEmpty() const { return !collecting_ && outcome_.isNothing(); }
    // Ended without a reading: could not read, unavailable or refused.
    bool isFailed() const { return !collecting_ && outcome_.isFailure(); }
    // Meaningful once ended.
    const Outcome& outcome() const { return outcome_; }

    friend bool operator==(const ReadingState&, const ReadingState&) = default;

private:
    bool collecting_ = true;
    Outcome outcome_;
};

}  // namespace vantry
