#include "platform/core/allocator.h"

#include <cstdlib>  // says whether this is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

bool GiveBackFreeMemory() {
#if defined(__GLIBC__)
  // Also frees whole pages inside free blocks below the top of the heap.
  return ::malloc_trim(0) != 0;
#else
  return false;
#endif
}

}  // namespace platform
