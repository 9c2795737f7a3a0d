#include "files/QuietTreeWalk.h"

#include "files/FolderReader.h"

#include <dirent.h>

#include <memory>
#include <vector>

namespace vantry {

QuietTreeWalk::Result QuietTreeWalk::walk(const std::string& folder, const Visit& visit, std::stop_token stop) {
    Result result;
    struct Open {
        std::unique_ptr<FolderReader> reader;
        std::string path;
    };
    auto top = std::make_unique<FolderReader>(folder, false);
    if (!top->isOpen()) return result;
    const auto topStatus = FileStatus::readOpen(top->fd());
    if (!topStatus) return result;
    result.opened = true;
    std::vector<Open> open;
    open.push_back({std::move(top), folder});
    while (!open.empty()) {
        if (stop.stop_requested()) {
            result.stopped = true;
            return result;
        }
        FolderReader& reader = *open.back().reader;
        const struct dirent* entry = reader.next();
        if (!entry) {
            if (reader.failed()) ++result.unreadable;
            open.pop_back();
            continue;
        }
        const auto status = FileStatus::readAt(reader.fd(), entry->d_name);
        if (!status) {
            ++result.unreadable;
            continue;
        }
        // Another disk, or a bind mount of another folder, mounted inside.
        if (status->device != topStatus->device || status->isMountRoot) continue;
        std::string path = open.back().path + "/" + entry->d_name;
        if (!visit(path, *status)) {
            result.stopped = true;
            return result;
        }
        if (!status->isDirectory()) continue;
        auto below = std::make_unique<FolderReader>(reader.fd(), entry->d_name, status->device, status->inode);
        if (!below->isOpen()) {
            ++result.unreadable;
            continue;
        }
        open.push_back({std::move(below), std::move(path)});
    }
    return result;
}

}  // namespace vantry
