/*
 * Turns errors, warnings and crash reports into JSON events and spools them as files for
 * CrashSender. Capturing functions build an event from the current scope and pass it to submit(),
 * which holds it in memory before the start and otherwise lets keep() write it and flushLater()
 * wake the sender. sentryInit() opens the spool, takes in crash reports of earlier runs, then the
 * waiting events, and only then installs the signal handlers and creates the sender. One Reporter
 * holds the shared state under its mutex, and scope changes are republished for the signal
 * handler.
 */
#include "utils/crash/sentry.h"

#include "utils/atomic_file.h"
#include "utils/crash/crash_event.h"
#include "utils/crash/crash_sender.h"
#include "utils/crash/fatal_signal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <deque>
#include <mutex>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcCrash, "kelo.crash")

#ifndef KELO_SENTRY_DSN
#define KELO_SENTRY_DSN ""
#endif

namespace kelo {

namespace {

constexpr std::size_t breadcrumbLimit = 100;
// Reports made before the start wait in memory; a flood of them is cut.
constexpr std::size_t waitingLimit = 50;
// The spool keeps the newest events when the service is out of reach for long.
constexpr qsizetype spoolLimit = 200;

QString nowUtc() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

// The state shared by the public functions. Its methods do not lock: guarded() and sentryInit()
// take the mutex first, and a new caller must do the same.
struct Reporter {
    std::recursive_mutex mutex;  // a log handler may report from inside
    bool started = false;
    SentrySettings settings;
    Json user;
    Json tags;
    Json contexts;
    std::deque<Json> breadcrumbs;
    std::vector<Json> waiting;
    // Has no parent and is deleted in stopLocked(); it stays null when there is no usable DSN, and
    // events then only gather on disk.
    QPointer<crash::CrashSender> sender;
    bool signalsCaught = false;
    // Tells apart events of the same millisecond. It is not reset by a shutdown, so names stay in
    // order when reporting is started again.
    quint64 spoolSequence = 0;

    // The scope as the next event carries it.
    Json baseEvent(SentryLevel level) const {
        Json event = Json::object({
            {QStringLiteral("event_id"), QUuid::createUuid().toString(QUuid::Id128)},
            {QStringLiteral("timestamp"), nowUtc()},
            {QStringLiteral("platform"), "native"},
            {QStringLiteral("level"), crash::levelName(level)},
        });
        if (!user.isNull()) event.set(QStringLiteral("user"), user);
        if (!tags.isNull()) event.set(QStringLiteral("tags"), tags);
        // Set even when empty, because sentryCaptureWarning() adds to it without checking that it
        // is there.
        event.set(QStringLiteral("contexts"), contexts.isNull() ? Json::object() : contexts);
        if (!breadcrumbs.empty()) event.set(QStringLiteral("breadcrumbs"), breadcrumbList());
        return event;
    }

    Json breadcrumbList() const {
        Json values = Json::array();
        for (const Json& b : breadcrumbs) values.append(b);
        return Json::object({{QStringLiteral("values"), std::move(values)}});
    }

    // What a crash report carries of the scope (written by the signal handler).
    void publishForCrash() const {
        // Skips the work of writing the scope as JSON while no handler would read it. sentryInit()
        // publishes once after installing, so a scope set earlier is not lost.
        if (!signalsCaught) return;
        // Both are stored with the crash because the next start may be a newer release; keep()
        // does not replace values an event already has.
        Json context = Json::object(
            {{QStringLiteral("environment"), settings.environment}, {QStringLiteral("release"), settings.release}});
        if (!user.isNull()) context.set(QStringLiteral("user"), user);
        if (!tags.isNull()) context.set(QStringLiteral("tags"), tags);
        if (!contexts.isNull()) context.set(QStringLiteral("contexts"), contexts);
        if (!breadcrumbs.empty()) context.set(QStringLiteral("breadcrumbs"), breadcrumbList());
        crash::publishCrashContext(Json::write(context));
    }

    // Drops the oldest beyond the limit, then publishes the whole scope again so that a crash
    // report includes the newest breadcrumb.
    void addBreadcrumb(Json crumb) {
        breadcrumbs.push_back(std::move(crumb));
        while (breadcrumbs.size() > breadcrumbLimit) breadcrumbs.pop_front();
        publishForCrash();
    }

