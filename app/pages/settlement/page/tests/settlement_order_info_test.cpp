// The bill column over a checkout against the fixture back-end.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"

#include <QLabel>

using namespace kelo;

namespace {

// Checks the bill column row by row: which rows it lists, their figures and sizes, and what its
// taps set off. A test usually publishes an answer with answerWith(), lets the bill rebuild or
// calls rebuild() itself, then finds rows by key. Prices sent to the customer display are
// collected in `shown`, and confirm requests are counted with sent(). Several tests write the
// request or the computed price directly and must rebuild before reading the rows.
class SettlementOrderInfoTest : public test::SettlementScreenTest {
protected:
    // Each call assembles a fresh environment from the fixture's current `services`, so a change
    // to them has to come before the call. The handlers point back into the fixture.
    SettlementEnv env() {
        SettlementEnv e;
        e.checkout = notifiers();
        e.services = services;
        e.saleChanged = &saleChanged;
        e.customPayments = [] { return QList<CustomPayment>{{.id = 1, .name = QStringLiteral("转账"), .payType = 7}}; };
        e.display = [this](const QString& key, const QVariantMap& value) { shown << std::pair{key, value}; };
        return e;
    }
    // Takes the environment by value, so a test can add its own handler to a copy first, as the
    // deposit refund test does.
    SettlementOrderInfo* open(SettlementEnv e) {
        auto* page = new QWidget;
        auto* info = new SettlementOrderInfo(std::move(e), nullptr, page);
        info->setFixedHeight(700);
        keepBillComputed(notifiers(), page);
        stack.pushPage(page);
        test::flushDeletes();
        return info;
    }
    // An answer with discounts and payments of the kinds the bill lists.
    void answerWith(const std::function<void(OrderConfirmModel&)>& set) {
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        a.data->price.goodsPrice = 100;
        a.data->price.packPrice = 2;
        a.data->price.payPrice = 90;
        a.data->payments = {1, 2, 3};
        set(*a.data);
        confirm->setState(a);
    }
    // Keeps the order of the rows and any repeated key, so a comparison checks the sequence as
    // well as the content.
    QStringList keys(SettlementOrderInfo* info) {
        QStringList out;
        for (const BillRow& r : info->rows()) out << r.key;
        return out;
    }
    Notifier saleChanged;
    QList<std::pair<QString, QVariantMap>> shown;
};

}  // namespace

// No answer is published here. The fixed rows are listed all the same, but no price goes to the
// display.
TEST_F(SettlementOrderInfoTest, before_an_answer_the_bill_shows_zeros_and_tells_the_display_nothing) {
    auto* info = open(env());
    info->rebuild();
    EXPECT_EQ(keys(info), (QStringList{"goodsTotal", "packFee", "serviceFeeTotal", "orderSaleAmount", "orderDiscountAmount",
                                       "dueLine", "needPay"}));
    EXPECT_EQ(info->remainingLabel()->text(), QStringLiteral("0"));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(info->width(), 320);
    EXPECT_EQ(info->footer()->height(), 64);
    EXPECT_EQ(test::pixel(info->footer(), {2, 2}), QColor(0xEE, 0xF0, 0xFE));
}

TEST_F(SettlementOrderInfoTest, every_rebuild_with_an_answer_sends_the_prices_to_the_display) {
    auto* info = open(env());
    answerWith([](OrderConfirmModel& m) { m.priceSmall = {.discountPrice = 0.5, .join = true}; });
    // Gives the notifiers time to pass the answer on to the computed price and the bill.
    test::spin(std::chrono::milliseconds(20));
    ASSERT_FALSE(shown.isEmpty());
    const ComputedOrderPrice p = bill->state();
    EXPECT_EQ(shown.last().first, QStringLiteral("settlementPrice"));
    // Compared with the computed price the bill itself works from; the fixed figure below then
    // guards against both being wrong together.
    EXPECT_EQ(shown.last().second, (QVariantMap{{"goodsPrice", p.salePrice}, {"discountPrice", p.discountPrice},
                                               {"needPayPrice", p.needPayPrice}}));
    // Goods 100 plus packing 2.
    EXPECT_EQ(shown.last().second.value("goodsPrice").toDouble(), 102);
    const int before = int(shown.size());
    // The request is changed in place and announced once by forceUpdate(). The payment also moves
    // the computed price, so more than one notifier may fire, yet the count of messages may grow
    // by just one.
    request->state().cash = true;
    request->state().cashPrice = 20;
    request->forceUpdate();
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(shown.size(), before + 1) << "one message per rebuild, however many notifiers changed";
    EXPECT_TRUE(keys(info).contains("cash"));
    EXPECT_EQ(info->remainingLabel()->text(), Decimal::dropZero(Number(bill->state().remainPayPrice)));
}

