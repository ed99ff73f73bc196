// The collect dialog against the fixture back-end: loading and its
// failures, the tiles, the entries and the collect request, the settle
// guards, the online road through recorded pay dialogs, and the pay-status
// poll on a manual clock.
#include "order_collect_test_support.h"
#include "support/cashier.h"
#include "pages/order/widgets/collect/order_collect_amount_dialogs.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"

namespace kelo::test {
namespace {

// Drives the collect dialog the way the cashier does: a payment is entered through the amount
// dialog that opens on top, and what was sent is read back from the requests the fixture back-end
// recorded.
class CollectDialogTest : public CollectTest {
protected:
    // Parses the collect requests recorded so far, in the order they were sent. The list grows
    // over a test until clearRequests, so tests compare its size to prove that a step sent
    // something or sent nothing.
    QList<Json> collectBodies() const {
        QList<Json> out;
        for (const auto& r : backend.requestsTo(kCollectPath)) out << Json::parse(r.body).value();
        return out;
    }
    // With code 0 the answer carries data with payFinish; any other code sends just code and msg,
    // and payFinish is ignored. Calling it again in one test changes the answer, because a rule
    // added later is taken before an earlier one for the same path.
    void collectAnswers(bool payFinish, int code = 0, const char* msg = "ok") {
        backend.addRule({.method = "POST", .path = kCollectPath,
                         .body = code == 0 ? okWith(Json::object({{"orderId", 77}, {"payFinish", payFinish}}))
                                           : Json::object({{"code", code}, {"msg", msg}})});
    }
    // Enters a cash amount through the cash tile and its dialog.
    void payCash(OrderCollectDialog* d, const QString& received) {
        // Needs a loaded dialog with something left to pay: while loading the tile does nothing,
        // and with nothing left it opens an alert, so the cash dialog asserted below would not be
        // there. A failed ASSERT leaves this helper, not the calling test.
        d->cashPaymentPay();
        auto* cashDialog = top<OrderCollectCashPayDialog>();
        ASSERT_NE(cashDialog, nullptr);
        cashDialog->setAmountText(received);
        tapNow(cashDialog->confirmButton());
        flushDeletes();
    }
    // Same road for a custom method. Paying with a method that already has an entry replaces that
    // entry's amount instead of adding a second row.
    void payCustom(OrderCollectDialog* d, const CustomPayment& m, const QString& amount) {
        d->customPaymentPay(m);
        auto* dialog = top<OrderCollectCustomPayDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->setAmountText(amount);
        tapNow(dialog->confirmButton());
        flushDeletes();
    }
};

// --- Loading ----------------------------------------------------------------------

TEST_F(CollectDialogTest, opening_loads_the_collect_information_and_sends_the_order_to_the_display) {
    // The loaded price differs from the order's 50 on purpose, so each check below shows which of
    // the two sources the dialog used.
    info(collectInfo(42.5));
    OrderDetailModel o = order(50);
    o.goods = {OrderDetailGoodsItem{.goodsName = "A", .subtotal = 20, .total = 2}};
    auto* d = open(o);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(780, 449));
    EXPECT_EQ(d->leftPanel()->size(), QSize(360, 297));
    EXPECT_EQ(d->rightPanel()->size(), QSize(360, 297));
    EXPECT_EQ(d->cancelButton()->size(), QSize(120, 44));
    EXPECT_EQ(d->payButton()->size(), QSize(228, 44));
    const auto asked = backend.requestsTo(kCollectInfoPath);
    // Has to be an ASSERT, since asked[0] is read next.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query, QStringLiteral("orderId=77"));
    EXPECT_EQ(backend.requestsTo(kCollectMemberPath).size(), 0) << "no member: no lookup";
    EXPECT_EQ(backend.requestsTo(kCollectPersonPath).size(), 0) << "no on-account permission: no person list";
    EXPECT_DOUBLE_EQ(d->payPrice(), 42.5);
    // One pair is sent from the order on opening and one after the load, so the prices sit at
    // index 1 and 3 of the messages.
    EXPECT_EQ(keys(), (QStringList{"settlementGoods", "settlementPrice", "settlementGoods", "settlementPrice"}));
    EXPECT_EQ(messages[1].second.value("needPayPrice").toDouble(), 50) << "the order's amount first";
    EXPECT_EQ(messages[3].second.value("needPayPrice").toDouble(), 42.5) << "then the loaded one";
    EXPECT_EQ(d->rowTexts(), QStringList{"订单应收=￥42.50"});
    EXPECT_EQ(d->remainingText(), QStringLiteral("￥42.50"));
    EXPECT_FALSE(stack.overlay()->isLoading());
}

// Each case fails the first load in another way, then retries with the Pay button in the same
// dialog and leaves with Cancel. The overlay stops showing loading after the failure, but loaded()
// stays false, and that is what keeps the tiles shut.
TEST_F(CollectDialogTest, a_failed_load_stays_in_loading_cancel_closes_and_pay_retries) {
    struct Case {
        const char* name;
        FixtureRule rule;
        QString toast;
        // Whether the failure also lands in reports. An error code or an answer without data is
        // told to the cashier only; data that is there but cannot be read is reported as well.
        bool reported;
    };
    const QList<Case> cases{
        {"error code", {.method = "GET", .path = kCollectInfoPath, .body = Json::object({{"code", 500}, {"msg", "订单不存在"}})},
         QStringLiteral("订单不存在"), false},
        {"error code without message", {.method = "GET", .path = kCollectInfoPath, .body = Json::object({{"code", 500}, {"msg", ""}})},
         QStringLiteral("网络异常，请检查网络设置"), false},
        {"no data", {.method = "GET", .path = kCollectInfoPath, .body = Json::object({{"code", 0}, {"msg", ""}})},
         QStringLiteral("网络异常，请检查网络设置"), false},
        {"without payments: the read fails",
         {.method = "GET", .path = kCollectInfoPath,
          .body = okWith(Json::object({{"orderId", 77}, {"canCollect", true}, {"payPrice", 5.0}}))},
         QStringLiteral("网络异常，请检查网络设置"), true},
    };
    for (const Case& c : cases) {
        // The last case left a succeeding rule and its recorded requests behind; without clearing
        // both, the request count of 2 below would not hold.
        backend.clearRules();
        backend.clearRequests();
        reports.clear();
        backend.addRule(c.rule);
        // Opened with false because this load does not succeed; the test waits for the overlay to
        // stop loading instead.
        auto* d = open(order(10), false);
        ASSERT_NE(d, nullptr) << c.name;
        ASSERT_TRUE(waitFor([&] { return !stack.overlay()->isLoading(); })) << c.name;
        EXPECT_FALSE(d->loaded()) << c.name;
        EXPECT_EQ(toastText(), c.toast) << c.name;
        EXPECT_EQ(!reports.isEmpty(), c.reported) << c.name;
        // The tiles do nothing while loading.
        d->cashPaymentPay();
        // The collect dialog is still on top, so the tile opened no cash dialog.
        EXPECT_EQ(top<OrderCollectDialog>(), d) << c.name;
        // Pay retries the load, which now succeeds.
        info(collectInfo(10));
        tapNow(d->payButton());
        ASSERT_TRUE(waitFor([&] { return d->loaded(); })) << c.name;
        // One request for the failed load and one for the retry, so the press on Pay sent the load
        // again and just once.
        EXPECT_EQ(backend.requestsTo(kCollectInfoPath).size(), 2) << c.name;
        tapNow(d->cancelButton());
        ASSERT_TRUE(waitFor([&] { return closed; })) << c.name;
        EXPECT_FALSE(result.isValid()) << "Cancel closes without a result: " << c.name;
        flushDeletes();
    }
}

TEST_F(CollectDialogTest, an_order_that_cannot_be_collected_closes_after_the_toast) {
    // The final false marks the order as one that cannot be collected. The load itself succeeds,
    // so this is a different road from the failed loads above, which keep the dialog open.
    info(collectInfo(10, 0, {1}, {}, false));
    open(order(10), false);
    ASSERT_TRUE(waitFor([&] { return closed; }));
    // No result: the opener is not told of a success, unlike the paid read after a lost collect
    // further down.
    EXPECT_FALSE(result.isValid());
    EXPECT_EQ(toastText(), QStringLiteral("支付失败"));
    EXPECT_FALSE(stack.overlay()->isLoading());
    EXPECT_EQ(keys().mid(keys().size() - 1), QStringList{"closeBusy"});
}

// Two things decide on balance payment here: the balance data in the collect information and the
// member lookup that follows when the balance is open. A refusal does not hide the tile; pressing
// it shows the reason as a toast.
TEST_F(CollectDialogTest, the_member_is_looked_up_only_for_an_open_balance_and_a_failed_lookup_refuses_balance) {
    struct Case {
        const char* name;
        Json balance;
        std::optional<Json> member;  // none: the lookup fails with code 500
        int lookups;
        bool canPay;
        // A closed balance brings its own text, which is shown as it is; the failed lookup and the
        // zero amount share the general refusal. Empty when the balance can pay.
        QString refusal;
    };
    const QList<Case> cases{
        {"open balance, lookup answers", collectBalance(80, 30),
         memberWith(1), 1, true, {}},
        {"closed balance: no lookup", collectBalance(80, 30, false, true, "余额未开启"), std::nullopt, 0, false,
         QStringLiteral("余额未开启")},
        {"lookup fails", collectBalance(80, 30), std::nullopt, 1, false,
         QStringLiteral("该笔订单不可用余额支付，请核对订单金额")},
        {"nothing to discount", collectBalance(80, 0), memberWith(0), 1,
         false, QStringLiteral("该笔订单不可用余额支付，请核对订单金额")},
    };
    for (const Case& c : cases) {
        backend.clearRules();
        backend.clearRequests();
        // The cleared rules leave the custom methods without an answer; an empty list adds no
        // tiles of its own.
        backend.addRule({.method = "GET", .path = kCollectCustomPath, .body = customList({})});
        Json data = collectInfo(50, 5);
        // The balance data is added before info() registers the answer; the dialog reads it during
        // open().
        data.toObject().push_back({"balanceData", c.balance});
        info(data);
        backend.addRule({.method = "GET", .path = kCollectMemberPath,
                         .body = c.member ? *c.member : Json::object({{"code", 500}, {"msg", "会员不存在"}})});
        auto* d = open(order(50));
        ASSERT_NE(d, nullptr) << c.name;
        // Zero lookups for the closed balance also means that the failing member rule registered
        // for that case is not reached.
        EXPECT_EQ(backend.requestsTo(kCollectMemberPath).size(), c.lookups) << c.name;
        // Index 0 exists only where a lookup was expected.
        if (c.lookups) {
            EXPECT_EQ(backend.requestsTo(kCollectMemberPath)[0].queryValue(u"memberId").value_or(QString()), QStringLiteral("5")) << c.name;
        }
        EXPECT_EQ(d->canBalancePay(), c.canPay) << c.name;
        EXPECT_TRUE(d->tileLabels().contains(QStringLiteral("余额支付"))) << "a member shows the tile: " << c.name;
        // Loading may have left a toast; hiding it makes sure the text checked below comes from
        // the tile press.
        stack.overlay()->hideToast();
        d->balancePaymentPay();
        if (c.canPay) {
            auto* b = top<OrderCollectBalancePayDialog>();
            ASSERT_NE(b, nullptr) << c.name;
            // The balance is 80, 30 of it may be used and the order is 50, so the dialog offers 30
            // and fills in 30 as the amount.
            EXPECT_EQ(b->availableText(), QStringLiteral("可用余额 ￥30")) << "never more than the discountable amount";
            EXPECT_EQ(b->amountText(), QStringLiteral("30"));
        } else {
            EXPECT_EQ(top<OrderCollectDialog>(), d) << c.name;
            EXPECT_EQ(toastText(), c.refusal) << c.name;
        }
        while (stack.dialogCount() > 0) stack.pop();
        flushDeletes();
    }
}

// --- Tiles --------------------------------------------------------------------------

TEST_F(CollectDialogTest, tiles_follow_the_ways_settings_member_permission_and_custom_methods) {
    // Each row gives the inputs that decide on the tiles and the exact list expected, order
    // included. The prepaid card tile and the custom methods appear in all rows; the others come
    // and go with the inputs.
    struct Case {
        const char* name;
        // The ways alone are not enough for the two online tiles: "no online channel" lists all
        // three ways but no payments, and neither tile shows. In "no cash way" the ways hold just
        // 3, and both the cash and the show-code tile are gone.
        QList<qint64> ways, payments;
        // A member id of 0 stands for no member and leaves out the balance tile; 5 in the first
        // row shows it.
        qint64 memberId;
        PaySettings pay;
        // The on-account tile takes three yeses: this permission, the setting in pay, and a
        // personOnAccount of 1. The last two rows each take one of them away.
        bool onAccountAllowed;
        // The answer below sends a count of 1 with an empty list in all cases, so a tile that
        // followed the count or the list instead of this value would fail a row.
        qint64 personOnAccount;
        QStringList tiles;
    };
    const QStringList customs{"转账", "美团券"};
    const QList<Case> cases{
        {"everything", {1, 2, 3}, {4, 2}, 5, {}, true, 1,
         QStringList{"扫码支付", "出示收款码", "余额支付", "预付卡支付", "现金支付", "挂账消费"} + customs},
        {"no online channel", {1, 2, 3}, {}, 0, {}, false, 0, QStringList{"预付卡支付", "现金支付"} + customs},
        {"scan switched off", {1, 2, 3}, {2}, 0, {.isScanPayEnabled = false}, false, 0,
         QStringList{"出示收款码", "预付卡支付", "现金支付"} + customs},
        {"no cash way", {3}, {2}, 0, {}, false, 0, QStringList{"扫码支付", "预付卡支付"} + customs},
        {"on-account without persons", {1}, {}, 0, {}, true, 0, QStringList{"预付卡支付", "现金支付"} + customs},
        {"on-account switched off", {1}, {}, 0, {.isOnAccountEnabled = false}, true, 1,
         QStringList{"预付卡支付", "现金支付"} + customs},
    };
    for (const Case& c : cases) {
        backend.clearRules();
        backend.clearRequests();
        methods({{.id = 1, .name = "转账", .payType = 7}, {.id = 2, .name = "美团券", .payType = 8}});
        backend.addRule({.method = "GET", .path = kCollectPersonPath,
                         .body = okWith(Json::object({{"count", 1}, {"list", Json(Json::Array{})},
                                                      {"personOnAccount", c.personOnAccount}}))});
        backend.addRule({.method = "GET", .path = kCollectMemberPath, .body = memberWith(0)});
        info(collectInfo(30, c.memberId, c.ways, c.payments));
        // Permissions and settings are put in place before open(), so the dialog sees this case's
        // values from the start.
        perms = c.onAccountAllowed ? QStringList{"CheckstandPay.onAccount"} : QStringList{};
        paySettings = c.pay;
        auto* d = open(order(30));
        ASSERT_NE(d, nullptr) << c.name;
        // Custom methods and on-account persons answer after the dialog shows, so the number of
        // tiles is waited for first and the names are compared afterwards.
        ASSERT_TRUE(waitFor([&] { return d->tileLabels().size() == c.tiles.size(); })) << c.name;
        EXPECT_EQ(d->tileLabels(), c.tiles) << c.name;
        if (c.tiles.size() > 4) {
            // Four 60-wide tiles 32 apart to a row of the 360-wide panel.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Four tiles take 4 x 60 + 3 x 32 = 336 of the 360; a fifth would need 428. So index 3
            // still shares the first row and index 4 starts the next one.
            EXPECT_EQ(d->tile(c.tiles[3])->y(), d->tile(c.tiles[0])->y()) << c.name;
            EXPECT_GT(d->tile(c.tiles[4])->y(), d->tile(c.tiles[0])->y()) << c.name;
        }
        // The person list is requested when both the permission and the setting allow on-account;
        // its first page is asked for once, with an empty keyword.
        if (c.onAccountAllowed && c.pay.isOnAccountEnabled) {
            const auto sent = backend.requestsTo(kCollectPersonPath);
            ASSERT_EQ(sent.size(), 1) << c.name;
            EXPECT_EQ(sent[0].query, QStringLiteral("keywords=&page=1&pageSize=10")) << c.name;
        }
        while (stack.dialogCount() > 0) stack.pop();
        flushDeletes();
    }
}

// The custom methods, the on-account persons and the collect information
// answer after the dialog shows: the tiles there are stay, so a press on
// one across an answer opens its dialog.
TEST_F(CollectDialogTest, a_tile_pressed_across_an_answer_stays_and_opens_its_dialog) {
    const CustomPayment transfer{.id = 1, .name = "转账", .payType = 7};
    methods({transfer});
    info(collectInfo(30, 0, {1, 2, 3}, {2}));
    auto* d = open(order(30));
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(waitFor([&] { return d->tileLabels().contains(QStringLiteral("转账")); }));
    // A QPointer turns null when its widget is deleted, so a tile that was rebuilt shows up below
    // as a null entry instead of a dangling pointer.
    QList<QPointer<SettlementOperatorBtn>> kept;
    for (SettlementOperatorBtn* b : d->tiles()) kept << b;
    const QPointer<SettlementOperatorBtn> cashTile = d->tile(QStringLiteral("现金支付"));
    ASSERT_TRUE(cashTile);
    clickLockRelease();
    // The state is set between press and release, with the same single method as before.
    // Rebuilding the tiles for it would delete the pressed one, and the release would open
    // nothing.
    const auto pressed = test::pressAcross(cashTile.data(), [&] { customs.setState({transfer}); });
    EXPECT_TRUE(pressed.kept) << "the pressed tile was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(waitFor([&] { return top<OrderCollectCashPayDialog>() != nullptr; }));
    stack.pop();
    flushDeletes();
    // Another method listed: the tiles there are stay, the new one joins them.
    customs.setState({transfer, {.id = 2, .name = "美团券", .payType = 8}});
    test::settleInput();
    EXPECT_EQ(d->tileLabels().last(), QStringLiteral("美团券"));
    // Compares widgets, not labels, and by position: the earlier tiles must be the same objects in
    // the same places, with the new method after them.
    for (int i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i]) << "tile " << i << " made anew";
        EXPECT_EQ(d->tiles()[i], kept[i].data());
    }
}

