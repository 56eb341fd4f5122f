// The heap's free memory, and when it goes back to the system. A profile load
// passes a few hundred kilobytes through the heap for a plain profile and tens
// of megabytes for one of long macros. glibc on its own moves its thresholds
// with the largest block freed: at one time it maps and unmaps a plain load's
// blocks and trims the heap's top at 128 KB, so every load faults its pages
// in afresh; at another it keeps tens of megabytes. The program holds fixed
// thresholds instead, and a load gives its free memory back only when it
// leaves much of it.
#pragma once

#include <cstddef>

namespace platform {

// Blocks of this size and more are mapped apart and go back to the system
// when freed; a plain load's largest block is under 1 MB (the text of a
// 400 KB file).
inline constexpr std::size_t kHeapMapThresholdBytes = std::size_t{2} << 20;
// The free memory a job may leave to the next: a plain profile load's
// turnover (some 2 MB), which the next load reuses instead of faulting its
// pages in afresh. The heap's top goes back once more than this is free at
// it, and a load gives back what it left free beyond this.
inline constexpr std::size_t kFreeMemoryKeptBytes = std::size_t{4} << 20;

// Holds the thresholds above for the rest of the process. Called once as the
// program starts (the application object's construction), and by the
// benchmarks that measure the heap as the program has it. A no-op outside
// glibc.
void HoldHeapThresholds();

// Hands every free page of the heap back to the system. True when any was
// given back; a no-op (false) outside glibc.
bool GiveBackFreeMemory();

// Gives the heap's free memory back as above only when more than `keptBytes`
// of it has come to be resident since the last give-back (or the program's
// start, or the first call): what a small job freed stays for the next, which
// would otherwise fault it in again. Only the process's own memory counts,
// not the pages of files it maps (libraries, fonts, the pictures), which the
// system may drop and read again at any time. True when it did.
bool GiveBackFreeMemoryOver(std::size_t keptBytes);

}  // namespace platform
