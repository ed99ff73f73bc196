// The member's rights: the gate every right passes, the tiles, and the tier,
// card and coupon dialogs with the coupon selection rules.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/member/member_right_dialogs.h"
#include "pages/settlement/page/member/settlement_operator_member_rights.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"

#include <QElapsedTimer>

using namespace kelo;

namespace {

// Feeds made-up confirm answers to the checkout notifiers and checks what the member's rights make
// of them. A right first passes the gate, which refuses while a payment or price change stands in
// the way; its dialog then opens from the current answer and request. Confirm in a dialog writes
// the choice into the request state and sends the order to be confirmed again, which the tests
// count by path. The coupon rules are also run without a dialog, directly on CouponChoice.
AssistantOrderCoupon coupon(qint64 id, qint64 overlying, QList<std::pair<qint64, qint64>> goods, qint64 templ = 0) {
    AssistantOrderCoupon c;
    c.id = id;
    c.name = QStringLiteral("满30减5");
    c.couponType = 1;
    c.couponPrice = 5;
    c.endTime = QStringLiteral("2026-12-31 23:59:59");
    c.condition = QStringLiteral("满30可用");
    c.isOverlying = overlying;
    // Without a template given, the coupon's own id stands in, so two coupons share a template
    // limit only when a test asks for it, as coupons 1 and 2 do with template 9.
    c.couponId = templ == 0 ? id : templ;
    // Each pair is a goods id and a spec id, and has to match an order line for the coupon to
    // apply: {2, 20} goes with orderLine(2, 20, 3).
    for (auto [g, o] : goods) c.applyGoodsOptionData << ApplyGoodsOptionData{g, o};
    return c;
}

// The total is the number of units on the line, and units are what stackable coupons use up.
AssistantConfirmOrderGoods orderLine(qint64 goodsId, qint64 specId, qint64 total) {
    AssistantConfirmOrderGoods g;
    g.goodsId = goodsId;
    g.specId = specId;
    g.total = total;
    g.name = QStringLiteral("拿铁");
    return g;
}

// Gives the tests the page environment, a way to plant a confirm answer, and typed access to the
// top route.
class MemberRightsTest : public test::SettlementScreenTest {
protected:
    SettlementEnv env() {
        SettlementEnv e;
        e.checkout = notifiers();
        e.services = services;
        return e;
    }
    // Sets the answer straight into the notifier without a request, so the requests counted later
    // come from the action under test. Each call starts from an empty model; nothing carries over
    // from an earlier answer.
    void answerWith(const std::function<void(OrderConfirmModel&)>& edit) {
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        edit(*a.data);
        confirm->setState(a);
    }
    // Gives null when the top route is of another type, which lets a test wait for a dialog or
    // check that none is open.
    template <typename T>
    T* top() {
        return qobject_cast<T*>(stack.topRoute());
    }
};

}  // namespace

