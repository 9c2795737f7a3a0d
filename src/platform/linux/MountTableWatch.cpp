#include "platform/MountTableWatch.h"

#include "platform/MountTable.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>

namespace vantry {

MountTableWatch::MountTableWatch(const std::string& root) {
    const std::string path = (root.empty() ? MountTable::disksRoot() : root) + "/proc/self/mountinfo";
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    consume();
}

MountTableWatch::~MountTableWatch() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void MountTableWatch::consume() {
    if (descriptor_ < 0) return;
    if (::lseek(descriptor_, 0, SEEK_SET) < 0) return;
    std::array<char, 8192> buffer{};
    while (::read(descriptor_, buffer.data(), buffer.size()) > 0) {
    }
}

bool MountTableWatch::changed() {
    if (descriptor_ < 0) return true;
    pollfd watch{descriptor_, POLLPRI, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR));
}

}  // namespace vantry
