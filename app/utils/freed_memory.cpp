#include "utils/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelo {

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace kelo
