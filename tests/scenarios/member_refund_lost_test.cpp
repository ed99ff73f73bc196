// The refunds of the customer page's order tabs (a top-up, a member card, a
// gift card) whose answers go wrong. Taken by the store with its answer
// lost: the cashier is told the outcome is unknown with the order as the
// store shows it now (refunded), never that it failed, and the order offers
// no second refund. Lost before the store: with a second terminal refunding
// the same order meanwhile, the order reads refunded but nothing says this
// refund was done and nothing more is sent; with nobody else, the order
// still reads refundable and the next tap reads it again before it asks and
// sends. The money goes back once in every case.
#include "another_terminal.h"
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"

#include "pages/customer/gift_card_order/gift_card_order_page.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/member_card_order/member_card_order_page.h"
#include "pages/customer/stored_order/stored_order_page.h"
#include "support/lost_answers.h"
#include "support/store_faults.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_text_field.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kStoredRefund = u"api/member/v1/balance/refund"_s;
const QString kCardRefund = u"api/application/v1/memberCard/memberCardRefund"_s;
const QString kGiftRefund = u"api/application/v1/giftCard/refund"_s;

// One kind of order tab: its words, what the refund sends, and the order as
// the page holds it.
struct RefundKind {
    const char* name;
    QString tab;       // on the customer page
    QString question;  // the refund's confirmation
    QString path;
    QString detailPath;  // the order read by its id
};

const RefundKind kRefundKinds[] = {
    {"top-up", u"储值订单"_s, u"您确定退款当前储值订单吗？"_s, kStoredRefund, u"api/member/v1/balance/order-detail"_s},
    {"member card", u"权益卡订单"_s, u"权益卡退款退卡"_s, kCardRefund, u"api/application/v1/memberCard/orderDetail"_s},
    {"gift card", u"礼品卡订单"_s, u"您确定退款当前礼品卡订单吗？"_s, kGiftRefund, u"api/application/v1/giftCard/orderDetail"_s},
};

class MemberRefundLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The customer page's tab of `kind`, its first order chosen and refundable.
    void openTab(const RefundKind& kind) {
        if (!terminal().findText(kind.tab)) {
            terminal().tapText(u"客户管理"_s);
            ASSERT_TRUE(terminal().waitText(kSearchHint)) << shown().toStdString();
        }
        terminal().tapText(kind.tab);
        ASSERT_TRUE(terminal().waitUntil([&] { return refundButton(kind) != nullptr && orderId(kind) > 0; },
                                         u"the order's refund"_s))
            << shown().toStdString();
        terminal().expectNotLoading(u"on the order tab"_s);
    }
    // The tab's page on screen, also under a dialog.
    template <typename P>
    static P* page() {
        for (QWidget* top : CashierTerminal::windows())
            for (P* p : top->findChildren<P*>())
                if (p->isVisible()) return p;
        return nullptr;
    }
    // The chosen order's refund, while it is offered.
    KeloButton* refundButton(const RefundKind& kind) {
        if (kind.path == kStoredRefund) return page<StoredOrder>() ? page<StoredOrder>()->refundButton() : nullptr;
        if (kind.path == kCardRefund) return page<MemberCardOrder>() ? page<MemberCardOrder>()->actionButton() : nullptr;
        return page<GiftCardOrder>() ? page<GiftCardOrder>()->refundButton() : nullptr;
    }
    // The chosen order's id.
    qint64 orderId(const RefundKind& kind) {
        if (kind.path == kStoredRefund) {
            auto* p = page<StoredOrder>();
            return p && p->detail()->state() ? p->detail()->state()->id : 0;
        }
        if (kind.path == kCardRefund) {
            auto* p = page<MemberCardOrder>();
            return p && p->detail()->detail() ? p->detail()->detail()->id : 0;
        }
        auto* p = page<GiftCardOrder>();
        return p && p->detail()->detail() ? p->detail()->detail()->id : 0;
    }
    // The refund asked for and confirmed (a member card's with 10 typed).
    void askAndConfirm(const RefundKind& kind) {
        terminal().tap(refundButton(kind), u"the refund"_s);
        ASSERT_TRUE(terminal().waitText(kind.question)) << shown().toStdString();
        if (kind.path == kCardRefund) {
            auto* dialog = terminal().findShown<MemberCardRefundDialog>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog->amountInput(), nullptr);
            QLineEdit* edit = dialog->amountInput()->field()->lineEdit();
            terminal().tap(edit, u"the refund amount"_s);
            edit->selectAll();
            QTest::keyClicks(edit, u"10"_s);
            ASSERT_TRUE(test::waitFor([&] { return dialog->refundAmount() == 10.0; }, kPatience));
            terminal().tap(dialog->footer()->confirmButton(), u"the refund's Confirm"_s);
            return;
        }
        auto* alert = terminal().findShown<KeloAlertCustom>();
        ASSERT_NE(alert, nullptr);
        terminal().tap(alert->footer()->confirmButton(), u"the refund's Confirm"_s);
    }
    // What the refund of order `id` sends, as any terminal sends it.
    static Json refundBody(const RefundKind& kind, qint64 id) {
        if (kind.path == kStoredRefund) return Json::object({{u"id"_s, id}});
        if (kind.path == kCardRefund) return Json::object({{u"orderId"_s, id}, {u"refundPrice"_s, 10.0}});
        return Json::object({{u"orderId"_s, id}, {u"refundPrice"_s, 100.0}});
    }
    qsizetype ours(const QString& path) {
        qsizetype n = 0;
        for (const auto& r : store().sent(path)) n += fromTheOtherTerminal(r) ? 0 : 1;
        return n;
    }
    // The unknown outcome told, the store's state of the order in it; closed.
    QString toldUnknown() { return closeToldAlert(terminal(), t().customer.orderLostTitle); }
};

