// The reserve-order page: what opening loads, the booking's rows, the amount
// due, the pay tiles and their guards, and a deposit paid in cash.
#include "settlement_page_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "widgets/common/kelo_scaffold.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/reserve/widgets/pre_form_item.h"
#include "pages/settlement/page/reserve/reserve_order_settlement.h"
#include "pages/settlement/page/reserve/reserve_order_submit_rp.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "provider/app_wide/app_state_providers.h"

using namespace kelo;

namespace {

// The canned answers and the request counts share these paths, so a test cannot answer one path
// and count another.
constexpr const char* kDetailPath = "api/application/v1/reserveDesk/reserve-desk-order-detail";
constexpr const char* kWaysPath = "api/store/v1/assistant/reserveDesk/order-Payment";
constexpr const char* kCustomPath = "api/store/v1/assistant/payment/storeCustomPaymentAvailable";
constexpr const char* kReservePayPath = "api/store/v1/assistant/reserveDesk/order-pay";

// A whole booking, as the back-end answers it (every key present).
Json bookingAnswer(double deposit = 100.0) {
    // Built from the model and its own toJson, so the keys are those the model writes, not a
    // second hand-kept list of them.
    ReserveDeskOrderDetailRp b;
    b.id = 77;
    b.deskName = QStringLiteral("A08");
    b.deposit = deposit;
    b.seats = 4;
    b.reserveTime = QStringLiteral("2024-05-01 18:30");
    b.contact = QStringLiteral("王女士");
    b.mobile = QStringLiteral("13800000000");
    // The remark and the two presets are kept to single letters so that the joined text shows
    // where a separator is put: the rows are expected to read AB,C.
    b.remark = QStringLiteral("A");
    b.defaultRemark = {QStringLiteral("B"), QStringLiteral("C")};
    return b.toJson();
}

// Opens the page on the fixture's stack against canned answers. The answers have to be registered
// before the page is pushed, because opening it sends the requests.
class ReserveOrderSettlementTest : public test::SettlementScreenTest {
protected:
    void SetUp() override {
        SettlementScreenTest::SetUp();
        sale = scope.read(checkStandNotifierRiver);
        // The default settings leave scan pay and the payment code switched on, so the full set of
        // tiles shows unless a test switches one off.
        scope.read(paySettingsRpProvider)->setState(PaySettings{});
    }
    void answerAll(double deposit = 100.0) {
        answer(kDetailPath, ok(bookingAnswer(deposit)));
        // The payments are listed as 9, 3 on purpose: the page is expected to sort them, which an
        // already ordered list would not show. The three ways lead to the scan, payment code and
        // cash tiles.
        answer(kWaysPath, ok(Json::object({{"payments", Json::array({9, 3})}, {"paymentWay", Json::array({1, 2, 3})}})));
        answer(kCustomPath, ok(Json::object({{"list", Json::array({Json::object({{"id", 1}, {"name", "转账"}, {"payType", 7}, {"state", 1}, {"explain", ""}})})}})));
    }
    ReserveOrderSettlement* openPage(const QVariant& args) {
        auto* page = new ReserveOrderSettlement(args);
        stack.pushPage(page, QStringLiteral("/settlement-reserve-order"));
        test::flushDeletes();
        return page;
    }
    // Opens the page for booking 77 and returns once its data is in; a test that goes on to tap
    // tiles by index relies on this.
    ReserveOrderSettlement* openLoaded(double deposit = 100.0) {
        answerAll(deposit);
        ReserveOrderSettlement* page = openPage(QVariantMap{{QStringLiteral("reserveOrderId"), 77}});
        // Waiting for tiles alone would be too early: the store's own method gives a tile even
        // with no ways loaded. The second condition makes sure that the three ways are there too.
        EXPECT_TRUE(test::waitFor([&] { return !page->operatorColumn()->payment()->tiles().isEmpty() &&
                                               page->env().payWays->state().paymentWay.size() == 3; }))
            << "the booking and the pay methods arrived";
        return page;
    }
    // The text is read just while a toast is visible, so an earlier message that has already gone
    // cannot satisfy a check.
    QString toast() const { return stack.overlay()->isToastVisible() ? stack.overlay()->toastText() : QString(); }
    QPointer<CheckStandNotifier> sale;
};

}  // namespace

