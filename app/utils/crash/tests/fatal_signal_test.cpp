/*
 * Follows a fatal signal from the crash to the uploaded event, then feeds damaged reports to the
 * parser. The first test needs two processes: a child that dies of a real fault and leaves a text
 * report in the spool folder, and this one, which starts the reporter on the same folder and
 * catches the upload with a local receiver.
 */
#include "utils/crash/fatal_signal.h"
#include "utils/crash/sentry.h"

#include "envelope_receiver.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace kelo;

TEST(FatalSignal, a_crashed_run_leaves_a_report_that_the_next_start_sends) {
    QTemporaryDir dir;
    const QString spool = dir.filePath(QStringLiteral("spool"));
    QProcess child;
    child.start(QStringLiteral(KELO_CRASH_CHILD), {spool});
    ASSERT_TRUE(child.waitForFinished(10000));
    // On Unix QProcess reports a death by signal as CrashExit, with the signal's number as the
    // exit code.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().constData();
    EXPECT_EQ(child.exitCode(), SIGSEGV);  // the signal was raised again, not swallowed
    const QStringList reports = QDir(spool).entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
    ASSERT_EQ(reports.size(), 1);

    test::EnvelopeReceiver receiver;
    SentrySettings settings;
    settings.dsn = receiver.dsn();
    settings.spoolDir = spool;
    // Keeps sampling from dropping the one event this test waits for.
    settings.sampleRate = 1.0;
    settings.catchFatalSignals = false;
    ASSERT_TRUE(sentryInit(settings, nullptr));
    // The request arrives before its reply has been handled, so the wait also covers the removal
    // of the files, the crash report's text file included.
    ASSERT_TRUE(
        test::waitFor([&] { return receiver.requests.size() == 1 && QDir(spool).entryList(QDir::Files).isEmpty(); }));
    sentryShutdown();

    const Json event = test::EnvelopeReceiver::eventOf(receiver.requests[0]);
    EXPECT_EQ(*event.find(u"level"), Json("fatal"));
    EXPECT_EQ(*event.find(u"environment"), Json("release"));
    // This test sets no scope of its own: these values come from the child and must have travelled
    // inside the report.
    EXPECT_EQ(*event.find(u"user")->find(u"id"), Json("99"));
    EXPECT_EQ(*event.find(u"tags")->find(u"store_id"), Json("12"));
    EXPECT_EQ(*event.find(u"contexts")->find(u"store_info")->find(u"name"), Json("Tea shop"));
    const Json::Array& crumbs = event.find(u"breadcrumbs")->find(u"values")->toArray();
    ASSERT_FALSE(crumbs.empty());
    EXPECT_EQ(*crumbs.back().find(u"message"), Json("opened the menu"));
    const Json& exception = event.find(u"exception")->find(u"values")->toArray()[0];
    EXPECT_EQ(*exception.find(u"type"), Json("SIGSEGV"));
    EXPECT_EQ(*exception.find(u"value"), Json("Segmentation fault"));
    const Json::Array& frames = exception.find(u"stacktrace")->find(u"frames")->toArray();
    ASSERT_FALSE(frames.empty());
    // Outermost first: the faulting function is near the end.
    bool named = false;
    for (const Json& frame : frames)
        if (const Json* f = frame.find(u"function"); f && f->toString().contains(QStringLiteral("keloCrashChildFault")))
            named = true;
    EXPECT_TRUE(named) << Json::write(exception).constData();
}

TEST(FatalSignal, a_report_cut_off_anywhere_is_read_or_refused_without_harm) {
    // "context 13" is the byte length of {"a":"b","c"}, which is broken JSON because "c" has no
    // value.
    const QByteArray full =
        "KELO-CRASH 1\nsignal 11\ntime 1700000000\ncontext 13\n{\"a\":\"b\",\"c\"}\nbacktrace\n"
        "bin(f+0x1) [0x1]\nbin(g+0x2) [0x2]\n";
    const std::optional<crash::CrashReport> report = crash::parseCrashReport(full);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->signal, SIGSEGV);
    EXPECT_EQ(report->unixTime, 1700000000);
    EXPECT_TRUE(report->context.isNull());  // not JSON: the report still counts, without its scope
    EXPECT_EQ(report->frames.size(), 2);
    // A prefix may be accepted or refused; what counts is that parsing returns for each length
    // from 0 to one byte short of the whole.
    for (qsizetype cut = 0; cut < full.size(); ++cut) (void)crash::parseCrashReport(full.left(cut));
    EXPECT_FALSE(crash::parseCrashReport("garbage"));
    // The context claims 999 bytes and two follow, so the report is refused.
    EXPECT_FALSE(crash::parseCrashReport("KELO-CRASH 1\nsignal 11\ntime 1\ncontext 999\n{}"));
}
