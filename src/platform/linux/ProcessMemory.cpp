#include "platform/ProcessMemory.h"

#include <malloc.h>

namespace vantry {

void limitAllocatorArenas(int arenas) { ::mallopt(M_ARENA_MAX, arenas); }

void mapLargeBlocksAlone(std::size_t bytes) { ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes)); }

void keepHeapSmall() {
    limitAllocatorArenas(kAllocatorArenas);
    mapLargeBlocksAlone(kLargeBlockBytes);
}

void returnFreedMemory() { ::malloc_trim(0); }

}  // namespace vantry
