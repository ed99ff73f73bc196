#pragma once
// A word of each thread's own (0 until the thread sets it), kept under a
// POSIX thread key rather than in a thread_local: the linker the build
// prefers (mold 1.10) lays a thread_local's block at the start of the
// read-only-after-relocation range without aligning it, and where a
// program's layout puts it there the loader refuses to start the program
// ("cannot apply additional memory protection after relocation").
//
//   static const ThreadWord depth;  // one key for the process
//   depth.set(depth.get() + 1);
#include <pthread.h>

#include <cstdint>

namespace kelo {

class ThreadWord {
public:
    ThreadWord() { pthread_key_create(&key_, nullptr); }
    ThreadWord(const ThreadWord&) = delete;
    ThreadWord& operator=(const ThreadWord&) = delete;

    intptr_t get() const { return reinterpret_cast<intptr_t>(pthread_getspecific(key_)); }
    void set(intptr_t value) const { pthread_setspecific(key_, reinterpret_cast<void*>(value)); }

private:
    pthread_key_t key_{};
};

}  // namespace kelo
