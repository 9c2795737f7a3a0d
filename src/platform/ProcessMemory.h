#pragma once

#include <cstddef>

namespace vantry {

// This process's own heap. Linux: glibc's allocator, which otherwise keeps an
// arena per thread that ever allocated (up to eight per core) and holds on to
// pages freed at the top of each.

// Caps the allocator's arenas; called first thing in main, before threads.
void limitAllocatorArenas(int arenas);

// Blocks of at least `bytes` get a mapping of their own, returned to the
// system as soon as they are freed. A fixed size also stops the allocator
// from raising it after the first large free, which would leave every later
// large buffer (a tool's output, a scan's table) in the heap, where the
// small blocks around it keep its pages from going back.
void mapLargeBlocksAlone(std::size_t bytes);

// The heap an app that stays in the tray all day keeps: a couple of arenas
// rather than one per thread a pool ever ran, and large buffers in mappings of
// their own. Whatever runs the engines on their own (the bench probes) takes
// the same, so that what it measures is what the app does.
inline constexpr int kAllocatorArenas = 2;
inline constexpr std::size_t kLargeBlockBytes = 128 * 1024;
void keepHeapSmall();

// Hands the pages the allocator holds free back to the system.
void returnFreedMemory();

}  // namespace vantry
