// Starts the crash reporter, sets a scope and a breadcrumb, then dies of a
// segmentation fault; the crash test checks the report it leaves.
//
//   crash_child <spool folder>
#include "utils/crash/sentry.h"

#include <QCoreApplication>

// Not static and not inlined, so the stack of the report names it.
__attribute__((noinline)) void keloCrashChildFault(int* target) {
    int* volatile p = target;  // keeps the compiler from proving the write away
    *p = 42;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    kelo::SentrySettings settings;
    settings.spoolDir = QString::fromLocal8Bit(argv[1]);
    (void)kelo::sentryInit(settings, [] {
        kelo::sentryScopeConfig(QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("Tea shop"),
                                QStringLiteral("99"), QStringLiteral("Ann"));
        kelo::sentryAddBreadcrumb(QStringLiteral("route"), {}, QStringLiteral("opened the menu"));
    });
    keloCrashChildFault(nullptr);
    return 0;
}
