// The table's screen at the sizes a large restaurant reaches, each against
// its budget (the fastest of five runs, so a shared machine does not decide):
//   - a desk order of 50 add-orders of 20 dishes (1,000 lines), from its
//     answer (read, discounts spread, held) to the painted screen <= 100 ms;
//   - the reload a desk event starts on that screen (the request to the
//     fixture back-end on loopback, its answer, the painted screen) <= 50 ms;
//   - the discount cart of 1,000 lines with 100 item discounts and 50
//     coupons, as read from its answer, mixed and merged for display <= 10 ms;
//   - the move-and-merge dialog over 300 tables in 20 areas: an area tap
//     until the area's tiles are painted <= 16 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "desk_detail_scope.h"
#include "fixture_backend/fixture_backend.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/desk_detail/desk_order_spread.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"
#include "request/kelo_http_manager.h"
#include "request/models/base_api_model.h"
#include "support/test_support.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/recording_navigator.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

const QString kDesk = u"api/store/v1/assistant/desk/"_s;

Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// 50 add-orders of 20 dishes with options and notes, every 10th dish
// returned, every 25th held, 100 item discounts and a deposit.
DeskOrderDetail bigOrder(qint64 salt) {
    DeskOrderDetail d = DeskOrderDetail::empty();
    d.state = 2;
    d.deskInfo = {.holdNum = 12, .id = 6, .name = u"A6"_s};
    d.areaInfo = {.floorName = 1, .id = 11, .name = u"大厅"_s};
    d.deskOrderId = 906;
    d.diningNum = 12;
    d.createTime = u"2026-12-18 11:02:00"_s;
    d.remark = u"生日宴，靠窗"_s;
    d.orderId = 5501;
    d.orderNo = u"20261218110200"_s;
    qint64 id = 1;
    for (int b = 0; b < 50; ++b) {
        AssistantAddGoodsOrder batch;
        batch.id = 100 + b;
        batch.createTime = u"2026-12-18 11:%1:00"_s.arg(10 + b % 50, 2, 10, QLatin1Char('0'));
        batch.orderMemberType = b % 3 == 0 ? 1 : 0;
        batch.remark = b % 4 == 0 ? u"少冰"_s : QString();
        for (int i = 0; i < 20; ++i, ++id) {
            AssistantAddGoodsItem dish;
            dish.id = id;
            dish.goodsName = u"招牌菜 %1"_s.arg(id + salt);
            dish.num = 1 + id % 3;
            dish.totalPrice = 12.5 * double(dish.num);
            dish.state = id % 10 == 0 ? -1 : 0;
            dish.waitCall = id % 25 == 0 ? 1 : 0;
            dish.md5 = u"m%1"_s.arg(id);
            dish.uuid = u"2001:%1"_s.arg(id);
            dish.attrStruct = {GoodsCartExtra{.name = u"热"_s}, GoodsCartExtra{.name = u"大份"_s}};
            if (id % 5 == 0) dish.remark = u"不要香菜"_s;
            batch.addGoods.append(dish);
            if (id % 10 == 3) {
                AssistantOrderCashierDiscountJoinGoods off;
                off.md5 = dish.md5;
                off.cashierDiscountId = 3;
                off.discountType = 0;
                off.discountValue = 8.5;
                off.goodsNum = 1;
                off.color = u"5369F8"_s;
                d.cashierDiscountGoods.append(off);
            }
        }
        d.addGoodsOrder.append(batch);
    }
    d.allGoodsNum = d.orderGoodsNum = 2000;
    d.goodsPrice = d.sellPrice = d.payPrice = 25000;
    DepositInfo deposit;
    deposit.has = true;
    deposit.deposit = 200;
    d.depositInfo = deposit;
    return d;
}

// The screen of a table with the big order, its first load done.
struct DetailFixture {
    QTemporaryDir dir;
    fixture::FixtureBackend backend;
    ProviderScope scope;
    test::DeskDetailScope app;
    std::unique_ptr<test::RecordingNavigator> nav;
    DeskDetailPage* page = nullptr;
    QByteArray answer;
    bool ok = false;