// --- Entries, settling and the collect request ------------------------------------------

TEST_F(CollectDialogTest, cash_over_the_rest_settles_at_once_with_the_money_handed_over) {
    // 100 handed over for 88.5 gives 11.5 change. As the cash covers the rest, the collect request
    // goes out when the cash dialog is confirmed, without a press on Pay.
    info(collectInfo(88.5));
    collectAnswers(true);
    auto* d = open(order(88.5));
    ASSERT_NE(d, nullptr);
    d->printBox()->setChecked(true);
    // The box was just checked, so this tap must clear it; the printReceipt of false in the
    // request body below depends on that.
    tapNow(d->printLabel());  // the text toggles the box too
    EXPECT_FALSE(d->printReceipt());
    payCash(d, QStringLiteral("100"));
    // The row shows what the cash pays off the order, 88.50, and the change stands on a row of its
    // own.
    EXPECT_EQ(d->rowTexts(), (QStringList{"订单应收=￥88.50", "现金=-￥88.50", "找零=￥11.50"}));
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(result.toString(), QStringLiteral("success"));
    const auto bodies = collectBodies();
    ASSERT_EQ(bodies.size(), 1);
    // The request carries the 100 handed over as price next to the change, not the 88.5 due. The
    // text is compared whole, so key order and the decimals count too.
    EXPECT_EQ(Json::write(bodies[0]),
              QByteArray(R"({"orderId":77,"payData":[{"payType":4,"price":100.0,"giveChangePrice":11.5}],"printReceipt":false})"));
    ASSERT_EQ(pay.results.size(), 1);
    // The success dialog and the notice both get the 88.5 of the order, not the 100 received.
    EXPECT_DOUBLE_EQ(pay.results[0].first, 88.5);
    EXPECT_EQ(drawerKicks, 1);
    EXPECT_EQ(cashNotices, QStringList{"88.5"});
    EXPECT_TRUE(keys().contains("settlementPaySuccess"));
    EXPECT_EQ(keys().last(), QStringLiteral("closeBusy"));
}

