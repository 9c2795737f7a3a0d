/*
 * Checks that a coroutine paused with pauseFor resumes exactly once and frees its frame, whether
 * the delay runs out or the owner is destroyed first. Each case starts the coroutine, removes the
 * owner at a chosen moment, and runs the event loop by hand so that timers and deletions can act.
 * The coroutine reports through a Seen that belongs to the test and must outlive it.
 */
#include "base/services/OwnedPause.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace vantry {
namespace ownedPauseTest {
namespace {

using namespace std::chrono_literals;

// What a paused coroutine did: how its pause ended and whether its frame
// was freed (a local's destructor ran).
struct Seen {
    // Empty while the coroutine is still paused, which keeps that state apart from a pause that
    // ended with false.
    std::optional<bool> pauseEnded;
    int resumes = 0;
    bool frameFreed = false;
};

struct FrameWitness {
    Seen* seen;
    ~FrameWitness() { seen->frameFreed = true; }
};

QCoro::Task<> pausedCoroutine(QObject* owner, std::chrono::milliseconds delay, Seen* seen) {
    // Declared before the co_await, so it lives in the frame across the pause and is destroyed
    // only with the frame.
    FrameWitness witness{seen};
    const bool passed = co_await pauseFor(owner, delay);
    ++seen->resumes;
    seen->pauseEnded = passed;
}

// Runs the event loop for at least the given span; the short sleep keeps the wait from spinning.
void pump(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
}

TEST(OwnedPause, EndsWithTheDelayOrWithItsOwner) {
    test::ensureApp();
    enum class OwnerGoes { never, duringThePause, beforeThePause, afterThePause };
    struct Case {
        const char* name;
        OwnerGoes goes;
        std::chrono::milliseconds delay;
        bool passed;
    };
    // Ten minutes can't pass within the test, so a pause of that length that ends must have been
    // ended by its owner.
    const Case cases[] = {
        {"the delay passes with the owner there", OwnerGoes::never, 30ms, true},
        // The app quitting mid-pause: the coroutine must still finish.
        {"the owner is destroyed mid-pause", OwnerGoes::duringThePause, 10min, false},
        {"the owner is gone before the pause", OwnerGoes::beforeThePause, 10min, false},
        {"the owner goes after the pause ended", OwnerGoes::afterThePause, 0ms, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_unique<QObject>();
        QObject* asked = owner.get();
        if (c.goes == OwnerGoes::beforeThePause) {
            owner.reset();
            asked = nullptr;
        }
        Seen seen;
        const auto started = std::chrono::steady_clock::now();
        pausedCoroutine(asked, c.delay, &seen);
        if (c.goes == OwnerGoes::duringThePause) {
            pump(20ms);
            EXPECT_FALSE(seen.pauseEnded.has_value()) << "the pause ended before its owner went";
            owner.reset();
        }
        if (c.goes == OwnerGoes::never || c.goes == OwnerGoes::afterThePause) pump(c.delay + 100ms);
        // The pause's timer is released later: the owner going then must not resume the coroutine again.
        if (c.goes == OwnerGoes::afterThePause) owner.reset();
        pump(20ms);
        ASSERT_TRUE(seen.pauseEnded.has_value()) << "the coroutine is still paused";
        EXPECT_EQ(*seen.pauseEnded, c.passed);
        EXPECT_EQ(seen.resumes, 1);
        EXPECT_TRUE(seen.frameFreed);
        if (c.passed) {
            EXPECT_GE(std::chrono::steady_clock::now() - started, c.delay);
        }
        // In the first case the owner is still there. It has to go while seen exists, because
        // locals are destroyed in reverse order and a late resume would otherwise write to a dead
        // object.
        owner.reset();
    }
}

}  // namespace
}  // namespace ownedPauseTest
}  // namespace vantry
