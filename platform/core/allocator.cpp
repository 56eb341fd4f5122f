#include "platform/core/allocator.h"

#include <cstdlib>  // says whether this is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void SetUpAllocator() {
#if defined(__GLIBC__)
  // Fixed values also stop glibc from moving these thresholds on its own.
  mallopt(M_MMAP_THRESHOLD, kKeptBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
#endif
}

}  // namespace platform
