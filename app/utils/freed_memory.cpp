#include "utils/freed_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#endif

namespace kelo {

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void mapLargeBlocksApart() {
#if defined(__GLIBC__)
    // A threshold set by hand is never moved by the allocator.
    mallopt(M_MMAP_THRESHOLD, kMappedApartFrom);
#endif
}

void widenThreadHeap() {
#if defined(__GLIBC__)
    thread_local bool widened = false;
    if (std::exchange(widened, true)) return;
    // Under glibc's least mapping threshold (128 KiB, before main() sets
    // its own), so they come from the heap; 56 MiB in all, within the
    // 64 MiB a thread's heap may span.
    constexpr size_t kBlock = 120 * 1024;
    constexpr int kBlocks = 56 * 1024 / 120;
    void* blocks[kBlocks];
    int taken = 0;
    while (taken < kBlocks && (blocks[taken] = std::malloc(kBlock))) ++taken;
    // Freed from the first, each joins the one before it, and the last the
    // heap's free top: one trim hands the pages back, the heap stays writable.
    for (int i = 0; i < taken; ++i) std::free(blocks[i]);
#endif
}

Utf8Copy::Utf8Copy(QStringView text) {
#if defined(Q_OS_UNIX)
    // At most three bytes a UTF-16 unit (a pair's four bytes stand for two).
    const qsizetype most = text.size() * 3;
    if (most >= kReturnFreedMemoryFrom) {
        void* pages = ::mmap(nullptr, size_t(most), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages != MAP_FAILED) {
            mapped_ = static_cast<char*>(pages);
            mappedBytes_ = most;
            // Written a slice at a time by toUtf8 itself, so the bytes are its
            // own (a lone surrogate and all); a slice never ends inside a pair.
            constexpr qsizetype kSlice = 64 * 1024;
            for (qsizetype at = 0; at < text.size();) {
                qsizetype length = std::min(kSlice, text.size() - at);
                if (at + length < text.size() && text[at + length - 1].isHighSurrogate()) ++length;
                const QByteArray part = text.sliced(at, length).toUtf8();
                std::memcpy(mapped_ + size_, part.constData(), size_t(part.size()));
                size_ += part.size();
                at += length;
            }
            return;
        }
    }
#endif
    small_ = text.toUtf8();
}

Utf8Copy::~Utf8Copy() {
#if defined(Q_OS_UNIX)
    if (mapped_) ::munmap(mapped_, size_t(mappedBytes_));
#endif
}

}  // namespace kelo