// Cash that pays it all, its answer lost: never read as unpaid. The
// collect information read after it fails: told so, and the next Pay reads
// it before anything goes; read paid then (the store, or another
// checkstand, took it), the dialog closes as paid with nothing claimed
// here: no drawer, no voice, no success dialog, no second collect.
TEST_F(CollectDialogTest, a_lost_collect_is_read_before_the_next_pay_and_a_paid_read_claims_nothing) {
    info(collectInfo(88.5));
    auto* d = open(order(88.5));
    ASSERT_NE(d, nullptr);
    // The request reaches the back-end and is recorded, but no answer comes back, so the dialog
    // cannot know whether the order was paid.
    backend.addRule({.method = "POST", .path = kCollectPath, .action = fixture::FixtureAction::Drop});
    // Added after the load and limited to one use, so it fails just the read that follows the lost
    // collect; later reads get the collect information again.
    backend.addRule({.method = "GET", .path = kCollectInfoPath, .status = 500, .rawBody = QByteArray("busy"), .times = 1});
    payCash(d, QStringLiteral("100"));
    // Both conditions matter: the alert shows that the cashier was told, and submitting() must
    // have ended before the next settle can start.
    ASSERT_TRUE(waitFor([&] { return top<KeloAlertCustom>() != nullptr && !d->submitting(); })) << "told";
    EXPECT_EQ(top<KeloAlertCustom>()->contentLabel()->text(), t().order.operator_.collectUnknownUnread);
    EXPECT_EQ(backend.requestsTo(kCollectInfoPath).size(), 2) << "the load, then the read after the lost collect";
    stack.pop();
    EXPECT_FALSE(closed);

    // The same false that ends a fresh dialog with a failure toast and no result is read as "paid"
    // here, because a collect whose answer was lost came before it.
    info(collectInfo(88.5, 0, {1, 2, 3}, {2, 3}, false));
    d->handleSettle();
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(result.toString(), QStringLiteral("success")) << "the order is paid: the opener reads it again";
    EXPECT_EQ(collectBodies().size(), 1) << "nothing sent before the read, nothing after it";
    // The load, the failed read after the lost collect, and the read that this settle made before
    // sending anything.
    EXPECT_EQ(backend.requestsTo(kCollectInfoPath).size(), 3);
    EXPECT_TRUE(pay.results.isEmpty()) << "no success shown";
    EXPECT_EQ(drawerKicks, 0);
    EXPECT_TRUE(cashNotices.isEmpty());
    EXPECT_FALSE(keys().contains("settlementPaySuccess"));
}

