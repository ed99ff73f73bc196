#pragma once
// Hands the memory the allocator keeps of freed blocks back to the system.
// A buffer of megabytes (a large answer, a large push) comes from the heap
// once the allocator's mapping threshold has risen past its size, and its
// pages stay with the process after it is freed; after such a buffer the
// owner calls this, so a run of them does not leave the process the larger
// for each.
#include <cstddef>

namespace kelo {

void returnFreedMemory();

// Asks the system to back a fresh block of tens of megabytes, before it is
// first written, with large pages where it can: the first write of each of
// its small pages is a fault of its own, and at the menu's 50,000 goods
// (49 MB) those faults took about 60 ms of the list's read. The block's
// memory stays the same: only whole large pages inside it are asked for.
void preferLargePages(void* block, std::size_t bytes);

}  // namespace kelo
