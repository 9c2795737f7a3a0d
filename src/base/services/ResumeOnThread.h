#pragma once

#include <QThread>

#include <coroutine>
#include <functional>

namespace vantry {

// Resumes a suspended coroutine later on the given thread's event loop, so a
// coroutine that waited for something handed over by another thread carries
// on where it started. Without an event loop on that thread it resumes at once.
void resumeOnThread(QThread* thread, std::coroutine_handle<> coroutine);

// Runs `work` later on the given thread's event loop; at once without one.
void runOnThread(QThread* thread, std::function<void()> work);

}  // namespace vantry
