#pragma once

#include <QThread>

#include <coroutine>

namespace vantry {

// Resumes a suspended coroutine later on the given thread's event loop, so a
// coroutine that waited for something handed over by another thread carries
// on where it started. Without an event loop on that thread it resumes at once.
void resumeOnThread(QThread* thread, std::coroutine_handle<> coroutine);

}  // namespace vantry
