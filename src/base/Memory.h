#pragma once

// How freed memory goes back to the system. glibc keeps what a program frees for its own reuse:
// after the first large buffer is freed it raises its mmap threshold to that size, so later pictures
// and backing stores come from the heap and stay resident after they are gone; and free pages
// inside a heap stay until something trims them.
namespace Memory {

// Large buffers (from 128 KiB) always get their own mapping, handed back when freed; and the
// threads share two heaps rather than one each (Qt's, GLib's, the pool's: a score over a run),
// whose leftovers would stay resident in every one. Called first thing in main, before any thread
// starts.
void keepLargeBuffersMapped();

// Hands the free pages of every heap back, after a burst of work that is over (a refresh that
// landed, the panel closed). Costs a walk over the heaps; nothing when none are free.
void returnFreePages();

} // namespace Memory