// Follows one order of 50 through the settle rules: nothing entered, too little entered, a
// replaced and a removed entry, an exact amount, and then two collect requests that do not finish
// the order.
TEST_F(CollectDialogTest, pay_guards_and_mixed_entries) {
    info(collectInfo(50));
    collectAnswers(false);
    const QList<CustomPayment> list{{.id = 1, .name = "转账", .payType = 7}, {.id = 2, .name = "美团券", .payType = 8}};
    methods(list);
    auto* d = open(order(50));
    ASSERT_NE(d, nullptr);
    // Grey is just the look: the button still takes taps and answers with the reason it cannot
    // settle.
    EXPECT_TRUE(d->payButtonGrey());
    tapNow(d->payButton());
    EXPECT_EQ(toastText(), QStringLiteral("请选择收款方式"));
    payCash(d, QStringLiteral("10"));
    EXPECT_TRUE(collectBodies().isEmpty()) << "cash short of the rest only adds the entry";
    tapNow(d->payButton());
    // 50 due less the 10 in cash.
    EXPECT_EQ(toastText(), QStringLiteral("还差 ￥40"));
    payCustom(d, list[0], QStringLiteral("15"));
    payCustom(d, list[1], QStringLiteral("5"));
    payCustom(d, list[0], QStringLiteral("20"));  // replaces the first
    // The second transfer put 20 in place of 15 and kept its row ahead of the voucher. The entries
    // now add up to 35, which leaves 15 open.
    EXPECT_EQ(d->rowTexts(), (QStringList{"订单应收=￥50.00", "现金=-￥10.00", "转账=-￥20.00", "美团券=-￥5.00"}));
    EXPECT_TRUE(collectBodies().isEmpty()) << "custom below the rest does not settle";
    // The index counts entries from 0 and leaves out the amount-due row: cash is 0, the transfer
    // 1, the voucher 2.
    tapNow(d->entryRemoveButton(2));  // the Meituan voucher
    // 50 - 10 - 20 = 20, so the voucher's 5 is open again.
    EXPECT_EQ(d->remainingText(), QStringLiteral("￥20.00"));
    // Custom equal to its rest settles; the back-end says the order is not finished.
    payCustom(d, list[1], QStringLiteral("20"));
    // The request is recorded before its answer is handled; waiting for submitting() as well makes
    // the toast and button checks below see the finished state.
    ASSERT_TRUE(waitFor([&] { return collectBodies().size() == 1 && !d->submitting(); }));
    EXPECT_FALSE(d->payButtonGrey());
    // Only the cash entry carries giveChangePrice, and it does so even when the change is 0.
    // Custom entries are sent under their payType, not their id. The print box was not touched, so
    // printReceipt is true.
    EXPECT_EQ(Json::write(collectBodies()[0]),
              QByteArray(R"({"orderId":77,"payData":[{"payType":4,"price":10.0,"giveChangePrice":0.0},)"
                         R"({"payType":7,"price":20.0},{"payType":8,"price":20.0}],"printReceipt":true})"));
    // An answer of code 0 is not yet a payment: with payFinish false the dialog reports a failure
    // and stays open.
    EXPECT_EQ(toastText(), QStringLiteral("支付失败"));
    EXPECT_EQ(top<OrderCollectDialog>(), d) << "the entries stay for another try";
    EXPECT_EQ(d->entries().entries().size(), 3u);
    // A tile when nothing remains asks to pay now instead.
    d->cashPaymentPay();
    // The three entries cover the 50, so there is nothing a new cash entry could pay; the alert
    // offers to settle with what is there.
    auto* alert = top<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("collectZeroLine"))->text(),
              QStringLiteral("剩余结算金额为<span style=\"color:#E34D59\">￥0</span>，请确认结账"));
    // Takes over from the earlier answer, so the request sent by the alert's confirm button meets
    // an error code, and its message is shown as it came.
    collectAnswers(false, 50010, "订单已关闭");
    tapNow(alert->footer()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return collectBodies().size() == 2 && !d->submitting(); }));
    EXPECT_EQ(toastText(), QStringLiteral("订单已关闭"));
    EXPECT_FALSE(closed);
    // Cash is among the entries, but the drawer opens for a finished payment and neither request
    // finished one.
    EXPECT_EQ(drawerKicks, 0);
}

