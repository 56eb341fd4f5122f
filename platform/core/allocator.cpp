#include "platform/core/allocator.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>  // says whether this is glibc
#include <limits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

#if defined(__GLIBC__)

namespace {

// The process's own resident bytes (no page of a mapped file) beyond the
// heap's blocks in use: the free heap memory that is resident, besides what
// is no heap block at all (stacks, the toolkit's own mappings), which moves
// little from one job to the next. glibc's own count of free memory cannot
// stand in: it counts the pages a give-back handed over as free still, and a
// job that takes them up and frees them again leaves it as it was.
long long ResidentBeyondInUse() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  const ssize_t n = ::read(fd, text, sizeof text);
  ::close(fd);
  // "size resident shared ...", in pages; "shared" counts the resident pages
  // of mapped files.
  const char* const end = text + (n > 0 ? n : 0);
  long long fields[3] = {};
  const char* at = text;
  for (long long& field : fields) {
    const auto read = std::from_chars(at, end, field);
    if (read.ec != std::errc()) return 0;
    at = read.ptr == end ? end : read.ptr + 1;
  }
  const long long ownPages = fields[1] - fields[2];
  const struct mallinfo2 heap = ::mallinfo2();
  return ownPages * ::sysconf(_SC_PAGESIZE) - static_cast<long long>(heap.uordblks + heap.hblkhd);
}

// Its lowest since the last give-back, or since the program started: what
// has come free since is above it. Unknown (the largest value) until then; in
// a process that holds no thresholds, until the first job ends.
std::atomic<long long> g_residentFreeLow{std::numeric_limits<long long>::max()};

}  // namespace

void HoldHeapThresholds() {
  // Either setting also stops glibc from moving both thresholds on its own.
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapMapThresholdBytes));
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kFreeMemoryKeptBytes));
  g_residentFreeLow.store(ResidentBeyondInUse(), std::memory_order_relaxed);
}

bool GiveBackFreeMemory() {
  // Also frees whole pages inside free blocks below the top of the heap.
  const bool gaveBack = ::malloc_trim(0) != 0;
  g_residentFreeLow.store(ResidentBeyondInUse(), std::memory_order_relaxed);
  return gaveBack;
}

bool GiveBackFreeMemoryOver(std::size_t keptBytes) {
  const long long now = ResidentBeyondInUse();
  const long long low = g_residentFreeLow.load(std::memory_order_relaxed);
  if (now > low && now - low > static_cast<long long>(keptBytes)) return GiveBackFreeMemory();
  if (now < low) g_residentFreeLow.store(now, std::memory_order_relaxed);
  return false;
}

#else

void HoldHeapThresholds() {}
bool GiveBackFreeMemory() { return false; }
bool GiveBackFreeMemoryOver(std::size_t) { return false; }

#endif

}  // namespace platform
