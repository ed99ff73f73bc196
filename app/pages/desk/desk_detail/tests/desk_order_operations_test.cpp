// The table operations against the fixture back-end: what each sends, the
// own-change mark it sets first, the busy flag that refuses a second one, the
// reload after success and what a refusal leaves; the table held after a
// move, a merge and a clear; the desk in service as a copy, reset an event
// later; the order's member looked up only when it is another.
#include "api_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/desk_order_goods_remark.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/settlement/flow/timer_source.h"
#include "provider/providers.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_order_operations_test {

// Common prefix of the table operations, so the cases below name just the last part of a path. It
// must stay above the next constant, which is built from it when the program starts.
const QString kDesk = u"api/store/v1/assistant/desk/"_s;
// The path of the order load. Counting requests to it is how the tests tell whether an operation
// reloaded.
const QString kDetail = kDesk + u"desk-order"_s;

// The code decides the outcome: 0 is taken, anything else refused. Data defaults to null, which is
// enough for operations that just report success.
Json envelope(int code, Json data = Json()) {
    return Json::object({{"code", code}, {"msg", code ? "refused" : "ok"}, {"data", std::move(data)}});
}

class DeskOperationsTest : public test::ApiTest {
protected:
    // Builds from the bottom up, store, menu database, sale, since each is handed a plain pointer
    // to the one before. The overrides are in place before the desk in service and the repository
    // are first read. Each test then starts with table 6 in service, held by the repository, and
    // with an order ready to be served.
    void SetUp() override {
        ApiTest::SetUp();
        // A store in a temporary directory of its own, so no preference carries over from one test
        // to the next.
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        scope.overrideWith(sharedPreferencesProvider, prefs);
        menu = std::make_shared<KeloMenuDatabase>(prefs.get());
        scope.overrideWith(keloMenuDatabaseProvider, menu);
        // A notify time of one millisecond keeps the waits in the tests short.
        sale = std::make_shared<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = std::chrono::milliseconds(1)});
        scope.overrideWith(checkStandNotifierRiver, sale);
        auto env = std::make_shared<DeskServiceFeeEnv>();
        // Reads the sale's desk at the time of the call, so a later change of table is seen.
        env->deskInService = [this] { return sale->deskInService; };
        env->settleCartType = [] { return qint64(2); };
        env->timers = &timers;
        scope.overrideWith(deskServiceFeeEnvProvider, env);
        auto hooks = std::make_shared<DeskDetailHooks>();
        // Keeps the marks in order, so a test can check that exactly the expected one was set and
        // no second one.
        hooks->selfStatusChangeMark = [this](const QString& mark) { marks << mark; };
        hooks->cashierEquipmentId = [] { return u"EQ-1"_s; };
        hooks->reloadDeskPanel = [this] { ++panelReloads; };
        scope.overrideWith(deskDetailHooksProvider, hooks);
        AssistantDeskItem served;
        served.id = 6;
        served.title = u"A6"_s;
        scope.read(deskInServiceProvider)->set(served);
        repo()->deskId = 6;
        serveOrder(6, 0);
        backend.addRule({.path = u"api/store/v1/assistant/cart/empty-cart"_s, .body = envelope(0)});
    }
    // The order of table `desk` with member `memberId`.
    void serveOrder(qint64 desk, qint64 memberId) {
        DeskOrderDetail detail = DeskOrderDetail::empty();
        detail.deskInfo.id = desk;
        detail.deskInfo.name = u"T%1"_s.arg(desk);
        // Derived from the table: table 6 has order 906 and table 8 has 908. A request that
        // carries 906 was therefore made from the order loaded before the operation.
        detail.deskOrderId = 900 + desk;
        detail.memberId = memberId;
        detail.state = 2;
        // Answers each order load whatever table it asks for. Tests must serve the right table
        // before a load and check the requested deskId separately.
        backend.addRule({.path = kDetail, .body = envelope(0, detail.toJson())});
    }
    // Puts the repository on the manual clock at each access, so its delayed panel reload runs
    // when a test advances the time and not by itself.
    DeskDetailRepository* repo() {
        DeskDetailRepository* r = scope.read(deskDetailRepositoryProvider);
        r->timers = &timers;
        return r;
    }
    int sent(const QString& path) const { return int(backend.requestsTo(path).size()); }
    // Needs at least one request to the path, since last() on an empty list is not allowed; the
    // callers await the operation first.
    Json lastBody(const QString& path) const { return *backend.requestsTo(path).last().bodyJson(); }

    // Declared first and so destroyed last, after the store that keeps its file here. In the same
    // way the store outlives the database, and the database outlives the sale, which hold plain
    // pointers to them.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<KeloMenuDatabase> menu;
    std::shared_ptr<CheckStandNotifier> sale;
    ManualTimerSource timers;
    ProviderScope scope;
    QStringList marks;
    int panelReloads = 0;
};