TEST_F(ReserveOrderSettlementTest, opening_clears_the_member_and_loads_the_booking_then_its_pay_methods) {
    // A member is put into the sale first, since the check for id 0 after opening would mean
    // nothing on a sale that had no member to begin with.
    MemberSearchModel member = pureMemberInfo();
    member.id = 5001;
    sale->selectedMemberInfo = member;
    ReserveOrderSettlement* page = openLoaded();
    const auto detail = backend.requestsTo(QString::fromLatin1(kDetailPath));
    ASSERT_EQ(detail.size(), 1);
    EXPECT_EQ(detail.first().method, "GET");
    EXPECT_EQ(detail.first().queryValue(u"id"), QStringLiteral("77"));
    EXPECT_EQ(sent(kWaysPath), 1);
    EXPECT_EQ(sent(kCustomPath), 1);
    EXPECT_EQ(sale->selectedMemberInfo.id, 0) << "the sale's member is cleared";
    EXPECT_EQ(page->env().payWays->state().payments, (QList<qint64>{3, 9})) << "sorted ascending";
    // The deposit is due and still to pay, for the pay dialogs.
    EXPECT_EQ(page->env().checkout.bill->state().needPayPrice, 100);
    // Nothing has been paid yet, so what remains equals the deposit of 100. Both figures are
    // checked because they are read from different places.
    EXPECT_EQ(page->env().checkout.remainPayPrice(), 100);
    EXPECT_EQ(page->env().checkout.reserve->order.id, 77);
}

TEST_F(ReserveOrderSettlementTest, the_three_columns_take_360_320_and_the_rest) {
    ReserveOrderSettlement* page = openLoaded();
    EXPECT_EQ(page->deskInfo()->width(), 360);
    EXPECT_EQ(page->orderInfo()->width(), 320);
    // The outer columns take 360 + 320 = 680 of the 1024 wide page, leaving 344. The payment block
    // is 24 narrower than its column, 320, just as the desk block has 336 of 360.
    EXPECT_EQ(page->operatorColumn()->width(), 1024 - 680);
    EXPECT_EQ(page->operatorColumn()->x(), 680);
    EXPECT_EQ(page->deskInfo()->block()->width(), 336);
    EXPECT_EQ(page->operatorColumn()->payment()->width(), 1024 - 680 - 24);
    EXPECT_EQ(page->operatorColumn()->memberCard()->width(), 1024 - 680);
    EXPECT_EQ(page->orderInfo()->footer()->height(), 64);
    EXPECT_EQ(page->orderInfo()->dueRow()->height(), 28 + 10) << "the row and its spacing below";
    EXPECT_EQ(page->deskInfo()->backButton()->size(), QSize(124, 44));
}

TEST_F(ReserveOrderSettlementTest, the_booking_rows_show_its_fields_in_both_languages) {
    ReserveOrderSettlement* page = openLoaded();
    EXPECT_EQ(page->deskInfo()->values(), (QStringList{"A08", "￥100", "4人", "2024-05-01", "18:30", "王女士",
                                                        "13800000000", "AB,C"}))
        << "the remark runs into the preset remarks without a separator";
    EXPECT_EQ(page->orderInfo()->remainingText(), QStringLiteral("￥100")) << "no trailing zeros";
    // A language switch sets the rows' labels and values in place.
    QList<QPointer<PreFormItem>> rows;
    // Weak pointers to the rows built in the first language: a row that is deleted and replaced
    // leaves a null here, even when its successor shows the right text.
    for (PreFormItem* row : page->deskInfo()->block()->findChildren<PreFormItem*>()) rows << row;
    ASSERT_EQ(rows.size(), 8);
    // Reads the labels through the rows kept above. A row that has gone is skipped, which shortens
    // the list; value() then gives an empty string instead of reading past the end.
    const auto labels = [&] {
        QStringList out;
        for (const QPointer<PreFormItem>& row : rows)
            if (row) out << row->findChild<QLabel*>(QStringLiteral("preFormLabel"))->text();
        return out;
    };
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(page->deskInfo()->values().at(2), QStringLiteral("4")) << "the party size alone in English";
    for (const QPointer<PreFormItem>& row : rows) EXPECT_TRUE(row) << "a row was made anew";
    EXPECT_EQ(labels().value(0), t().settlement.reserveDeskInfo.deskLabel);
    EXPECT_EQ(labels().value(7), t().settlement.reserveDeskInfo.remarkLabel);
    // The way back is checked as well, because a value such as the party size has to regain its
    // suffix: 4 becomes 4人 again.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    test::settleInput();
    EXPECT_EQ(labels().value(0), t().settlement.reserveDeskInfo.deskLabel);
    EXPECT_EQ(page->deskInfo()->values().at(2), QStringLiteral("4人"));
}

