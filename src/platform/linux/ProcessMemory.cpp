#include "platform/ProcessMemory.h"

#include <malloc.h>

namespace vantry {

void limitAllocatorArenas(int arenas) { ::mallopt(M_ARENA_MAX, arenas); }

void returnFreedMemory() { ::malloc_trim(0); }

}  // namespace vantry
