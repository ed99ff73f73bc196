#pragma once
// Hands the memory the allocator keeps of freed blocks back to the system.
// A buffer of megabytes (a large answer, a large push) comes from the heap
// once the allocator's mapping threshold has risen past its size, and its
// pages stay with the process after it is freed; after such a buffer the
// owner calls this, so a run of them does not leave the process the larger
// for each.
//
// The heaps of threads other than the UI thread keep more: what was freed at
// the top of such a heap stays resident whatever is handed back. Work of
// the pool that makes a large copy of a text makes it in pages of its own:
//
//   const Utf8Copy bytes(text);            // text's UTF-8, mapped apart when large
//   Result<Json> parsed = Json::parse(bytes.view());
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

namespace kelo {

void returnFreedMemory();

// A figure of this process's memory from /proc/self/status, in kB ("VmRSS:"
// the resident memory now, "VmHWM:" the highest it has been); -1 where it
// cannot be read.
qint64 processStatusKb(const char* field);

// Every block of kMappedApartFrom bytes or more gets a mapping of its own,
// given back to the system when it is freed. glibc otherwise raises that
// threshold to the largest mapped block freed (up to 32 MiB): once a goods
// list of 50,000 tiles (about 32 MB) had gone, the next lists, hashes and
// answers under that size came from the heaps, and what they left there
// stayed resident (30-50 MB more at idle than the records held). Called
// once, first thing in main().
void mapLargeBlocksApart();
inline constexpr int kMappedApartFrom = 1024 * 1024;

// glibc grows the heap of a thread other than the UI thread a page at a time,
// a system call for each page (on the thread that reads answers some 13,000
// for a 50,000-goods menu and its details, 2,700 of them before its first
// tile, all on the core the page is drawn on). Blocks of the heap taken and
// freed at once leave its next tens of megabytes writable, so it then grows
// without one; their pages go back to the system as they are freed. Once per
// thread (later calls return at once), on a pool thread that reads answers.
void widenThreadHeap();

// A buffer this large or larger (in bytes) is worth the call once freed.
inline constexpr qsizetype kReturnFreedMemoryFrom = 4 * 1024 * 1024;

// The UTF-8 of a text, as QString::toUtf8 gives it. When it may take
// kReturnFreedMemoryFrom bytes (three a UTF-16 unit) it lies in a mapping of
// its own, handed back to the system as it goes.
class Utf8Copy {
public:
    explicit Utf8Copy(QStringView text);
    ~Utf8Copy();
    Utf8Copy(const Utf8Copy&) = delete;
    Utf8Copy& operator=(const Utf8Copy&) = delete;

    QByteArrayView view() const { return mapped_ ? QByteArrayView(mapped_, size_) : QByteArrayView(small_); }

private:
    QByteArray small_;
    char* mapped_ = nullptr;
    qsizetype size_ = 0;
    qsizetype mappedBytes_ = 0;
};

}  // namespace kelo