TEST_F(SettlementOrderInfoTest, the_close_icon_of_a_payment_takes_it_off_and_confirms_again) {
    // The answer is prepared before the tap, because taking the payment off sends a real confirm
    // request.
    answer(test::kConfirmPath, confirmAnswer());
    auto* info = open(env());
    answerWith([](OrderConfirmModel&) {});
    request->state().cash = true;
    // 100 was handed over and 20 given back as change, so the row has to show 80.
    request->state().cashPrice = 100;
    request->state().giveChangePrice = 20;
    info->rebuild();
    const QList<QWidget*> cash = info->rowWidgets("cash");
    ASSERT_EQ(cash.size(), 1);
    auto* row = qobject_cast<SettlementInfoItem*>(cash.first());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->valueText(), QStringLiteral("-￥80"));
    test::tap(row->closeArea());
    EXPECT_FALSE(request->state().cash.value_or(false));
    // Exactly one request: answerWith() sets the state without sending, so the one counted comes
    // from the close icon.
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    const Json body = lastBody(test::kConfirmPath);
    EXPECT_FALSE(body[u"cash"].toBool());
}

TEST_F(SettlementOrderInfoTest, the_receipt_choice_is_a_counter_box_and_desk_mode_shows_the_deposit_refund_choice) {
    // The test needs the receipt choice to be on at the start, as the tap is expected to switch it
    // off.
    ASSERT_EQ(side.payPrintFlag(), 1);
    auto* info = open(env());
    answerWith([](OrderConfirmModel&) {});
    info->rebuild();
    ASSERT_NE(info->printBox(), nullptr);
    EXPECT_TRUE(info->printBox()->isChecked());
    // The tap goes to the widget around the box, so the area beside the tick has to react as well.
    test::tap(info->printBox()->parentWidget());
    EXPECT_EQ(side.payPrintFlag(), 0);
    // The flag changes at once, while the box follows after a turn of the event loop.
    test::spin(std::chrono::milliseconds(20));
    EXPECT_FALSE(info->printBox()->isChecked());

    // Desk mode has to be set before env() is called for the second bill.
    services.deskMode = [] { return true; };
    auto* desk = open(env());
    desk->rebuild();
    EXPECT_EQ(desk->printBox(), nullptr) << "no receipt box in desk mode";
    // Nothing remains to be paid but 10 of the deposit is left over. The figure then shows the
    // surplus of 10 instead of the remaining 0, and the box comes back for the refund receipt.
    bill->setState(ComputedOrderPrice{.needPayPrice = 40, .remainPayPrice = 0, .depositSurplusPrice = 10});
    desk->rebuild();
    ASSERT_NE(desk->printBox(), nullptr);
    EXPECT_EQ(desk->remainingLabel()->text(), QStringLiteral("10"));
    EXPECT_TRUE(desk->footer()->findChildren<QLabel*>().size() >= 3);
    bool minus = false;
    // Looks for a label holding precisely the minus and the symbol; the figure stands in a label
    // of its own.
    for (QLabel* l : desk->footer()->findChildren<QLabel*>()) minus = minus || l->text() == QStringLiteral("-￥");
    EXPECT_TRUE(minus) << "a surplus is handed back: a minus before the symbol";
}

TEST_F(SettlementOrderInfoTest, rows_keep_the_sizes_of_the_bill) {
    auto* info = open(env());
    answerWith([](OrderConfirmModel& m) { m.priceSmall = {.discountPrice = 0.5, .join = true}; });
    info->rebuild();
    ASSERT_EQ(info->rowWidgets("needPay").size(), 1);
    // Written as the row's own height plus the space below it: 28 + 10 for the amount due and 20 +
    // 10 for an ordinary row.
    EXPECT_EQ(info->rowWidgets("needPay").first()->height(), 28 + 10);
    EXPECT_EQ(info->rowWidgets("goodsTotal").first()->height(), 20 + 10);
    EXPECT_EQ(info->rowWidgets("orderDiscountAmount").first()->height(), 20) << "no space below the total discount";
    EXPECT_EQ(info->rowWidgets("dueLine").first()->width(), 296);
}

