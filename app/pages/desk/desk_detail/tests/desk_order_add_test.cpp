// Sending the sale's cart to the desk against the fixture back-end: the
// request built from the menu cache (printers, coupons, cashier discounts,
// note), the own-change marks, the re-opening of a paid desk, the busy hold
// after the answer and what a taken or refused order leaves behind.
#include "api_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/settlement/flow/timer_source.h"
#include "provider/providers.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/tests/recording_navigator.h"

#include <QLabel>
#include <QPointer>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_order_add_test {

// The same constants script the fixture's answers and pick out the recorded requests, so a count
// such as requestsTo(kAdd) speaks of the very path a rule was set for.
const QString kAdd = u"api/store/v1/assistant/order/add-desk-order"_s;
const QString kClear = u"api/store/v1/assistant/desk/order-clear"_s;
const QString kOpen = u"api/store/v1/assistant/desk/order-open"_s;
const QString kLink = u"api/store/v1/assistant/desk/desk-link-member"_s;
const QString kDetail = u"api/store/v1/assistant/desk/desk-order"_s;

// The message follows from the code: envelope(0) is an accepted answer with "ok", envelope(7) a
// refusal with "refused". Leaving out the data suits the calls whose answer carries none, such as
// an add or a link.
Json envelope(int code, Json data = Json()) {
    return Json::object({{"code", code}, {"msg", code ? "refused" : "ok"}, {"data", std::move(data)}});
}

// The md5 comes from the goods id, 9 giving "m9", which is how coupons and order batches below are
// matched to a line. The printer sits in reqParams, and nullopt leaves the key out altogether:
// that is another case than a printer id of 0, which is written.
GoodsCartStruct lineWithPrinter(qint64 goodsId, std::optional<qint64> printerId) {
    GoodsCartStruct l;
    l.goodsId = goodsId;
    l.md5 = u"m"_s + QString::number(goodsId);
    l.number = 1;
    const Json params = printerId ? Json::object({{"goodsId", goodsId}, {"printerId", *printerId}})
                                  : Json::object({{"goodsId", goodsId}});
    l.reqParams = params.toObject();
    return l;
}

class DeskOrderAddTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        // A fatal failure in SetUp keeps the test body from running, so no case goes on without a
        // preference store.
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        scope.overrideWith(sharedPreferencesProvider, prefs);
        menu = std::make_shared<KeloMenuDatabase>(prefs.get());
        scope.overrideWith(keloMenuDatabaseProvider, menu);
        sale = std::make_shared<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = std::chrono::milliseconds(1)});
        scope.overrideWith(checkStandNotifierRiver, sale);
        auto env = std::make_shared<DeskServiceFeeEnv>();
        // Looked up in the sale at the time of the call, so a desk the sale takes on later is seen
        // without setting the environment up again.
        env->deskInService = [this] { return sale->deskInService; };
        env->settleCartType = [] { return qint64(2); };
        // The environment and the repository share one manual clock; a single advance() moves the
        // timers of both.
        env->timers = &timers;
        scope.overrideWith(deskServiceFeeEnvProvider, env);
        auto hooks = std::make_shared<DeskDetailHooks>();
        // The own-change marks and the openings go into one list, which lets a case compare their
        // order with each other and not just their presence.
        hooks->selfStatusChangeMark = [this](const QString& mark) { marks << mark; };
        // The opening is answered here from `opens` and sends no request. It therefore shows up in
        // `marks`, as "open 3 6 birthday" for three guests at desk 6, and not among the back-end's
        // requests.
        hooks->deskOpen = [this](qint64 diningNum, qint64 deskId, const QString& remark) {
            marks << u"open %1 %2 %3"_s.arg(diningNum).arg(deskId).arg(remark);
            return Future<bool>::ready(opens);
        };
        hooks->cashierEquipmentId = [] { return u"EQ-1"_s; };
        scope.overrideWith(deskDetailHooksProvider, hooks);
        AssistantDeskItem served;
        served.id = 6;
        // The served desk and the repository's own desk id are set separately; both must name 6,
        // the id the cases expect in the requests.
        scope.read(deskInServiceProvider)->set(served);
        repo()->deskId = 6;
        // Default answers that accept. A rule added later for the same path goes before an earlier
        // one, which is how a case replaces them, for instance with a refused link.
        for (const QString& path : {u"api/store/v1/assistant/cart/empty-cart"_s, kClear, kLink})
            backend.addRule({.path = path, .body = envelope(0)});
        DeskOrderDetail detail = DeskOrderDetail::empty();
        detail.deskInfo.id = 6;
        // The 4 marks a reload: the sale's desk gets this number of goods once the order has been
        // read again.
        detail.orderGoodsNum = 4;
        detail.state = 2;
        backend.addRule({.path = kDetail, .body = envelope(0, detail.toJson())});
    }
    // Hands over the manual clock at every access. SetUp makes the first one, so a hold started by
    // a case already runs on `timers` and ends by advance(), not by waiting.
    DeskDetailRepository* repo() {
        DeskDetailRepository* r = scope.read(deskDetailRepositoryProvider);
        r->timers = &timers;
        return r;
    }
    // Gives the latest send, or an empty value when nothing was sent, so that last() is not called
    // on an empty list.
    Json sentAdd() const {
        const auto adds = backend.requestsTo(kAdd);
        return adds.isEmpty() ? Json() : *adds.last().bodyJson();
    }

    // The order of the members matters, as they are destroyed from the last to the first. The
    // scope goes before the timers its objects point to, and the menu is declared after the
    // preferences, of which it is given a bare pointer.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<KeloMenuDatabase> menu;
    std::shared_ptr<CheckStandNotifier> sale;
    ManualTimerSource timers;
    ProviderScope scope;
    QStringList marks;
    bool opens = true;
};

