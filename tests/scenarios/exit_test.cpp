// The terminal's end: quit through its close button after a sign-in, twice in
// a row, the process ends with status 0 each time, and by the time the
// application object is gone no thread of the application's own (the network
// layer's, the database's worker, the network printers') is still running to
// hand it an event.
#include "scenario_test.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <string>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr char kThreadsMark[] = "threads at the application's end:";

// The names of this process's threads that belong to the application's parts.
QStringList applicationThreads() {
    static const QStringList kOwn = {u"QNetworkAccessM"_s, u"kelo-db"_s, u"kelo-lan-print"_s};
    QStringList found;
    const QDir tasks(u"/proc/self/task"_s);
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + u"/comm"_s));
        if (!comm.open(QIODevice::ReadOnly)) continue;
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        for (const QString& own : kOwn)
            if (name.startsWith(own)) found << name;
    }
    found.sort();
    return found;
}

SCENARIO_STEP(sign_in_then_wait_for_quit) {
    terminal.signIn();
    report << u"signed in "_s + (terminal.signedIn() ? u"yes"_s : u"no"_s);
    // The application object's end, after it has let go of itself: what runs
    // now races its last steps.
    QObject::connect(qApp, &QObject::destroyed, [] {
        // A thread that QThread::wait() saw finish still runs its last
        // instructions and stays listed until the system has ended it, which a
        // loaded machine can take a moment to do; one that is still listed
        // after that is a thread left running.
        QStringList left = applicationThreads();
        for (QDeadlineTimer grace(2000); !left.isEmpty() && !grace.hasExpired(); left = applicationThreads())
            QThread::usleep(1000);
        std::printf("%s [%s]\n", kThreadsMark, qPrintable(left.join(u", "_s)));
        std::fflush(stdout);
    });
}

TEST_F(ScenarioTest, quit_twice_after_a_sign_in_ends_with_status_0_and_no_thread_of_the_application_left) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        auto child = runTerminal(u"sign_in_then_wait_for_quit"_s);
        ASSERT_EQ(child->report(), QStringList{u"signed in yes"_s}) << child->output().toStdString();
        child->quit();  // the exit status 0 is checked here
        const QString output = child->output();
        const qsizetype at = output.indexOf(QLatin1StringView(kThreadsMark));
        ASSERT_GE(at, 0) << output.toStdString();
        const QString line = output.mid(at, output.indexOf(u'\n', at) - at);
        EXPECT_EQ(line.toStdString(), std::string(kThreadsMark).append(" []")) << output.toStdString();
    }
}

}  // namespace
}  // namespace kelo::scenario