TEST_F(MemberRightsTest, the_gate_names_the_first_obstacle_with_select_or_adjust) {
    struct Case {
        const char* name;
        PaymentUseStatus status;
        EquityType kind;
        bool applied;
        std::optional<QString> content;
        QString confirm;
    };
    // The cases fix the order of the checks. With both a payment and the wipe-zero set, the
    // payment is named, and its text says select even though the tier is applied. The wipe-zero
    // text says adjust for an applied right and select for one not applied. No content means no
    // refusal.
    const Case cases[] = {
        {"nothing in the way", {}, EquityType::level, false, std::nullopt, {}},
        {"a payment always says select", {.paymentUsed = true, .priceSmallJoin = true}, EquityType::level, true,
         "请先撤销支付方式，再选择等级权益", "撤销支付方式"},
        {"wipe-zero with the tier applied", {.priceSmallJoin = true}, EquityType::level, true, "请先撤销抹零优惠，再调整等级权益", "撤销抹零"},
        {"wipe-zero, no card applied", {.priceSmallJoin = true}, EquityType::card, false, "请先撤销抹零优惠，再选择权益卡权益", "撤销抹零"},
        {"the override", {.priceChangeJoin = true}, EquityType::coupon, false, "请先撤销改价优惠，再选择优惠券", "撤销改价"},
        {"a gift has no name", {.priceChangeJoin = true}, EquityType::gift, false, "请先撤销改价优惠，再选择", "撤销改价"},
    };
    for (const Case& c : cases) {
        const auto r = equityRefusal(c.status, c.kind, c.applied);
        // Both sides must agree on whether there is a refusal; only then can the expected content
        // be read after the continue.
        ASSERT_EQ(r.has_value(), c.content.has_value()) << c.name;
        if (!r) continue;
        EXPECT_EQ(r->content, *c.content) << c.name;
        EXPECT_EQ(r->confirmText, c.confirm) << c.name;
    }
    // Which rights count as applied.
    answerWith([](OrderConfirmModel& m) {
        // The tier counts as applied by its join flag alone, while a joined coupon discount with a
        // price of 0 does not count.
        m.memberEquityDiscount.join = true;
        m.couponDiscount.joinDiscount = true;
        m.couponDiscount.discountPrice = 0;  // joined but worth nothing
    });
    EXPECT_TRUE(equityApplied(EquityType::level, confirm->answer(), request->state()));
    EXPECT_FALSE(equityApplied(EquityType::card, confirm->answer(), request->state()));
    EXPECT_FALSE(equityApplied(EquityType::coupon, confirm->answer(), request->state()));
    EXPECT_FALSE(equityApplied(EquityType::gift, confirm->answer(), request->state()));
    // Points are judged by the request, not by the answer: the answer stays the same and this flag
    // alone turns the result to true.
    request->state().usedCredit = true;
    EXPECT_TRUE(equityApplied(EquityType::credit, confirm->answer(), request->state()));
}

TEST_F(MemberRightsTest, an_on_account_payer_alone_passes_and_a_payment_is_taken_off_by_the_notice) {
    // Prepares the reply for the confirm request that follows once the payment is taken off.
    answer(test::kConfirmPath, confirmAnswer());
    answerWith([](OrderConfirmModel&) {});
    auto* page = new QWidget;
    stack.pushPage(page);
    // A payer with an amount of 20 on account is no obstacle while there is no other payment.
    request->state().onAccountPersonId = 5;
    request->state().onAccountPrice = 20;
    EXPECT_TRUE(canAdjustEquity(page, env(), EquityType::coupon));
    // Both on-account fields go, so that the cash set next is the one reason for the refusal.
    request->state().onAccountPersonId.reset();
    request->state().onAccountPrice.reset();
    request->state().cash = true;
    request->state().cashPrice = 10;
    // The cash stands in the request and in the answer alike, as after a real confirm.
    answerWith([](OrderConfirmModel& m) {
        m.cash = true;
        m.cashPrice = 10;
    });
    // The refusal comes back at once, while the notice is waited for afterwards.
    EXPECT_FALSE(canAdjustEquity(page, env(), EquityType::coupon));
    KeloAlertCustom* alert = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (alert = top<KeloAlertCustom>()) != nullptr; }));
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    EXPECT_FALSE(request->state().cash.value_or(false)) << "every payment taken off";
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    // Taking the payment off does not go on to open the coupon dialog.
    EXPECT_EQ(top<CouponsRightDialog>(), nullptr) << "the cashier taps again";
}