TEST_F(DeskOrderAddTest, the_order_carries_the_printers_coupons_discounts_and_note_of_the_cart) {
    // An id of -1 stands for no discount, while 0 is a real choice, the custom one. A plain check
    // for a non-zero id would drop it, hence the row with 0.
    struct Case {
        const char* what;
        qint64 orderDiscountId;
        bool orderDiscountSent;
    } cases[] = {{"no order discount", -1, false}, {"a custom one", 0, true}, {"a store one", 12, true}};
    for (const Case& c : cases) {
        backend.addRule({.path = kAdd, .body = envelope(0)});
        CartListModel cart = CartListModel::empty();
        // Three lines for one printer entry: 9 has printer 5 and is listed, 10 has no printer key
        // and 11 has printer 0, and both of these are left out.
        cart.list = {lineWithPrinter(9, 5), lineWithPrinter(10, std::nullopt), lineWithPrinter(11, 0)};
        menu->setCartInfo(cart);
        AssistantSaleMeituanVerifyReqSelectedCouponInfo two, one;
        two.md5 = u"m9"_s;
        // The coupons are keyed by the md5 of their line. Two units on m9 and one on m10 make 2 +
        // 1 = 3 entries in the request, not two.
        two.goodsNum = 2;
        one.md5 = u"m10"_s;
        one.goodsNum = 1;
        menu->meituanVerifyGoodsMap = {{u"m9"_s, two}, {u"m10"_s, one}};
        AssistantCashierDiscountJoinOrder order = AssistantCashierDiscountJoinOrder::none();
        order.cashierDiscountId = c.orderDiscountId;
        menu->cashierDiscountJoinOrder = order;
        repo()->orderRemark = u" window seat "_s;
        marks.clear();

        EXPECT_TRUE(await(repo()->deskOrderAdd(0, {{u"u-1"_s, u"less ice"_s}}))) << c.what;
        const Json body = sentAdd();
        // The count is nine in all three rows, so an order discount that is not set still takes
        // its place in the body, as a null.
        EXPECT_EQ(body.toObject().size(), 9u);
        EXPECT_EQ(body[u"deskId"].toInt(), 6);
        // The spaces around the note are part of the check: it goes out as typed, untrimmed.
        EXPECT_EQ(body[u"remark"].toString(), u" window seat "_s);
        EXPECT_EQ(body[u"cashierEquipmentId"].toString(), u"EQ-1"_s);
        ASSERT_EQ(body[u"orderGoodsRemark"].size(), 1);
        EXPECT_EQ(body[u"orderGoodsRemark"].at(0)[u"remark"].toString(), u"less ice"_s);
        ASSERT_EQ(body[u"goodsPrinter"].size(), 1) << "only lines with a printer";
        EXPECT_EQ(body[u"goodsPrinter"].at(0)[u"printerId"].toInt(), 5);
        EXPECT_EQ(body[u"goodsPrinter"].at(0)[u"goodsId"].toInt(), 9);
        EXPECT_EQ(body[u"saleMeituanVerifySelectedCoupon"].size(), 3) << "one entry per covered unit";
        EXPECT_TRUE(body[u"saleDouyinVerifySelectedCoupon"].isNull());
        EXPECT_TRUE(body[u"cashierDiscountJoinGoods"].isNull());
        EXPECT_EQ(!body[u"cashierDiscountJoinOrder"].isNull(), c.orderDiscountSent) << c.what;
        // With member 0 no link is marked; adding the dishes is the one change announced.
        EXPECT_EQ(marks, QStringList{u"selfAddDish"_s});

        // Taken: the note, coupons and discounts go and the desk reloads.
        EXPECT_TRUE(repo()->orderRemark.isEmpty());
        EXPECT_TRUE(menu->meituanVerifyGoodsMap.empty());
        EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, -1);
        // The reload may still be under way when the send's future is done, so its result is
        // waited for.
        EXPECT_TRUE(test::waitFor([&] { return sale->deskInService.orderGoodsNum == 4; })) << "the desk reloaded";
        // Put back to 0, or the next row's wait would be met at once by this row's 4.
        sale->deskInService.orderGoodsNum = 0;

        // Held for a second after the answer: a second tap sends nothing.
        EXPECT_FALSE(await(repo()->deskOrderAdd(0, {})));
        // Still one send, the first: the requests are not cleared until the end of the row, so a
        // send by the second tap would make it two.
        EXPECT_EQ(backend.requestsTo(kAdd).size(), 1);
        // One millisecond short of the hold and then the last one pin its exact end. The hold has
        // to run out here anyway, since the next row sends again.
        timers.advance(DeskDetailRepository::kAddAcceptedHoldMs - 1);
        EXPECT_TRUE(repo()->deskOrderAdding);
        timers.advance(1);
        EXPECT_FALSE(repo()->deskOrderAdding);
        backend.clearRequests();
    }
}

