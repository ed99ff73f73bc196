#pragma once
#include "utils/future.h"
#include "utils/result.h"

#include <QCoreApplication>

#include <exception>
#include <functional>
#include <optional>

class QThreadPool;

namespace kelo {

// Long work of the application's own (freeing a big list, returning memory
// to the system, decoding a picture, building a large print job, checking a
// download) runs on a pool of the application's, never on the toolkit's
// global one: the toolkit's painting splits a large fill or picture
// conversion across the global pool and waits for its pieces, so a long job
// of ours there held the screen until it ended (16 ms and more at a big
// menu's load on one core). The pool is waited for when the application
// object ends, while the application still takes what the work posts back.
void runInBackground(std::function<void()> work);

// The pool itself, for a caller that needs to wait for it.
QThreadPool& backgroundPool();

// Runs `work` on the pool and answers on the UI thread; an exception it
// throws is the answer's error. The work reads only what it holds.
//
//   offUiThread<Job>([text] { return readJob(text); }).then(this, [this](const Result<Job>& job) { ... });
template <typename T>
Future<Result<T>> offUiThread(std::function<Result<T>()> work) {
    Promise<Result<T>> done;
    runInBackground([work = std::move(work), done] {
        std::optional<Result<T>> r;
        try {
            r.emplace(work());
        } catch (const std::exception& e) {
            r.emplace(Error::io(QString::fromUtf8(e.what())));
        }
        QMetaObject::invokeMethod(qApp, [done, r = std::move(*r)] { done.resolve(r); }, Qt::QueuedConnection);
    });
    return done.future();
}

}  // namespace kelo
