// Saves preferences in a loop until it is killed: the crash-safety test kills
// it at random moments and checks the file it leaves.
//
//   prefs_save_child <file> [background|deferred]
//
// Prints a line once its first save is done.
// Every save writes one generation: "payload" holds the generation number and a
// long run of one letter derived from it, so a file mixing two saves shows.
#include "utils/preference_store.h"

#include <cstdio>
#include <cstring>
#include <functional>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    auto store = kelo::PreferenceStore::open(QString::fromLocal8Bit(argv[1]));
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(store.error().message));
        return 1;
    }
    bool first = true;
    if (argc == 3) {
        // "background": the saves of a cart after every change, handed to the
        // store's writer thread as fast as they come.
        // "deferred": the text is made by the writer thread, as the cart's is.
        const bool deferred = std::strcmp(argv[2], "deferred") == 0;
        for (qint64 gen = 1;; ++gen) {
            auto make = [gen]() -> QString {
                return QString::number(gen) + QLatin1Char(':') + QString(16 * 1024, QChar(u'a' + char16_t(gen % 26)));
            };
            if (deferred)
                store.value()->setStringInBackground(QStringLiteral("payload"), std::function<QString()>(make));
            else
                store.value()->setStringInBackground(QStringLiteral("payload"), make());
            if (first) {
                std::fputs("saving\n", stdout);
                std::fflush(stdout);
                first = false;
            }
        }
    }
    for (qint64 gen = store.value()->getInt(QStringLiteral("gen")).value_or(0) + 1;; ++gen) {
        const QString payload =
            QString::number(gen) + QLatin1Char(':') + QString(16 * 1024, QChar(u'a' + char16_t(gen % 26)));
        // Alternate the kinds of change so each of them is cut off at some point.
        auto r = gen % 3 == 0 ? store.value()->remove(QStringLiteral("payload"))
                              : store.value()->setString(QStringLiteral("payload"), payload);
        if (r && first) {
            // Tells the test that saving is under way, so its kill lands mid-loop.
            std::fputs("saving\n", stdout);
            std::fflush(stdout);
            first = false;
        }
        if (r) r = store.value()->setInt(QStringLiteral("gen"), gen);
        if (r) r = store.value()->setBool(QStringLiteral("odd"), gen % 2 == 1);
        if (!r) {
            std::fprintf(stderr, "%s\n", qPrintable(r.error().message));
            return 1;
        }
    }
}
