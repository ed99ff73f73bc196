#include "services/printer/print_task_ledger.h"

#include <QLoggingCategory>
#include <QSaveFile>

Q_DECLARE_LOGGING_CATEGORY(lcPrinter)

namespace kelo {

namespace {

// One line: the task id, its state's letter and the time, "678 p 1741600000000".
QByteArray ledgerLine(qint64 taskId, char state, qint64 at) {
    QByteArray line = QByteArray::number(taskId);
    line += ' ';
    line += state;
    line += ' ';
    line += QByteArray::number(at);
    line += '\n';
    return line;
}

}  // namespace

PrintTaskLedger::PrintTaskLedger(QString path, std::chrono::milliseconds keep)
    : path_(std::move(path)), keepMs_(keep.count()), file_(path_) {}

void PrintTaskLedger::load(const QDateTime& now) {
    entries_.clear();
    lines_ = 0;
    file_.close();
    const qint64 from = now.toMSecsSinceEpoch() - keepMs_;
    QFile in(path_);
    if (in.open(QIODevice::ReadOnly)) {
        while (!in.atEnd()) {
            const QByteArray line = in.readLine().trimmed();
            ++lines_;
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 3 || parts[1].size() != 1) continue;  // a line cut by a crash
            bool idOk = false, atOk = false;
            const qint64 taskId = parts[0].toLongLong(&idOk);
            const qint64 at = parts[2].toLongLong(&atOk);
            const char state = parts[1].at(0);
            if (!idOk || !atOk || (state != 't' && state != 'p' && state != 'f')) continue;
            if (at < from) {
                entries_.remove(taskId);
                continue;
            }
            entries_.insert(taskId, {State(state), at});
        }
    }
    // Most of the file stale: written anew with what is kept.
    if (lines_ > 2 * entries_.size() + 64) rewrite();
}

bool PrintTaskLedger::isRepeat(qint64 taskId, const QDateTime& now) {
    // A reprint asked for is used up by the first push of its task.
    const bool reprint = !reprints_.isEmpty() && reprints_.remove(taskId);
    const auto it = entries_.constFind(taskId);
    if (it == entries_.cend() || it->state == State::failed) return false;
    if (it->at < now.toMSecsSinceEpoch() - keepMs_) return false;
    return !reprint;
}

void PrintTaskLedger::record(qint64 taskId, State state, const QDateTime& now) {
    const Entry entry{state, now.toMSecsSinceEpoch()};
    entries_.insert(taskId, entry);
    append(taskId, entry);
}

void PrintTaskLedger::append(qint64 taskId, const Entry& entry) {
    if (path_.isEmpty()) return;
    if (!file_.isOpen() && !file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcPrinter).noquote() << "the print task ledger cannot be written:" << file_.errorString();
        return;
    }
    // Flushed at once: a kill right after keeps the line (the system holds it).
    file_.write(ledgerLine(taskId, char(entry.state), entry.at));
    file_.flush();
    ++lines_;
}

void PrintTaskLedger::rewrite() {
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly)) return;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) out.write(ledgerLine(it.key(), char(it->state), it->at));
    if (out.commit()) lines_ = entries_.size();
}

}  // namespace kelo
