#pragma once

#include "disk/ScanStoring.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vantry {

// The one writer of the scan book: books are requested in the order the
// user changed them and written one at a time off the requesting thread; a
// request made while a write runs replaces any book still waiting, so the
// last book requested is always the one left in the file.
class ScanBookWriter {
public:
    // Runs a job away from the caller (the background lane in the app).
    using Executor = std::function<void(std::function<void()>)>;

    ScanBookWriter(std::shared_ptr<ScanStoring> store, Executor executor);
    // Waits for the write in flight; the executor must run what it was given.
    ~ScanBookWriter();
    ScanBookWriter(const ScanBookWriter&) = delete;
    ScanBookWriter& operator=(const ScanBookWriter&) = delete;

    // Asks for the book to be written. Never blocks on the disk.
    void request(ScanBook book);
    // Blocks until every requested book has been written or replaced.
    void waitUntilIdle();

private:
    void drain();

    std::shared_ptr<ScanStoring> store_;
    Executor executor_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::optional<ScanBook> pending_;
    bool writing_ = false;
};

}  // namespace vantry