// A payment added while the cashier holds another row's remove button (an
// IC card's answer comes after its dialog closed) keeps the rows that stay:
// the press ends as one tap and removes its own entry.
TEST_F(CollectDialogTest, a_row_held_across_a_new_payment_is_removed_by_its_tap) {
    info(collectInfo(50));
    const QList<CustomPayment> list{{.id = 1, .name = "转账", .payType = 7}};
    methods(list);
    auto* d = open(order(50));
    ASSERT_NE(d, nullptr);
    payCash(d, QStringLiteral("10"));
    payCustom(d, list[0], QStringLiteral("15"));
    // Button 0 belongs to the cash entry, the first one made. The QPointer notices if its row is
    // rebuilt during the press.
    QPointer<KeloTapArea> cash = qobject_cast<KeloTapArea*>(d->entryRemoveButton(0));
    ASSERT_TRUE(cash);
    // The card entry is added while the button is held down. If the rows were rebuilt then, the
    // release would reach no button or the wrong row.
    const Pressed pressed = pressAcross(cash.data(), [&] {
        d->upsertPayEntry({.kind = CollectPayKind::icCard, .name = QStringLiteral("IC卡"), .amount = 5, .iccardId = 9});
    });
    EXPECT_TRUE(pressed.kept) << "the row was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    // Cash alone is gone: the tap removed the entry it was pressed on, although the list had
    // changed in between.
    EXPECT_EQ(d->rowTexts(), (QStringList{"订单应收=￥50.00", "转账=-￥15.00", "IC卡=-￥5.00"}));
}

