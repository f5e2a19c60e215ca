#include "base/Memory.h"

#include <cstdlib> // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memory {

namespace {

constexpr int kLargeBuffer = 128 * 1024; // glibc's own starting threshold

} // namespace

void keepLargeBuffersMapped()
{
#if defined(__GLIBC__)
    // Setting it at all turns the raising off.
    mallopt(M_MMAP_THRESHOLD, kLargeBuffer);
#endif
}

void returnFreePages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Memory
