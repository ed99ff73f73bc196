// A terminal's start and its sale, without screens: the restart test kills it
// at random moments and starts it again on the same files.
//
//   cart_restart_child <folder> add|park|recall
//
// Every mode starts as the application does: the preference store opened
// (a damaged file deleted), the cart type built from it, then the saved
// cart read back as the first menu load does; it prints "restored <count>".
//   add:    adds one tea after another, printing "added <count>" after each
//           add and "saved <count>" after each tenth, once it is on the disk.
//   park:   adds three teas, parks the sale, prints "parked" and ends.
//   recall: recalls the newest parked order, prints "recalled <count>" and
//           kills itself at once.
#include "fixture_backend/fixture_backend.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/checkstand/local/order_stash.h"
#include "pages/checkstand/local/order_stash_count.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/providers.h"
#include "request/kelo_http_manager.h"
#include "services/db/kelo_db.h"
#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

#include <csignal>
#include <cstdio>
#include <optional>

namespace {

using namespace kelo;

template <typename T>
T awaitValue(const Future<T>& f) {
    std::optional<T> value;
    QEventLoop loop;
    QObject receiver;
    f.then(&receiver, [&](const T& v) {
        value = v;
        loop.quit();
    });
    if (!value) loop.exec();
    return *value;
}

void say(const char* what, qint64 n = -1) {
    if (n >= 0) std::printf("%s %lld\n", what, static_cast<long long>(n));
    else std::printf("%s\n", what);
    std::fflush(stdout);
}

Json okBody() {
    return Json(Json::Object{{QStringLiteral("code"), Json(qint64(0))},
                             {QStringLiteral("msg"), Json(QString())},
                             {QStringLiteral("data"), Json()}});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QByteArray mode(argv[2]);

    auto opened = safeInitPrefs(dir.filePath(QStringLiteral("prefs.json")), {});
    if (!opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error().message));
        return 1;
    }
    std::shared_ptr<PreferenceStore> prefs(std::move(opened).value());
    if (!prefs->getInt(QStringLiteral("KELO_STORE_ID"))) {
        if (!prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 35) || !prefs->setInt(QStringLiteral("KELO_STORE_ID"), 107))
            return 1;
    }

    // The cart calls of park and recall go to a back-end that takes them.
    fixture::FixtureBackend backend;
    if (!backend.listen()) return 1;
    for (const char* path : {"api/store/v1/assistant/cart/empty-cart", "api/store/v1/assistant/cart/batch-add",
                             "api/store/v1/assistant/cart/check-goods"})
        backend.addRule({.path = QString::fromLatin1(path), .body = okBody()});
    KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});

    ProviderScope scope;
    scope.overrideWith(sharedPreferencesProvider, prefs);
    scope.read(settleCartTypeProvider);
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    const GoodsDetailModel tea = test::cartGoods(100, test::cartSpec(5, 9.9));
    menu->setGoodsDetail(KeloMenuDatabase::kTakeAwayChannel, tea);
    menu->setGoodsDetail(KeloMenuDatabase::kDineInChannel, tea);
    menu->restoreSavedCart();
    say("restored", menu->cartInfo().count);
    // Only looks at the restored bag and dies, so nothing it does is saved.
    if (mode == "look") std::raise(SIGKILL);

    if (mode == "add") {
        for (int i = 1;; ++i) {
            if (!test::addToCart(*menu, tea)) return 1;
            say("added", menu->cartInfo().count);
            if (i % 10 == 0) {
                if (!prefs->flush()) return 1;
                say("saved", menu->cartInfo().count);
            }
        }
    }

    KeloDatabase db(dir.filePath(QStringLiteral("kelo.sqlite")));
    CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
    OrderStashCount count(35, 107, &db);
    CurrentStashedOrderRp current;
    OrderRemarkConfigRp remarks;
    MustPlanRequire mustPlan;
    OrderStashServices s;
    s.sale = sale;
    s.menu = menu;
    s.preferences = prefs.get();
    s.count = &count;
    s.current = &current;
    s.remarks = &remarks;
    s.mustPlan = &mustPlan;
    s.closeDrawer = [](const QVariant&) {};
    OrderStashRp stash(DbOrderStashApi(35, 107, &db), std::move(s));
    if (mode == "park") {
        for (int i = 0; i < 3; ++i)
            if (!test::addToCart(*menu, tea)) return 1;
        if (!awaitValue(stash.handleOrderStash(QStringLiteral("8"), QString(), {}, std::nullopt))) return 1;
        if (!prefs->flush()) return 1;
        say("parked");
        return 0;
    }
    if (mode == "recall") {
        if (!awaitValue(stash.orderStashLsInit())) return 1;
        // The newest order is selected once the list has been read.
        while (current.state().id.value_or(0) == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!awaitValue(stash.orderStashPop())) return 1;
        say("recalled", menu->cartInfo().count);
        std::raise(SIGKILL);
    }
    return 2;
}