TEST_F(ReserveOrderSettlementTest, the_time_of_a_booking_splits_at_its_blank) {
    struct Case {
        QString text;
        QString day;
        QString slot;
    };
    // The text is cut at blanks and the first two pieces count. In the last case the third piece,
    // 20:00, is dropped, and without a second piece the slot is empty.
    const Case cases[] = {
        {"2024-05-01 18:30", "2024-05-01", "18:30"},
        {"2024-05-01", "2024-05-01", ""},  // no blank: no slot
        {"", "", ""},
        {"2024-05-01 18:30 20:00", "2024-05-01", "18:30"},
    };
    for (const Case& c : cases) {
        const ReserveTimeParts parts = reserveTimeParts(c.text);
        EXPECT_EQ(parts.day, c.day) << c.text.toStdString();
        EXPECT_EQ(parts.slot, c.slot) << c.text.toStdString();
    }
}

TEST_F(ReserveOrderSettlementTest, without_an_argument_map_nothing_is_loaded_and_no_tile_shows) {
    MemberSearchModel member = pureMemberInfo();
    member.id = 5001;
    sale->selectedMemberInfo = member;
    // An invalid QVariant holds no map and so no booking id. The page must then leave the sale's
    // member alone, unlike an opening with a booking, which clears it.
    ReserveOrderSettlement* page = openPage(QVariant());
    // A request that must not be sent cannot be waited for, so the event loop runs for a while to
    // give a wrong one time to appear.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(page->loading());
    // Only the member card reads its member's analysis (for its corner tag).
    for (const auto& r : backend.requests())
        EXPECT_TRUE(r.path.endsWith(u"api/member/v1/operation/customerOperationDetail")) << r.path.toStdString();
    EXPECT_TRUE(page->operatorColumn()->payment()->tiles().isEmpty());
    EXPECT_EQ(sale->selectedMemberInfo.id, 5001) << "the member stays";
    EXPECT_EQ(page->orderInfo()->remainingText(), QStringLiteral("￥0"));
}

TEST_F(ReserveOrderSettlementTest, a_failed_booking_request_still_asks_for_the_pay_methods) {
    // The answer arrives but carries an error code in its body, so this covers a refusal by the
    // back-end and not a lost connection.
    answer(kDetailPath, Json::object({{"code", 500}, {"msg", "gone"}}));
    answer(kWaysPath, ok(Json::object({{"payments", Json::array({3})}, {"paymentWay", Json::array({1})}})));
    answer(kCustomPath, ok(Json::object({{"list", Json::array()}})));
    ReserveOrderSettlement* page = openPage(QVariantMap{{QStringLiteral("reserveOrderId"), 77}});
    // Tiles can appear here just because the ways were requested after the booking had failed, so
    // their arrival is the proof.
    ASSERT_TRUE(test::waitFor([&] { return !page->operatorColumn()->payment()->tiles().isEmpty(); }));
    EXPECT_EQ(page->deskInfo()->values().first(), QString()) << "the empty booking";
    // Way 1 alone gives the cash tile, and the empty list of the store's own methods adds none.
    EXPECT_EQ(page->operatorColumn()->payment()->captions(), QStringList{"现金支付"});
    EXPECT_EQ(page->env().checkout.remainPayPrice(), 0);
}