    // Samples, filters and spools one event; true when it was spooled.
    bool keep(Json event) {
        const double draw = settings.random ? settings.random() : QRandomGenerator::global()->generateDouble();
        // Draws lie from 0 up to but not including 1, so a rate of 1 keeps all events and 0 keeps
        // none. At 0.25, a draw of 0.24 is kept and 0.25 is dropped.
        if (draw >= settings.sampleRate) return false;
        if (!crash::beforeSend(event)) return false;
        // An event made from a crash report may bring its own environment and release from the run
        // that crashed; only missing ones are filled in.
        if (!event.find(u"environment")) event.set(QStringLiteral("environment"), settings.environment);
        if (!settings.release.isEmpty() && !event.find(u"release"))
            event.set(QStringLiteral("release"), settings.release);
        event.set(QStringLiteral("sdk"),
                  Json::object({{QStringLiteral("name"), "kelo.crash"}, {QStringLiteral("version"), "1.0.0"}}));
        // The time is padded to 15 digits and the sequence to 6, as in
        // "001700000000123-000001-<event id>.json". Without the padding, "10" would sort before
        // "9" and the sender's order would break.
        const QDir spool(settings.spoolDir);
        // Named so that name order is the order of reporting.
        const QString name = QString::number(QDateTime::currentMSecsSinceEpoch()).rightJustified(15, QLatin1Char('0')) +
                             QLatin1Char('-') + QString::number(++spoolSequence).rightJustified(6, QLatin1Char('0')) +
                             QLatin1Char('-') + event.find(u"event_id")->toString() + QStringLiteral(".json");
        Result<void> written = writeFileAtomically(spool.filePath(name), Json::write(event), FileDurability::Atomic);
        // The event is given up here; it does not go back to the waiting list.
        if (!written) {
            qCWarning(lcCrash).noquote() << "an event could not be spooled:" << written.error().message;
            return false;
        }
        const QStringList all = spool.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        // With 203 files the indexes 0, 1 and 2 are removed, the oldest by name. Crash reports end
        // in .txt and do not count.
        for (qsizetype i = 0; i + spoolLimit < all.size(); ++i) QFile::remove(spool.filePath(all[i]));
        return true;
    }

    // Queued because a report may come from another thread, while the sender's timer and network
    // manager belong to the thread that created it. It also lets the reporting function return
    // before any sending starts.
    void flushLater() const {
        if (QPointer<crash::CrashSender> s = sender)
            QMetaObject::invokeMethod(
                s,
                [s] {
                    if (s) s->flush();
                },
                Qt::QueuedConnection);
    }