TEST_F(SettlementOrderInfoTest, screenshot_of_a_bill_with_discounts_and_a_cash_payment) {
    // The callback opens its own bill on each run, so pages pile up on the stack; the loop at the
    // end pops them down to the first route.
    shootBothLanguages(QStringLiteral("bill_counter"), [&] {
        auto* info = open(env());
        answerWith([](OrderConfirmModel& m) {
            m.priceSmall = {.discountPrice = 0.5, .join = true};
            m.cashierDiscountOrder = AssistantOrderCashierDiscountOrder{.discountPrice = 5, .id = 2, .name = "店长九折"};
            m.limitedTimeDiscountInfo = LimitedTimeDiscountInfo{.discountPrice = 3, .join = true};
        });
        request->state().cash = true;
        request->state().cashPrice = 50;
        request->forceUpdate();
        info->rebuild();
    });
    while (stack.routeCount() > 1) stack.pop();
}

// The footer holds the receipt choice, "Remaining" and a figure with cents
// side by side in the bill's column, in both languages.
TEST_F(SettlementOrderInfoTest, the_footer_shows_the_receipt_choice_and_the_remaining_figure_whole) {
    // A short whole figure, one with cents and one with four digits before the point take up more
    // and more of the footer's width.
    for (double due : {9.0, 49.65, 1288.65}) {
        // Rounded rather than cut off, since 49.65 times 100 need not be exactly 4965 in a double.
        const QString name = QStringLiteral("bill_footer_") + QString::number(qRound(due * 100));
        shootBothLanguages(name, [&] {
            auto* info = open(env());
            answerWith([due](OrderConfirmModel& m) {
                m.price.goodsPrice = due;
                m.price.payPrice = due;
                m.payments = {};
            });
            // Set after the answer, so that the figure under test is the one in place when the
            // bill is rebuilt.
            bill->setState(ComputedOrderPrice{.needPayPrice = due, .remainPayPrice = due});
            info->rebuild();
            EXPECT_EQ(info->remainingLabel()->text(), Decimal::dropZero(Number(due))) << name.toStdString();
            // One line wherever it fits; the English beside a figure with cents takes two.
            for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            ASSERT_NE(info->printBox(), nullptr);
            auto* receipt = info->printBox()->parentWidget()->findChild<QLabel*>();
            ASSERT_NE(receipt, nullptr);
            // 9 leaves room for one line in both languages. 49.65 and 1288.65 do so in Chinese,
            // while English needs two.
            const bool oneLine = due < 10 || t().locale() == AppLocale::zh;
            // Less than twice the line spacing means a single line of text.
            EXPECT_EQ(receipt->height() < 2 * receipt->fontMetrics().lineSpacing(), oneLine)
                << name.toStdString() << (t().locale() == AppLocale::zh ? " zh" : " en") << ": " << receipt->height() << " high";
        });
        while (stack.routeCount() > 1) stack.pop();
    }
}

