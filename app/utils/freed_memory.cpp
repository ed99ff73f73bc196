#include "utils/freed_memory.h"

#include "utils/thread_word.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#endif

namespace kelo {

qint64 processStatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArrayView name(field);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

namespace {
// Whether the process set its mapping threshold (mapLargeBlocksApart).
std::atomic<bool> thresholdSet = false;
}  // namespace

void mapLargeBlocksApart() {
#if defined(__GLIBC__)
    // A threshold set by hand is never moved by the allocator.
    if (mallopt(M_MMAP_THRESHOLD, kMappedApartFrom) == 1) thresholdSet.store(true, std::memory_order_relaxed);
#endif
}

void widenThreadHeap() {
#if defined(__GLIBC__)
    // Whether this thread widened its heap (a word of its own: see
    // utils/thread_word.h for why not a thread_local).
    static const ThreadWord widened;
    if (widened.get()) return;
    widened.set(1);
    // Under the mapping threshold, so they come from the heap: the one
    // main() sets, else glibc's least (128 KiB); 56 MiB in all, within the
    // 64 MiB a thread's heap may span. Each block writes a page of the heap
    // (its head) until it is freed: 477 small blocks held 1.8 MB at once on
    // each thread (four readers widening together, over 5 MB); 59 large
    // ones hold a tenth of that.
    constexpr size_t kWidth = 56 * 1024 * 1024;
    constexpr size_t kSmall = 120 * 1024, kLarge = size_t(kMappedApartFrom) - 64 * 1024;
    const size_t block = thresholdSet.load(std::memory_order_relaxed) ? kLarge : kSmall;
    const int count = int(kWidth / block);
    void* blocks[kWidth / kSmall];
    int taken = 0;
    while (taken < count && (blocks[taken] = std::malloc(block))) ++taken;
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