TEST_F(DeskOrderAddTest, a_paid_desk_is_cleared_reopened_and_linked_before_the_order_and_a_failed_opening_sends_none) {
    DeskOrderDetail paid = DeskOrderDetail::empty();
    paid.state = 4;
    paid.diningNum = 3;
    paid.remark = u"birthday"_s;
    struct Case {
        bool opens;
        // The expected marks also tell where the sequence stops. The guests (3) and the note come
        // from the paid order and reach the opening although the clear goes first, so they must
        // not be lost with the cleared order. When the opening fails, neither the link nor the
        // dishes are marked.
        bool result;
        QStringList marks;
        int adds;
    } cases[] = {
        {true, true, {u"selfDeskClear"_s, u"selfOpenDesk"_s, u"open 3 6 birthday"_s, u"selfMemberLink"_s, u"selfAddDish"_s}, 1},
        {false, false, {u"selfDeskClear"_s, u"selfOpenDesk"_s, u"open 3 6 birthday"_s}, 0},
    };
    backend.addRule({.path = kAdd, .body = envelope(0)});
    for (const Case& c : cases) {
        backend.clearRequests();
        marks.clear();
        opens = c.opens;
        // The clock is not advanced in this test, so the hold of the row before would still be on
        // and the send would be turned away as a second tap.
        repo()->deskOrderAddingStateCancel();
        // Set again for each row, because a taken order reloads the desk and the fixture's answer
        // has state 2, not the paid 4.
        repo()->setState(paid);
        EXPECT_EQ(await(repo()->deskOrderAdd(31, {})), c.result);
        EXPECT_EQ(marks, c.marks);
        const auto clears = backend.requestsTo(kClear);
        ASSERT_EQ(clears.size(), 1);
        EXPECT_EQ((*clears[0].bodyJson())[u"remark"].toString(), t().desk.detail.clearReason.afterCheckout);
        EXPECT_EQ(backend.requestsTo(kAdd).size(), c.adds);
        // The link shares the count of the sends: a failed opening stops the sequence before the
        // member is linked, not just before the dishes go.
        EXPECT_EQ(backend.requestsTo(kLink).size(), c.adds);
        if (c.adds) {
            EXPECT_EQ((*backend.requestsTo(kLink)[0].bodyJson())[u"memberId"].toInt(), 31);
            // Other requests, such as the reload, are left out so that the comparison is about the
            // order of these three alone.
            QStringList order;
            for (const auto& r : backend.requests())
                if (const QString path = fixture::normalizedPath(r.path); path == kClear || path == kLink || path == kAdd) order << path;
            EXPECT_EQ(order, (QStringList{kClear, kLink, kAdd}));
        } else {
            EXPECT_FALSE(repo()->deskOrderAdding) << "a failed opening frees the send at once";
        }
    }
}

