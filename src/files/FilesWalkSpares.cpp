#include "files/FilesWalkSpares.h"

namespace vantry::filesWalk {

namespace {

// In records: what a kept folder holds room for, its text's room counted
// as the records its bytes would make.
std::size_t roomOf(const FolderNode& node) {
    return node.entries.capacity() + node.text.capacity() / sizeof(Pending);
}

}  // namespace

void SpareNodes::retire(std::unique_ptr<FolderNode> node) {
    if (!node || node->entries.capacity() > kRecordsEach) return;
    // Its sub-folders were retired before it: nothing below it is kept.
    node->entries.clear();
    node->text.clear();
    node->namesAt = 0;
    node->state = FolderNode::State::pending;
    node->interrupted = false;
    retired_.push_back(std::move(node));
    if (retired_.size() < kBatch) return;
    std::vector<std::unique_ptr<FolderNode>> unkept;
    {
        std::lock_guard lock(mutex_);
        for (auto& each : retired_) {
            const std::size_t room = roomOf(*each);
            if (records_ + room > kRecordsAtMost) {
                unkept.push_back(std::move(each));
                continue;
            }
            records_ += room;
            spare_.push_back(std::move(each));
        }
    }
    retired_.clear();
    // Freed outside the lock; only while the listings take none.
    unkept.clear();
}

void SpareNodes::take(std::size_t count, std::vector<std::unique_ptr<FolderNode>>& into) {
    std::lock_guard lock(mutex_);
    for (; count > 0 && !spare_.empty(); --count) {
        records_ -= roomOf(*spare_.back());
        into.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
}

void SpareNodes::release() {
    std::lock_guard lock(mutex_);
    spare_.clear();
    records_ = 0;
    retired_.clear();
}

std::size_t SpareNodes::kept() {
    std::lock_guard lock(mutex_);
    return spare_.size() + retired_.size();
}

}  // namespace vantry::filesWalk
