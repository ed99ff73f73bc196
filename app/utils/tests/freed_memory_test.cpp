#include "utils/freed_memory.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace kelo {
namespace {

// The copy's bytes are toUtf8's, whether it is small or lies in pages of its
// own; a large one leaves no block of the heap behind once it is gone.
TEST(Utf8Copy, holds_the_texts_utf8_small_and_large) {
    const qsizetype large = kReturnFreedMemoryFrom;
    const QString texts[] = {
        QString(),
        QStringLiteral("珍珠奶茶 x1"),
        QString(large, QLatin1Char('y')),
        QString(large / 3, QChar(u'茶')) + QStringLiteral("\"}") + QChar(0xD800),  // a lone surrogate at the end
        QString(64 * 1024 - 1, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600") + QChar(0xDC00) +
            QString(large, QLatin1Char('b')),  // a pair across the copy's slices, a lone low surrogate after it
    };
    for (const QString& text : texts) {
        const Utf8Copy copy(text);
        EXPECT_EQ(copy.view(), QByteArrayView(text.toUtf8())) << text.size();
    }
}

#if defined(__GLIBC__) && defined(Q_OS_LINUX)
// The mapping of /proc/self/smaps that holds `at`: its size and resident
// size, in kB.
struct Mapping {
    qint64 sizeKb = -1, rssKb = -1;
    bool writable = false;
};
Mapping mappingOf(const void* at) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {};
    Mapping found;
    bool in = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        // A mapping's line starts with its range, "from-to"; its fields'
        // lines with their names, "Rss:".
        const qsizetype space = line.indexOf(' ');
        const qsizetype dash = line.left(space).indexOf('-');
        if (space > 0 && dash > 0 && !line.left(space).endsWith(':')) {
            if (in) break;
            const quintptr from = line.left(dash).toULongLong(nullptr, 16);
            const quintptr to = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            in = quintptr(at) >= from && quintptr(at) < to;
            if (in) found.writable = line.mid(space + 1, 2) == "rw";
            continue;
        }
        if (!in) continue;
        if (line.startsWith("Size:")) found.sizeKb = line.mid(5).trimmed().split(' ').front().toLongLong();
        if (line.startsWith("Rss:")) found.rssKb = line.mid(4).trimmed().split(' ').front().toLongLong();
    }
    return found;
}

// A thread's heap, widened, is writable tens of megabytes ahead (so it grows
// without a call a page), and holds none of those pages.
TEST(WidenThreadHeap, leaves_the_heap_writable_ahead_and_its_pages_free) {
    Mapping heap;
    std::thread worker([&heap] {
        widenThreadHeap();
        widenThreadHeap();  // once per thread
        void* small = std::malloc(64);
        heap = mappingOf(small);
        std::free(small);
    });
    worker.join();
    EXPECT_TRUE(heap.writable);
    EXPECT_GE(heap.sizeKb, 40 * 1024);
    EXPECT_GE(heap.rssKb, 0);
    EXPECT_LE(heap.rssKb, 4 * 1024);
}

// Each block the widening takes writes a page of the heap (its head) for a
// moment. In the application, its mapping threshold set (as main() sets it),
// the widening holds little more than the thread's own pages even at its
// height: a menu's read does not raise the process's highest memory. Threads
// that end leave their heaps to new ones, which widen them again as cheaply.
TEST(WidenThreadHeap, holds_little_memory_even_for_a_moment_where_the_threshold_is_set) {
    mapLargeBlocksApart();
    // One thread, another after it has ended (on the heap it left), then as
    // many at once as the pool has answer readers.
    for (const int threads : {1, 1, 4}) {
        SCOPED_TRACE(threads);
        {
            // The highest resident memory starts again from what is resident now.
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) GTEST_SKIP() << "no /proc/self/clear_refs";
        }
        const qint64 before = processStatusKb("VmRSS:");
        std::vector<Mapping> heaps(static_cast<size_t>(threads));
        std::vector<qint64> highest(static_cast<size_t>(threads), -1);
        std::atomic<int> widened = 0;
        std::vector<std::thread> workers;
        for (int k = 0; k < threads; ++k) {
            workers.emplace_back([&, k] {
                widenThreadHeap();
                ++widened;
                // Each looks at the highest memory once all have widened, before
                // the look at the mappings, which takes memory of its own.
                while (widened.load() < threads) std::this_thread::yield();
                highest[size_t(k)] = processStatusKb("VmHWM:");
                void* small = std::malloc(64);
                heaps[size_t(k)] = mappingOf(small);
                std::free(small);
            });
        }
        for (std::thread& w : workers) w.join();
        ASSERT_GT(before, 0);
        for (const Mapping& heap : heaps) {
            EXPECT_TRUE(heap.writable);
            EXPECT_GE(heap.sizeKb, 40 * 1024);
        }
        EXPECT_LE(*std::min_element(highest.begin(), highest.end()) - before, 512 * threads)
            << "kB more at the widening's height";
    }
}
#endif

}  // namespace
}  // namespace kelo
