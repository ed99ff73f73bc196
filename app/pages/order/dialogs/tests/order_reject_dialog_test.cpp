// The whole-order refund confirmation: the refund information shown, the
// restock choice by the order's rule, the kitchen ticket box, and what
// confirm hands over (only once the information is known).
#include "order_dialogs_test_support.h"
#include "pages/order/dialogs/order_reject_dialog.h"
#include "support/cashier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"

#include <QScrollArea>
#include <QScrollBar>

namespace kelo::test {
namespace {

const QString kInfoPath = QStringLiteral("api/order/v1/refund/getFullRefundInfo");

// Builds a successful answer. The goods total of 3 and the price of 58.5 are fixed, so they come
// back in the expectations of every case that uses it; the rule, the two fees and the tender
// details vary.
Json refundInfo(qint64 rule, double delivery = 0, double service = 0, Json details = Json::array({})) {
    return Json::object({{"code", 0},
                         {"msg", ""},
                         {"data", Json::object({{"refundDeliveryPrice", delivery},
                                                {"refundDetails", details},
                                                {"refundGoodsTotal", 3},
                                                {"refundPrice", 58.5},
                                                {"refundRuleFullRefund", rule},
                                                {"refundServicePrice", service}})}});
}

// Records two things apart: how the dialog closed, and what onConfirm received. An empty handed
// means that the callback has not run since the last open.
class RejectDialogTest : public OrderDialogTest {
protected:
    // Pass false for waitLoaded to act on the dialog while the refund information is still on its
    // way.
    OrderRejectDialog* open(qint64 orderType, bool waitLoaded = true) {
        closed = false;
        handed.reset();
        showOrderRejectDialog(stack.currentPage(), {.orderId = 701, .orderType = orderType,
                                                    .onConfirm = [this](bool print, int type) { handed = {print, type}; }})
            .then(&receiver, [this](DialogResult r) {
                result = r;
                closed = true;
            });
        spin(std::chrono::milliseconds(50));
        auto* d = top<OrderRejectDialog>();
        if (d && waitLoaded) {
            // A refused request must end in the loaded state too, since the failed case of the
            // table below waits here as well.
            EXPECT_TRUE(waitFor([&] { return d->loaded(); }));
        }
        return d;
    }
    // Replaces the earlier rules so that the new body is the one answered. Recorded requests are
    // kept; a test that counts them clears them itself.
    void serve(const Json& body, std::chrono::milliseconds delay = {}) {
        backend.clearRules();
        backend.addRule({.method = "POST", .path = kInfoPath, .body = body, .delay = delay});
    }
    DialogResult result;
    bool closed = false;
    std::optional<std::pair<bool, int>> handed;
};

// Walks the refund rule through to what confirm hands over. Rule 3 shows the choice with type 2
// selected, rule 1 fixes type 2, and rule 2, an unknown rule or a failed request ends at type 1.
// Order type 4 is the other switch: its delivery fee is worded as shipping, and it has no print
// box.
TEST_F(RejectDialogTest, the_refund_information_and_the_choice_follow_the_order_and_its_rule) {
    const QString restock = QStringLiteral("退单后，相关商品可再次售卖，回补商品库存");
    const QString noRestock = QStringLiteral("退单后，相关商品不可再次售卖，不回补商品库存");
    // The middle entry is there to be left out: its price is 0, so just 微信=10.0 and 余额=48.5
    // remain. Row amounts keep one decimal, while the fee notes write a whole 5 as ￥5.
    const Json details = Json::array({Json::object({{"refundPayPrice", 10.0}, {"refundPayTypeText", "微信"}}),
                                      Json::object({{"refundPayPrice", 0.0}, {"refundPayTypeText", "现金"}}),
                                      Json::object({{"refundPayPrice", 48.5}, {"refundPayTypeText", "余额"}})});
    struct Case {
        const char* name;
        qint64 orderType;
        Json answer;
        QString amount;
        QStringList rows;
        bool group;
        int type;
        QString notice;
    };
    const QList<Case> cases{
        {"rule 3 offers both, restock chosen", 2, refundInfo(3, 0, 0, details), QStringLiteral("￥58.5"),
         {QStringLiteral("微信=10.0"), QStringLiteral("余额=48.5")}, true, 2, restock},
        {"rule 1: restock notice only", 1, refundInfo(1, 5, 0), QStringLiteral("￥58.5（含配送费￥5）"), {}, false, 2, restock},
        {"rule 2: no-restock notice", 0, refundInfo(2, 0, 2), QStringLiteral("￥58.5（含服务费￥2）"), {}, false, 1, noRestock},
        {"other rule", 2, refundInfo(7), QStringLiteral("￥58.5"), {}, false, 1, noRestock},
        {"mall order: shipping", 4, refundInfo(1, 8, 1.5), QStringLiteral("￥58.5（含运费￥8）（含服务费￥1.5）"), {}, false, 2,
         restock},
        {"failed request", 2, Json::object({{"code", 500}, {"msg", "bad"}}), QStringLiteral("￥0"), {}, false, 1, noRestock},
    };
    for (const Case& c : cases) {
        serve(c.answer);
        // Cleared per case, because each opening is expected to ask for the information exactly
        // once.
        backend.clearRequests();
        auto* d = open(c.orderType);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->amountText(), c.amount) << c.name;
        // A refused request brings no figures, so the count stands at 0 and the amount at ￥0.
        EXPECT_EQ(d->goodsCountText(), c.answer[u"code"].toInt() == 0 ? QStringLiteral("3") : QStringLiteral("0")) << c.name;
        EXPECT_EQ(d->detailRows(), c.rows) << c.name;
        QStringList items;
        // Reads the rows from the item widgets as well, so the list the dialog reports and the one
        // it draws cannot drift apart.
        for (OrderRejectDetailItem* item : d->findChildren<OrderRejectDetailItem*>())
            items << QString(item->label() + u'=' + item->amount());
        EXPECT_EQ(items, c.rows) << c.name;
        EXPECT_EQ(d->typeGroup() != nullptr, c.group) << c.name;
        // The notice is on the band exactly when there is no choice to make.
        EXPECT_EQ(d->noticeOnBand(), !c.group) << c.name;
        EXPECT_EQ(d->refundType(), c.type) << c.name;
        EXPECT_EQ(d->noticeText(), c.notice) << c.name;
        EXPECT_EQ(d->printBox() == nullptr, c.orderType == 4) << c.name;
        const auto sent = backend.requestsTo(kInfoPath);
        ASSERT_EQ(sent.size(), 1) << c.name;
        EXPECT_EQ(Json::write(Json::parse(sent.last().body).value()), QByteArray(R"({"orderId":701})"));
        // Confirm works after a failed request too: it still closes with 1 and hands over type 1.
        tapNow(d->footer()->confirmButton());
        ASSERT_TRUE(waitFor([&] { return closed; })) << c.name;
        EXPECT_EQ(result, DialogResult(1));
        ASSERT_TRUE(handed.has_value());
        // The box was not touched, so true here means that it starts ticked. Without a box, for
        // order type 4, the print choice is false.
        EXPECT_EQ(handed->first, c.orderType != 4) << c.name << ": the print choice";
        EXPECT_EQ(handed->second, c.type) << c.name;
        flushDeletes();
    }
}

// The same fee gets its wording from the order type: Shipping for 4, Delivery Fee for 2. The
// language is set before the dialogs open, and both are closed through cancel.
TEST_F(RejectDialogTest, english_fee_notes_are_set_off_by_spaces) {
    struct Case {
        qint64 orderType;
        Json answer;
        QString amount;
    };
    LocaleSettings::instance().setLocale(AppLocale::en);
    for (const Case& c : {Case{4, refundInfo(1, 8, 1.5), QStringLiteral("￥58.5 (incl. Shipping ￥8) (incl. service fee ￥1.5)")},
                          Case{2, refundInfo(1, 5, 0), QStringLiteral("￥58.5 (incl. Delivery Fee ￥5)")}}) {
        serve(c.answer);
        auto* d = open(c.orderType);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->amountText(), c.amount);
        tapNow(d->footer()->cancelButton());
        ASSERT_TRUE(waitFor([&] { return closed; }));
        flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(RejectDialogTest, a_confirm_before_the_information_hands_over_type_two) {
    // Rule 2 would lead to type 1 once known. The answer is held back for 300 ms and open spins
    // for only 50, so the tap comes first, and a handed type of 2 can only be the placeholder.
    serve(refundInfo(2), std::chrono::milliseconds(300));
    auto* d = open(2, false);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->loaded());
    EXPECT_EQ(d->noticeText(), QStringLiteral("退单后，相关商品可再次售卖，回补商品库存")) << "type 2 stands meanwhile";
    EXPECT_FALSE(d->footer()->confirmButton()->isButtonDisabled());
    tapNow(d->footer()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(handed, (std::pair{true, 2})) << "the placeholder type, not waiting for the rule";
}

TEST_F(RejectDialogTest, the_type_choice_and_the_print_box_are_handed_over) {
    serve(refundInfo(3));
    auto* d = open(2);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->typeGroup(), nullptr);
    ASSERT_EQ(d->typeGroup()->buttons().size(), 2);
    EXPECT_EQ(d->typeGroup()->buttons()[0]->size(), QSize(214, 38));
    // The first button stands for type 1 and the second for type 2. Rule 3 starts at type 2, so
    // tapping the first one is a real change.
    tapNow(d->typeGroup()->buttons()[0]);
    ASSERT_TRUE(waitFor([&] { return d->refundType() == 1; }));
    EXPECT_EQ(d->noticeText(), QStringLiteral("退单后，相关商品不可再次售卖，不回补商品库存"));
    // The box and its label switch the same choice: the box turns it off, the label on and then
    // off again. That leaves false for the print choice at confirm.
    tapNow(d->printBox());
    EXPECT_FALSE(d->printChoice());
    tapNow(d->printLabel());
    EXPECT_TRUE(d->printChoice());
    tapNow(d->printLabel());
    EXPECT_FALSE(d->printBox()->isChecked());
    tapNow(d->footer()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(handed, (std::pair{false, 1}));
}

// Choosing the refund type changes the notice in place: the choice the
// cashier just tapped and the scrolled tender list stay as they were.
TEST_F(RejectDialogTest, choosing_the_type_keeps_the_choice_and_the_scrolled_tenders) {
    // Six tenders are meant to be more than the list can show at once; the check on the bar's
    // maximum below makes sure that there is something to scroll.
    Json details = Json::array({});
    for (const char* pay : {"微信", "现金", "余额", "预付卡", "支付宝", "银行卡"})
        details.append(Json::object({{"refundPayPrice", 5.0}, {"refundPayTypeText", pay}}));
    serve(refundInfo(3, 0, 0, details));
    auto* d = open(2);
    ASSERT_NE(d, nullptr);
    settleInput();
    // This pointer turns null when the group is destroyed, so a dialog that rebuilt its choice on
    // a tap would be caught below even if a new group looked the same.
    QPointer<KeloButtonGroup> group = d->typeGroup();
    ASSERT_TRUE(group);
    QScrollArea* tenders = nullptr;
    // The dialog may hold other scroll areas, so the tender list is told apart by its fixed
    // height.
    for (auto* area : d->findChildren<QScrollArea*>())
        if (area->height() == OrderRejectDialog::kDetailsHeight) tenders = area;
    ASSERT_NE(tenders, nullptr);
    QScrollBar* bar = tenders->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The list is scrolled to its end, the first type is tapped, and the scroll positions before
    // and after are compared once type 1 is in force.
    const auto scrolled = scrollThenReload(bar, bar->maximum(), [&] {
                                               clickLockRelease();
                                               tapThroughWindow(group->buttons()[0]);
                                           },
                                           [&] { return d->refundType() == 1; });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_TRUE(group) << "the choice the cashier tapped is kept";
    EXPECT_EQ(d->typeGroup(), group.data());
    EXPECT_EQ(d->noticeText(), QStringLiteral("退单后，相关商品不可再次售卖，不回补商品库存"));
    EXPECT_EQ(d->detailRows().size(), 6);
    clickLockRelease();
    // Switching back is checked as well, and without a wait: the type and the notice must have
    // changed by the time the tap returns.
    tapThroughWindow(d->typeGroup()->buttons()[1]);
    EXPECT_EQ(d->refundType(), 2);
    EXPECT_EQ(d->noticeText(), QStringLiteral("退单后，相关商品可再次售卖，回补商品库存"));
}

// Here cancel gives a real 0, unlike the void confirmation, whose cancel leaves the result empty.
// The callback must not run.
TEST_F(RejectDialogTest, cancel_closes_with_0_and_hands_nothing) {
    serve(refundInfo(3));
    auto* d = open(2);
    ASSERT_NE(d, nullptr);
    tapNow(d->footer()->cancelButton());
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(result, DialogResult(0));
    EXPECT_FALSE(handed.has_value());
}

TEST_F(RejectDialogTest, screenshots) {
    const Json details = Json::array({Json::object({{"refundPayPrice", 10.0}, {"refundPayTypeText", "微信"}}),
                                      Json::object({{"refundPayPrice", 40.0}, {"refundPayTypeText", "现金"}}),
                                      Json::object({{"refundPayPrice", 8.5}, {"refundPayTypeText", "余额"}}),
                                      Json::object({{"refundPayPrice", 1.0}, {"refundPayTypeText", "预付卡"}})});
    // Rule 3 with both fees and four tenders puts the choice, the notes and the detail rows into
    // one picture.
    serve(refundInfo(3, 5, 2, details));
    shootBothLanguages(QStringLiteral("reject_dialog"), [&] {
        auto* d = open(1);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->size(), QSize(480, 500));
    });
    serve(refundInfo(2));
    // The second pair shows the other layout, with the notice on the band and no print box. It
    // needs its own name, or it would overwrite the first pair.
    shootBothLanguages(QStringLiteral("reject_dialog_mall"), [&] { ASSERT_NE(open(4), nullptr); });
}

}  // namespace
}  // namespace kelo::test
