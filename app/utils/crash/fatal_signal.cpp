/*
 * Records a fatal signal in a small text file and reads such a file back in a later run.
 * installFatalSignalHandlers() prepares the path, the stack and the previous handlers;
 * publishCrashContext() swaps in the latest context through an atomic pointer; onFatalSignal()
 * then writes from these globals without taking a lock. parseCrashReport() reads what the handler
 * writes, so the two must agree on the format.
 */
#include "utils/crash/fatal_signal.h"

#include <QFile>
#include <QList>
#include <QMutex>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>

#ifdef Q_OS_UNIX
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelo::crash {

namespace {
// First line of a report. After it come "signal 11", "time <seconds>", "context <N>", N bytes of
// context, a newline, "backtrace" and one line per frame.
constexpr char reportMagic[] = "KELO-CRASH 1\n";
}  // namespace

#ifdef Q_OS_UNIX

namespace {

// previousActions uses the same indexes, so the handler finds the action to restore by the
// signal's place here.
constexpr std::array<int, 5> fatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Everything the handler touches is prepared before: the path as bytes, the
// context in a buffer that is never changed once published, the stack it runs on.
char crashPath[4096];
// Null until the first context is published; the report then says "context 0".
std::atomic<const QByteArray*> crashContext{nullptr};
std::array<struct sigaction, fatalSignals.size()> previousActions;
std::atomic<bool> installed{false};
volatile std::sig_atomic_t handling = 0;

QMutex contextMutex;
// The published buffers; the last few are kept alive because a crash on another
// thread may still be writing one that was just replaced.
QList<std::shared_ptr<const QByteArray>> contextBuffers;

// Goes on after a partial write or an interrupted call. Other errors end it silently, since the
// handler has nowhere to report them.
void writeText(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t w = ::write(fd, text, size);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            return;
        }
        text += w;
        size -= size_t(w);
    }
}

void writeText(int fd, const char* text) { writeText(fd, text, std::strlen(text)); }

// Fills the buffer from its end, so the digits need no reversing: -42 stores '2', '4', then '-',
// and writes from there. 24 bytes hold the longest 64-bit value with its sign.
void writeNumber(int fd, long long value) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = value < 0;
    // Negating as unsigned also works for the smallest long long, whose positive value does not
    // fit the signed type.
    unsigned long long v =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // The loop runs at least once, so that 0 is written as "0".
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) *--p = '-';
    writeText(fd, p, size_t(end - p));
}

void onFatalSignal(int signal, siginfo_t*, void*) {
    size_t index = 0;
    while (index < fatalSignals.size() && fatalSignals[index] != signal) ++index;
    // A different fatal signal raised while the report is being written enters this handler again;
    // it then skips the writing and goes straight to the previous action.
    if (!handling) {
        handling = 1;
        const int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeText(fd, reportMagic);
            writeText(fd, "signal ");
            writeNumber(fd, signal);
            writeText(fd, "\ntime ");
            struct timespec now {};
            ::clock_gettime(CLOCK_REALTIME, &now);
            writeNumber(fd, now.tv_sec);
            const QByteArray* context = crashContext.load();
            writeText(fd, "\ncontext ");
            // The length comes first so that the parser can take the context as a block, whatever
            // newlines it holds.
            writeNumber(fd, context ? context->size() : 0);
            writeText(fd, "\n");
            if (context) writeText(fd, context->constData(), size_t(context->size()));
            writeText(fd, "\nbacktrace\n");
            void* frames[128];
            const int count = ::backtrace(frames, 128);
            ::backtrace_symbols_fd(frames, count, fd);
            ::fsync(fd);
            ::close(fd);
        }
    }
    // Hand the signal to whoever had it before (by default: end the process
    // with it). A fault comes back when the faulting instruction runs again; a
    // raised signal is delivered when this handler returns.
    if (index < fatalSignals.size())
        ::sigaction(signal, &previousActions[index], nullptr);
    else
        ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The alternate stack, so a stack overflow can still be reported.
std::unique_ptr<char[]> alternateStack;

}  // namespace