// --- Online road -------------------------------------------------------------------------

TEST_F(CollectDialogTest, scan_sends_the_entries_first_then_asks_the_scan_dialog_for_the_rest) {
    // The first payment id, 8589934592, does not fit into 32 bits, so it would come out changed if
    // the ids were narrowed on the way.
    info(collectInfo(50, 5, {1, 3}, {8589934592, 4, 2}));
    collectAnswers(false);
    auto* d = open(order(50));
    ASSERT_NE(d, nullptr);
    payCash(d, QStringLiteral("20"));
    d->thirdPaymentPay(QStringLiteral("wechatScanned"));
    // Checked straight after the call, before any answer: submitting() has to hold from the first
    // moment, or a second press could start another payment.
    EXPECT_TRUE(d->submitting());
    ASSERT_TRUE(waitFor([&] { return pay.scans.size() == 1; }));
    EXPECT_EQ(Json::write(collectBodies()[0]),
              QByteArray(R"({"orderId":77,"payData":[{"payType":4,"price":20.0,"giveChangePrice":0.0}],"printReceipt":true})"));
    const ScanPayRequest& scan = pay.scans[0];
    // 50 less the 20 in cash: the scan dialog asks for the rest, while settlementPrice keeps the
    // full amount.
    EXPECT_DOUBLE_EQ(scan.payPrice, 30);
    EXPECT_DOUBLE_EQ(scan.settlementPrice, 50);
    // The pay parameters have no authCode yet; it is added per call, as withCode does below. The
    // check parameters are the ones a status query would send.
    EXPECT_EQ(Json::write(Json(scan.payParams)), QByteArray(R"({"orderId":77,"payMethod":1,"payType":2})"));
    EXPECT_EQ(Json::write(Json(scan.checkParams)), QByteArray(R"({"memberId":5,"orderId":77,"isQuery":true})"));

    // Pay calls: one at a time, 400000 is a cancel, an error a failure with its message.
    backend.addRule({.method = "POST", .path = kCollectPayPath,
                     .body = Json::object({{"code", 400000}, {"msg", "用户取消"}}), .delay = std::chrono::milliseconds(80)});
    Json::Object withCode = scan.payParams;
    withCode.push_back({"authCode", Json(QStringLiteral("134567890123456789"))});
    std::optional<PayResult> first, second;
    scan.payFn(withCode).then(&receiver, [&](const PayResult& r) { first = r; });
    scan.payFn(withCode).then(&receiver, [&](const PayResult& r) { second = r; });
    ASSERT_TRUE(waitFor([&] { return first && second; }));
    // The second call is refused with its own message and without a request, as the count of 1
    // below confirms.
    EXPECT_EQ(*second, (PayResult{PayStatus::failed, QStringLiteral("请稍后...")}));
    EXPECT_EQ(*first, (PayResult{PayStatus::cancel, QStringLiteral("用户取消")}));
    EXPECT_EQ(backend.requestsTo(kCollectPayPath).size(), 1);
    EXPECT_EQ(Json::write(Json::parse(backend.requestsTo(kCollectPayPath)[0].body).value()),
              QByteArray(R"({"orderId":77,"payMethod":1,"payType":2,"authCode":"134567890123456789"})"));

    // Again: a new attempt sends the collect request once more.
    pay.scanClose.resolve(PayStatus::again);
    ASSERT_TRUE(waitFor([&] { return pay.scans.size() == 2; }));
    // The entries did not change, yet they are sent again: each scan attempt starts with its own
    // collect request.
    EXPECT_EQ(collectBodies().size(), 2);
    // A pay answer that arrives after the scan dialog closed is dropped.
    backend.addRule({.method = "POST", .path = kCollectPayPath,
                     .body = okWith(Json::object({{"codeUrl", ""}, {"needQuery", false}, {"payFinish", true}})),
                     .delay = std::chrono::milliseconds(150)});
    std::optional<PayResult> late;
    // The answer says paid, but it takes 150 ms and the scan dialog is closed right after the
    // call. The caller gets ended instead of succeed, and the collect dialog neither counts the
    // payment nor closes.
    pay.scans[1].payFn(withCode).then(&receiver, [&](const PayResult& r) { late = r; });
    pay.scanClose.resolve(PayStatus::cancel);
    ASSERT_TRUE(waitFor([&] { return late.has_value(); }));
    EXPECT_EQ(late->status, PayStatus::ended);
    EXPECT_FALSE(d->paymentSucceeded());
    EXPECT_FALSE(d->submitting());
    EXPECT_FALSE(closed);
}

