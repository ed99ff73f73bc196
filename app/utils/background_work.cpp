#include "utils/background_work.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <utility>

namespace kelo {
namespace {
QThreadPool* gPool = nullptr;

void finishPool() {
    // Before the application object goes: the work may still post its answer to it.
    if (QThreadPool* pool = std::exchange(gPool, nullptr)) {
        pool->waitForDone();
        delete pool;
    }
}
}  // namespace

QThreadPool& backgroundPool() {
    if (!gPool) {
        gPool = new QThreadPool;
        gPool->setObjectName(QStringLiteral("kelo.background"));
        qAddPostRoutine(&finishPool);
    }
    return *gPool;
}

void runInBackground(std::function<void()> work) { backgroundPool().start(std::move(work)); }

}  // namespace kelo