TEST_F(DeskOrderAddTest, a_refused_order_keeps_the_local_lines_and_holds_two_seconds) {
    backend.addRule({.path = kAdd, .body = envelope(7)});
    // The table's cart holds this terminal's copy of its line and a line
    // another terminal serving the table added.
    const QString cartPath = u"api/store/v1/assistant/cart/get-list-post"_s;
    const QString removePath = u"api/store/v1/assistant/cart/remove"_s;
    CartListModel table = CartListModel::empty();
    GoodsCartStruct mine = lineWithPrinter(9, std::nullopt);
    mine.id = 90;
    GoodsCartStruct theirs = lineWithPrinter(8, std::nullopt);
    theirs.md5 = u"another-terminal"_s;
    theirs.id = 91;
    // The other terminal's line stands first, so a removal that simply took the first line of the
    // table's cart would be caught.
    table.list = {theirs, mine};
    backend.addRule({.path = cartPath, .body = envelope(0, table.toJson())});
    backend.addRule({.path = removePath, .body = envelope(0)});
    CartListModel cart = CartListModel::empty();
    cart.list = {lineWithPrinter(9, std::nullopt)};
    menu->setCartInfo(cart);
    // The bag's check posted the line to the table's cart before the send.
    backend.addRule({.path = u"api/store/v1/assistant/cart/batch-add"_s, .body = envelope(0)});
    ASSERT_TRUE(await(sale->batchAddToCart()).taken());
    repo()->orderRemark = u"keep"_s;
    EXPECT_FALSE(await(repo()->deskOrderAdd(0, {})));
    EXPECT_TRUE(test::waitFor([&] { return !backend.requestsTo(removePath).isEmpty(); }))
        << "without a member the server's copy goes";
    // Time for a second removal to turn up before they are counted; the wait above ends with the
    // first one.
    test::spin(std::chrono::milliseconds(50));
    ASSERT_EQ(backend.requestsTo(removePath).size(), 1) << "only this terminal's line";
    // The line is removed by its id in the table's cart, 90, and not by its goods id 9. The cart
    // type 2 is the one the environment gives in SetUp.
    EXPECT_EQ(*backend.requestsTo(removePath).first().bodyJson(),
              Json::object({{"channel", 0}, {"id", 90}, {"deskId", 6}, {"cartType", 2}}));
    EXPECT_EQ((*backend.requestsTo(cartPath).first().bodyJson())[u"deskId"].toInt(), 6);
    EXPECT_TRUE(backend.requestsTo(u"api/store/v1/assistant/cart/empty-cart"_s).isEmpty())
        << "the table's cart is never emptied whole: another terminal's line is in it";
    EXPECT_EQ(menu->cartInfo().list.size(), 1) << "the local line stays for another try";
    EXPECT_EQ(repo()->orderRemark, u"keep"_s);
    // The hold after a refusal is longer than after an accepted order. At the end of the accepted
    // time the send must still be held, and the difference between the two then brings the clock
    // exactly to the end of the refused one.
    timers.advance(DeskDetailRepository::kAddAcceptedHoldMs);
    EXPECT_TRUE(repo()->deskOrderAdding);
    timers.advance(DeskDetailRepository::kAddRefusedHoldMs - DeskDetailRepository::kAddAcceptedHoldMs);
    EXPECT_FALSE(repo()->deskOrderAdding);
    EXPECT_TRUE(backend.requestsTo(kDetail).isEmpty()) << "nothing reloads";
}

