#pragma once
// The crash reporter: errors, warnings and breadcrumbs for the remote
// crash-reporting service (a Sentry project), with the signed-in store, brand
// and user in the scope of every report.
//
// Events are written to a spool folder first and sent from there to the DSN's
// endpoint; a sent event is deleted. Without a DSN they only stay on disk. A
// fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) leaves a crash report
// with the stack; the next start turns it into an event.
//
// The reporting functions never fail and never wait: they may be called before
// sentryInit (the events wait in memory until then) and from any thread. Hint
// and data maps are scrubbed: a value whose key contains "token", "password",
// "secret", "authorization" or "key" (any case) is replaced by "[Filtered]".
// The last hundred breadcrumbs are kept, each text of one cut to 1024
// characters, so a hint that carries a whole push costs a short excerpt.
//
//   sentryCaptureError(QStringLiteral("print job failed"), result.error(),
//                      Json::object({{QStringLiteral("printId"), id}}));
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

#include <chrono>
#include <exception>
#include <functional>

namespace kelo {

enum class SentryLevel { Debug, Info, Warning, Error, Fatal };

struct SentrySettings {
    // "https://<public key>@<host>/<project>"; empty keeps events on disk only.
    // Plain http is accepted for a loopback host only.
    QString dsn;
    QString environment = QStringLiteral("release");
    // The share of events that is kept (0.5: half of them).
    double sampleRate = 0.5;
    QString release;
    // Where events wait to be sent and fatal-signal reports are written.
    QString spoolDir;
    // Random numbers in [0, 1) for the sampling; the system generator when empty.
    std::function<double()> random;
    // How long a failed upload waits before the spool is tried again.
    std::chrono::milliseconds retryInterval = std::chrono::minutes(1);
    bool catchFatalSignals = true;

    // The deployment's settings: the DSN from the environment variable
    // KELO_SENTRY_DSN, else the one built in with the CMake cache variable
    // KELO_SENTRY_DSN (empty by default); the spool folder "crash-reports" in
    // the application-support directory; the application's version as release.
    static SentrySettings fromDeployment();
};

// Starts the reporter: picks up the crash report of an earlier run, spools the
// events reported so far, installs the fatal-signal handlers and starts sending.
// Then calls `runner` (the application) once, also when the start had a problem
// (which is returned, the application runs without crash reports on disk).
// Call it on the UI thread, which then carries the uploads.
Result<void> sentryInit(const SentrySettings& settings, const std::function<void()>& runner);
// Stops the reporter and forgets its scope, breadcrumbs and waiting events.
void sentryShutdown();

// An error as an exception event (with the hint map and the stack trace text,
// one frame a line, innermost first, as sentryCurrentStackTrace() gives it),
// then a breadcrumb "c_error" with the hint as data and `message`.
void sentryCaptureError(const QString& message, const QString& error, const Json& hint = {},
                        const QString& stackTrace = {});
void sentryCaptureError(const QString& message, const Error& error, const Json& hint = {},
                        const QString& stackTrace = {});
void sentryCaptureError(const QString& message, const std::exception& error, const Json& hint = {},
                        const QString& stackTrace = {});
// `message` as a warning event with the context "warning_context" = data, then
// a breadcrumb "c_warning".
void sentryCaptureWarning(const Json& data, const QString& message);
void sentryAddBreadcrumb(const QString& category, const Json& data, const QString& message,
                         SentryLevel level = SentryLevel::Info);
// Sets the user, the tags and the store and user contexts of later reports.
void sentryScopeConfig(const QString& brandId, const QString& storeId, const QString& storeName, const QString& userId,
                       const QString& nickname);
// Clears user, tags, contexts and breadcrumbs (at sign-out).
void sentryScopeClear();

// The calling thread's stack, one frame a line, innermost first.
QString sentryCurrentStackTrace();

}  // namespace kelo