TEST_F(MemberRightsTest, the_coupon_selection_keeps_single_and_stackable_coupons_apart_within_limits) {
    const QList<AssistantConfirmOrderGoods> goods = {orderLine(1, 10, 1), orderLine(2, 20, 3)};
    struct Step {
        qint64 tap;  // coupon id
        QList<qint64> expectChosen;
        // The id of the chosen single coupon; 0 when there is none. Stackable coupons are listed
        // in expectChosen instead, so one of the two is empty after each step.
        qint64 expectSingle;
    };
    struct Case {
        const char* name;
        QList<AssistantOrderCoupon> coupons;
        qint64 applicable;
        QList<Step> steps;
        QList<qint64> disabledAfter;
    };
    // In the third case coupon 1 uses the one applicable unit, so coupon 2 has none left, and
    // single coupon 3 is barred by the stackable choice. In the fourth, two of three units are
    // still free, but template 9 allows one coupon, so coupon 2 is disabled all the same.
    const Case cases[] = {
        {"a single coupon disables every stackable one",
         {coupon(1, 1, {{2, 20}}), coupon(2, 0, {{2, 20}}), coupon(3, 1, {{2, 20}})},
         3,
         {{2, {}, 2}},
         {1, 3}},
        {"tapping a chosen single coupon clears it", {coupon(2, 0, {{2, 20}})}, 3, {{2, {}, 2}, {2, {}, 0}}, {}},
        {"stackable coupons add up to the applicable units and disable singles",
         {coupon(1, 1, {{1, 10}}), coupon(2, 1, {{1, 10}}), coupon(3, 0, {{2, 20}})},
         1,
         {{1, {1}, 0}},
         {2, 3}},
        {"a template limit of one", {coupon(1, 1, {{2, 20}}, 9), coupon(2, 1, {{2, 20}}, 9)}, 3, {{1, {1}, 0}}, {2}},
        {"a second tap on a stackable coupon takes it off", {coupon(1, 1, {{2, 20}})}, 3, {{1, {1}, 0}, {1, {}, 0}}, {}},
    };
    for (const Case& c : cases) {
        CouponChoice choice;
        choice.applicableGoodsCount = c.applicable;
        // The limits are added here by matching the case's name, so the two strings must stay
        // equal. Both coupons carry the limit because they share the template.
        if (std::string(c.name) == "a template limit of one") {
            for (auto* co : {&c.coupons[0], &c.coupons[1]}) {
                const_cast<AssistantOrderCoupon*>(co)->orderLimitHas = 1;
                const_cast<AssistantOrderCoupon*>(co)->orderLimit = 1;
            }
        }
        for (const Step& s : c.steps) {
            // The iterator is used without a check, so each step must tap an id that is among the
            // case's coupons.
            const auto it = std::find_if(c.coupons.begin(), c.coupons.end(), [&](const auto& x) { return x.id == s.tap; });
            std::optional<QString> key;
            // Asked before select() for two reasons: a disabled coupon must not be tapped, and the
            // call hands back the goods key that select() takes. A chosen coupon stays enabled
            // here, or the second tap could not clear it.
            ASSERT_FALSE(choice.disabled(*it, goods, &key)) << c.name << " tap " << s.tap;
            choice.select(*it, key);
            QList<qint64> chosen;
            for (const auto& x : choice.selectedCoupons) chosen << x.id;
            EXPECT_EQ(chosen, s.expectChosen) << c.name;
            EXPECT_EQ(choice.selectedCouponId, s.expectSingle) << c.name;
        }
        // Goes over the chosen coupons too, so it also proves that a choice does not disable
        // itself.
        for (const AssistantOrderCoupon& x : c.coupons)
            EXPECT_EQ(choice.disabled(x, goods), c.disabledAfter.contains(x.id)) << c.name << " coupon " << x.id;
    }
    AssistantOrderCoupon limits = coupon(1, 1, {});
    limits.dayUsedLimitHas = 1;
    limits.dayUsedLimit = 3;
    limits.orderLimitHas = 1;
    limits.orderLimit = 2;
    EXPECT_EQ(CouponChoice::templateLimit(limits), 2) << "the smaller of the two limits";
    // The number 3 stays in dayUsedLimit; the flag alone takes it out of the comparison. With the
    // second flag cleared as well, the leftover 2 is ignored and the result is 0.
    limits.dayUsedLimitHas = 0;
    EXPECT_EQ(CouponChoice::templateLimit(limits), 2);
    limits.orderLimitHas = 0;
    EXPECT_EQ(CouponChoice::templateLimit(limits), 0) << "no limit";
}