    DetailFixture() {
        KeloScale::setScreenSize({1024, 768});
        if (!backend.listen().ok()) return;
        KeloHttpManager::resetInstance();
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        if (!app.fill(scope, dir.filePath(u"prefs.json"_s), u"大厅"_s)) return;
        answer = Json::write(envelope(bigOrder(0).toJson()));
        backend.addRule({.path = kDesk + u"getServiceFee"_s, .body = envelope(Json::object({}))});
        backend.addRule({.path = kDesk + u"desk-order"_s, .rawBody = answer});
        nav = std::make_unique<test::RecordingNavigator>([](const QString&, const QVariant&) { return new QWidget; });
        scope.attachTo(nav.get());
        nav->pushPage(new QWidget, u"/desk/panel"_s);
        nav->resize(1024, 768);
        nav->show();
        (void)QTest::qWaitForWindowExposed(nav.get());
        page = new DeskDetailPage(6);
        nav->pushPage(page, u"/desk/detail"_s, 6);
        ok = test::waitFor([&] { return !page->isLoading(); }, std::chrono::seconds(20));
        test::spin(std::chrono::milliseconds(50));
    }
    ~DetailFixture() {
        nav.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KeloHttpManager::resetInstance();
    }
    void paint() {
        // The screen builds itself once a turn after the changes of a load;
        // then the grab paints it as it stands.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QPixmap shot = nav->grab();
        benchmark::DoNotOptimize(shot);
        // The screen it replaced goes on the next turn, as in the application.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Made at first use and dropped before the application ends.
std::unique_ptr<DetailFixture> gDetail;
DetailFixture& detail() {
    if (!gDetail) gDetail = std::make_unique<DetailFixture>();
    return *gDetail;
}

void BM_DeskOrderAnswerToPaint(benchmark::State& state) {
    DetailFixture& f = detail();
    if (!f.ok) return state.SkipWithError("the table's screen did not load");
    DeskDetailRepository* repo = f.scope.read(deskDetailRepositoryProvider);
    for (auto _ : state) {
        auto json = Json::parse(f.answer);
        auto read = BaseApiModelEx<DeskOrderDetail>::fromJson(*json, &DeskOrderDetail::fromJson);
        if (!read || !read->data) return state.SkipWithError("the order does not read");
        DeskOrderDetail order = std::move(*read->data);
        spreadDeskOrderDiscounts(order);
        repo->setState(std::move(order));
        f.paint();
    }
    state.counters["lines"] = 1000;
}
BENCHMARK(BM_DeskOrderAnswerToPaint)->Apply(bench::withMin);

void BM_DeskPushReload(benchmark::State& state) {
    DetailFixture& f = detail();
    if (!f.ok) return state.SkipWithError("the table's screen did not load");
    DeskDetailRepository* repo = f.scope.read(deskDetailRepositoryProvider);
    for (auto _ : state) {
        // What the push updater does on an event for the table on screen.
        bool done = false;
        repo->fetch({.notClearMember = true}).then(f.page, [&](bool) { done = true; });
        if (!test::waitFor([&] { return done; }, std::chrono::seconds(5))) return state.SkipWithError("no answer");
        f.paint();
    }
}
BENCHMARK(BM_DeskPushReload)->Apply(bench::withMin);

// The discount cart's answer: 1,000 lines, 100 item discounts, 50 coupons.
QByteArray bigCartAnswer() {
    CartListModel cart;
    for (int i = 0; i < 1000; ++i) {
        GoodsCartStruct l;
        l.goodsId = 100 + i % 200;
        l.goodsName = u"招牌菜 %1"_s.arg(i);
        l.name = l.goodsName;
        l.number = 1 + i % 4;
        l.unitPrice = 9.9 + i % 13;
        l.originalPrice = l.unitPrice;
        l.totalPrice = l.unitPrice * double(l.number);
        l.uuid = u"u-%1"_s.arg(i);
        l.md5 = u"m-%1"_s.arg(i);
        cart.list.append(l);
    }
    QList<AssistantCashierDiscountJoinGoods> discounts;
    for (int i = 0; i < 100; ++i) {
        AssistantCashierDiscountJoinGoods d;
        d.md5 = u"m-%1"_s.arg(i * 7);
        d.goodsNum = 1;
        d.cashierDiscountId = 3 + i % 4;
        d.discountType = i % 2;
        d.discountValue = i % 2 ? 2 : 8.5;
        d.name = u"会员折扣"_s;
        d.color = u"5369F8"_s;
        discounts.append(d);
    }
    cart.oldCashierDiscountJoinGoods = discounts;
    QList<TiktokVerifySelectedCoupon> douyin;
    QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituan;
    for (int i = 0; i < 50; ++i) {
        if (i % 2) {
            TiktokVerifySelectedCoupon c;
            c.md5 = u"m-%1"_s.arg(3 + i * 11);
            douyin.append(c);
        } else {
            AssistantSaleMeituanVerifyReqSelectedCouponInfo c;
            c.md5 = u"m-%1"_s.arg(3 + i * 11);
            meituan.append(c);
        }
    }
    cart.oldSaleDouyinVerifySelectedCoupon = douyin;
    cart.oldSaleMeituanVerifySelectedCoupon = meituan;
    cart.totalPrice = 30000;
    return Json::write(envelope(cart.toJson()));
}

void BM_DeskDiscountCartLoadAndMerge(benchmark::State& state) {
    // The answer is read on the HTTP client's worker threads; what the screen
    // waits for on its own thread is the mix into the bag's lines and the merge
    // into display rows.
    static const std::optional<CartListModel> answer = [] {
        auto json = Json::parse(bigCartAnswer());
        auto read = BaseApiModelEx<CartListModel>::fromJson(*json, &CartListModel::fromJson);
        return read && read->data ? std::optional<CartListModel>(*read->data) : std::nullopt;
    }();
    if (!answer) return state.SkipWithError("the cart does not read");
    DeskOrderGoodsLsForRender render;
    for (auto _ : state) {
        CartListModel cart = *answer;
        cart.list = DeskOrderCartLsRepo::discountMixToGoodsLs(cart, false);
        render.goodsLsMergeByDiscount(cart);
        benchmark::DoNotOptimize(render.goodsLs());
    }
    state.counters["rows"] = double(render.goodsLs().size());
}
BENCHMARK(BM_DeskDiscountCartLoadAndMerge)->Apply(bench::withMin);

// 300 tables in 20 areas, answered by area as the back-end does.
void serveTables(fixture::FixtureBackend& backend) {
    Json::Array areas;
    for (int a = 0; a < 20; ++a)
        areas.push_back(Json::object({{"floorName", 1 + a / 5}, {"id", 11 + a}, {"name", u"区域%1"_s.arg(a + 1)}}));
    backend.addRule({.path = kDesk + u"desk-area"_s, .body = envelope(Json::object({{"areaList", Json(areas)}}))});
    backend.addRule({.path = kDesk + u"desk-list"_s, .respond = [](const fixture::RecordedRequest& r) {
                         const qint64 areaId = r.queryValue(u"areaId").value_or(u"-1"_s).toLongLong();
                         DeskListForConsole list;
                         for (int i = 0; i < 300; ++i) {
                             if (areaId >= 0 && 11 + i % 20 != areaId) continue;
                             AssistantDeskItem d;
                             d.id = 1000 + i;
                             d.title = u"T%1"_s.arg(i + 1, 3, 10, QLatin1Char('0'));
                             d.name = u"区域%1"_s.arg(i % 20 + 1);
                             d.floorName = 1 + (i % 20) / 5;
                             d.state = i % 5;
                             d.holdNum = 4 + i % 6;
                             d.diningNum = d.state ? 1 + i % 6 : 0;
                             d.price = d.state ? 88.5 : 0;
                             list.list.append(d);
                         }
                         return fixture::FixtureReply{.body = envelope(list.toJson())};
                     }});
}

void BM_DeskMoveDialogAreaSwitch(benchmark::State& state) {
    DetailFixture& f = detail();
    if (!f.ok) return state.SkipWithError("the table's screen did not load");
    serveTables(f.backend);
    auto* dialog = new DeskDoubleSelectorDialog(u"changeDesk"_s, 0, 0);
    (void)KeloNavigator::showDialog(f.page, dialog);
    DeskPicker* picker = dialog->picker();
    if (!test::waitFor([&] { return picker->areas().size() >= 20 && picker->desks().size() == 300; }, std::chrono::seconds(10)))
        return state.SkipWithError("the dialog did not load");
    int next = 0;
    for (auto _ : state) {
        const qint64 areaId = 11 + next++ % 20;
        picker->selectArea(areaId);
        const bool shown = test::waitFor(
            [&] {
                return picker->tiles().size() == 15 &&
                       picker->desks().value(0).name == u"区域%1"_s.arg(areaId - 10);
            },
            std::chrono::seconds(5));
        if (!shown) return state.SkipWithError("the area's tables did not come");
        QPixmap shot = dialog->grab();
        benchmark::DoNotOptimize(shot);
    }
    KeloNavigator::pop(dialog);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_DeskMoveDialogAreaSwitch)->Apply(bench::withMin);

const std::map<std::string, double> kBudgetMs = {{"BM_DeskOrderAnswerToPaint", 100},
                                                 {"BM_DeskPushReload", 50},
                                                 {"BM_DeskDiscountCartLoadAndMerge", 10},
                                                 {"BM_DeskMoveDialogAreaSwitch", 16}};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The terminal's fonts and palette, as start-up installs them.
    kelo::KeloTheme::install(app);
    const int rc = kelo::bench::runWithBudgets(argc, argv, kBudgetMs);
    gDetail.reset();
    return rc;
}
