// Starts the installer named by its argument as the updater does, prints the
// installer's process id and exits at once, as the application does when the
// installer closes it.
#include "widgets/business/state/detached_process.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    kelo::Result<kelo::DetachedProcess*> started =
        kelo::DetachedProcess::start(QString::fromLocal8Bit(argv[1]), {}, &app);
    if (!started) {
        std::fprintf(stderr, "%s\n", qPrintable(started.error().message));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>((*started)->pid()));
    return 0;
}