TEST_F(ReserveOrderSettlementTest, tiles_follow_the_offered_ways_and_the_terminal_switches) {
    struct Case {
        const char* name;
        QList<qint64> ways;
        PaySettings settings;
        QStringList captions;
    };
    // Way 3 stands for scan, 2 for the payment code and 1 for cash. The tiles keep their own order
    // whatever the order of the ways: {3, 2} without the payment code leaves scan, followed by the
    // store's own method.
    const Case cases[] = {
        {"everything", {1, 2, 3}, {}, {"扫码支付", "出示收款码", "现金支付", "转账"}},
        {"scan pay switched off", {1, 2, 3}, {.isScanPayEnabled = false}, {"出示收款码", "现金支付", "转账"}},
        {"payment code switched off", {3, 2}, {.isPaymentCodeEnabled = false}, {"扫码支付", "转账"}},
        {"no ways: the store's own methods still show", {}, {}, {"转账"}},
    };
    ReserveOrderSettlement* page = openLoaded();
    SettlementReserveOperatorPayment* tiles = page->operatorColumn()->payment();
    for (const Case& c : cases) {
        // Both states are set for each case, so no case inherits a switch or a way from the one
        // before. The captions are read straight afterwards, which means the tiles have to follow
        // within the call.
        scope.read(paySettingsRpProvider)->setState(c.settings);
        page->env().payWays->setState({.payments = {3}, .paymentWay = c.ways});
        EXPECT_EQ(tiles->captions(), c.captions) << c.name;
    }
    for (SettlementOperatorBtn* tile : tiles->tiles()) EXPECT_EQ(tile->width(), SettlementOperatorBtn::tileWidth);
}

TEST_F(ReserveOrderSettlementTest, two_quick_taps_on_scan_to_pay_start_one_payment) {
    ReserveOrderSettlement* page = openLoaded();
    SettlementReserveOperatorPayment* tiles = page->operatorColumn()->payment();
    const int before = stack.dialogCount();
    test::tap(tiles->tiles().first());
    // The second tap comes without the event loop being waited on in between, so the dialog of the
    // first one need not be open yet. The busy flag has to hold it back.
    test::tap(tiles->tiles().first());
    EXPECT_TRUE(tiles->busy());
    EXPECT_TRUE(test::waitFor([&] { return stack.dialogCount() == before + 1; }));
    // The first dialog is there by now; a second one caused by the other tap would get its chance
    // in this time.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(stack.dialogCount(), before + 1) << "one scan dialog";
    EXPECT_NE(qobject_cast<ScanPayDialog*>(stack.topRoute()), nullptr);
    EXPECT_TRUE(test::waitFor([&] { return !tiles->busy(); }, std::chrono::milliseconds(1500))) << "free again after 500 ms";
}

TEST_F(ReserveOrderSettlementTest, scan_without_a_bound_pay_method_says_so_and_pays_nothing) {
    ReserveOrderSettlement* page = openLoaded();
    // The ways decide which tiles show and the payments decide whether a scan can be booked. With
    // way 3 and no payment the scan tile is there to be tapped, but it cannot start.
    page->env().payWays->setState({.payments = {}, .paymentWay = {3}});
    test::tap(page->operatorColumn()->payment()->tiles().first());
    EXPECT_EQ(toast(), QStringLiteral("未绑定支付方式"));
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(stack.dialogCount(), 0);
    EXPECT_EQ(sent(kReservePayPath), 0);
}