// Dishes sent from the table's menu while a notice came up over it (a failed
// print's): the menu page closes, back on the table's screen, and the notice
// stays there to be read (before, the notice was closed in the page's place
// and the cashier was left on an emptied menu).
TEST_F(DeskOrderAddTest, a_taken_order_closes_the_menu_under_a_notice_and_leaves_the_notice) {
    backend.addRule({.path = kAdd, .body = envelope(0)});
    test::RecordingNavigator pages([](const QString& route, const QVariant&) -> QWidget* { return new QLabel(route); });
    pages.resize(1024, 768);
    pages.show();
    pages.pushNamed(u"/desk/detail"_s, {});
    // The menu lies over the table's screen and the notice is then opened on the menu page, so
    // closing whatever is topmost would take the notice instead of the page.
    pages.pushNamed(u"/checkstand/menu"_s, {});
    // Two separate signs are watched: the guarded pointer turns null if the label is deleted, and
    // `noticeClosed` is set if the dialog is answered.
    QPointer<QLabel> notice = new QLabel(u"打印失败"_s);
    bool noticeClosed = false;
    QObject receiver;
    KeloNavigator::showDialog(pages.currentPage(), notice).then(&receiver, [&](const QVariant&) {
        noticeClosed = true;
    });
    ASSERT_EQ(pages.dialogCount(), 1);
    CartListModel cart = CartListModel::empty();
    cart.list = {lineWithPrinter(9, std::nullopt)};
    menu->setCartInfo(cart);
    EXPECT_TRUE(await(repo()->deskOrderAdd(0, {})));
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(pages.currentRouteName(), u"/desk/detail"_s) << "back on the table's screen";
    EXPECT_EQ(pages.dialogCount(), 1);
    EXPECT_FALSE(notice.isNull());
    EXPECT_FALSE(noticeClosed) << "the notice is the cashier's to close";
    timers.advance(DeskDetailRepository::kAddAcceptedHoldMs);
    EXPECT_FALSE(repo()->deskOrderAdding);
}

