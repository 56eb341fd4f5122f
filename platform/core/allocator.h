// Giving the heap's free memory back to the system after a job that worked
// through a lot of it. Loading a profile of long macros passes tens of
// megabytes through the heap; glibc keeps much of it once freed (blocks below
// its thresholds, and it raises those thresholds after the first large block
// it frees), so the program would go on holding the largest profile's memory
// after a plain one took its place. The profile load calls this as it ends;
// the next large load faults its pages in afresh, and that cost is part of
// the load.
#pragma once

namespace platform {

// Hands every free page of the heap back to the system. True when any was
// given back; a no-op (false) outside glibc.
bool GiveBackFreeMemory();

}  // namespace platform