    // An event from a reporting function: waits in memory before the start.
    void submit(Json event) {
        // Also applies after a shutdown. When the list is full the new event is dropped, so the
        // earliest ones, often nearest to the cause, remain.
        if (!started) {
            if (waiting.size() < waitingLimit) waiting.push_back(std::move(event));
            return;
        }
        if (keep(std::move(event))) flushLater();
    }
};

// Created at first use, so reporting works before sentryInit() and from the constructors of other
// static objects.
Reporter& reporter() {
    static Reporter r;
    return r;
}

// Runs a reporting function: whatever goes wrong inside stays inside.
template <typename F>
void guarded(F&& fn) noexcept {
    // Reporting is called from error paths, and an exception leaving this noexcept function would
    // end the process. Creating the Reporter and locking are covered as well.
    try {
        Reporter& r = reporter();
        std::lock_guard lock(r.mutex);
        fn(r);
    } catch (...) {
    }
}

// Wraps a list or a plain value, so that 5 becomes {"value": 5} and callers get an object to
// attach. Both ways go through scrubSecrets().
Json asMap(const Json& data) {
    if (data.isNull() || data.isObject()) return crash::scrubSecrets(data);
    return Json::object({{QStringLiteral("value"), crash::scrubSecrets(data)}});
}

// A breadcrumb's text beyond this is cut: the last hundred are kept for
// every later report, and a hint may carry a whole print job or push.
constexpr qsizetype breadcrumbTextLimit = 1024;

QString boundedText(const QString& text) {
    // A text of 1500 characters keeps its first 1024 and ends in "…(+476)"; the result is
    // therefore slightly longer than the limit.
    if (text.size() <= breadcrumbTextLimit) return text;
    // A new string of the cut's size, not the original's buffer behind it.
    return QStringView(text).first(breadcrumbTextLimit).toString() +
           QStringLiteral("…(+%1)").arg(text.size() - breadcrumbTextLimit);
}

// Walks lists and objects through references and changes the texts in place. Member names, numbers
// and short texts stay as they are.
void boundTexts(Json& value) {
    if (value.isString()) {
        if (value.toString().size() > breadcrumbTextLimit) value = Json(boundedText(value.toString()));
    } else if (value.isArray()) {
        for (Json& element : value.toArray()) boundTexts(element);
    } else if (value.isObject()) {
        for (auto& member : value.toObject()) boundTexts(member.second);
    }
}

Json breadcrumb(const QString& category, const Json& data, const QString& message, SentryLevel level) {
    Json crumb = Json::object({{QStringLiteral("timestamp"), nowUtc()},
                               {QStringLiteral("type"), "default"},
                               {QStringLiteral("category"), category},
                               {QStringLiteral("message"), boundedText(message)},
                               {QStringLiteral("level"), crash::levelName(level)}});
    if (!data.isNull()) {
        // Scrubbing comes before cutting, so it sees the whole text and not one that breaks off in
        // the middle of a value.
        Json map = asMap(data);
        boundTexts(map);
        crumb.set(QStringLiteral("data"), std::move(map));
    }
    return crumb;
}

// Shared end of the sentryCaptureError() overloads, which differ only in how they find the type
// and value. The message goes into the breadcrumb, not into the event.
void captureException(const QString& message, const QString& type, const QString& value, const Json& hint,
                      const QString& stackTrace) {
    guarded([&](Reporter& r) {
        Json exception = Json::object({{QStringLiteral("type"), type}, {QStringLiteral("value"), value}});
        // Expects one frame per line, the form sentryCurrentStackTrace() returns; an empty text
        // leaves the stack out.
        if (!stackTrace.isEmpty())
            exception.set(QStringLiteral("stacktrace"),
                          Json::object({{QStringLiteral("frames"), crash::stackFrames(stackTrace.split(
                                                                       QLatin1Char('\n'), Qt::SkipEmptyParts))}}));
        Json event = r.baseEvent(SentryLevel::Error);
        event.set(QStringLiteral("exception"),
                  Json::object({{QStringLiteral("values"), Json::array({std::move(exception)})}}));
        // The event carries the whole hint. Only the breadcrumb's copy below is cut to the text
        // limit.
        if (!hint.isNull()) event.set(QStringLiteral("extra"), asMap(hint));
        r.submit(std::move(event));
        // Added after the event is built, so an error is not listed among its own breadcrumbs but
        // does appear in those of later events.
        r.addBreadcrumb(breadcrumb(QStringLiteral("c_error"), hint, message, SentryLevel::Error));
    });
}

// "SocketException: Broken pipe" is of type SocketException; other texts are errors.
QString typeOfErrorText(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // No colon, a leading one, or one too far along to end a type name. In "SocketException:
    // Broken pipe" it is at 15, which passes.
    if (colon <= 0 || colon > 64) return QStringLiteral("Error");
    // A space or other sign before the colon means ordinary prose: "Connection failed: timeout"
    // gives "Error".
    for (QChar c : QStringView(text).left(colon))
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('.')) return QStringLiteral("Error");
    return text.left(colon);
}

const char* errorKindName(Error::Kind kind) {
    // Has no default case, so compilers can warn when a new kind is not handled; the return at the
    // end covers values outside the enum.
    switch (kind) {
        case Error::Kind::Type:
            return "Type";
        case Error::Kind::Argument:
            return "Argument";
        case Error::Kind::Parse:
            return "Parse";
        case Error::Kind::Io:
            return "Io";
        case Error::Kind::Range:
            return "Range";
        case Error::Kind::Other:
            return "Other";
    }
    return "Other";
}

// A crash report of an earlier run as an event.
Json crashEvent(const crash::CrashReport& report) {
    // Takes the time of the crash from the report, not the time of this start, and a new id, since
    // the handler writes none.
    Json event = Json::object({
        {QStringLiteral("event_id"), QUuid::createUuid().toString(QUuid::Id128)},
        {QStringLiteral("timestamp"), QDateTime::fromSecsSinceEpoch(report.unixTime, Qt::UTC).toString(Qt::ISODate)},
        {QStringLiteral("platform"), "native"},
        {QStringLiteral("level"), "fatal"},
    });
    // The context was published as an object with the event's own member names, so it is copied
    // over directly. Empty texts are left out, which lets keep() fill in an environment or release
    // from the current settings.
    if (report.context.isObject())
        for (const auto& [key, value] : report.context.toObject())
            if (!value.isString() || !value.toString().isEmpty()) event.set(key, value);
    Json exception = Json::object({
        {QStringLiteral("type"), crash::signalName(report.signal)},
        {QStringLiteral("value"), crash::signalDescription(report.signal)},
        {QStringLiteral("mechanism"),
         Json::object({{QStringLiteral("type"), "signalhandler"}, {QStringLiteral("handled"), false}})},
    });
    if (!report.frames.isEmpty())
        exception.set(QStringLiteral("stacktrace"),
                      Json::object({{QStringLiteral("frames"), crash::stackFrames(report.frames)}}));
    event.set(QStringLiteral("exception"),
              Json::object({{QStringLiteral("values"), Json::array({std::move(exception)})}}));
    return event;
}

// Needs the settings in place, because keep() samples, names and writes the events with them.
void pickUpCrashReports(Reporter& r) {
    const QDir spool(r.settings.spoolDir);
    for (const QString& name : spool.entryList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(spool.filePath(name));
        // The file stays and is tried again at the next start.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const std::optional<crash::CrashReport> report = crash::parseCrashReport(file.readAll());
        file.close();
        if (report) {
            r.keep(crashEvent(*report));
            qCInfo(lcCrash) << "picked up the crash report of an earlier run:" << crash::signalName(report->signal);
        }
        // Removed even when it could not be parsed or keep() dropped the event; otherwise the same
        // crash would come up again at each start.
        QFile::remove(file.fileName());
    }
}

// The caller holds the mutex. Unsent events stay in the spool, since the sender deletes a file
// only after an answer. The sender is deleted directly, so this belongs on the thread it lives in.
void stopLocked(Reporter& r) {
    if (r.signalsCaught) crash::uninstallFatalSignalHandlers();
    r.signalsCaught = false;
    delete r.sender.data();
    r.sender.clear();
    r.started = false;
}

}  // namespace