KELO_LOSES_ANSWERS(MemberRefundLost, a_refund_taken_with_its_answer_lost_is_told_unknown_with_the_order_refunded_and_never_sent_again,
                   {"POST", u"api/member/v1/balance/refund"}, {"POST", u"api/application/v1/memberCard/memberCardRefund"},
                   {"POST", u"api/application/v1/giftCard/refund"});
TEST_F(MemberRefundLost, a_refund_taken_with_its_answer_lost_is_told_unknown_with_the_order_refunded_and_never_sent_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    for (const RefundKind& kind : kRefundKinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_NO_FATAL_FAILURE(openTab(kind));
        injectFault(store(), "POST", kind.path, StoreFault::dropped, {.storeActs = true});
        ASSERT_NO_FATAL_FAILURE(askAndConfirm(kind));
        const QString told = toldUnknown();
        EXPECT_TRUE(told.contains(u"门店显示该订单现为"_s)) << told.toStdString();
        terminal().screenshot(u"refund_told_unknown"_s);
        // The store shows it refunded: no refund is offered for it again.
        EXPECT_TRUE(terminal().waitUntil([&] { return refundButton(kind) == nullptr; }, u"no second refund offered"_s))
            << shown().toStdString();
        EXPECT_NE(terminal().toast(), u"操作成功"_s);
        EXPECT_FALSE(terminal().toast().contains(u"网络"_s)) << "not told as failed: " << terminal().toast().toStdString();
        EXPECT_EQ(store().sent(kind.path).size(), 1);
        terminal().expectNotLoading(u"after the refund"_s);
    }
    terminal().expectSettled(u"on the order tabs"_s);
}

// Lost before the store took it: with a second terminal refunding the same
// order meanwhile, or with nobody else.
class MemberRefundLostBefore : public MemberRefundLost, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(MemberRefundLostBefore, is_told_unknown_and_read_again_before_a_second_refund_goes) {
    const RefundKind& kind = kRefundKinds[std::get<0>(GetParam())];
    const bool elsewhere = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openTab(kind));
    const qint64 id = orderId(kind);
    if (elsewhere) {
        // The other terminal refunds the same order while it is on this screen.
        const Json theirs = fromAnotherTerminal(store(), "POST", kind.path, refundBody(kind, id), kAnotherTerminalDevice);
        ASSERT_TRUE(theirs.isObject() && theirs[u"code"].toInt() == 0) << Json::write(theirs).toStdString();
    }
    injectFault(store(), "POST", kind.path, StoreFault::dropped);
    ASSERT_NO_FATAL_FAILURE(askAndConfirm(kind));
    const QString told = toldUnknown();
    EXPECT_TRUE(told.contains(u"门店显示该订单现为"_s)) << told.toStdString();
    EXPECT_NE(terminal().toast(), u"操作成功"_s) << "another terminal's refund is no proof of this one";
    EXPECT_EQ(ours(kind.path), 1);
    if (elsewhere) {
        EXPECT_TRUE(terminal().waitUntil([&] { return refundButton(kind) == nullptr; }, u"no second refund offered"_s))
            << shown().toStdString();
        EXPECT_EQ(ours(kind.path), 1) << "nothing more sent";
        terminal().expectSettled(u"after the refund"_s);
        return;
    }
    // Still refundable at the store: the next tap reads the order, then asks and sends.
    ASSERT_TRUE(terminal().waitUntil([&] { return refundButton(kind) != nullptr; }, u"the refund still offered"_s));
    const qsizetype reads = store().sent(kind.detailPath).size();
    ASSERT_NO_FATAL_FAILURE(askAndConfirm(kind));
    EXPECT_GT(store().sent(kind.detailPath).size(), reads) << "the order read before the second refund";
    EXPECT_TRUE(terminal().waitUntil([&] { return ours(kind.path) == 2; }, u"refunded again"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return refundButton(kind) == nullptr; }, u"refunded"_s)) << shown().toStdString();
    terminal().expectSettled(u"after the refund"_s);
}

using RefundCase = std::tuple<int, bool>;
std::string refundCaseName(const ::testing::TestParamInfo<RefundCase>& info) {
    static const char* const kinds[] = {"top_up", "member_card", "gift_card"};
    return std::string(kinds[std::get<0>(info.param)]) + (std::get<1>(info.param) ? "_refunded_elsewhere" : "_nobody_else");
}

INSTANTIATE_TEST_SUITE_P(Refunds, MemberRefundLostBefore, ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Bool()),
                         refundCaseName);

}  // namespace
}  // namespace kelo::scenario
