#include "utils/seam.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <memory>

namespace kelo::seam {

struct Entry {
    QString name;
    QString owner;
    QString replacedBy;
    bool standIn = false;
    std::atomic<int> live{0};
    std::atomic<int> liveUnfilled{0};
    std::atomic<int> diedUnfilled{0};
    std::atomic<bool> everFilled{false};
};

namespace {

// Entries are never removed, so a pointer handed out stays valid for the
// process; the lock guards only the table.
struct SeamTable {
    QMutex lock;
    QHash<QString, std::shared_ptr<Entry>> entries;
};

SeamTable& seamTable() {
    static auto* table = new SeamTable;  // outlives every static hook destroyed at exit
    return *table;
}

Entry* seamEntry(const char* name, const char* owner, const char* replacedBy) {
    SeamTable& t = seamTable();
    const QString key = QString::fromUtf8(name);
    QMutexLocker locker(&t.lock);
    std::shared_ptr<Entry>& e = t.entries[key];
    // A new name leaves a null pointer here; the lock keeps other inserts from moving it while e
    // refers to it.
    if (!e) {
        e = std::make_shared<Entry>();
        e->name = key;
        e->owner = QString::fromUtf8(owner);
    }
    if (replacedBy) {
        e->standIn = true;
        e->replacedBy = QString::fromUtf8(replacedBy);
    }
    return e.get();
}

}  // namespace

Entry* entryOf(const char* name, const char* owner) { return seamEntry(name, owner, nullptr); }

void born(Entry* e, bool filled) {
    e->live.fetch_add(1, std::memory_order_relaxed);
    if (filled)
        e->everFilled.store(true, std::memory_order_relaxed);
    else
        e->liveUnfilled.fetch_add(1, std::memory_order_relaxed);
}

// For the first fill of a live instance born unfilled; a second call for the same one would take
// liveUnfilled too low.
void filled(Entry* e) {
    e->liveUnfilled.fetch_sub(1, std::memory_order_relaxed);
    e->everFilled.store(true, std::memory_order_relaxed);
}

void died(Entry* e, bool filled) {
    e->live.fetch_sub(1, std::memory_order_relaxed);
    if (filled) return;
    e->liveUnfilled.fetch_sub(1, std::memory_order_relaxed);
    e->diedUnfilled.fetch_add(1, std::memory_order_relaxed);
}

// Unlike died, adds nothing to diedUnfilled: moving a lone unfilled hook takes live from 1 to 2 in
// born and back to 1 here.
void retired(Entry* e, bool filled) {
    e->live.fetch_sub(1, std::memory_order_relaxed);
    if (!filled) e->liveUnfilled.fetch_sub(1, std::memory_order_relaxed);
}

StandIn::StandIn(const char* name, const char* owner, const char* replacedBy) { seamEntry(name, owner, replacedBy); }

QList<Record> records() {
    SeamTable& t = seamTable();
    QList<Record> out;
    {
        // The lock holds the table still, not the counters, so one record's numbers may come from
        // slightly different moments.
        QMutexLocker locker(&t.lock);
        out.reserve(t.entries.size());
        for (const std::shared_ptr<Entry>& e : std::as_const(t.entries)) {
            out.append({.name = e->name,
                        .owner = e->owner,
                        .replacedBy = e->replacedBy,
                        .standIn = e->standIn,
                        .live = e->live.load(std::memory_order_relaxed),
                        .liveUnfilled = e->liveUnfilled.load(std::memory_order_relaxed),
                        .diedUnfilled = e->diedUnfilled.load(std::memory_order_relaxed),
                        .everFilled = e->everFilled.load(std::memory_order_relaxed)});
        }
    }
    // QHash iterates in no fixed order; the copies are sorted after the lock is released.
    std::sort(out.begin(), out.end(), [](const Record& a, const Record& b) { return a.name < b.name; });
    return out;
}

}  // namespace kelo::seam
