// How the program's allocator treats large blocks, set once as it starts
// (platform::Application does it). Loading a profile with long macros works
// through blocks of several megabytes; by default glibc gives such blocks
// back to the system as they are freed and the next load faults fresh pages
// in, which costs more than the load's own work. Here large blocks stay with
// the program between loads: memory after start is unchanged, and what the
// largest load needed is kept (bounded) instead of being handed back.
#pragma once

namespace platform {

// Blocks up to kKeptBlockBytes come from the heap, not from maps of their
// own, and up to kKeptFreeBytes of free heap stay with the program.
// Idempotent; a no-op outside glibc.
void SetUpAllocator();

inline constexpr int kKeptBlockBytes = 32 << 20;  // glibc's ceiling for it
inline constexpr int kKeptFreeBytes = 128 << 20;

}  // namespace platform
