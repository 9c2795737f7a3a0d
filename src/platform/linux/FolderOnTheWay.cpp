#include "platform/FolderOnTheWay.h"

#include <fcntl.h>

#include <cerrno>

namespace vantry {

int openFolderOnTheWay(int parent, const char* name, int flags) {
    int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    if (fd < 0 && errno == EACCES) fd = ::openat(parent, name, O_PATH | O_DIRECTORY | O_CLOEXEC | flags);
    return fd;
}

}  // namespace vantry