SentrySettings SentrySettings::fromDeployment() {
    SentrySettings s;
    // The environment variable wins over the built-in value, even when it is set but empty, which
    // turns sending off.
    s.dsn = qEnvironmentVariable("KELO_SENTRY_DSN", QStringLiteral(KELO_SENTRY_DSN));
    s.spoolDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/crash-reports");
    const QString version = QCoreApplication::applicationVersion();
    // Gives "name@version". Without a version the release stays empty, and keep() then adds none.
    if (!version.isEmpty()) s.release = QCoreApplication::applicationName() + QLatin1Char('@') + version;
    return s;
}

Result<void> sentryInit(const SentrySettings& settings, const std::function<void()>& runner) {
    Result<void> outcome;
    {
        Reporter& r = reporter();
        std::lock_guard lock(r.mutex);
        // A second call restarts reporting with the new settings; scope and breadcrumbs are kept.
        if (r.started) stopLocked(r);
        r.settings = settings;
        if (r.settings.spoolDir.isEmpty()) r.settings.spoolDir = SentrySettings::fromDeployment().spoolDir;
        if (!QDir().mkpath(r.settings.spoolDir)) {
            outcome = Error::io(r.settings.spoolDir + QStringLiteral(": the crash-report folder cannot be created"));
            qCWarning(lcCrash).noquote() << outcome.error().message;
            // Reporting stays off, and the events collected so far are discarded. The caller
            // learns of it from the returned error.
            r.waiting.clear();
        } else {
            // Limits the folder to the current user, as the events carry user and store details.
            QFile::setPermissions(r.settings.spoolDir,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            r.started = true;
            // Crashes of earlier runs go before the waiting events, because spool names follow the
            // order of the keep() calls and so decide the order of sending.
            pickUpCrashReports(r);
            for (Json& event : r.waiting) r.keep(std::move(event));
            r.waiting.clear();
            if (settings.catchFatalSignals) {
                // Time and process id keep runs from overwriting each other's report. The name
                // must match the "crash-*.txt" pattern that pickUpCrashReports() looks for.
                const QString path = QDir(r.settings.spoolDir)
                                         .filePath(QStringLiteral("crash-%1-%2.txt")
                                                       .arg(QDateTime::currentMSecsSinceEpoch())
                                                       .arg(QCoreApplication::applicationPid()));
                r.signalsCaught = crash::installFatalSignalHandlers(path);
                if (!r.signalsCaught) qCWarning(lcCrash) << "the fatal-signal handlers could not be installed";
                // Earlier calls did nothing because signalsCaught was still false, so the present
                // scope is published now.
                r.publishForCrash();
            }
            if (!settings.dsn.isEmpty()) {
                if (std::optional<crash::Dsn> dsn = crash::parseDsn(settings.dsn)) {
                    r.sender = new crash::CrashSender(*dsn, r.settings.spoolDir, settings.retryInterval);
                    // Also sends what earlier runs left in the spool. The call is queued, so it
                    // waits until this thread runs an event loop, for instance inside runner.
                    r.flushLater();
                } else {
                    // The DSN itself is not logged: it carries the project's key.
                    qCWarning(lcCrash) << "the crash-reporting DSN is not usable (https only); reports stay on disk";
                }
            }
        }
    }
    // Runs after the lock is released and also when the setup failed. If it runs the application's
    // main loop, holding the lock would block reports from other threads until the end.
    if (runner) runner();
    return outcome;
}

void sentryShutdown() {
    guarded([](Reporter& r) {
        // Stops the handlers and the sender before the state is cleared. Waiting events are lost,
        // while spooled ones remain for the next start.
        stopLocked(r);
        r.user = Json();
        r.tags = Json();
        r.contexts = Json();
        r.breadcrumbs.clear();
        r.waiting.clear();
        r.settings = SentrySettings();
    });
}

void sentryCaptureError(const QString& message, const QString& error, const Json& hint, const QString& stackTrace) {
    captureException(message, typeOfErrorText(error), error, hint, stackTrace);
}

void sentryCaptureError(const QString& message, const Error& error, const Json& hint, const QString& stackTrace) {
    captureException(message, QStringLiteral("kelo::Error::") + QLatin1StringView(errorKindName(error.kind)),
                     error.message, hint, stackTrace);
}

void sentryCaptureError(const QString& message, const std::exception& error, const Json& hint,
                        const QString& stackTrace) {
    // typeid on a reference gives the type of the actual object, so a std::runtime_error passed as
    // std::exception is reported under its own name.
    captureException(message, crash::demangledTypeName(typeid(error).name()), QString::fromUtf8(error.what()), hint,
                     stackTrace);
}

void sentryCaptureWarning(const Json& data, const QString& message) {
    guarded([&](Reporter& r) {
        Json event = r.baseEvent(SentryLevel::Warning);
        event.set(QStringLiteral("message"), Json::object({{QStringLiteral("formatted"), message}}));
        // Changes the event's copy of the contexts; the scope itself does not keep the warning's
        // data.
        if (!data.isNull()) event.find(u"contexts")->set(QStringLiteral("warning_context"), asMap(data));
        r.submit(std::move(event));
        r.addBreadcrumb(breadcrumb(QStringLiteral("c_warning"), data, message, SentryLevel::Warning));
    });
}

void sentryAddBreadcrumb(const QString& category, const Json& data, const QString& message, SentryLevel level) {
    // The breadcrumb is built inside the guarded call, so a failure while scrubbing or cutting the
    // data does not reach the caller either.
    guarded([&](Reporter& r) { r.addBreadcrumb(breadcrumb(category, data, message, level)); });
}

void sentryScopeConfig(const QString& brandId, const QString& storeId, const QString& storeName, const QString& userId,
                       const QString& nickname) {
#ifdef Q_OS_WIN
    const char* platform = "windows";
#else
    const char* platform = "linux";
#endif
    guarded([&](Reporter& r) {
        // Each call replaces user, tags and contexts as a whole, so nothing of a previous store or
        // user is left in them. Breadcrumbs are kept.
        r.user = Json::object({{QStringLiteral("id"), userId},
                               {QStringLiteral("username"), nickname},
                               {QStringLiteral("data"), Json::object({{QStringLiteral("store_id"), storeId},
                                                                      {QStringLiteral("brand_id"), brandId},
                                                                      {QStringLiteral("flavor"), "kelo"}})}});
        r.tags = Json::object({{QStringLiteral("store_id"), storeId},
                               {QStringLiteral("brand_id"), brandId},
                               {QStringLiteral("user_id"), userId},
                               {QStringLiteral("flavor"), "kelo"},
                               {QStringLiteral("platform"), platform}});
        r.contexts =
            Json::object({{QStringLiteral("store_info"), Json::object({{QStringLiteral("id"), storeId},
                                                                       {QStringLiteral("name"), storeName},
                                                                       {QStringLiteral("brand_id"), brandId}})},
                          {QStringLiteral("user_info"),
                           Json::object({{QStringLiteral("id"), userId}, {QStringLiteral("name"), nickname}})}});
        r.publishForCrash();
    });
}

void sentryScopeClear() {
    guarded([](Reporter& r) {
        r.user = Json();
        r.tags = Json();
        r.contexts = Json();
        // Breadcrumbs go too, since their data may belong to the user whose scope ends here.
        r.breadcrumbs.clear();
        // Without this the signal handler would still write the old scope into a crash report.
        r.publishForCrash();
    });
}

QString sentryCurrentStackTrace() {
    try {
        // Skips this function's own frame, so the list starts with its caller. The lines are
        // joined the way captureException() splits them.
        return crash::currentStackFrames(1).join(QLatin1Char('\n'));
    } catch (...) {
        return {};
    }
}

}  // namespace kelo