bool installFatalSignalHandlers(const QString& reportPath) {
    const QByteArray path = QFile::encodeName(reportPath);
    // Leaves room for the terminating zero. A path that is too long is turned down before anything
    // changes, so handlers already installed stay in place.
    if (path.size() >= qsizetype(sizeof crashPath)) return false;
    // Must come before the new sigaction calls: otherwise previousActions would receive our own
    // handler, and the signal would be handed back to it. It also keeps the handler from reading
    // crashPath during the copy.
    uninstallFatalSignalHandlers();
    std::memcpy(crashPath, path.constData(), size_t(path.size()) + 1);

    // The first backtrace() loads the unwinder, which must not happen in the handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);

    // Allocated once and kept across reinstalls, because the system goes on using the memory.
    // sigaltstack() applies to the calling thread only.
    if (!alternateStack) {
        const size_t size = std::max<size_t>(64 * 1024, size_t(SIGSTKSZ));
        alternateStack.reset(new char[size]);
        stack_t stack{};
        stack.ss_sp = alternateStack.get();
        stack.ss_size = size;
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_ONSTACK makes the handler run on the alternate stack; without it, a thread whose stack is
    // full could not run it.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < fatalSignals.size(); ++i)
        if (::sigaction(fatalSignals[i], &action, &previousActions[i]) != 0) {
            // Puts back those already replaced: if the third fails, the first two are restored,
            // and the caller sees no half-installed set.
            for (size_t j = 0; j < i; ++j) ::sigaction(fatalSignals[j], &previousActions[j], nullptr);
            return false;
        }
    handling = 0;
    installed = true;
    return true;
}

void uninstallFatalSignalHandlers() {
    // Only the first call after an install restores anything. A repeated one would overwrite
    // handlers set since then with old ones.
    if (!installed.exchange(false)) return;
    for (size_t i = 0; i < fatalSignals.size(); ++i) ::sigaction(fatalSignals[i], &previousActions[i], nullptr);
}

void publishCrashContext(const QByteArray& context) {
    auto buffer = std::make_shared<const QByteArray>(context);
    // Orders the publishers among themselves; the handler reads only the atomic pointer, because
    // waiting for a lock there could hang the dying process.
    QMutexLocker lock(&contextMutex);
    // The new buffer is published before old ones are dropped, so the pointer does not refer to a
    // freed one.
    crashContext.store(buffer.get());
    contextBuffers.append(std::move(buffer));
    while (contextBuffers.size() > 4) contextBuffers.removeFirst();
}

QStringList currentStackFrames(int skip) {
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    QStringList lines;
    char** symbols = ::backtrace_symbols(frames, count);
    if (!symbols) return lines;
    // Frame 0 is this function. With skip = 1 the list starts at frame 2, the caller's caller.
    for (int i = 1 + skip; i < count; ++i) lines.append(QString::fromUtf8(symbols[i]));
    // The names live in the same block as the array, so this one call frees them all.
    std::free(symbols);
    return lines;
}

#else

// Windows needs a structured-exception filter and a minidump writer instead;
// until one is written, fatal errors there leave no report.
bool installFatalSignalHandlers(const QString&) { return false; }
void uninstallFatalSignalHandlers() {}
void publishCrashContext(const QByteArray&) {}
QStringList currentStackFrames(int) { return {}; }

#endif

// Gives nothing when the first line, the three fields or the context's length do not fit. Damage
// after that costs only the context or the frames.
std::optional<CrashReport> parseCrashReport(const QByteArray& bytes) {
    if (!bytes.startsWith(reportMagic)) return std::nullopt;
    CrashReport report;
    qsizetype pos = qsizetype(std::strlen(reportMagic));
    auto nextLine = [&]() -> QByteArray {
        const qsizetype end = bytes.indexOf('\n', pos);
        // A last line without its newline was cut off, so it counts as missing: a number in it
        // could be incomplete.
        if (end < 0) {
            pos = bytes.size();
            return {};
        }
        QByteArray line = bytes.mid(pos, end - pos);
        pos = end + 1;
        return line;
    };
    // True only when the line has this name and the rest is a whole number; "signal 11" gives 11,
    // "signal x" fails.
    auto field = [&](const char* name, qint64* value) {
        const QByteArray line = nextLine();
        const QByteArray prefix = QByteArray(name) + ' ';
        bool ok = false;
        if (line.startsWith(prefix)) *value = line.mid(prefix.size()).toLongLong(&ok);
        return ok;
    };
    qint64 signal = 0;
    qint64 contextSize = 0;
    // The fields are read in the order of this condition, which must be the order of writing. The
    // bounds keep the slice below inside the data.
    if (!field("signal", &signal) || !field("time", &report.unixTime) || !field("context", &contextSize) ||
        contextSize < 0 || pos + contextSize > bytes.size())
        return std::nullopt;
    report.signal = int(signal);
    if (contextSize > 0) {
        // A context that does not parse is left out; signal, time and stack are still reported.
        Result<Json> context = Json::parse(QByteArrayView(bytes).sliced(pos, contextSize));
        if (context) report.context = std::move(context).value();
    }
    // One more than the size, to step over the newline that the handler writes after the context.
    pos += contextSize + 1;
    const QByteArray rest = bytes.mid(pos);
    if (!rest.startsWith("backtrace\n")) return report;  // cut off before the stack: still worth reporting
    for (const QByteArray& line : rest.mid(10).split('\n'))
        if (!line.isEmpty()) report.frames.append(QString::fromUtf8(line));
    return report;
}

namespace {

struct SignalText {
    int signal;
    const char* name;
    const char* description;
};

// Used on platforms without the handlers too, hence the check for SIGBUS, which not all of them
// define.
constexpr SignalText signalTexts[] = {
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
    {SIGABRT, "SIGABRT", "Aborted"},
#ifdef SIGBUS
    {SIGBUS, "SIGBUS", "Bus error"},
#endif
    {SIGFPE, "SIGFPE", "Floating-point exception"},
    {SIGILL, "SIGILL", "Illegal instruction"},
};

// Null for a signal outside the table; the callers then build a text with the number, such as
// "signal 99".
const SignalText* textOf(int signal) {
    for (const SignalText& t : signalTexts)
        if (t.signal == signal) return &t;
    return nullptr;
}

}  // namespace

QString signalName(int signal) {
    const SignalText* t = textOf(signal);
    return t ? QString::fromLatin1(t->name) : QStringLiteral("signal %1").arg(signal);
}

QString signalDescription(int signal) {
    const SignalText* t = textOf(signal);
    return t ? QString::fromLatin1(t->description) : QStringLiteral("Fatal signal %1").arg(signal);
}

}  // namespace kelo::crash