// A send whose answer is lost and whose table's order cannot be read after
// it is neither taken nor refused: the bag and the table's cart stay (taken
// as refused, the dishes went again), the cashier is told, and the next
// Order reads the order before anything goes.
TEST_F(DeskOrderAddTest, a_lost_send_whose_order_cannot_be_read_waits_for_a_read_that_settles_it) {
    // Keeps the untranslated key of each alert, so the checks do not depend on the language, and
    // answers at once with 1, so that a flow waiting for the cashier goes on.
    struct AlertNavigator : test::ToastNavigator {
        QStringList alerts;
        Future<DialogResult> showAlert(const AlertSpec& spec) override {
            alerts << spec.contentKey.key;
            return Future<DialogResult>::ready(1);
        }
    } told;
    Global::setNavigator(&told);
    const QString cartPath = u"api/store/v1/assistant/cart/get-list-post"_s;
    backend.addRule({.path = cartPath, .body = envelope(0, CartListModel::empty().toJson())});
    backend.addRule({.path = u"api/store/v1/assistant/cart/batch-add"_s, .body = envelope(0)});
    // The order as the table held it before the send: one batch of cake.
    DeskOrderDetail before = DeskOrderDetail::empty();
    // The batch with id 1 is the baseline: what the table had before the send must not be taken
    // for proof that the send arrived.
    before.deskInfo.id = 6;
    before.state = 2;
    AssistantAddGoodsOrder cake;
    cake.id = 1;
    AssistantAddGoodsItem cakeDish;
    cakeDish.md5 = u"m8"_s;
    cakeDish.num = 1;
    cake.addGoods = {cakeDish};
    before.addGoodsOrder = {cake};
    // The same order with a new batch: `dishes` of line m9.
    auto withBatch = [&](qint64 dishes) {
        DeskOrderDetail after = before;
        AssistantAddGoodsOrder batch;
        batch.id = 2;
        AssistantAddGoodsItem tea;
        tea.md5 = u"m9"_s;
        tea.num = dishes;
        batch.addGoods = {tea};
        after.addGoodsOrder.append(batch);
        return envelope(0, after.toJson());
    };
    const struct Case {
        const char* what;
        std::optional<Json> read;  // the order as read at the next Order; none: that read fails too
        bool bagChanged;           // a dish added to the bag meanwhile
        DeskDetailRepository::AddOutcome outcome;
        // Lines left in the bag. A send found taken empties an unchanged bag, but a bag changed
        // since is left whole for the cashier to sort out: the tea and the added line make 2.
        qsizetype bagAfter;
    } cases[] = {
        {"the read fails again", std::nullopt, false, DeskDetailRepository::AddOutcome::unknown, 1},
        {"a new batch carries the tea", withBatch(2), false, DeskDetailRepository::AddOutcome::taken, 0},
        {"no new batch", envelope(0, before.toJson()), false, DeskDetailRepository::AddOutcome::notTaken, 1},
        {"a new batch with one tea of the two", withBatch(1), false, DeskDetailRepository::AddOutcome::notTaken, 1},
        {"a new batch carries the tea, the bag changed since", withBatch(2), true,
         DeskDetailRepository::AddOutcome::taken, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order is read before the send so that the repository holds the one-batch order to
        // compare a later read with.
        backend.addRule({.path = kDetail, .body = envelope(0, before.toJson())});
        ASSERT_TRUE(await(repo()->fetch({.notClearMember = true})));
        CartListModel cart = CartListModel::empty();
        GoodsCartStruct tea = lineWithPrinter(9, std::nullopt);
        tea.number = 2;
        cart.list = {tea};
        menu->setCartInfo(cart);
        ASSERT_TRUE(await(sale->batchAddToCart()).taken());
        // Both drops work once and go before the lasting rules. The first loses the answer to the
        // send, the second the read of the order that follows it; together they leave the outcome
        // open.
        backend.addRule({.path = kAdd, .action = fixture::FixtureAction::Drop, .times = 1});
        backend.addRule({.path = kDetail, .action = fixture::FixtureAction::Drop, .times = 1});
        backend.clearRequests();
        told.alerts.clear();

        EXPECT_FALSE(await(repo()->deskOrderAdd(0, {})));
        EXPECT_TRUE(repo()->deskOrderAddUnknown());
        EXPECT_EQ(told.alerts, QStringList{u"desk.detail.feedback.addUnknown"_s});
        test::spin(std::chrono::milliseconds(30));
        // A refused order reads this cart to take its line out, as the refusal test shows, so no
        // read here means the lost send was not handled as a refusal.
        EXPECT_TRUE(backend.requestsTo(cartPath).isEmpty()) << "the table's cart is left as it is";
        EXPECT_EQ(menu->cartInfo().list.size(), 1) << "the bag stays";
        // The hold ends but the doubt does not: the outcome stays unknown until the order is read,
        // which is what the settling below does.
        timers.advance(DeskDetailRepository::kAddRefusedHoldMs);
        ASSERT_FALSE(repo()->deskOrderAdding);

        if (c.bagChanged) {
            CartListModel more = menu->cartInfo();
            more.list.append(lineWithPrinter(10, std::nullopt));
            menu->setCartInfo(more);
        }
        if (c.read)
            backend.addRule({.path = kDetail, .body = *c.read});
        else
            backend.addRule({.path = kDetail, .action = fixture::FixtureAction::Drop, .times = 1});
        told.alerts.clear();
        told.toasts.clear();
        EXPECT_EQ(await(repo()->deskOrderAddSettle()), c.outcome);
        EXPECT_EQ(backend.requestsTo(kAdd).size(), 1) << "the read sends no dishes";
        EXPECT_EQ(repo()->deskOrderAddUnknown(), c.outcome == DeskDetailRepository::AddOutcome::unknown);
        // An outcome still unknown repeats the alert, and a taken order with a changed bag has an
        // alert of its own. A taken order with the bag unchanged is told by a toast instead,
        // checked next.
        const QStringList toldNow = c.outcome == DeskDetailRepository::AddOutcome::unknown
                                        ? QStringList{u"desk.detail.feedback.addUnknown"_s}
                                    : c.bagChanged ? QStringList{u"desk.detail.feedback.addFoundTakenBagChanged"_s}
                                                   : QStringList{};
        EXPECT_EQ(told.alerts, toldNow);
        EXPECT_EQ(told.toasts.contains(t().desk.detail.feedback.addFoundTaken),
                  c.outcome == DeskDetailRepository::AddOutcome::taken && !c.bagChanged);
        EXPECT_TRUE(test::waitFor([&] { return menu->cartInfo().list.size() == c.bagAfter; }))
            << menu->cartInfo().list.size();
        timers.advance(DeskDetailRepository::kAddRefusedHoldMs);
        test::spin(std::chrono::milliseconds(30));
        // Every case ends with nothing unknown.
        if (repo()->deskOrderAddUnknown()) {
            // For the row whose second read fails too: the unchanged order is served, which
            // settles the send as not taken and keeps its doubt out of the next row.
            backend.addRule({.path = kDetail, .body = envelope(0, before.toJson())});
            EXPECT_EQ(await(repo()->deskOrderAddSettle()), DeskDetailRepository::AddOutcome::notTaken);
        }
        menu->setCartInfo(CartListModel::empty());
        timers.advance(DeskDetailRepository::kAddRefusedHoldMs);
    }
    // `told` is local to this test, so the global navigator goes back to the fixture's before it
    // is destroyed.
    Global::setNavigator(&nav);
}

TEST_F(DeskOrderAddTest, linking_a_member_reloads_the_desk_and_its_discount_cart_and_unlinking_clears_the_sales_member) {
    const QString cartPath = u"api/store/v1/assistant/cart/get-list-post"_s;
    backend.addRule({.path = cartPath, .body = envelope(0, CartListModel::empty().toJson())});
    struct Case {
        qint64 memberId;
        bool linkAnswered;
        // Member 0 unlinks, and just that empties the sale's member. A refused link leaves it
        // alone and reloads nothing.
        bool saleMemberKept;
    } cases[] = {{31, true, true}, {0, true, false}, {31, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memberId);
        backend.addRule({.path = kLink, .body = envelope(c.linkAnswered ? 0 : 4)});
        DeskOrderDetail linked = DeskOrderDetail::empty();
        linked.deskInfo.id = 6;
        linked.memberId = c.memberId;
        backend.addRule({.path = kDetail, .body = envelope(0, linked.toJson())});
        backend.clearRequests();
        marks.clear();
        // Set for each row, since the unlinking row empties it.
        sale->selectedMemberInfo.id = 31;
        EXPECT_EQ(await(repo()->deskAndMemberLink(c.memberId)), c.linkAnswered);
        EXPECT_EQ(marks, QStringList{u"selfMemberLink"_s});
        const auto links = backend.requestsTo(kLink);
        ASSERT_EQ(links.size(), 1);
        EXPECT_EQ((*links[0].bodyJson())[u"deskId"].toInt(), 6);
        EXPECT_EQ((*links[0].bodyJson())[u"memberId"].toInt(), c.memberId);
        const int reloads = c.linkAnswered ? 1 : 0;
        EXPECT_TRUE(test::waitFor([&] {
            return backend.requestsTo(kDetail).size() == reloads && backend.requestsTo(cartPath).size() == reloads;
        })) << "the desk and its discount cart reload after a link";
        if (c.linkAnswered) {
            // The discount cart is asked for with the member just linked, and with 0 after an
            // unlink, so its prices are not read for the former member.
            EXPECT_EQ((*backend.requestsTo(cartPath)[0].bodyJson())[u"memberId"].toInt(), c.memberId);
        }
        EXPECT_EQ(sale->selectedMemberInfo.id > 0, c.saleMemberKept);
        // Lets the rest of the row's work finish, so that a late request is not counted in the
        // next row.
        test::spin(std::chrono::milliseconds(50));
    }
}

TEST_F(DeskOrderAddTest, a_loaded_order_brings_its_member_to_the_sale) {
    const QString lookup = u"api/store/v1/assistant/member/assistantMember"_s;
    struct Case {
        const char* what;
        qint64 orderMember;
        qint64 saleMember;
        int lookups;
        qint64 saleMemberAfter;
    } cases[] = {
        {"another member is looked up", 42, 31, 1, 31},
        {"the same member is not looked up again", 31, 31, 0, 31},
        {"an order without a member clears the sale's", 0, 31, 0, 0},
    };
    for (const Case& c : cases) {
        DeskOrderDetail detail = DeskOrderDetail::empty();
        detail.deskInfo.id = 6;
        detail.memberId = c.orderMember;
        backend.addRule({.path = kDetail, .body = envelope(0, detail.toJson())});
        backend.clearRequests();
        sale->selectedMemberInfo.id = c.saleMember;
        EXPECT_TRUE(await(repo()->fetch({.notClearMember = true}))) << c.what;
        // The lookup is not part of what fetch() is awaited for, so it gets time to arrive; the
        // rows that expect none need the same time for an unwanted one to show.
        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(backend.requestsTo(lookup).size(), c.lookups) << c.what;
        if (c.lookups) {
            EXPECT_EQ(backend.requestsTo(lookup)[0].queryValue(u"memberId"), std::optional<QString>(u"42"_s)) << c.what;
        }
        EXPECT_EQ(sale->selectedMemberInfo.id, c.saleMemberAfter) << c.what;
    }
}

}  // namespace desk_order_add_test