TEST_F(MemberRightsTest, the_coupon_dialog_opens_from_the_answer_and_sends_the_choice) {
    answer(test::kConfirmPath, confirmAnswer());
    answerWith([](OrderConfirmModel& m) {
        m.goods = {orderLine(2, 20, 3)};
        AssistantOrderCoupon shipping = coupon(4, 1, {{2, 20}});
        // Type 3 marks a shipping coupon, which gets no tile. That is why the rate coupon, fourth
        // in the list, is found at tile index 2.
        shipping.couponType = 3;
        AssistantOrderCoupon rate = coupon(5, 1, {{2, 20}});
        rate.couponType = 2;
        rate.couponPrice = 8.50;
        m.couponList = {coupon(1, 1, {{2, 20}}), coupon(2, 0, {{2, 20}}), shipping, rate};
        m.couponDiscount.joinDiscount = true;
        // The answer names one applied coupon by id. As coupon 1 is stackable, the dialog must
        // file it under selectedCoupons and leave selectedCouponId at 0.
        m.couponDiscount.discountId = 1;  // a stackable single applied
        m.couponDiscount.discountPrice = 5;
    });
    showCouponsRightDialog(stack.currentPage(), notifiers());
    auto* dialog = top<CouponsRightDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(700, 500));
    ASSERT_EQ(dialog->tiles().size(), 3) << "shipping coupons are not offered";
    EXPECT_EQ(dialog->choice().selectedCouponId, 0);
    ASSERT_EQ(dialog->choice().selectedCoupons.size(), 1);
    // The key joins goods id and spec id with an underscore, here 2 and 20.
    EXPECT_EQ(*dialog->choice().selectedCoupons[0].applyGoodsId, QStringLiteral("2_20"));
    EXPECT_EQ(dialog->choice().applicableGoodsCount, 3) << "shipping coupons' goods still count";
    EXPECT_TRUE(dialog->tiles()[0]->content().selected);
    EXPECT_TRUE(dialog->tiles()[1]->content().disabled) << "a single coupon while stackable ones are chosen";
    EXPECT_EQ(dialog->tiles()[0]->content().value, QStringLiteral("￥5"));
    // The rate of 8.50 is shown without its trailing zero, followed by its unit.
    EXPECT_EQ(dialog->tiles()[2]->content().value + u' ' + dialog->tiles()[2]->content().unit, QStringLiteral("8.5 折"));
    // The tile keeps the date of the end time and drops 23:59:59.
    EXPECT_EQ(dialog->tiles()[0]->content().line1, QStringLiteral("有效期至2026-12-31"));
    // A second stackable coupon fits, since coupon 1 uses one of the three applicable units.
    test::tap(dialog->tiles()[2]);
    clickLockRelease();
    test::tap(dialog->footer()->confirmButton());
    // Stackable coupons travel in couponIds, in the order they were chosen, and the single slot
    // stays 0.
    EXPECT_EQ(request->state().couponId, 0);
    EXPECT_EQ(request->state().couponIds, (QList<qint64>{1, 5}));
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
}

TEST_F(MemberRightsTest, the_card_dialog_chooses_one_card_and_a_second_tap_clears_it) {
    answer(test::kConfirmPath, confirmAnswer());
    answerWith([](OrderConfirmModel& m) {
        AssistantOrderCard a;
        a.id = 7;
        a.title = QStringLiteral("黄金权益卡");
        a.expireTime = QStringLiteral("2027-01-01");
        a.cardNo = QStringLiteral("8800123");
        a.orderCount = 2;
        a.limitOrder = QStringLiteral("10");
        a.goodsCount = 3;
        a.thumbDefault = QStringLiteral("#5369F8");
        // The copy differs in its id and its missing order limit, so its usage line must leave out
        // the limit part and keep the rest.
        AssistantOrderCard b = a;
        b.id = 8;
        b.limitOrder.clear();
        m.memberCardList = {a, b};
    });
    // The card selected at the opening is taken from the request; the answer lists the cards
    // without naming a chosen one.
    request->state().equity.card = {.cardId = 7, .discount = true};
    showMemberRightCardDialog(stack.currentPage(), notifiers());
    auto* dialog = top<MemberRightCardDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->tiles().size(), 2);
    EXPECT_TRUE(dialog->tiles()[0]->content().selected);
    EXPECT_EQ(dialog->tiles()[0]->content().line2, QStringLiteral("已使用：2单/限10，3件"));
    EXPECT_EQ(dialog->tiles()[1]->content().line2, QStringLiteral("已使用：2单，3件"));
    EXPECT_EQ(dialog->tiles()[0]->content().footnote, QStringLiteral("No.8800123"));
    // Card 7 is already chosen, so this tap clears it to 0 and leaves no card selected.
    test::tap(dialog->tiles()[0]);
    EXPECT_EQ(dialog->selectedCardId(), 0);
    clickLockRelease();
    test::tap(dialog->footer()->confirmButton());
    // Confirming without a card is a valid choice: it clears the id and the discount flag and
    // still sends the order to be confirmed.
    EXPECT_EQ(request->state().equity.card.cardId, 0);
    EXPECT_FALSE(request->state().equity.card.discount);
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
}

