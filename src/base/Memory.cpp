#include "base/Memory.h"

#include <cstdlib> // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memory {

namespace {

constexpr int kLargeBuffer = 128 * 1024; // glibc's own starting threshold
// The GUI thread's and a worker's: a picture decoded on the pool does not wait on the panel.
constexpr int kHeaps = 2;

} // namespace

void keepLargeBuffersMapped()
{
#if defined(__GLIBC__)
    // Setting it at all turns the raising off.
    mallopt(M_MMAP_THRESHOLD, kLargeBuffer);
    mallopt(M_ARENA_MAX, kHeaps);
#endif
}

void returnFreePages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Memory
