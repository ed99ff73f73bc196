#pragma once
// The back-end print tasks that this terminal took for one store over the
// last day, by task id, with what became of each. A task pushed again (a
// broker that delivers a message twice, or again after it lost the
// terminal's acknowledgement; a store that repeats a push) is told from a
// new one and is not printed a second time: one that was taken and not
// finished, or printed, is a repeat; one that failed is not (its print is
// still owed). A task that this terminal asked the back-end to print again
// is let through once.
//
// The ledger is kept in a file beside the print log, one line per change,
// so a restart knows the day's tasks too; reading it drops what is older
// than a day, and writes the file anew when most of its lines are stale.
//
//   PrintTaskLedger ledger(folder + "/print_tasks.12.345.log");
//   ledger.load(now);
//   if (ledger.isRepeat(taskId, now)) return;       // printed already
//   ledger.record(taskId, PrintTaskLedger::State::taken, now);
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>

namespace kelo {

class PrintTaskLedger {
public:
    enum class State : char { taken = 't', printed = 'p', failed = 'f' };

    explicit PrintTaskLedger(QString path, std::chrono::milliseconds keep = std::chrono::hours(24));

    // Reads the file; entries older than the keeping time at `now` are left out.
    void load(const QDateTime& now);
    // True when a push of `taskId` at `now` repeats a task taken within the
    // keeping time that did not fail; a reprint asked for is let through
    // once (and no longer counts as asked for).
    bool isRepeat(qint64 taskId, const QDateTime& now);
    void record(qint64 taskId, State state, const QDateTime& now);
    // This terminal asked the back-end to print the task again (and, withdrawn, was refused).
    void allowOnce(qint64 taskId) { reprints_.insert(taskId); }
    void withdraw(qint64 taskId) { reprints_.remove(taskId); }

    qsizetype size() const { return entries_.size(); }
    const QString& path() const { return path_; }

private:
    struct Entry {
        State state;
        qint64 at;  // ms since the epoch, when the task last changed
    };
    void append(qint64 taskId, const Entry& entry);
    void rewrite();

    QString path_;
    qint64 keepMs_;
    QHash<qint64, Entry> entries_;
    QSet<qint64> reprints_;
    QFile file_;
    qsizetype lines_ = 0;  // in the file
};

}  // namespace kelo