TEST_F(MemberRightsTest, the_tier_dialog_switches_only_a_type_one_benefit_but_always_confirms_again) {
    struct Case {
        qint64 discountType;
        bool expected;
    };
    // The tile can be selected in both passes, but the request's discount turns on for type 1
    // alone; for type 2 it stays false after Confirm.
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        // Each pass starts from a fresh checkout, so the choice of the first does not reach the
        // second.
        resetCheckout();
        answer(test::kConfirmPath, confirmAnswer());
        answerWith([&](OrderConfirmModel& m) {
            AppMemberEquity e;
            e.enjoy = true;
            e.name = QStringLiteral("金卡会员九折");
            e.desc = QStringLiteral("全场九折");
            e.rule = QStringLiteral("每日限用一次");
            e.discountType = c.discountType;
            // A second enjoyed benefit of type 1 stands behind the first. In the type 2 pass the
            // discount would turn on if the dialog went by this one, so the first benefit must
            // decide.
            AppMemberEquity later = e;
            later.discountType = 1;
            m.memberEquity = {e, later};
        });
        request->state().equity.level.discount = false;
        showLevelRightDialog(stack.currentPage(), notifiers());
        auto* dialog = top<LevelRightDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->tile(), nullptr);
        test::tap(dialog->tile());
        EXPECT_TRUE(dialog->selected());
        clickLockRelease();
        test::tap(dialog->footer()->confirmButton());
        EXPECT_EQ(request->state().equity.level.discount, c.expected) << c.discountType;
        EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
        // The old dialog has to be closed and deleted before the next pass, which looks for its
        // own dialog on top of the stack.
        EXPECT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
        test::flushDeletes();
    }
}

TEST_F(MemberRightsTest, points_without_an_answer_toast_and_unusable_points_show_the_notice) {
    auto* panel = new SettlementOperatorMemberRights(env(), 320, nullptr);
    auto* page = new QWidget;
    // The panel is made without a parent and then put under the page, which owns it from here on.
    panel->setParent(page);
    stack.pushPage(page);
    test::flushDeletes();
    EXPECT_EQ(panel->tile(EquityType::level)->size(), QSize(64, 64));
    EXPECT_EQ(panel->findChildren<SettlementOperatorMemberRightsItem*>().size(), 4) << "one tile a right";
    // With no answer there is nothing to judge points by, so the tap ends in a toast and not in a
    // dialog.
    confirm->clear();
    test::tap(panel->tile(EquityType::credit));
    EXPECT_TRUE(test::waitFor([&] { return stack.overlay()->isToastVisible(); }));
    EXPECT_EQ(stack.overlay()->toastText(), QStringLiteral("该笔订单不可用积分抵现，请核对订单金额"));
    answerWith([](OrderConfirmModel& m) {
        // Points are open and the member has 320, yet canUse is false. This is told apart from the
        // case without an answer by a notice.
        m.creditData.creditOpen = true;
        m.creditData.canUse = false;
        m.creditData.credit = 320;
    });
    test::tap(panel->tile(EquityType::credit));
    KeloAlertCustom* alert = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (alert = top<KeloAlertCustom>()) != nullptr; }));
    EXPECT_EQ(alert->header()->titleLabel()->text(), QStringLiteral("暂不可用"));
    // The notice offers no choice, so it has no cancel button.
    EXPECT_EQ(alert->footer()->cancelButton(), nullptr);
}

