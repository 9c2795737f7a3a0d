#pragma once

namespace vantry {

// This process's own heap. Linux: glibc's allocator, which otherwise keeps an
// arena per thread that ever allocated (up to eight per core) and holds on to
// pages freed at the top of each.

// Caps the allocator's arenas; called first thing in main, before threads.
void limitAllocatorArenas(int arenas);

// Hands the pages the allocator holds free back to the system.
void returnFreedMemory();

}  // namespace vantry
