#pragma once

#include <string>

namespace vantry {

// Tells when the mount table changes (a disk mounted, unmounted or moved):
// the kernel marks the open mount table with an exceptional condition
// (POLLPRI) at each change, until it is read again. Poll `descriptor()` for
// POLLPRI (a QSocketNotifier of type Exception) and call `consume()` at
// each wake. Without a readable table, `descriptor()` is -1 and it never
// wakes.
class MountTableWatch {
public:
    // `root` "" watches the process's table (MountTable::disksRoot(), the live
    // /proc/self/mountinfo in the product); tests pass a recorded tree.
    explicit MountTableWatch(const std::string& root = {});
    ~MountTableWatch();
    MountTableWatch(const MountTableWatch&) = delete;
    MountTableWatch& operator=(const MountTableWatch&) = delete;

    int descriptor() const { return descriptor_; }
    // Reads the table through, so the next change wakes the watch again.
    void consume();
    // Whether the table changed since the watch was made or this was last
    // asked, without waiting and without reading the table (the kernel
    // reports each change to one poll of the descriptor). Always true
    // without a table: then nothing can tell.
    bool changed();

private:
    int descriptor_ = -1;
};

}  // namespace vantry
