#pragma once
// Hands the memory the allocator keeps of freed blocks back to the system.
// A buffer of megabytes (a large answer, a large push) comes from the heap
// once the allocator's mapping threshold has risen past its size, and its
// pages stay with the process after it is freed; after such a buffer the
// owner calls this, so a run of them does not leave the process the larger
// for each.
#include <QtGlobal>

namespace kelo {

void returnFreedMemory();

// A buffer this large or larger (in bytes) is worth the call once freed.
inline constexpr qsizetype kReturnFreedMemoryFrom = 4 * 1024 * 1024;

}  // namespace kelo