TEST_F(MemberRightsTest, opening_the_coupon_dialog_with_500_coupons_is_quick) {
    answerWith([](OrderConfirmModel& m) {
        m.goods = {orderLine(2, 20, 50)};
        // Odd ids are stackable and even ones single, 250 of each, all for the same order line, so
        // both rule paths run over a long list.
        for (int i = 1; i <= 500; ++i) m.couponList << coupon(i, i % 2, {{2, 20}});
    });
    QElapsedTimer timer;
    // Started after the answer is in place, so building the coupons is left out and opening the
    // dialog is measured.
    timer.start();
    showCouponsRightDialog(stack.currentPage(), notifiers());
    auto* dialog = top<CouponsRightDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tiles().size(), 500);
    EXPECT_LT(timer.elapsed(), 400) << "budget 100 ms on a quiet machine (see the benchmark)";
}

TEST_F(MemberRightsTest, screenshots_of_the_rights_dialogs) {
    answerWith([](OrderConfirmModel& m) {
        m.goods = {orderLine(2, 20, 3)};
        AssistantOrderCoupon rate = coupon(5, 1, {{2, 20}});
        rate.couponType = 2;
        rate.couponPrice = 8.5;
        // A long English name shows how the tile copes with text that does not fit on a short
        // line.
        rate.name = QStringLiteral("Weekend treat: 15% off every latte and pastry in the store");
        m.couponList = {coupon(1, 1, {{2, 20}}), coupon(2, 0, {{2, 20}}), rate};
        AssistantOrderCard a;
        a.id = 7;
        a.title = QStringLiteral("黄金权益卡");
        a.expireTime = QStringLiteral("2027-01-01");
        a.cardNo = QStringLiteral("8800123");
        a.limitOrder = QStringLiteral("10");
        a.thumbDefault = QStringLiteral("#5369F8");
        m.memberCardList = {a};
        AppMemberEquity e;
        e.enjoy = true;
        e.name = QStringLiteral("金卡会员九折");
        e.desc = QStringLiteral("全场九折");
        e.rule = QStringLiteral("每日限用一次");
        m.memberEquity = {e};
    });
    shootBothLanguages(QStringLiteral("rights_coupon_dialog"), [&] { showCouponsRightDialog(stack.currentPage(), notifiers()); });
    shootBothLanguages(QStringLiteral("rights_card_dialog"), [&] { showMemberRightCardDialog(stack.currentPage(), notifiers()); });
    shootBothLanguages(QStringLiteral("rights_tier_dialog"), [&] { showLevelRightDialog(stack.currentPage(), notifiers()); });
    // The panel is returned new on each call, as it is a plain widget and not a dialog on the
    // stack.
    shootWidget(QStringLiteral("rights_tiles"), [&] { return new SettlementOperatorMemberRights(env(), 320, nullptr); });
}

TEST_F(MemberRightsTest, the_four_icons_stand_in_one_line_with_one_and_two_line_captions) {
    // The locale belongs to a shared instance, so it is set back to Chinese at the end for tests
    // that compare Chinese texts.
    LocaleSettings::instance().setLocale(AppLocale::en);  // "Card Benefits" wraps, "Coupons" does not
    auto* page = new QWidget;
    // The panel gets 1024 - 704 = 320 pixels, the width the other tests use for it.
    auto* panel = new SettlementOperatorMemberRights(env(), 1024 - 704, page);
    stack.pushPage(page);
    test::flushDeletes();
    QList<int> iconTops;
    for (EquityType kind : {EquityType::level, EquityType::card, EquityType::coupon, EquityType::credit}) {
        KeloIconButton* tile = panel->tile(kind);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->size(), QSize(64, 64));
        auto* icon = tile->findChild<KeloIconView*>();
        ASSERT_NE(icon, nullptr);
        // Measured in the panel's coordinates, since a position inside each tile would not show
        // that the tiles themselves stand at different heights.
        iconTops << icon->mapTo(panel, QPoint(0, 0)).y();
    }
    // Compares with four copies of the first top, so a failure prints the position of every icon.
    EXPECT_EQ(iconTops, QList<int>(4, iconTops.first())) << "icons out of line";
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
