// The terminal's memory after rounds of junk pushes: the real application,
// signed in to the demo store, receives through the store's broker, round
// after round, 252 malformed pushes (twelve kinds on each of its 21 topics)
// and 100 unreadable pushes of 10 MB (JSON cut short, spread over the
// topics). After each round, once every push has come and been handled, the
// process's resident memory is read from /proc. What a push leaves behind
// for good shows as a climb from round to round; the allocator's first rise
// stays with the first rounds. Figures (this machine, 5 rounds): before the
// push client handed freed memory back, 157, 217, 268, 298 MB (another run
// 277, 267, 1307 MB: the allocator kept the big pushes' freed buffers, while
// what was in use stayed at 43 MB); after it, 157 MB at the end of each.
//
//   push_junk_memory [--rounds N] [--check-budgets]
//
// With --check-budgets the program fails when a round ends above its budget
// (170 MB; the run starts near 98) or the last round ends above the second
// by more than the climb's (run it so on a quiet machine; it is no CTest
// case). Pushes of 10 MB read on the pool left their copies in the pool
// threads' heaps, whose tops the allocator's trim does not hand back: 191 to
// 232 MB a round, until a text cut short failed without a copy of it first
// and the pool's reader made its UTF-8 copy in pages of its own.

#include "cashier_terminal.h"
#include "scenario_store.h"

#include "provider/provider_scope.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/mqtt/mqtt_connection.h"
#include "support/test_support.h"
#include "utils/freed_memory.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

// How far the last round may end above the second.
constexpr qint64 kClimbBudgetMb = 16;
// Where every round may end at most.
constexpr qint64 kRoundBudgetMb = 170;
constexpr qint64 kBigPushBytes = 10LL * 1024 * 1024;
constexpr int kBigPushes = 100;

qint64 residentMb() {
    const qint64 kb = processStatusKb("VmRSS:");
    return kb < 0 ? -1 : kb / 1024;
}

// Twelve kinds of push that no topic can read as its record.
QList<QByteArray> malformedPayloads() {
    return {QByteArray(),
            QByteArray("{"),
            QByteArray("not json at all"),
            QByteArray("[]"),
            QByteArray("null"),
            QByteArray("42"),
            QByteArray(R"("a text")"),
            QByteArray("{}"),
            QByteArray(R"({"orderType":"one","goodsStock":"none","type":"x","desk":[],"status":{}})"),
            QByteArray(R"({"goodsIds":["a"],"channel":"2","ipAddress":7})"),
            QByteArray("\xff\xfe\xfd not utf-8"),
            QByteArray(20000, '[')};
}

// 10 MB of a push cut short: its JSON never ends. Each one its own buffer.
QByteArray bigPayload(int n) {
    QByteArray out = R"({"orderType":"one","remark":")" + QByteArray(kBigPushBytes, 'y');
    out[out.size() - 1] = char('a' + n % 26);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"kelo-bench"_s);
    QApplication::setApplicationName(u"kelo-bench"_s);
    int rounds = 3;
    bool checkBudgets = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--check-budgets") == 0)
            checkBudgets = true;
    }

    scenario::ScenarioStore store;
    if (!store.start()) {
        std::fprintf(stderr, "the store did not start: %s\n", qPrintable(store.error()));
        return 2;
    }
    QTemporaryDir home;
    scenario::CashierTerminal terminal(home.path(), store.apiBase());
    if (!terminal.start()) return 2;
    terminal.signIn();
    KeloMqttClient* push = terminal.scope()->read(keloMqttClient);
    if (!test::waitFor([&] { return push->isConnected(); }, scenario::kPatience)) {
        std::fprintf(stderr, "the push client did not connect\n");
        return 2;
    }
    qint64 received = 0;
    QObject::connect(push, &KeloMqttClient::messageReceived, push,
                     [&](const QString&, const QByteArray&) { ++received; });

    MqttConnection publisher({.host = u"127.0.0.1"_s,
                              .port = store.broker().port(),
                              .clientId = u"kelo-junk-pusher"_s,
                              .username = QLatin1String(test::MosquittoBroker::user),
                              .password = QLatin1String(test::MosquittoBroker::password)});
    publisher.connectToBroker();
    if (!test::waitFor([&] { return publisher.state() == MqttConnection::State::connected; }, scenario::kPatience)) {
        std::fprintf(stderr, "the publisher did not connect\n");
        return 2;
    }

    const QStringList topics = push->topics();
    const QList<QByteArray> malformed = malformedPayloads();
    std::printf("start: %lld MB\n", static_cast<long long>(residentMb()));
    QList<qint64> ends;
    for (int round = 1; round <= rounds; ++round) {
        qint64 sent = 0;
        for (const QString& topic : topics)
            for (const QByteArray& payload : malformed) {
                publisher.publish(topic, payload, 1);
                ++sent;
            }
        for (int n = 0; n < kBigPushes; ++n) {
            publisher.publish(topics.at(n % topics.size()), bigPayload(n), 1);
            ++sent;
            // The publisher's queue is let out as it goes, not held whole.
            test::waitFor([&] { return received >= sent - 4; }, scenario::kPatience);
        }
        const qint64 expected = qint64(round) * sent;
        if (!test::waitFor([&] { return received >= expected; }, 4 * scenario::kPatience)) {
            std::fprintf(stderr, "round %d: %lld of %lld pushes came\n", round, static_cast<long long>(received),
                         static_cast<long long>(expected));
            return 2;
        }
        // What the pushes started (reports, print tasks, the refetches of
        // the topics that ask the back-end again) has run its course; the
        // store's record of those requests is the harness's, not the terminal's.
        test::spin(std::chrono::seconds(3));
        store.backend().clearRequests();
        ends << residentMb();
        std::printf("round %d: %lld pushes, %lld MB", round, static_cast<long long>(sent),
                    static_cast<long long>(ends.last()));
#if defined(__GLIBC__)
        // What of it is in use, and what the allocator holds freed (its
        // pages in the figure above unless they were handed back).
        const struct mallinfo2 heap = mallinfo2();
        std::printf(" (main heap: %zu MB in use, %zu MB freed)", heap.uordblks >> 20, heap.fordblks >> 20);
#endif
        std::printf("\n");
        std::fflush(stdout);
    }
    int status = 0;
    const qint64 highest = ends.isEmpty() ? 0 : *std::max_element(ends.cbegin(), ends.cend());
    std::printf("highest round end: %lld MB (budget %lld MB)\n", static_cast<long long>(highest),
                static_cast<long long>(kRoundBudgetMb));
    if (checkBudgets && highest > kRoundBudgetMb) status = 1;
    if (ends.size() >= 3) {
        const qint64 climb = ends.last() - ends.at(1);
        std::printf("climb after round 2: %lld MB (budget %lld MB)\n", static_cast<long long>(climb),
                    static_cast<long long>(kClimbBudgetMb));
        if (checkBudgets && climb > kClimbBudgetMb) status = 1;
    }
    publisher.disconnectFromBroker();
    terminal.quitByCloseButton();
    return status;
}