TEST_F(CollectDialogTest, show_qr_needs_a_code_url_and_a_paid_qr_closes_with_success) {
    info(collectInfo(30, 0, {2}, {4, 2}));
    collectAnswers(false);
    auto* d = open(order(30));
    ASSERT_NE(d, nullptr);
    backend.addRule({.method = "POST", .path = kCollectPayPath,
                     .body = okWith(Json::object({{"needQuery", true}, {"payFinish", false}}))});
    d->thirdPaymentPay(QStringLiteral("wechatPrimaryScan"));
    ASSERT_TRUE(waitFor([&] { return !d->submitting(); }));
    // The answer has code 0 but no codeUrl, so there is nothing to show as a code: the attempt
    // ends with a toast and the dialog is free for the next one.
    EXPECT_TRUE(pay.qrs.isEmpty());
    EXPECT_EQ(toastText(), QStringLiteral("支付失败"));
    EXPECT_EQ(Json::write(Json::parse(backend.requestsTo(kCollectPayPath)[0].body).value()),
              QByteArray(R"({"orderId":77,"payMethod":0,"payType":2})"));

    backend.addRule({.method = "POST", .path = kCollectPayPath,
                     .body = okWith(Json::object({{"codeUrl", "weixin://wxpay/1"}, {"needQuery", true}, {"payFinish", false}}))});
    d->thirdPaymentPay(QStringLiteral("wechatPrimaryScan"));
    ASSERT_TRUE(waitFor([&] { return pay.qrs.size() == 1; }));
    const QrPayRequest& qr = pay.qrs[0];
    EXPECT_EQ(qr.codeUrl, QStringLiteral("weixin://wxpay/1"));
    // The information listed 4 before 2; the request hands them over as 2, 4.
    EXPECT_EQ(qr.payments, (QList<qint64>{2, 4}));
    EXPECT_EQ(qr.payType, 2);
    // Differs from the scan road, where isQuery is true. Without a member the id goes out as 0 and
    // is not left out.
    EXPECT_EQ(Json::write(Json(qr.checkParams)), QByteArray(R"({"memberId":0,"orderId":77,"isQuery":false})"));
    EXPECT_TRUE(qr.switchPayFn != nullptr);
    // The finish hook of a failure tells the display; of the success it marks the order paid.
    qr.autoBackFn(PayStatus::timeout, PaySituation::normalPay);
    EXPECT_EQ(keys().last(), QStringLiteral("settlementPayError"));
    // Called twice on purpose: a second report of the same success must not send the display
    // message or the notice again.
    qr.autoBackFn(PayStatus::succeed, PaySituation::normalPay);
    qr.autoBackFn(PayStatus::succeed, PaySituation::normalPay);
    EXPECT_EQ(keys().count("settlementPaySuccess"), 1) << "success acts once";
    EXPECT_EQ(drawerKicks, 0) << "no cash taken";
    EXPECT_EQ(cashNotices, QStringList{"30"});
    // The pay dialog closing with succeed is a separate step from the finish hook above; the
    // collect dialog is expected to close with its result after it.
    pay.qrClose.resolve(PayStatus::succeed);
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(result.toString(), QStringLiteral("success"));
}

// --- Pay-status poll -------------------------------------------------------------------

class CollectPollTest : public CollectDialogTest {
protected:
    // Loads under its own collect rule, so a test that clears the rules must do it after this
    // call. May return null; callers assert it.
    OrderCollectDialog* loaded() {
        info(collectInfo(30));
        return open(order(30));
    }
    // Clears the last outcome first: nextCheck stops waiting as soon as ended is set, so a
    // leftover value would let it pass too early.
    void start(OrderCollectDialog* d) {
        ended.reset();
        d->payStatusCheck({{"memberId", Json(qint64(0))}, {"orderId", Json(qint64(77))}, {"isQuery", Json(true)}},
                          [this](const PayResult& r) { ended = r; });
    }
    // Moves the clock to the next check and waits for its answer.
    void nextCheck(OrderCollectDialog* d, int expectedRequests) {
        // One interval of the manual clock makes one check due; the wait itself runs in real time.
        // It asks for more than the request: the poll must have ended or have its next timer set.
        // Otherwise the next advance could pass before that timer exists, and the check would come
        // late.
        clock.advance(OrderCollectDialog::kPollIntervalMs);
        ASSERT_TRUE(waitFor([&] {
            return backend.requestsTo(kCollectCheckPath).size() == expectedRequests && (ended || clock.pending() > 0);
        })) << expectedRequests;
        (void)d;
    }
    // Answers every check through `next`, counting the checks.
    void answerChecks(std::function<FixtureReply(int n)> next) {
        // The count goes up before next is called, so n is 1 for the first check. Tests that run
        // several polls set checks back to 0 themselves.
        backend.addRule({.method = "GET", .path = kCollectCheckPath, .respond = [this, next](const fixture::RecordedRequest&) {
                             return next(++checks);
                         }});
    }
    static FixtureReply unpaid() { return {.body = okWith(Json::object({{"payFinish", false}}))}; }
    static FixtureReply paid() { return {.body = okWith(Json::object({{"payFinish", true}}))}; }
    // An answer the client cannot read, as a lost one is: a failed check.
    static FixtureReply dropped() { return {.body = Json(QStringLiteral("<html>bad gateway</html>"))}; }
    std::optional<PayResult> ended;
    // Checks answered through answerChecks since the last reset.
    int checks = 0;
};

TEST_F(CollectPollTest, checks_start_three_seconds_after_the_previous_one_ended_and_stop_after_200) {
    auto* d = loaded();
    ASSERT_NE(d, nullptr);
    // The 60 ms run in real time and the poll on the manual clock, so the test can move the clock
    // while a check is still out.
    backend.addRule({.method = "GET", .path = kCollectCheckPath, .delay = std::chrono::milliseconds(60),
                     .respond = [this](const fixture::RecordedRequest&) {
                         ++checks;
                         return unpaid();
                     }});
    start(d);
    // One millisecond short of the interval. The short spin gives a check sent too early the
    // chance to show up before the count is compared.
    clock.advance(2999);
    spin(std::chrono::milliseconds(20));
    EXPECT_EQ(backend.requestsTo(kCollectCheckPath).size(), 0);
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCollectCheckPath).size() == 1; }));
    EXPECT_EQ(backend.requestsTo(kCollectCheckPath)[0].query, QStringLiteral("memberId=0&orderId=77&isQuery=true"));
    // While the check is out, time passes without a second one.
    clock.advance(9000);
    spin(std::chrono::milliseconds(20));
    EXPECT_EQ(backend.requestsTo(kCollectCheckPath).size(), 1);
    ASSERT_TRUE(waitFor([&] { return clock.pending() == 1; })) << "the next check waits for the answer";
    // The time is taken once the answer is in. The clock had moved 9000 since the request, so a
    // difference of 3000 below can only mean that the interval runs from the answer.
    const qint64 answeredAt = clock.nowMs();
    clock.advance(2999);
    spin(std::chrono::milliseconds(20));
    EXPECT_EQ(backend.requestsTo(kCollectCheckPath).size(), 1);
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCollectCheckPath).size() == 2; }));
    EXPECT_EQ(clock.nowMs() - answeredAt, 3000);
    // Swaps the slow answers for immediate ones to get through the remaining checks. The recorded
    // requests stay, so the count goes on from 2 and the loop starts at 3.
    backend.clearRules();
    answerChecks([](int) { return unpaid(); });
    // The second check still has to be answered; its follow-up timer must exist before nextCheck
    // moves the clock.
    ASSERT_TRUE(waitFor([&] { return clock.pending() == 1; }));
    for (int n = 3; n <= 200; ++n) {
        nextCheck(d, n);
        // The tick count matches the checks made and falls back to 0 when the poll ends, which is
        // expected at the 200th check.
        ASSERT_EQ(d->pollTicks(), ended ? 0 : n) << n;
        if (ended) break;
    }
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(backend.requestsTo(kCollectCheckPath).size(), 200);
    EXPECT_EQ(*ended, (PayResult{PayStatus::timeout, QStringLiteral("订单支付超时，请重新收款")}));
    EXPECT_EQ(clock.pending(), 0);
    // Time for twenty more checks; the count must stay at 200.
    clock.advance(60000);
    spin(std::chrono::milliseconds(20));
    EXPECT_EQ(backend.requestsTo(kCollectCheckPath).size(), 200);
}

