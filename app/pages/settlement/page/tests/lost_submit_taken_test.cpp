// What became of a submit whose answer was lost, as the settlement page's
// checkout reads it from the store (the cart engine services' lostSubmitTaken)
// against the demo store: a table's cash checkout, whether the table then
// waits to be cleared or was cleared with the payment (closed, but not by
// proof of the submit), and a reverse checkout, each asked before its submit
// (not taken) and after it (taken);
// and a store that cannot be asked tells nothing.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "i18n/translations.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/page/reverse/settlement_page_extras.h"
#include "provider/provider_scope.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelo {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kTableInUse = 103;       // A03: eight dishes, unpaid
constexpr qint64 kOtherTableInUse = 106;  // A06: two dishes, unpaid
constexpr qint64 kSeededPaidOrder = 70004;
const QDateTime kLunch(QDate(2026, 12, 18), QTime(12, 15, 0));

class LostSubmitTakenTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(), .now = [] { return kLunch; }});
        ASSERT_TRUE(store->install().ok());
        scope.overrideWith(checkStandNotifierRiver, std::shared_ptr<CheckStandNotifier>(new CheckStandNotifier(&menu)));
        installCartEngineServices(services, &scope);
        ASSERT_TRUE(bool(services.lostSubmitTaken));
    }

    LostSubmitRead taken(const OrderSubmitRequest& body) { return await(services.lostSubmitTaken(body)); }

    // A cash submit paying everything due (the change is the store's own business here).
    static OrderSubmitRequest cashSubmit() {
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(OrderConfirmReq::initial());
        body.cash = true;
        body.cashPrice = 1000.0;
        body.giveChangePrice = 0.0;
        return body;
    }
    void submit(const OrderSubmitRequest& body) {
        auto r = await(SettlementApi().orderSubmitV2(body));
        ASSERT_TRUE(r.taken()) << (r.refusal() ? r.refusal()->message.toStdString() : "not answered");
    }

    std::unique_ptr<demo::DemoStore> store;
    KeloMenuDatabase menu{nullptr};
    ProviderScope scope;
    CheckoutServices services;
};

// A paid table's order names no terminal: paid, whether it waits to be
// cleared or was cleared with the payment, it is closed by a payment that
// proves nothing of this submit, and the cashier reads what the store holds.
TEST_F(LostSubmitTakenTest, a_tables_cash_checkout_found_paid_is_closed_unproven_whether_the_table_waits_or_was_cleared) {
    using Kind = LostSubmitRead::Kind;
    const struct {
        qint64 table;
        qint64 clearAtOnce;
    } cases[] = {{kTableInUse, 0}, {kOtherTableInUse, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clearAtOnce ? "cleared with the payment" : "left to clear");
        OrderSubmitRequest body = cashSubmit();
        body.deskId = c.table;
        body.autoClearDesk = c.clearAtOnce;
        EXPECT_EQ(taken(body).kind, Kind::notTaken) << "the table's order is unpaid";
        ASSERT_NO_FATAL_FAILURE(submit(body));
        const LostSubmitRead read = taken(body);
        EXPECT_EQ(read.kind, Kind::closedUnproven);
        if (c.clearAtOnce) {
            EXPECT_EQ(read.seen, t().settlement.runtime.tableClearedUnproven);
        } else {
            EXPECT_NE(read.seen, t().settlement.runtime.tableClearedUnproven);
            EXPECT_FALSE(read.seen.isEmpty());
        }
    }
}

TEST_F(LostSubmitTakenTest, a_reverse_checkout_is_taken_once_the_order_it_reopened_is_closed_by_it) {
    const Json::Object line{{u"channel"_s, 0},       {u"goodsId"_s, 1},   {u"num"_s, 1},
                            {u"weightValue"_s, 0.0}, {u"specId"_s, 10},   {u"uuid"_s, u"101:1:10"_s},
                            {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
                            {u"type"_s, 0},          {u"md5"_s, u"md5-tea"_s}, {u"price"_s, 12.0},
                            {u"uuidStrForMd5"_s, u"md5-tea"_s}, {u"randomSalt"_s, u""_s}, {u"number"_s, 0},
                            {u"printerId"_s, 0},     {u"isTempGoods"_s, false}};
    ASSERT_TRUE(await(CheckstandApi().goodsAddToCart(line)).taken());
    OrderSubmitRequest body = cashSubmit();
    body.reverseCheckoutOrderId = kSeededPaidOrder;
    EXPECT_EQ(taken(body).kind, LostSubmitRead::Kind::notTaken) << "the paid order stands";
    ASSERT_NO_FATAL_FAILURE(submit(body));
    EXPECT_EQ(taken(body).kind, LostSubmitRead::Kind::taken);
}

// The store answers nothing it can be read by: not known, so nothing is
// closed up and nothing is submitted again.
TEST_F(LostSubmitTakenTest, a_store_that_cannot_be_asked_tells_nothing) {
    for (const char* path : {"api/store/v1/assistant/desk/desk-order", "api/store/v1/assistant/desk/desk-list",
                             "api/order/v1/order/detail"})
        backend.addRule({.path = QString::fromLatin1(path), .status = 502, .rawBody = QByteArray("<html>502</html>")});
    OrderSubmitRequest table = cashSubmit();
    table.deskId = kTableInUse;
    EXPECT_EQ(taken(table).kind, LostSubmitRead::Kind::unknown);
    OrderSubmitRequest reverse = cashSubmit();
    reverse.reverseCheckoutOrderId = kSeededPaidOrder;
    EXPECT_EQ(taken(reverse).kind, LostSubmitRead::Kind::unknown);
}

}  // namespace
}  // namespace kelo
