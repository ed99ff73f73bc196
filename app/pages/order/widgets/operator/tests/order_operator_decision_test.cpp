// The operator bar's decision as one table: order state × type × pay mode ×
// abnormal type × platform × goods booking × permission keys × the brand's
// authorisation fallback → the buttons of both groups in order, the refund
// menu's label and entries, the print label and width, the status tag and
// whether "reject" may skip the authorisation.
#include "pages/order/widgets/operator/order_operator_decision.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kelo;

namespace order_operator_decision_test {

// The fixture order reduced to a plain completed dine-in order without any
// refund possibility, platform or booking: each case sets what it needs.
OrderDetailModel plainOrder() {
    // The fixture is read and reduced once, on the first call, and kept for the whole run. Callers
    // get a copy, so what one case edits cannot leak into the next.
    static const OrderDetailModel base = [] {
        QFile file(QStringLiteral(KELO_MODEL_FIXTURES "/OrderDetailInterface.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // value() takes for granted that the file was read and parsed. The fixture wraps the order
        // in an answer, hence the step into "data" before the model is built.
        const Json answer = Json::parse(file.readAll()).value();
        OrderDetailModel o = OrderDetailModel::fromJson(answer[u"data"]).value();
        o.id = 70001;
        // Type 2 in state 40 with pay mode 0 is the starting point of the table: with no flag and
        // no right it gives just "remark print". Rows name only what differs from it.
        o.orderType = 2;
        o.state = 40;
        o.payMode = 0;
        o.isAfterPay = false;
        o.isGoodsBooking = 0;
        o.deskOrderFinish = 0;
        // Reset rather than set to 0, so that the decision's status tag stays empty. Rows that
        // give no tag compare against nullopt.
        o.abnormalType.reset();
        o.abnormalReason.reset();
        o.refundLogId = 0;
        // This has to be 0 and not an empty value. An absent source counts as a platform order,
        // which would leave the whole-order cancel as the one refund action in every row with
        // refund flags.
        o.vazovevOrder.vazovevSource = 0;
        o.canRefund = o.canRefundOrder = o.canRefundPartPrice = o.canReverseCheckout = false;
        o.deliveryType = 0;
        // The text matters in state 30 for type 1: with a text the bar offers cancel-delivery,
        // without one it offers order-send. Clearing it lets the "delivery to dispatch" row work
        // without an edit of its own.
        o.deliveryTypeText.clear();
        return o;
    }();
    return base;
}

// These are the keys of ordinary orders. Booking orders are checked against their own
// CheckstandOrderBooking keys, so a booking exception with this list still gets no continue-refund
// button.
const QStringList kAllRefunds = {QStringLiteral("CheckstandOrder.refund"), QStringLiteral("CheckstandOrder.refundOrder"),
                                 QStringLiteral("CheckstandOrder.refundPart")};

// Sets the three flags that say what the order itself permits; the rights come separately from the
// row. The signature matches DecisionCase::edit, so rows can name the function directly or call it
// inside a larger edit.
void allFlags(OrderDetailModel& o) { o.canRefund = o.canRefundOrder = o.canRefundPartPrice = true; }

// One row of the table. It is filled by position, so the order of the fields is part of every row,
// and a row may stop early and leave the rest at their defaults.
struct DecisionCase {
    const char* what;
    // Changes the plain order before the decision. An empty function leaves it as it is.
    std::function<void(OrderDetailModel&)> edit;
    QStringList perms;
    bool fallback = false;
    // Action names separated by one space. The comparison is on the joined text, so a change of
    // order fails as much as a missing button does.
    const char* actions;                 // both groups, left to right
    // Null means that the decision must hold no refund menu, not that the menu goes unchecked.
    const char* menu = nullptr;          // "label:value value ..." of the refund menu
    // Compared in every row: empty demands that the button is absent, false that it is there but
    // disabled, true that it can be pressed.
    std::optional<bool> continueEnabled;  // the continue-refund button's state
    // Also compared in every row, so a row without a value demands that the decision shows no tag.
    std::optional<qint64> tag;
    // Unlike the two fields above, this one is compared only when the row gives a value.
    std::optional<bool> cancelRight;
};

// Writes the refund menu as one text, such as "Refunds:refund-partial refund", so that label,
// entries and their order are checked in one comparison. It searches the left group alone, so a
// menu moved to the right would read as missing.
QString menuText(const OrderOperatorDecision& d) {
    for (const OrderOperatorButton& b : d.left)
        if (b.action == u"refund-menu") {
            QStringList values;
            for (const auto& e : b.menu) values << e.value;
            return b.label + u':' + values.join(u' ');
        }
    // A decision without a menu gives a null string, which Qt compares as equal to the empty text
    // expected for a row without one.
    return {};
}

// Looks through both groups and returns null when the action is not offered. The pointer leads
// into the decision passed in, so it is good only while that decision lives unchanged.
const OrderOperatorButton* find(const OrderOperatorDecision& d, QStringView action) {
    for (const auto* group : {&d.left, &d.right})
        for (const OrderOperatorButton& b : *group)
            if (b.action == action) return &b;
    return nullptr;
}

// The expected labels below are English, while the locale is one setting shared by the whole
// process. It is therefore set for each test and put back to Chinese afterwards, so that tests run
// later in the same process do not depend on this one.
class OrderOperatorDecisionTest : public ::testing::Test {
protected:
    void SetUp() override { LocaleSettings::instance().setLocale(AppLocale::en); }
    void TearDown() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

// Each row starts from a fresh plain order, applies its edit, and compares the actions, the refund
// menu, the continue-refund state and the tag. Flags and rights vary separately: all three flags
// without a right give "remark print", and the same flags with the authorisation fallback give the
// full refund menu.
TEST_F(OrderOperatorDecisionTest, offers_exactly_what_state_type_pay_mode_and_rights_allow) {
    // Holds no refund key. The row that refunds a mall order therefore names
    // CheckstandOrderMall.refund itself.
    const QStringList mall = {QStringLiteral("CheckstandOrderMall.send"), QStringLiteral("CheckstandOrderMall.finish"),
                              QStringLiteral("CheckstandOrderMall.cancel")};
    // The values after the actions are the menu, the continue-refund state, the tag and the cancel
    // right. "nullptr, false, 2" thus reads: no refund menu, a disabled continue-refund button,
    // tag 2. Neighbouring rows often differ in one point to pin one rule, as with a refund
    // exception: without a log the button is disabled, with log 31 it is enabled, and under the
    // fallback alone it is gone while the tag stays.
    const DecisionCase cases[] = {
        {"completed, no rights", {}, {}, false, "remark print"},
        {"new order, accept and refusal", [](auto& o) { o.state = 10; },
         {"CheckstandOrder.accept", "CheckstandOrder.refusal"}, false, "remark accept refuse print"},
        {"new booking order needs the booking keys", [](auto& o) { o.state = 10; o.isGoodsBooking = 1; },
         {"CheckstandOrder.accept", "CheckstandOrder.refusal"}, false, "remark print"},
        {"new booking order with its keys", [](auto& o) { o.state = 10; o.isGoodsBooking = 1; },
         {"CheckstandOrderBooking.accept", "CheckstandOrderBooking.refusal"}, false, "remark accept refuse print"},
        {"preparing", [](auto& o) { o.state = 20; }, {}, false, "remark finish-make print"},
        {"preparing with a refund", [](auto& o) { o.state = 20; o.canRefund = true; }, {"CheckstandOrder.refund"}, false,
         "remark refund finish-make print"},
        {"preparing, pay later: cancel, no refund before completion",
         [](auto& o) { o.state = 20; o.payMode = 1; o.canRefund = true; }, {"CheckstandOrder.refund"}, false,
         "remark cancel-postpaid finish-make print"},
        {"ready dine-in pay later: cancel and collect", [](auto& o) { o.state = 30; o.payMode = 1; o.canRefund = true; },
         {"CheckstandOrder.refund"}, false, "remark cancel-postpaid collect print"},
        {"ready dine-in", [](auto& o) { o.state = 30; }, {}, false, "remark finish print"},
        {"delivery on its way by a courier", [](auto& o) { o.state = 30; o.orderType = 1; o.deliveryTypeText = QStringLiteral("顺丰"); },
         {}, false, "remark cancel-delivery print"},
        {"delivery to dispatch", [](auto& o) { o.state = 30; o.orderType = 1; }, {}, false, "remark order-send print"},
        {"mall order to ship", [](auto& o) { o.state = 30; o.orderType = 4; }, mall, false, "remark mall-send print"},
        {"mall order to ship without the right", [](auto& o) { o.state = 30; o.orderType = 4; }, {}, false,
         "remark print"},
        {"mall order to receive", [](auto& o) { o.state = 35; o.orderType = 4; }, mall, false, "remark finish print"},
        {"mall order to receive without the right", [](auto& o) { o.state = 35; o.orderType = 4; }, {}, false,
         "remark print"},
        {"own delivery out", [](auto& o) { o.state = 35; o.orderType = 1; o.deliveryType = -1; }, {}, false,
         "remark finish-selfDelivery cancel-delivery print"},
        {"courier delivery out", [](auto& o) { o.state = 35; o.orderType = 1; o.deliveryType = 7; }, {}, false,
         "remark cancel-delivery print"},
        {"unpaid", [](auto& o) { o.state = 0; }, {}, false, "cancel remark print"},
        {"unpaid pay later", [](auto& o) { o.state = 0; o.payMode = 1; }, {}, false, "cancel-postpaid remark print"},
        {"unpaid mall without the cancel right", [](auto& o) { o.state = 0; o.orderType = 4; }, {}, false,
         "remark print"},
        {"unpaid mall with it", [](auto& o) { o.state = 0; o.orderType = 4; }, mall, false, "cancel remark print"},
        {"closed", [](auto& o) { o.state = -10; allFlags(o); }, kAllRefunds, false, "remark print"},
        {"three refund flags: one menu", allFlags, kAllRefunds, false, "refund-menu remark print",
         "Refund/Cancel:refund-partial refund reject"},
        {"refund and partial", [](auto& o) { o.canRefund = o.canRefundPartPrice = true; }, kAllRefunds, false,
         "refund-menu remark print", "Refunds:refund-partial refund"},
        {"cancel and partial", [](auto& o) { o.canRefundOrder = o.canRefundPartPrice = true; }, kAllRefunds, false,
         "refund-menu remark print", "Refund/Cancel:refund-partial reject"},
        {"cancel only", [](auto& o) { o.canRefundOrder = true; }, kAllRefunds, false, "remark reject print", nullptr, {},
         {}, true},
        {"partial only", [](auto& o) { o.canRefundPartPrice = true; }, kAllRefunds, false, "remark refund-partial print"},
        {"flags without rights", allFlags, {}, false, "remark print"},
        {"platform order: cancel whole only", [](auto& o) { allFlags(o); o.vazovevOrder.vazovevSource = 9; }, kAllRefunds,
         false, "remark reject print"},
        {"absent source counts as a platform", [](auto& o) { allFlags(o); o.vazovevOrder.vazovevSource.reset(); },
         kAllRefunds, false, "remark reject print"},
        {"cancel through the authorisation fallback", [](auto& o) { o.canRefundOrder = true; }, {}, true,
         "remark reject print", nullptr, {}, {}, false},
        {"fallback opens all three", allFlags, {}, true, "refund-menu remark print",
         "Refund/Cancel:refund-partial refund reject"},
        {"refund in progress", [](auto& o) { allFlags(o); o.abnormalType = 1; }, kAllRefunds, false, "remark print",
         nullptr, {}, 1},
        {"refund exception without a log", [](auto& o) { allFlags(o); o.abnormalType = 2; }, kAllRefunds, false,
         "continue-refund remark print", nullptr, false, 2},
        {"refund exception with its log", [](auto& o) { o.abnormalType = 3; o.refundLogId = 31; }, kAllRefunds, false,
         "continue-refund remark print", nullptr, true, 3},
        {"refund exception, fallback only", [](auto& o) { o.abnormalType = 2; o.refundLogId = 31; }, {}, true,
         "remark print", nullptr, {}, 2},
        {"booking exception needs the booking key",
         [](auto& o) { o.abnormalType = 2; o.refundLogId = 31; o.isGoodsBooking = 1; }, kAllRefunds, false,
         "remark print", nullptr, {}, 2},
        {"booking exception with it", [](auto& o) { o.abnormalType = 2; o.refundLogId = 31; o.isGoodsBooking = 1; },
         {"CheckstandOrderBooking.refund"}, false, "continue-refund remark print", nullptr, true, 2},
        {"booking refund by its own key", [](auto& o) { o.isGoodsBooking = 1; o.canRefund = true; },
         {"CheckstandOrderBooking.refund"}, false, "remark refund print"},
        {"reverse checkout", [](auto& o) { o.canReverseCheckout = true; }, {"CheckstandOrder.reverseCheckout"}, false,
         "reverse-checkout remark print"},
        {"no reverse checkout without the right", [](auto& o) { o.canReverseCheckout = true; }, {}, false,
         "remark print"},
        {"no reverse checkout for mall orders", [](auto& o) { o.canReverseCheckout = true; o.orderType = 4; },
         {"CheckstandOrder.reverseCheckout"}, false, "remark print"},
        {"no reverse checkout for platform deliveries", [](auto& o) { o.canReverseCheckout = true; o.orderType = 5; },
         {"CheckstandOrder.reverseCheckout"}, false, "remark print"},
        {"mall refund while to receive", [](auto& o) { o.orderType = 4; o.state = 35; o.canRefund = true; },
         {"CheckstandOrderMall.refund"}, false, "remark refund print"},
        {"no ordinary refund while out for delivery", [](auto& o) { o.orderType = 1; o.state = 35; o.canRefund = true; },
         kAllRefunds, false, "remark cancel-delivery print"},
        {"QR pay unpaid, pay later", [](auto& o) { o.orderType = 3; o.state = 0; o.payMode = 1; }, {}, false,
         "cancel-postpaid print"},
        {"QR pay completed with its right", [](auto& o) { o.orderType = 3; allFlags(o); },
         {"CheckstandCustomerPayCode.refund", "CheckstandOrder.reverseCheckout"}, false, "reject print", nullptr, {}, {},
         true},
        {"QR pay cancel ignores state and refund problems",
         [](auto& o) { o.orderType = 3; o.state = 10; o.abnormalType = 2; o.canRefundOrder = true; }, {}, true,
         "reject print", nullptr, {}, 2, false},
        {"pay-later desk order open", [](auto& o) { o.isAfterPay = true; o.state = 0; o.payMode = 1; },
         {"CheckstandOrder.accept"}, false, "remark go-table print"},
        {"pay-later desk order finished", [](auto& o) { o.isAfterPay = true; o.deskOrderFinish = 1; }, {}, false,
         "print"},
        {"pay-later desk order paid with refunds and reverse checkout",
         [](auto& o) {
             o.isAfterPay = true;
             // Pay mode 1 withholds the refund in the "preparing" row, but here the state is still
             // 40, so the order counts as paid and go-table is offered next to the reverse
             // checkout.
             o.payMode = 1;
             o.canRefund = o.canReverseCheckout = true;
             // The exception leaves its tag, yet the row expects neither the refund nor
             // continue-refund. The next row has no exception and no reverse checkout, and there
             // the refund is back.
             o.abnormalType = 2;
             // With a log id, an ordinary order would show an enabled continue-refund button.
             // Setting one here shows that the button's absence comes from the desk order and not
             // from a missing log.
             o.refundLogId = 4;
         },
         {"CheckstandOrder.refund", "CheckstandOrder.reverseCheckout"}, false, "reverse-checkout remark go-table print",
         nullptr, {}, 2},
        {"pay-later desk order paid, refund", [](auto& o) { o.isAfterPay = true; o.payMode = 1; o.canRefund = true; },
         {"CheckstandOrder.refund"}, false, "remark refund go-table print"},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.what);
        OrderDetailModel o = plainOrder();
        // Calling an empty std::function throws, and the first row has no edit.
        if (c.edit) c.edit(o);
        // The inputs carry a pointer to this set, so it needs a name and must outlive the call; a
        // temporary built inside the braces could not be pointed to this way.
        const QSet<QString> perms(c.perms.begin(), c.perms.end());
        const OrderOperatorDecision d = decideOrderOperator(o, {.permissions = &perms, .cashierAccountAuth = c.fallback});
        EXPECT_EQ(d.actions().join(u' '), QString::fromLatin1(c.actions));
        EXPECT_EQ(menuText(d), c.menu ? QString::fromLatin1(c.menu) : QString());
        const OrderOperatorButton* cont = find(d, u"continue-refund");
        // Turns "no button" into an empty value, which keeps it apart from a button that is there
        // but disabled.
        EXPECT_EQ(cont ? std::optional<bool>(cont->enabled) : std::nullopt, c.continueEnabled);
        EXPECT_EQ(d.statusTag, c.tag);
        if (c.cancelRight) {
            EXPECT_EQ(d.cancelRight, *c.cancelRight);
        }
    }
}

// The permissions pointer stays null throughout this test, so it also covers a decision made
// without any permission set: the print button is offered all the same.
TEST_F(OrderOperatorDecisionTest, print_label_and_width_follow_the_count_flag_and_the_ticket) {
    struct Case {
        const char* what;
        qint64 orderType;
        qint64 booking;
        bool afterPay;
        bool showCount;
        const char* label;
        int width;
    };
    // The two tickets get different counts, 5 for the preorder and 3 for the order, so the number
    // in the label tells which one was read. A booking order of type 2 shows 5; the same booking
    // flag on type 3, or on a pay-later desk order, shows 3.
    const Case cases[] = {
        {"ordinary order", 2, 0, false, true, "Print Receipt(3)", 120},
        {"count flag cleared", 2, 0, false, false, "Print Receipt", 107},
        {"booking order: its preorder ticket", 2, 1, false, true, "Print Receipt(5)", 120},
        {"QR pay: the order ticket", 3, 1, false, true, "Print Receipt(3)", 120},
        {"pay-later desk order: the order ticket", 2, 1, true, true, "Print Receipt(3)", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderDetailModel o = plainOrder();
        o.orderType = c.orderType;
        o.isGoodsBooking = c.booking;
        o.isAfterPay = c.afterPay;
        const OrderOperatorDecision d =
            decideOrderOperator(o, {.showPrintCount = c.showCount, .printCount = {.preOrderPrint = 5, .orderPrint = 3}});
        // Stops the test here when the group is empty, since last() needs at least one button.
        // Print is expected to close the right group in each case.
        ASSERT_FALSE(d.right.isEmpty());
        EXPECT_EQ(d.right.last().action, u"print");
        EXPECT_EQ(d.right.last().label, QString::fromLatin1(c.label));
        EXPECT_EQ(d.right.last().width, c.width);
    }
    // No count printed yet: no brackets.
    const OrderOperatorDecision none = decideOrderOperator(plainOrder(), {.showPrintCount = true});
    // Here the flag is on but both counts are at their defaults. The label loses its brackets and
    // the width falls back from 120 to 107, so the wide button goes with a shown number and not
    // with the flag.
    EXPECT_EQ(none.right.last().label, u"Print Receipt");
    EXPECT_EQ(none.right.last().width, 107);
}

TEST_F(OrderOperatorDecisionTest, colours_go_with_their_buttons) {
    OrderDetailModel o = plainOrder();
    o.state = 0;
    o.canRefundOrder = true;
    const QSet<QString> perms{QStringLiteral("CheckstandOrder.refundOrder")};
    o.state = 40;
    // State 40 with the whole-cancel flag and its right gives "remark reject print", which puts a
    // red, an orange and an outlined button into one decision.
    const OrderOperatorDecision paid = decideOrderOperator(o, {.permissions = &perms});
    EXPECT_EQ(find(paid, u"reject")->look, OrderOperatorLook::red);
    EXPECT_EQ(find(paid, u"remark")->look, OrderOperatorLook::orange);
    EXPECT_EQ(find(paid, u"print")->look, OrderOperatorLook::outline);
    // The same order and rights, now unpaid. Its cancel is grey, where the cancel of the paid
    // order above, which gives money back, is red.
    o.state = 0;
    const OrderOperatorDecision unpaid = decideOrderOperator(o, {.permissions = &perms});
    EXPECT_EQ(find(unpaid, u"cancel")->look, OrderOperatorLook::grey);
}

}  // namespace order_operator_decision_test
