#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <string>

namespace vantry::test {

// Counts the opens of files in the folders it watches, as inotify sees them
// (a real file system only: /proc raises no events). Each open is counted as
// "<label>/<name>", an open of a watched folder itself as "<label>".
class FileOpens {
public:
    FileOpens() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~FileOpens() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // False when the folder cannot be watched.
    bool watch(const std::string& folder, const std::string& label) {
        const int wd = fd_ < 0 ? -1 : ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
        if (wd < 0) return false;
        labels_[wd] = label;
        return true;
    }

    // The opens since the last call, by label.
    std::map<std::string, int> take() {
        std::map<std::string, int> opens;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = fd_ < 0 ? -1 : ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string& label = labels_[event->wd];
                ++opens[event->len == 0 ? label : label + "/" + event->name];
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int fd_ = -1;
    std::map<int, std::string> labels_;
};

}  // namespace vantry::test
