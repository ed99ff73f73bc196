#include "utils/background_work.h"

#include "support/test_support.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

using namespace kelo;

// The work runs off the UI thread, and what it posts back reaches the UI thread.
TEST(BackgroundWork, runs_off_the_ui_thread_and_its_answer_comes_back_to_it) {
    std::atomic<QThread*> ranOn{nullptr};
    QThread* answeredOn = nullptr;
    runInBackground([&] {
        ranOn = QThread::currentThread();
        QMetaObject::invokeMethod(
            qApp, [&] { answeredOn = QThread::currentThread(); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(test::waitFor([&] { return answeredOn != nullptr; }));
    EXPECT_NE(ranOn.load(), qApp->thread());
    EXPECT_EQ(answeredOn, qApp->thread());
}

// The toolkit splits a large fill or picture conversion across its global
// pool and waits for the pieces; on one core that pool has one thread. Long
// work of ours, held here, must leave that thread free.
TEST(BackgroundWork, long_work_leaves_the_global_pool_free) {
    QThreadPool* global = QThreadPool::globalInstance();
    const int before = global->maxThreadCount();
    global->setMaxThreadCount(1);

    QSemaphore started;
    QSemaphore release;
    runInBackground([&] {
        started.release();
        release.acquire();
    });
    const bool workStarted = started.tryAcquire(1, 10000);

    QSemaphore piece;
    global->start([&] { piece.release(); });
    const bool pieceRan = piece.tryAcquire(1, 10000);
    // Let go before any check, so no thread is left waiting on this test's semaphores.
    release.release();
    EXPECT_TRUE(workStarted) << "the long work started";
    EXPECT_TRUE(pieceRan) << "a piece on the global pool waited for our long work";

    backgroundPool().waitForDone();
    global->waitForDone();
    global->setMaxThreadCount(before);
}