// Runs each operation once refused and once taken, from the same start. A refusal must leave table
// 6 held and load nothing; a success must load the order once, for the table held afterwards.
// Guarded operations then face a load already running, and a load requested while they are out
// themselves.
TEST_F(DeskOperationsTest, each_operation_marks_sends_and_reloads_and_a_refusal_reloads_nothing) {
    AssistantDeskItem target;
    target.id = 8;
    struct Case {
        const char* what;
        QString path;
        // The cases take the repository as an argument, so operations with different parameters
        // and results share one signature.
        std::function<Future<bool>(DeskDetailRepository*)> run;
        QString mark;         // set before the request; empty: none
        bool guarded;         // refused while a load runs
        Json body;            // what is sent (checked key by key)
        qint64 deskAfter;     // the table held after success
    } cases[] = {
        {"bill", u"order-set-willCheckout"_s, [](auto* r) { return r->deskOrderToWillCheck(); }, u"selfWillCheckout"_s,
         true, Json::object({{"deskOrderId", 906}}), 6},
        {"undo bill", u"order-cancel-pay"_s, [](auto* r) { return r->deskOrderPayCancel(); },
         u"selfWillCheckoutCancel"_s, true, Json::object({{"deskOrderId", 906}}), 6},
        {"undo checkout", u"order-revoke-order"_s, [](auto* r) { return r->cancelRollback(); }, u"selfPayCancel"_s, true,
         Json::object({{"deskOrderId", 906}}), 6},
        {"move", u"order-transfer"_s, [target](auto* r) { return r->deskTransform(true, target); },
         QString(), true, Json::object({{"deskOrderId", 906}, {"deskId", 8}, {"print", true}}), 8},
        {"merge", u"merge-desk"_s, [target](auto* r) { return r->deskMerge(target); }, QString(), true,
         Json::object({{"aimDeskId", 8}, {"fromDeskId", 6}}), 8},
        {"return", u"refund-goods"_s,
         [](auto* r) {
             DeskGoodsRefundReq req;
             req.id = 31;
             req.refundTotal = 2;
             req.refundRemark = u"cold"_s;
             // The operation may end without an answer; an empty result counts as not done, so it
             // can be compared like the others.
             return r->goodsRefund(req).map([](const std::optional<bool>& done) { return done.value_or(false); });
         },
         QString(), true, Json::object({{"id", 31}, {"refundTotal", 2}, {"refundRemark", "cold"}}), 6},
        {"transfer dishes", u"orderTransferOfFood"_s, [](auto* r) {
             return r->dishTransform(40, {41, 42}, 9).map([](const std::optional<bool>& done) { return done.value_or(false); });
         },
         QString(), false, Json::object({{"deskId", 9}, {"deskOrderId", 906}, {"dishId", 40}}), 6},
        {"table note", u"desk-order-set-remark"_s, [](auto* r) { return r->openDeskRemarkChange(u"window"_s); },
         QString(), false, Json::object({{"deskId", 6}, {"remark", "window"}}), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = kDesk + c.path;
        // The refusal comes first. The same path then gets a rule with code 0, and the newer rule
        // is the one that answers.
        for (int code : {500, 0}) {
            // Every case starts at table 6 with its order loaded.
            repo()->deskId = 6;
            // Table 6 is served for the starting load and table 8 for whatever follows. The
            // operations that stay at table 6 are also answered with order 8, so the table is set
            // back to 6 on each pass.
            serveOrder(6, 0);
            ASSERT_TRUE(await(repo()->fetch({.notClearMember = true})));
            serveOrder(8, 0);
            // Forgets the starting load; from here one request for the order means one reload.
            backend.clearRequests();
            marks.clear();
            backend.addRule({.path = path, .body = envelope(code)});
            EXPECT_EQ(await(c.run(repo())), code == 0);
            ASSERT_EQ(sent(path), 1);
            const Json body = lastBody(path);
            // Just the listed keys are compared; the request may carry others.
            for (const auto& [key, value] : c.body.toObject()) EXPECT_EQ(body[key], value) << key.toStdString();
            // An operation without a mark must leave the list empty, not add an empty text.
            EXPECT_EQ(marks, c.mark.isEmpty() ? QStringList() : QStringList{c.mark});
            if (code != 0) {
                // An absent request can't be waited for, so a short time is allowed for a wrong
                // reload to appear.
                test::spin(std::chrono::milliseconds(30));
                EXPECT_EQ(sent(kDetail), 0) << "a refusal reloads nothing";
                EXPECT_EQ(repo()->deskId, 6);
                continue;
            }
            EXPECT_EQ(repo()->deskId, c.deskAfter);
            // The operation may answer before its reload has ended, so both the request and the
            // end of loading are waited for. Going on earlier would let this load run into the
            // next pass.
            EXPECT_TRUE(test::waitFor([&] { return sent(kDetail) == 1 && !repo()->isLoading(); })) << "reloaded";
            EXPECT_EQ(backend.requestsTo(kDetail).last().queryValue(u"deskId"),
                      std::optional<QString>(QString::number(c.deskAfter)));
        }
        if (c.guarded) {
            // While a load runs the operation is refused at once without a
            // request, and it is not sent once the load has ended either.
            repo()->deskId = 6;
            serveOrder(6, 0);
            ASSERT_TRUE(await(repo()->fetch({.notClearMember = true})));
            backend.clearRequests();
            // Not awaited: the busy flag has to be up as soon as the call returns, before an
            // answer can arrive.
            Future<bool> load = repo()->fetch({.notClearMember = true});
            ASSERT_TRUE(repo()->isLoading());
            Future<bool> tapped = c.run(repo());
            EXPECT_FALSE(await(tapped));
            EXPECT_TRUE(await(load));
            EXPECT_TRUE(test::waitFor([&] { return !repo()->isLoading(); }));
            // Would catch an operation that was queued behind the load instead of dropped.
            test::spin(std::chrono::milliseconds(30));
            EXPECT_EQ(sent(path), 0);
            EXPECT_EQ(sent(kDetail), 1) << "the load alone";
            // A load asked for while the operation is out (a pushed change of
            // the table) runs once it ends, refused or taken, and is answered.
            for (int code : {500, 0}) {
                repo()->deskId = 6;
                serveOrder(6, 0);
                ASSERT_TRUE(await(repo()->fetch({.notClearMember = true})));
                serveOrder(8, 0);
                // The delay keeps the operation out long enough for the second load to be
                // requested while it runs.
                backend.addRule({.path = path, .body = envelope(code), .delay = std::chrono::milliseconds(100)});
                backend.clearRequests();
                Future<bool> operation = c.run(repo());
                // The operation raises the same flag as a load does, which is what makes the two
                // exclude each other.
                ASSERT_TRUE(repo()->isLoading());
                Future<bool> pushed = repo()->fetch({.notClearMember = true});
                EXPECT_EQ(await(operation), code == 0) << code;
                EXPECT_TRUE(await(pushed)) << "the load asked for meanwhile, after " << code;
                EXPECT_TRUE(test::waitFor([&] { return !repo()->isLoading(); }));
                // After a move or merge that was taken, the waiting load must ask for table 8;
                // after a refusal, for table 6. It must use the table held when it runs, not the
                // one held when it was requested.
                EXPECT_EQ(backend.requestsTo(kDetail).last().queryValue(u"deskId"),
                          std::optional<QString>(QString::number(code == 0 ? c.deskAfter : 6)))
                    << "the table held after the operation";
            }
        }
    }
}

// The checks follow the await directly, without waiting further: a merge that answered before its
// reload would still show table 6 here.
TEST_F(DeskOperationsTest, a_merge_answers_once_the_merged_order_is_read) {
    AssistantDeskItem target;
    target.id = 8;
    backend.addRule({.path = kDesk + u"merge-desk"_s, .body = envelope(0)});
    serveOrder(6, 0);
    ASSERT_TRUE(await(repo()->fetch({.notClearMember = true})));
    serveOrder(8, 0);
    EXPECT_TRUE(await(repo()->deskMerge(target)));
    EXPECT_EQ(repo()->state().deskInfo.id, 8);
    EXPECT_EQ(scope.read(deskInServiceProvider)->state().id, 8) << "the desk in service follows the order";
    EXPECT_EQ(sale->deskInService.id, 8);
}

// The table is let go as soon as the clear is called, before the server answers. A refusal takes
// the id back from the desk in service, which therefore must not be reset until the clear has
// succeeded.
TEST_F(DeskOperationsTest, clearing_holds_no_table_while_answered_and_takes_the_served_one_back_on_refusal) {
    const QString path = kDesk + u"order-clear"_s;
    serveOrder(6, 0);
    ASSERT_TRUE(await(repo()->fetch({.notClearMember = true})));
    marks.clear();
    backend.addRule({.path = path, .body = envelope(500)});
    Future<bool> refused = repo()->deskClose(u"spilled"_s, true, 1);
    // Checked before the future is awaited, while the request is still out.
    EXPECT_EQ(repo()->deskId, 0);
    EXPECT_FALSE(await(refused));
    EXPECT_EQ(repo()->deskId, 6);
    EXPECT_EQ(scope.read(deskInServiceProvider)->state().id, 6);
    const Json body = lastBody(path);
    EXPECT_EQ(body[u"remark"].toString(), u"spilled"_s);
    EXPECT_EQ(body[u"print"].toBool(), true);
    EXPECT_EQ(body[u"refundType"].toInt(), 1);
    EXPECT_EQ(marks, QStringList{u"selfDeskClear"_s});

    backend.addRule({.path = path, .body = envelope(0)});
    EXPECT_TRUE(await(repo()->deskClose(u"done"_s)));
    EXPECT_EQ(repo()->deskId, 0);
    // The reset happens in a later event, so it has to be waited for; the table held by the
    // repository is already 0 above.
    EXPECT_TRUE(test::waitFor([&] { return scope.read(deskInServiceProvider)->state().id == 0; }));
    EXPECT_EQ(sale->deskInService.id, 0);
    // One millisecond short of the delay nothing may happen yet, and the next one triggers the
    // reload. A single reload in the end also shows that the refused clear had not scheduled one,
    // as it would have come due too.
    timers.advance(DeskDetailRepository::kPanelReloadDelayMs - 1);
    EXPECT_EQ(panelReloads, 0);
    timers.advance(1);
    EXPECT_EQ(panelReloads, 1);
}

// With both types 0 there is nothing to print: the answer is false and no request goes out. One
// type is enough, and the other is still sent as 0. The equipment id comes from the hook set up in
// SetUp.
TEST_F(DeskOperationsTest, kitchen_print_needs_a_type_and_tells_the_printer_was_told) {
    const QString path = kDesk + u"order-print"_s;
    backend.addRule({.path = path, .body = envelope(0)});
    ASSERT_TRUE(await(repo()->fetch({.notClearMember = true})));
    EXPECT_FALSE(await(repo()->deskOrderPrint(0, 0)));
    EXPECT_EQ(sent(path), 0);
    EXPECT_TRUE(await(repo()->deskOrderPrint(1, 0)));
    const Json body = lastBody(path);
    EXPECT_EQ(body[u"kitchenPrint"].toInt(), 1);
    EXPECT_EQ(body[u"kitchenAllPrint"].toInt(), 0);
    EXPECT_EQ(body[u"cashierEquipmentId"].toString(), u"EQ-1"_s);
    EXPECT_EQ(body[u"deskOrderId"].toInt(), 906);
}

// Three separate copies are involved: the caller's item, the one in service and the one in the
// sale. Setting the desk passes it on to the sale, but a later change to the caller's item or to
// the sale's copy doesn't travel back.
TEST_F(DeskOperationsTest, the_desk_in_service_is_a_copy_of_what_it_was_given) {
    AssistantDeskItem item;
    item.id = 12;
    item.title = u"B2"_s;
    DeskInService* served = scope.read(deskInServiceProvider);
    served->set(item);
    item.title = u"changed"_s;
    EXPECT_EQ(served->state().title, u"B2"_s);
    EXPECT_EQ(sale->deskInService.title, u"B2"_s);
    sale->deskInService.title = u"the sale's"_s;
    EXPECT_EQ(served->state().title, u"B2"_s);
    // Reset waits for the event to end: whoever resets and reads at once still sees the table.
    served->reset();
    EXPECT_EQ(served->state().id, 12);
    // Both copies are cleared by the one reset.
    EXPECT_TRUE(test::waitFor([&] { return served->state().id == 0 && sale->deskInService.id == 0; }));
}

// The order's member is compared with the one selected in the sale. Equal ids need no request,
// another id starts a lookup, and 0 drops the selection without one, even though the load is
// called with notClearMember.
TEST_F(DeskOperationsTest, the_orders_member_is_looked_up_only_when_it_is_another) {
    const QString memberPath = u"api/store/v1/member/search"_s;
    struct Case {
        const char* what;
        qint64 selected;
        qint64 ordersMember;
        bool lookedUp;
        bool cleared;
    } cases[] = {
        {"the same member", 44, 44, false, false},
        {"another member", 44, 45, true, false},
        {"none on the order", 44, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, because a case may clear it or start a lookup.
        sale->selectedMemberInfo.id = c.selected;
        serveOrder(6, c.ordersMember);
        backend.clearRequests();
        EXPECT_TRUE(await(repo()->fetch({.notClearMember = true})));
        // The lookup isn't part of the awaited load, so it gets a moment to go out, or to show up
        // where none is expected.
        test::spin(std::chrono::milliseconds(30));
        int lookups = 0;
        for (const auto& r : backend.requests())
            if (fixture::normalizedPath(r.path).contains(u"member"_s)) ++lookups;
        EXPECT_EQ(lookups > 0, c.lookedUp);
        // An id below 1 stands for no member selected.
        EXPECT_EQ(sale->selectedMemberInfo.id < 1, c.cleared);
    }
}

// The cart lines form a tree, meal > part > inner, with tea beside the meal. Flattened depth first
// they read meal, part, inner, tea, and the notes come out in that order whatever order the map
// was filled in. A line without a note is left out.
TEST(DeskOrderGoodsRemarks, notes_are_read_depth_first_and_sent_as_typed) {
    GoodsCartStruct meal;
    meal.uuid = u"meal"_s;
    GoodsCartStruct part;
    part.uuid = u"part"_s;
    GoodsCartStruct inner;
    inner.uuid = u"inner"_s;
    part.subCartItem = QList<GoodsCartStruct>{inner};
    meal.subCartItem = QList<GoodsCartStruct>{part};
    GoodsCartStruct tea;
    tea.uuid = u"tea"_s;
    // Built once and shared by the cases, as just the notes differ between them.
    const auto items = deskOrderGoodsRemarkItemsFromCart({meal, tea});
    struct Case {
        const char* what;
        JsonMap<QString> remarks;
        QStringList expected;  // uuid=note
    } cases[] = {
        {"a part's part only", {{u"inner"_s, u"no salt"_s}}, {u"inner=no salt"_s}},
        {"each line before its parts, in list order",
         {{u"tea"_s, u"hot"_s}, {u"part"_s, u"big"_s}, {u"meal"_s, u"fast"_s}},
         {u"meal=fast"_s, u"part=big"_s, u"tea=hot"_s}},
        {"blanks only is no note; blanks around words stay", {{u"meal"_s, u"   "_s}, {u"tea"_s, u" hot "_s}},
         {u"tea= hot "_s}},
        {"notes of lines not in the cart", {{u"gone"_s, u"x"_s}}, {}},
    };
    for (const Case& c : cases) {
        QStringList got;
        // Joins uuid and note into one text, so a single comparison covers order, content and
        // number, and surrounding blanks stay visible.
        for (const auto& r : buildDeskOrderGoodsRemarks(items, c.remarks)) got << r.uuid + u'=' + r.remark;
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

}  // namespace desk_order_operations_test
