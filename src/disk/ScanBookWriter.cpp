/*
 * Writes books one at a time through a single waiting slot: request fills it and starts a drain
 * unless one is running, and drain empties it until nothing waits.
 */
#include "disk/ScanBookWriter.h"

namespace vantry {

ScanBookWriter::ScanBookWriter(std::shared_ptr<ScanStoring> store, Executor executor)
    : store_(std::move(store)), executor_(std::move(executor)) {}

ScanBookWriter::~ScanBookWriter() { waitUntilIdle(); }

void ScanBookWriter::request(ScanBook book) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(book);
        if (writing_) return;  // the running drain picks it up
        writing_ = true;
    }
    executor_([this] { drain(); });
}

void ScanBookWriter::drain() {
    for (;;) {
        ScanBook book;
        {
            std::lock_guard lock(mutex_);
            if (!pending_) {
                // Cleared under the lock that found the slot empty, so no request can slip between
                // and be left without a drain.
                writing_ = false;
                idle_.notify_all();
                return;
            }
            book = std::move(*pending_);
            pending_.reset();
        }
        store_->save(book);
    }
}

void ScanBookWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_; });
}

}  // namespace vantry
