#pragma once
// The last words of a process that dies of a fatal signal: a small text file
// with the signal, the time, the reporter's scope and the stack, written by a
// handler that only uses async-signal-safe calls. The next start reads it.
#include "utils/json/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelo::crash {

// Installs the handlers for SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL; a
// crash is written to `reportPath`, then the signal is raised again with the
// handler that was there before. False when the handlers cannot be installed.
bool installFatalSignalHandlers(const QString& reportPath);
void uninstallFatalSignalHandlers();
// The scope and breadcrumbs (JSON) that a crash report carries; the handler
// writes the latest one.
void publishCrashContext(const QByteArray& context);

struct CrashReport {
    int signal = 0;
    qint64 unixTime = 0;
    Json context;        // as published; null when there was none
    QStringList frames;  // innermost first, in the form of backtrace_symbols
};
std::optional<CrashReport> parseCrashReport(const QByteArray& bytes);

// The signal's name ("SIGSEGV") and description ("Segmentation fault").
QString signalName(int signal);
QString signalDescription(int signal);

// The calling thread's stack in the form of backtrace_symbols, innermost first,
// without this function and `skip` further frames.
QStringList currentStackFrames(int skip = 0);

}  // namespace kelo::crash
