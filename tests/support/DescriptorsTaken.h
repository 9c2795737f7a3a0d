#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vantry::test {

// Takes every free file descriptor but `leaveFree` for its lifetime, so that
// the next opens fail with EMFILE the way they do in a process that ran out
// of them. The soft limit is lowered for the scope to keep that quick.
class DescriptorsTaken {
public:
    explicit DescriptorsTaken(int leaveFree = 0) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::dup(STDIN_FILENO)) >= 0;) held_.push_back(fd);
        for (int i = 0; i < leaveFree && !held_.empty(); ++i) {
            ::close(held_.back());
            held_.pop_back();
        }
    }
    ~DescriptorsTaken() {
        for (int fd : held_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

private:
    rlimit saved_{};
    std::vector<int> held_;
};

}  // namespace vantry::test
