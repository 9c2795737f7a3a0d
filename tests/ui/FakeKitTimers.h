/*
 * Stores each wait with an absolute due time on a clock that starts at zero, and runs the actions
 * straight from advance, with no real time passing.
 */
#pragma once

#include "ui/services/KitTimers.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <vector>

namespace vantry::test {

// The kit's waits on a clock the test moves: `advance` runs every wait that
// falls due, in order, as if that much time had passed. Installed for the
// life of the object.
class FakeKitTimers final : public KitTimers {
public:
    FakeKitTimers() { install(this); }
    ~FakeKitTimers() override { install(nullptr); }
    FakeKitTimers(const FakeKitTimers&) = delete;
    FakeKitTimers& operator=(const FakeKitTimers&) = delete;

    Handle after(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override {
        // A negative delay counts as zero, so no wait falls due before the present.
        waits_.push_back({++last_, now_ + std::max(delay, std::chrono::milliseconds(0)), context, context != nullptr,
                          std::move(action)});
        return last_;
    }

    void cancel(Handle handle) override {
        std::erase_if(waits_, [handle](const Wait& wait) { return wait.handle == handle; });
    }

    void advance(std::chrono::milliseconds by) {
        const auto until = now_ + by;
        // The earliest wait is looked up anew each round, as an action may add or cancel waits.
        // With waits due at 10 and 30, advance(20) from 0 runs the first; if that adds one of 5
        // ms, it is due at 15 and runs too.
        for (;;) {
            auto next = std::min_element(waits_.begin(), waits_.end(),
                                         [](const Wait& a, const Wait& b) { return a.due < b.due; });
            if (next == waits_.end() || next->due > until) break;
            // Copied and erased before it runs, since an action that adds a wait can move the
            // vector's storage.
            const Wait wait = *next;
            waits_.erase(next);
            now_ = wait.due;
            if (wait.hadContext && !wait.context) continue;  // its object is gone
            wait.action();
        }
        now_ = until;
    }

    std::size_t pending() const {
        return static_cast<std::size_t>(std::count_if(waits_.begin(), waits_.end(), [](const Wait& wait) {
            return !wait.hadContext || wait.context;
        }));
    }
    std::chrono::milliseconds now() const { return now_; }

private:
    struct Wait {
        Handle handle;
        std::chrono::milliseconds due;
        QPointer<QObject> context;
        // Tells a wait given no context, which still runs, from one whose context has died, which
        // doesn't: the QPointer is null in both.
        bool hadContext;
        std::function<void()> action;
    };

    Handle last_ = 0;
    std::chrono::milliseconds now_{0};
    std::vector<Wait> waits_;
};

}  // namespace vantry::test