TEST_F(CollectPollTest, answers_end_the_poll_as_they_say) {
    struct Case {
        const char* name;
        std::function<FixtureReply(int)> reply;
        // How many checks the poll must take. An early end leaves the loop below with a smaller
        // count, and a late one leaves ended unset.
        int checks;
        PayResult result;
        // Failed checks that were reported. An answer that can be read but ends the poll, such as
        // an error code, is not among them.
        int reports;
    };
    // Ten failed checks in a row end the poll. In the last case checks 1 to 5 fail, 6 is answered
    // and resets the count, and 7 to 16 are the ten in a row: 16 checks, 15 reports. An error code
    // or a payFinish that is not a boolean ends it at the first check, as a timeout with the
    // back-end's message.
    const QList<Case> cases{
        {"unpaid twice then paid", [](int n) { return n < 3 ? unpaid() : paid(); }, 3, {PayStatus::succeed, std::nullopt}, 0},
        {"an error code ends at once",
         [](int) { return FixtureReply{.body = Json::object({{"code", 50001}, {"msg", "订单已关闭"}})}; }, 1,
         {PayStatus::timeout, QStringLiteral("订单已关闭")}, 0},
        {"a payFinish that is a text ends at once",
         [](int) { return FixtureReply{.body = Json::object({{"code", 0}, {"msg", "?"}, {"data", Json::object({{"payFinish", "true"}})}})}; },
         1, {PayStatus::timeout, QStringLiteral("?")}, 0},
        {"ten failures in a row", [](int) { return dropped(); }, 10,
         {PayStatus::timeout, QStringLiteral("订单支付超时，请重新收款")}, 10},
        {"an answer between failures starts the count again", [](int n) { return n == 6 ? unpaid() : dropped(); }, 16,
         {PayStatus::timeout, QStringLiteral("订单支付超时，请重新收款")}, 15},
    };
    for (const Case& c : cases) {
        auto* d = loaded();
        ASSERT_NE(d, nullptr) << c.name;
        // Has to follow loaded(), which needs the collect rule. Clearing the requests and checks
        // lets each case count from 1.
        backend.clearRules();
        backend.clearRequests();
        reports.clear();
        checks = 0;
        answerChecks(c.reply);
        start(d);
        for (int n = 1; n <= c.checks && !ended; ++n) nextCheck(d, n);
        ASSERT_TRUE(ended.has_value()) << c.name;
        EXPECT_EQ(checks, c.checks) << c.name;
        EXPECT_EQ(*ended, c.result) << c.name;
        EXPECT_EQ(reports.count(QStringLiteral("订单收款状态轮询异常")), c.reports) << c.name;
        EXPECT_EQ(d->paymentSucceeded(), c.result.status == PayStatus::succeed) << c.name;
        EXPECT_FALSE(d->polling()) << c.name;
        while (stack.dialogCount() > 0) stack.pop();
        flushDeletes();
    }
}

TEST_F(CollectPollTest, closing_the_dialog_drops_a_running_check) {
    auto* d = loaded();
    ASSERT_NE(d, nullptr);
    // The answer would say paid, so if it were still handled after the close, a success would show
    // in the checks below.
    backend.addRule({.method = "GET", .path = kCollectCheckPath, .delay = std::chrono::milliseconds(100),
                     .respond = [](const fixture::RecordedRequest&) { return paid(); }});
    start(d);
    clock.advance(3000);
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCollectCheckPath).size() == 1; }));
    // Stopping the poll raises the generation, which is how the test sees that Cancel ended it
    // while the check was out.
    const int generation = d->pollGeneration();
    // Cancel may delete the dialog before the next line, so it is looked at again only through
    // this pointer.
    QPointer<OrderCollectDialog> alive(d);
    tapNow(d->cancelButton());
    if (alive) {
        EXPECT_GT(alive->pollGeneration(), generation) << "the poll was stopped";
    }
    // Longer than the 100 ms delay, so the paid answer has had time to arrive before its absence
    // is checked.
    spin(std::chrono::milliseconds(250));
    EXPECT_FALSE(ended.has_value()) << "the late answer is dropped";
    EXPECT_FALSE(keys().contains("settlementPaySuccess"));
    EXPECT_EQ(keys().last(), QStringLiteral("closeBusy"));
    // No timer stays behind that could fire for the closed dialog.
    EXPECT_EQ(clock.pending(), 0);
}

}  // namespace
}  // namespace kelo::test