// The deposit row's close icon asks before the booked deposit goes back: a
// cash deposit is reminded in red to be handed back, and the refund receipt
// is printed unless the cashier unticks it.
TEST_F(SettlementOrderInfoTest, a_booked_deposit_is_refunded_after_its_question_with_the_receipt_as_chosen) {
    struct Refund {
        qint64 depositOrderId, reserveDeskOrderId;
        bool print;
    };
    QList<Refund> refunds;
    bool refundOk = true;
    SettlementEnv e = env();
    // Captures the locals by reference, so changing `refundOk` in the loop decides the next answer
    // without a new environment.
    e.depositRefund = [&](qint64 deposit, qint64 reserve, bool print) {
        refunds << Refund{deposit, reserve, print};
        return Future<bool>::ready(refundOk);
    };
    answer(test::kConfirmPath, confirmAnswer());
    auto* info = open(e);
    const struct {
        const char* name;
        qint64 payType;
        bool untick;
        bool confirm;
        bool ok;
    } cases[] = {
        {"cash, printed", 4, false, true, true},
        {"online, receipt unticked", 2, true, true, true},
        {"cancelled", 4, false, false, true},
        {"the refund fails", 2, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bill and the list are shared by the cases, so what the last one recorded has to go
        // first.
        refunds.clear();
        refundOk = c.ok;
        // A new answer puts the deposit back for each case, with the payment type of that case.
        answerWith([&](OrderConfirmModel& m) {
            m.reserveDeskDepositInfo = {.discountPrice = 50, .join = true, .reserveDeskOrderId = 31, .depositOrderId = 9,
                                        .payType = c.payType};
        });
        info->rebuild();
        ASSERT_EQ(info->rowWidgets("deposit").size(), 1);
        auto* row = qobject_cast<SettlementInfoItem*>(info->rowWidgets("deposit").first());
        ASSERT_NE(row, nullptr);
        // Requests add up over the cases, so each compares with the count from just before its own
        // tap.
        const int confirms = sent(test::kConfirmPath);
        test::tap(row->closeArea());
        KeloAlertCustom* ask = nullptr;
        // The question may open after the tap has returned, so it is polled for; the assignment
        // keeps the dialog that was found.
        ASSERT_TRUE(test::waitFor([&] { return (ask = stack.findChild<KeloAlertCustom*>(QStringLiteral("depositRefundConfirm"))) != nullptr; }));
        // Type 4 is the cash case: its red reminder makes the dialog 220 high instead of 198.
        EXPECT_EQ(ask->height(), c.payType == 4 ? 220 : 198) << "the Chinese question keeps its size";
        EXPECT_EQ(ask->width(), 412);
        auto* notice = ask->findChild<QLabel*>(QStringLiteral("depositRefundCashNotice"));
        EXPECT_EQ(notice != nullptr, c.payType == 4) << "the red reminder of a cash deposit";
        auto* box = ask->findChild<KeloCheckBox2*>(QStringLiteral("depositRefundPrintBox"));
        ASSERT_NE(box, nullptr);
        // Printing is the default, and the box starts ticked for each new question.
        EXPECT_TRUE(box->isChecked());
        if (c.untick) {
            test::tap(ask->findChild<KeloTapArea*>(QStringLiteral("depositRefundPrint")));
            EXPECT_FALSE(box->isChecked());
        }
        // The cast gives both branches of the conditional one type.
        test::tap(c.confirm ? static_cast<QWidget*>(ask->footer()->confirmButton()) : ask->footer()->cancelButton());
        ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
        if (!c.confirm) {
            EXPECT_TRUE(refunds.isEmpty());
            EXPECT_EQ(sent(test::kConfirmPath), confirms) << "a cancelled question changes nothing";
            continue;
        }
        ASSERT_EQ(refunds.size(), 1);
        EXPECT_EQ(refunds[0].depositOrderId, 9);
        EXPECT_EQ(refunds[0].reserveDeskOrderId, 31);
        // An unticked box must reach the handler as false, for example in the online case.
        EXPECT_EQ(refunds[0].print, !c.untick);
        // Whatever the refund said, the bill asks the store again.
        EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == confirms + 1; }));
        if (!c.ok) {
            // Text and visibility are checked together, so an earlier toast that is already hidden
            // does not count.
            EXPECT_TRUE(test::waitFor([&] { return stack.overlay()->isToastVisible() &&
                                                   stack.overlay()->toastText() == t().settlement.orderInfo.depositRefundFailed; }));
        }
    }
}

// Opens the question for a cash deposit (type 4) and an online one (type 2) and takes pictures of
// both. No button is tapped, so no refund is asked for.
TEST_F(SettlementOrderInfoTest, the_deposit_refund_question_in_both_languages) {
    auto* info = open(env());
    for (qint64 payType : {4, 2}) {
        answerWith([&](OrderConfirmModel& m) {
            m.reserveDeskDepositInfo = {.discountPrice = 50, .join = true, .reserveDeskOrderId = 31, .depositOrderId = 9,
                                        .payType = payType};
        });
        shootBothLanguages(payType == 4 ? QStringLiteral("deposit_refund_cash") : QStringLiteral("deposit_refund_online"), [&] {
            // Rebuilt and looked up inside the callback, so each picture starts from the row as it
            // stands in that run.
            info->rebuild();
            auto* row = qobject_cast<SettlementInfoItem*>(info->rowWidgets("deposit").value(0));
            ASSERT_NE(row, nullptr);
            test::tap(row->closeArea());
            ASSERT_TRUE(test::waitFor([&] { return stack.findChild<KeloAlertCustom*>(QStringLiteral("depositRefundConfirm")) != nullptr; }));
        });
    }
}