TEST_F(ReserveOrderSettlementTest, a_deposit_paid_in_cash_is_recorded_and_the_page_closes_with_1) {
    // A deposit with a fraction shows up a loss of decimals on the way from the booking to the
    // proposed amount.
    ReserveOrderSettlement* page = openLoaded(88.5);
    // Reports the payment as finished with nothing left to query, so the page can go on to its
    // result from this one answer.
    answer(kReservePayPath, ok(Json::object({{"codeUrl", Json()}, {"needQuery", false}, {"payFinish", true}})));
    SettlementReserveOperatorPayment* tiles = page->operatorColumn()->payment();
    // The tiles stand in the order scan, payment code, cash, store's own method, which puts cash
    // at index 2.
    test::tap(tiles->tiles().at(2));  // cash
    auto* dialog = shown<CashPayDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->due(), 88.5) << "the deposit is proposed";
    // Types 50, which is below the deposit of 88.5, so confirming has to end in the toast and
    // without a request.
    press(dialog, {"5", "0"});
    confirmTap(dialog);
    EXPECT_EQ(toast(), QStringLiteral("现金支付金额不可小于订单金额")) << "less than the deposit is refused";
    EXPECT_EQ(sent(kReservePayPath), 0);
    stack.pop();
    // The dismissed dialog is really deleted before the tile is tapped again, so the lookup that
    // follows finds the new dialog and not the old one.
    test::flushDeletes();
    test::tap(tiles->tiles().at(2));
    dialog = shown<CashPayDialog>();
    ASSERT_NE(dialog, nullptr);
    confirmTap(dialog);  // the deposit as proposed
    ASSERT_TRUE(test::waitFor([&] { return sent(kReservePayPath) == 1; }));
    const Json body = lastBody(kReservePayPath);
    EXPECT_EQ(body[u"orderId"].toInt(), 77);
    EXPECT_EQ(body[u"payMethod"].toInt(), 0);
    EXPECT_EQ(body[u"payType"].toInt(), 4) << "cash";
    // No member is sent because opening the booking cleared the one of the sale.
    EXPECT_EQ(body[u"memberId"].toInt(), 0);
    ASSERT_TRUE(test::waitFor([&] { return routes.routes.size() == 2; }, std::chrono::milliseconds(3000)));
    EXPECT_TRUE(routes.toasts.contains(QStringLiteral("预订成功")));
    EXPECT_EQ(routes.routes, (QStringList{"pop", "pop"})) << "the result dialog, then the page with 1";
}

TEST_F(ReserveOrderSettlementTest, a_tap_on_the_member_card_opens_the_member_drawer_at_the_right) {
    ReserveOrderSettlement* page = openLoaded();
    auto* drawer = qobject_cast<MemberDrawer*>(page->scaffold()->endDrawer());
    ASSERT_NE(drawer, nullptr);
    // The drawer is given the route of the page it belongs to, the same path under which the
    // fixture pushes the page.
    EXPECT_EQ(drawer->fromPath(), QStringLiteral("/settlement-reserve-order"));
    test::tap(page->operatorColumn()->memberCard());
    EXPECT_TRUE(test::waitFor([&] { return page->scaffold()->isEndDrawerOpen(); }));
}

TEST_F(ReserveOrderSettlementTest, the_back_button_closes_the_page) {
    ReserveOrderSettlement* page = openLoaded();
    // Closing may delete the page, after which the plain pointer must not be used. The weak one
    // turns null, and the check accepts that as closed.
    QPointer<ReserveOrderSettlement> alive(page);
    test::tap(page->deskInfo()->backButton());
    test::flushDeletes();
    EXPECT_TRUE(test::waitFor([&] { return !alive || !alive->isVisible(); }));
}

// The reservation page built before the language switch names its three
// panels in the new language, without being opened again.
TEST_F(ReserveOrderSettlementTest, the_panel_titles_follow_a_language_switch) {
    ReserveOrderSettlement* page = openLoaded();
    // Called with the texts of a language, it lists the titles expected in that language, in the
    // order of the three panels from left to right.
    expectHeadersFollowSwitches(page, [](const Translations& tr) {
        return QStringList{tr.settlement.reserveDeskInfo.title, tr.settlement.orderInfo.billTitle,
                        tr.settlement.reserveOperator.title};
    });
}

TEST_F(ReserveOrderSettlementTest, screenshot_of_the_page) {
    shootBothLanguages(QStringLiteral("page_reserve_order"), [&] {
        // The function may run again for the next language; the rules of the run before are
        // dropped first because openLoaded registers the full set anew.
        backend.clearRules();
        openLoaded();
    });
    while (stack.routeCount() > 1) stack.pop();
}
