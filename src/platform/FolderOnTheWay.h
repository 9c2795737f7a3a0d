#pragma once

namespace vantry {

// Opens the folder `name` below `parent` (AT_FDCWD with a path works too)
// for a walk that passes through it: for reading where that is permitted,
// else, where only passing is (a home's parent of mode 0711), by its path
// alone (O_PATH), which fstat and every *at() call below it accept though it
// cannot be listed. `flags` adds O_NOFOLLOW where a link must stop the walk
// (a link then answers ENOTDIR or ELOOP). The descriptor, or -1 with errno.
int openFolderOnTheWay(int parent, const char* name, int flags = 0);

}  // namespace vantry
