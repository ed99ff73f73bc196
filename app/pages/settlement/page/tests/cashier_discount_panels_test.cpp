// The order discounts of the operator column (custom and the store's
// ready-made ones) and the item discounts of an opened line: the gate they
// share, what is shown, and what a tap applies.
#include "settlement_page_test_support.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/page/discount/settlement_operator_single_goods_discount.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "widgets/common/kelo_dialog.h"

using namespace kelo;

namespace {

// Without goods the discount gets range type 1 and its id list stays unset; with goods it gets
// type 2 and the list. The value 8.5 under discount type 0 is shown as "8.5折".
StoreCashierDiscountItem storeDiscount(qint64 id, const QString& name, QList<qint64> goods = {}) {
    StoreCashierDiscountItem d;
    d.id = id;
    d.name = name;
    d.color = QStringLiteral("F53F3F");
    d.discountType = 0;
    d.discountValue = 8.5;
    d.goodsType = goods.isEmpty() ? 1 : 2;
    if (!goods.isEmpty()) d.goodsIds = goods;
    return d;
}

// Applies nothing for real: the callbacks in `env()` write each call into the lists below and
// answer with a finished future, so a test reads what a tap led to from those lists. What the
// panels read also lives here and can be changed between steps.
class CashierDiscountPanelsTest : public test::SettlementScreenTest {
protected:
    void SetUp() override {
        // The base set-up runs first, and the settings and the confirm state are then written over
        // what it prepared.
        SettlementScreenTest::SetUp();
        settings.quickBuyTypeList = {0, 4};
        discounts.customSetting.reduceOpen = true;
        discounts.orderDiscountList = {storeDiscount(11, QStringLiteral("会员日八五折")), storeDiscount(12, QStringLiteral("周末特惠"))};
        // The sections judge an order, so there is an answer from the start, with a default model
        // in which no payment, wipe-zero or override is set by the test.
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        confirm->setState(a);
    }
    SettlementEnv env() {
        SettlementEnv e;
        e.checkout = notifiers();
        e.services = services;
        e.permissions = [] { return QStringList{}; };
        // Hands out a copy of the current member on each call, so a list changed by a test shows
        // up the next time a section asks.
        e.cashierDiscounts = [this] { return discounts; };
        e.appliedOrderDiscountId = [this] { return applied; };
        // True means that the bag has nothing the discount may go on, and the discount is then
        // refused. With type 2 and ids {99} the bag's goods 7 is not in the list, so the result is
        // true; any other type gives false whatever the ids.
        e.orderDiscountVerify = [this](const QList<qint64>& ids, qint64 type) {
            verified << type;
            return type == 2 && !ids.contains(bagGoods);
        };
        e.applyOrderDiscount = [this](QWidget*, const StoreCashierDiscountItem& d) {
            appliedStore << d.id;
            appliedStoreNames << d.name;
            return Future<bool>::ready(true);
        };
        e.applyCustomOrderDiscount = [this](QWidget*) {
            ++customRuns;
            return Future<bool>::ready(true);
        };
        e.singleDiscount = &config;
        // Only the kind "reduce" keeps the amount that was entered; any other kind gives 1.5. A
        // custom discount of 2.5 that arrives as 2.5 therefore proves which kind was passed.
        e.itemReduceDiscount = [](const QString& kind, double value) {
            StoreCashierDiscountItem item;
            item.discountType = 1;
            item.discountRange = 1;
            item.discountValue = kind == u"reduce" ? value : 1.5;
            return item;
        };
        e.applyItemDiscount = [this](const StoreCashierDiscountItem& item, const AssistantCashierDiscountJoinGoods& join) {
            joins << join;
            itemApplied << item.id;
            return Future<bool>::ready(true);
        };
        return e;
    }
    // `setParent` moves a widget to the corner of its new parent, so the move to (20, 20) has to
    // come after it. The panel then lives as long as the page.
    template <typename T>
    T* place(T* panel) {
        auto* page = new QWidget;
        panel->setParent(page);
        panel->move(20, 20);
        stack.pushPage(page);
        test::flushDeletes();
        return panel;
    }
    // Null when the top route is something else, which lets tests both wait for a notice and check
    // that there is none.
    KeloAlertCustom* topAlert() { return qobject_cast<KeloAlertCustom*>(stack.topRoute()); }
    // The md5 and the number 2 come back in the join made for this line, which is how a test knows
    // that the discount went to the right line and quantity.
    GoodsCartStruct line(qint64 goodsType = 0) {
        GoodsCartStruct l;
        l.goodsId = bagGoods;
        l.md5 = QStringLiteral("md5-a");
        l.number = 2;
        l.unitPrice = 12.5;
        l.goodsType = goodsType;
        return l;
    }

    SettlementCashierDiscounts discounts;
    SingleCashierDiscountConfig config;
    // Id of the order discount the bag already has. A ready-made one has its own id, a custom one
    // has 0, and the starting -1 matches neither.
    qint64 applied = -1;
    // Shared by `line()` and the range check, so the opened line and the bag always speak of the
    // same goods.
    qint64 bagGoods = 7;
    QList<qint64> verified;
    QList<qint64> appliedStore;
    QStringList appliedStoreNames;
    int customRuns = 0;
    QList<AssistantCashierDiscountJoinGoods> joins;
    QList<qint64> itemApplied;
};

}  // namespace

TEST_F(CashierDiscountPanelsTest, custom_and_ready_made_order_discounts_need_the_discounts_quick_buy_type) {
    struct Case {
        const char* name;
        QList<qint64> quickBuy;
        bool reduce, rate;
        bool custom;
        int store;
    };
    // Either custom switch is enough for the Custom button, and the ready-made buttons do not
    // depend on them. The last row has both switches on and still shows nothing, because type 4 is
    // missing from the quick-buy list.
    const Case cases[] = {
        {"both offered", {0, 4}, true, false, true, 2},
        {"a custom rate alone is enough", {4}, false, true, true, 2},
        {"no custom setting", {4}, false, false, false, 2},
        {"quick-buy type 4 off hides them all", {0}, true, true, false, 0},
    };
    for (const Case& c : cases) {
        settings.quickBuyTypeList = c.quickBuy;
        discounts.customSetting.reduceOpen = c.reduce;
        discounts.customSetting.discountOpen = c.rate;
        // A fresh panel is built after the settings are written, so each case shows what the
        // section makes of them from the start.
        auto* panel = place(new SettlementOperatorDiscount(env(), 320, nullptr));
        EXPECT_EQ(panel->customButton() != nullptr, c.custom) << c.name;
        EXPECT_EQ(panel->storeButtons().size(), c.store) << c.name;
        if (c.custom && c.store > 0) {
            EXPECT_EQ(panel->storeButtons().first()->x(), panel->customButton()->x() + panel->customButton()->width() + 8)
                << "Custom leads the row";
        }
        stack.pop();
        test::flushDeletes();
    }
}

// A press begun on a discount button while an answer arrives (a confirm
// for the order section, the opened line again for the item section) ends
// as the tap it began: the buttons of the choices that stay are kept.
TEST_F(CashierDiscountPanelsTest, a_press_on_a_discount_button_survives_an_answer_and_applies_that_discount) {
    // The order confirmed again after a discount stays unpaid: no payment stands in the next one's way.
    answer(test::kConfirmPath, unpaidConfirm().toJson());
    const QList<StoreCashierDiscountItem> items{storeDiscount(31, QStringLiteral("单品八折")),
                                                storeDiscount(32, QStringLiteral("单品九折"))};
    config.open(0, line(), items, true);
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        std::function<QList<CashDiscountItem*>(QWidget*)> buttons;
        std::function<void()> answer;
        // A pointer to the list rather than a copy, because the list is still empty when the table
        // is built and is filled only by the tap.
        const QList<qint64>* applied;
        qint64 expected;
    };
    const Case cases[] = {
        {"order discount", [this] { return new SettlementOperatorDiscount(env(), 320, nullptr); },
         [](QWidget* w) { return static_cast<SettlementOperatorDiscount*>(w)->storeButtons(); },
         [this] {
             OrderConfirmInterface a;
             a.data = OrderConfirmModel{};
             // Only the goods price differs from the answer before it. The discounts stay the
             // same, so there is no cause to build new buttons.
             a.data->price.goodsPrice = 30;
             confirm->setState(a);
         },
         &appliedStore, 12},
        {"item discount", [this] { return new SettlementOperatorSingleGoodsDiscount(env(), 320, nullptr); },
         [](QWidget* w) { return static_cast<SettlementOperatorSingleGoodsDiscount*>(w)->itemButtons(); },
         [this, items] { config.open(0, line(), items, true); }, &itemApplied, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* panel = place(c.make());
        const QList<CashDiscountItem*> before = c.buttons(panel);
        ASSERT_EQ(before.size(), 2);
        // Becomes null if the button is deleted, so a button that was replaced during the press is
        // noticed instead of being touched through a dangling pointer.
        QPointer<CashDiscountItem> pressed = before[1];
        pressAcross(pressed, c.answer);
        EXPECT_FALSE(pressed.isNull()) << "the pressed button is kept";
        // Compares the pointers, so the same button objects must still be there in the same order;
        // equal looking new ones would not do.
        EXPECT_EQ(c.buttons(panel), before) << "so is every other";
        EXPECT_TRUE(test::waitFor([&] { return c.applied->contains(c.expected); })) << "the press ends as its tap";
        test::waitFor([&] { return sent(test::kConfirmPath) > 0; });
        stack.pop();
        test::flushDeletes();
    }
}

// The store's discounts are the shared coloured buttons in both sections:
// the discount's text over its name, in its colour, 38 high and as wide as
// the section's other buttons; one out of its time is left out. A discount
// that changes keeps its button, which shows and applies it as it now is.
TEST_F(CashierDiscountPanelsTest, store_discounts_are_coloured_buttons_of_text_and_name_that_change_in_place) {
    answer(test::kConfirmPath, unpaidConfirm().toJson());
    // Holds the clock at 17 December 2026, 10:00. The destructor releases it even when an ASSERT
    // leaves the test early, so later tests do not run on the fixed time.
    struct ClockGuard {
        ClockGuard() { kelo::Clock::set(QDateTime(QDate(2026, 12, 17), QTime(10, 0))); }
        ~ClockGuard() { kelo::Clock::set(std::nullopt); }
    } clock;
    StoreCashierDiscountItem rate = storeDiscount(11, QStringLiteral("会员日八五折"));
    StoreCashierDiscountItem off = storeDiscount(12, QStringLiteral("满减"));
    // Type 1 is an amount off, so the value 5 reads "￥5"; type 2, used for the next one, reads as
    // a gift and shows no number.
    off.discountType = 1;
    off.discountValue = 5;
    off.color = QStringLiteral("00B42A");
    StoreCashierDiscountItem gift = storeDiscount(13, QStringLiteral("赠一杯"));
    gift.discountType = 2;
    gift.color = QStringLiteral("FF7D00");
    StoreCashierDiscountItem over = storeDiscount(14, QStringLiteral("十一月特惠"));
    // The window counts once `saleTime` is 1. It ends on 30 November, before the held clock, so of
    // the four discounts in the list three get a button.
    over.saleTime = 1;
    over.saleTimeArr = QList<QString>{QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30 23:59:59")};
    const QList<StoreCashierDiscountItem> list{rate, off, gift, over};
    discounts.orderDiscountList = list;
    config.open(0, line(), list, true);
    // Widgets have whole pixel sizes, so the computed width is rounded down in the same way before
    // it is compared.
    const int width = int(std::floor(SettlementOperatorDiscount::buttonWidth(320)));
    struct Shown {
        QString option, name;
        QRgb color;
    };
    const QList<Shown> expected{{QStringLiteral("8.5折"), QStringLiteral("会员日八五折"), 0xFFF53F3F},
                                {QStringLiteral("￥5"), QStringLiteral("满减"), 0xFF00B42A},
                                {QStringLiteral("赠送"), QStringLiteral("赠一杯"), 0xFFFF7D00}};
    // Keeps id 12 and changes name, value and colour, so the section has to see it as the same
    // discount and not as a new one.
    StoreCashierDiscountItem changed = off;
    changed.name = QStringLiteral("满五减二");
    changed.discountValue = 2;
    changed.color = QStringLiteral("165DFF");
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        std::function<QList<CashDiscountItem*>(QWidget*)> buttons;
        std::function<void()> change;  // discount 12 as `changed`, then the section's answer
        std::function<QString()> appliedName;
    };
    const Case cases[] = {
        {"order section", [this] { return new SettlementOperatorDiscount(env(), 320, nullptr); },
         [](QWidget* w) { return static_cast<SettlementOperatorDiscount*>(w)->storeButtons(); },
         [&, this] {
             discounts.orderDiscountList = {rate, changed, gift, over};
             // The answer itself is unchanged. Setting it again is what makes the section read the
             // new list through the callback.
             confirm->setState(confirm->state());
         },
         [this] { return appliedStoreNames.isEmpty() ? QString() : appliedStoreNames.last(); }},
        {"item section", [this] { return new SettlementOperatorSingleGoodsDiscount(env(), 320, nullptr); },
         [](QWidget* w) { return static_cast<SettlementOperatorSingleGoodsDiscount*>(w)->itemButtons(); },
         [&, this] { config.open(0, line(), {rate, changed, gift, over}, true); },
         [this] { return joins.isEmpty() ? QString() : joins.last().name.value_or(QString()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* panel = place(c.make());
        const QList<CashDiscountItem*> buttons = c.buttons(panel);
        // An ASSERT, because the loop below indexes both lists by the same number.
        ASSERT_EQ(buttons.size(), expected.size()) << "the discount out of its time is left out";
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->spec().optionText, expected[i].option) << i;
            EXPECT_EQ(buttons[i]->spec().name, expected[i].name) << i;
            EXPECT_EQ(buttons[i]->spec().color.rgba(), expected[i].color) << i;
            EXPECT_EQ(buttons[i]->size(), QSize(width, 38)) << i;
            EXPECT_TRUE(buttons[i]->isVisible()) << i;
        }
        EXPECT_EQ(buttons[1]->x(), buttons[0]->x() + width + 8) << "8 apart, no other gap";

        c.change();
        // The list was taken before the change, so the checks that follow read the new text, name
        // and colour from the old button objects.
        EXPECT_EQ(c.buttons(panel), buttons) << "every button is kept";
        EXPECT_EQ(buttons[1]->spec().optionText, QStringLiteral("￥2"));
        EXPECT_EQ(buttons[1]->spec().name, QStringLiteral("满五减二"));
        EXPECT_EQ(buttons[1]->spec().color.rgba(), 0xFF165DFFu);
        EXPECT_EQ(buttons[1]->size(), QSize(width, 38));
        // Lifts any click lock left by an earlier tap, so that this tap counts.
        clickLockRelease();
        test::tap(buttons[1]);
        // The name is compared and not the id, since 12 would fit the discount both before and
        // after the change.
        EXPECT_TRUE(test::waitFor([&] { return c.appliedName() == u"满五减二"; })) << "the tap applies the discount as it now is";
        // The confirm that follows the discount is allowed to end before the page under it is
        // taken away.
        test::waitFor([&] { return !confirm->busy(); });
        stack.pop();
        test::flushDeletes();
    }
}

TEST_F(CashierDiscountPanelsTest, the_order_discount_gate_names_the_obstacle_in_order) {
    struct Case {
        const char* name;
        PaymentUseStatus status;
        std::optional<QString> content;
        QString confirm;
    };
    // The rows set several flags at once to show which wins: on account comes before a payment,
    // and a payment before wipe-zero. With all three set, only the on-account text is returned;
    // the price override is tried by itself.
    const Case cases[] = {
        {"nothing in the way", {}, std::nullopt, {}},
        {"on account first", {.paymentUsed = true, .priceSmallJoin = true, .onAccountUsed = true}, "请先撤销挂账，再选择收银优惠", "撤销挂账"},
        {"a payment before wipe-zero", {.paymentUsed = true, .priceSmallJoin = true}, "请先撤销支付方式，再选择收银优惠", "撤销支付方式"},
        {"wipe-zero", {.priceSmallJoin = true}, "请先撤销抹零优惠，再选择收银优惠", "撤销抹零"},
        {"the override", {.priceChangeJoin = true}, "请先撤销改价优惠，再选择收银优惠", "撤销改价"},
    };
    for (const Case& c : cases) {
        const auto r = orderDiscountRefusal(c.status);
        // Result and expectation must agree on being empty before either is read. A case without a
        // refusal then leaves the loop early, so the reads below have a value on both sides.
        ASSERT_EQ(r.has_value(), c.content.has_value()) << c.name;
        if (!r) continue;
        EXPECT_EQ(r->content, *c.content) << c.name;
        EXPECT_EQ(r->confirmText, c.confirm) << c.name;
    }
}

TEST_F(CashierDiscountPanelsTest, a_ready_made_discount_already_applied_is_added_once_and_another_asks_to_replace_it) {
    // The order confirmed again after the store discount carries no wipe-zero,
    // which would otherwise refuse the custom discount below.
    OrderConfirmInterface plain = OrderConfirmInterface::fromJson(confirmAnswer()).value();
    plain.data->priceSmall.join = false;
    plain.data->priceSmall.discountPrice = 0;
    answer(test::kConfirmPath, plain.toJson());
    auto* panel = place(new SettlementOperatorDiscount(env(), 320, nullptr));
    // Set after the panel was built, which works because the applied id is asked for through the
    // callback at the time of the tap.
    applied = 11;
    test::tap(panel->storeButtons()[0]);
    test::spin(std::chrono::milliseconds(20));
    EXPECT_TRUE(appliedStore.isEmpty());
    EXPECT_TRUE(stack.overlay()->isToastVisible());
    EXPECT_EQ(stack.overlay()->toastText(), QStringLiteral("已添加"));
    test::tap(panel->storeButtons()[1]);
    KeloAlertCustom* alert = nullptr;
    // The condition stores the alert as it looks for it, so the pointer is set once the wait
    // succeeds.
    ASSERT_TRUE(test::waitFor([&] { return (alert = topAlert()) != nullptr; }));
    EXPECT_EQ(alert->footer()->confirmButton()->text(), QStringLiteral("替换优惠"));
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    // The list holds 12 alone, so the tap on the discount already applied added nothing and the
    // replacement ran once.
    ASSERT_TRUE(test::waitFor([&] { return appliedStore == QList<qint64>{12}; }));
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; })) << "applied, then confirmed again";
    // The custom discount is judged on the order as confirmed again.
    ASSERT_TRUE(test::waitFor([&] { return !confirm->busy(); }));
    test::spin(std::chrono::milliseconds(20));
    // Custom replaces a custom discount without asking.
    applied = 0;
    test::tap(panel->customButton());
    ASSERT_TRUE(test::waitFor([&] { return customRuns == 1; }));
    EXPECT_EQ(topAlert(), nullptr);
}

TEST_F(CashierDiscountPanelsTest, a_discount_no_line_qualifies_for_or_one_behind_wipe_zero_is_not_applied) {
    answer(test::kConfirmPath, confirmAnswer());
    // Limited to goods 99 while the bag has goods 7, so the button is shown but the tap is stopped
    // by the range check.
    discounts.orderDiscountList = {storeDiscount(21, QStringLiteral("仅限咖啡"), {99})};
    auto* panel = place(new SettlementOperatorDiscount(env(), 320, nullptr));
    test::tap(panel->storeButtons()[0]);
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(verified, QList<qint64>{2}) << "the goods range is checked";
    EXPECT_TRUE(appliedStore.isEmpty());
    // Wipe-zero is set in two places: the answer set below is what the discount is judged on, and
    // the request is where the notice's confirm takes it off.
    request->state().priceSmall = AssistantPriceSmall{.join = true};
    OrderConfirmInterface joined = confirm->state();
    joined.data->priceSmall.join = true;
    confirm->setState(joined);
    panel = place(new SettlementOperatorDiscount(env(), 320, nullptr));
    test::tap(panel->customButton());
    KeloAlertCustom* alert = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (alert = topAlert()) != nullptr; }));
    EXPECT_EQ(customRuns, 0);
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    EXPECT_FALSE(request->state().priceSmall->join) << "the notice's confirm takes wipe-zero off";
    // A count of exactly 1 also shows that the tap refused earlier sent no confirm of its own.
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    EXPECT_EQ(customRuns, 0) << "the cashier taps again";
}

TEST_F(CashierDiscountPanelsTest, the_item_section_follows_the_opened_line) {
    struct Case {
        const char* name;
        bool open;
        bool storeGoods, reduceOpen;
        qint64 goodsType;
        int items;
        bool custom;
        bool shown;
    };
    // Custom is there for store goods whatever the reduce switch says, and for other goods only
    // with the switch on. Goods type 2 loses it even with both. The section is shown when a line
    // is open and it has Custom or at least one item discount.
    const Case cases[] = {
        {"no line opened", false, true, true, 0, 1, false, false},
        {"store goods", true, true, false, 0, 0, true, true},
        {"other goods under the reduce switch", true, false, true, 0, 0, true, true},
        {"other goods without it", true, false, false, 0, 1, false, true},
        {"a weighed line never has Custom", true, true, true, 2, 0, false, false},
    };
    for (const Case& c : cases) {
        discounts.reduceOpen = c.reduceOpen;
        // Forgets the line of the case before, so that each case starts with nothing opened.
        config.clearMatchedGoodsCashDiscountList();
        QList<StoreCashierDiscountItem> items;
        for (int i = 0; i < c.items; ++i) items << storeDiscount(31 + i, QStringLiteral("单品八折"));
        if (c.open) config.open(0, line(c.goodsType), items, c.storeGoods);
        auto* panel = place(new SettlementOperatorSingleGoodsDiscount(env(), 320, nullptr));
        EXPECT_EQ(panel->customButton() != nullptr, c.custom) << c.name;
        EXPECT_EQ(panel->itemButtons().size(), c.open ? c.items : 0) << c.name;
        // A section with nothing to offer reports no height, so it takes no room of its own in the
        // column.
        EXPECT_EQ(panel->sizeHint().height() > 0, c.shown) << c.name;
        stack.pop();
        test::flushDeletes();
    }
}

TEST_F(CashierDiscountPanelsTest, an_item_discount_goes_onto_the_line_once_and_the_order_is_confirmed_again) {
    answer(test::kConfirmPath, confirmAnswer());
    StoreCashierDiscountItem first = storeDiscount(31, QStringLiteral("单品八折"));
    StoreCashierDiscountItem second = storeDiscount(32, QStringLiteral("单品九折"));
    config.open(0, line(), {first, second}, true);
    auto* panel = place(new SettlementOperatorSingleGoodsDiscount(env(), 320, nullptr));
    test::tap(panel->itemButtons()[0]);
    test::tap(panel->itemButtons()[1]);  // a second tap while the first applies
    // One confirm for two taps: the second tap comes while the first discount is still being
    // applied and is dropped, not queued.
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
    EXPECT_EQ(itemApplied, QList<qint64>{31}) << "two quick taps apply only the first";
    ASSERT_EQ(joins.size(), 1);
    EXPECT_EQ(joins[0].md5, QStringLiteral("md5-a"));
    // The join takes over the line's whole quantity, 2, and not a single piece.
    EXPECT_EQ(joins[0].goodsNum, 2);
    EXPECT_EQ(joins[0].cashierDiscountId, 31);
    EXPECT_EQ(joins[0].reason, QString());
    EXPECT_EQ(routes.loading, QStringList{"请稍后..."});
    // The panel has to be idle again, or the next tap would be dropped for being busy and say
    // nothing about the discount already chosen.
    EXPECT_TRUE(test::waitFor([&] { return !panel->busy(); }));
    // The discount the line has is a no-op.
    panel = qobject_cast<SettlementOperatorSingleGoodsDiscount*>(panel);
    test::tap(panel->itemButtons()[0]);
    // Something that must not happen cannot be waited for, so the events run for a while to give a
    // second application time to show itself.
    test::spin(std::chrono::milliseconds(150));
    EXPECT_EQ(itemApplied, QList<qint64>{31});
    EXPECT_EQ(routes.loading.size(), 1) << "no overlay for the discount already chosen";
}

TEST_F(CashierDiscountPanelsTest, a_custom_item_discount_is_applied_as_an_amount_off_named_custom) {
    answer(test::kConfirmPath, confirmAnswer());
    // No ready-made discounts, but the line is store goods, so Custom is offered.
    config.open(0, line(), {}, true);
    auto* panel = place(new SettlementOperatorSingleGoodsDiscount(env(), 320, nullptr));
    test::tap(panel->customButton());
    QWidget* dialog = nullptr;
    // The page is a top route as well, so the dialog count is needed to tell that the dialog has
    // opened.
    ASSERT_TRUE(test::waitFor([&] { return (dialog = stack.topRoute()) != nullptr && stack.dialogCount() == 1; }));
    // The custom dialog may sit inside the route or be the route itself, so both are tried.
    auto* custom = dialog->findChild<CashDiscountCustomDialog*>();
    if (!custom) custom = qobject_cast<CashDiscountCustomDialog*>(dialog);
    ASSERT_NE(custom, nullptr);
    // The amount goes in key by key as on the keypad: "2", "." and "5" make 2.5, which is checked
    // at the end as the value of the join.
    for (const char* k : {"2", ".", "5"}) custom->keyboardTextInsert(QString::fromLatin1(k));
    clickLockRelease();
    custom->confirm();
    ASSERT_TRUE(test::waitFor([&] { return joins.size() == 1; }));
    // Id 0 marks a custom discount, the same mark the order section uses to replace one custom
    // discount by another without asking.
    EXPECT_EQ(joins[0].cashierDiscountId, 0);
    EXPECT_EQ(*joins[0].name, QStringLiteral("自定义优惠"));
    EXPECT_EQ(*joins[0].color, QStringLiteral("5369F8"));
    EXPECT_EQ(joins[0].discountType, 1);
    EXPECT_EQ(joins[0].discountValue, 2.5);
}

TEST_F(CashierDiscountPanelsTest, lines_that_cannot_be_opened_say_why) {
    struct Case {
        const char* name;
        std::function<void(GoodsCartStruct&)> edit;
        const char* refusal;
    };
    // An empty text means that the line may be opened; each other row sets one mark that rules it
    // out.
    const Case cases[] = {
        {"an ordinary line", [](GoodsCartStruct&) {}, ""},
        {"a TikTok coupon", [](GoodsCartStruct& l) { l.tiktokCouponInfo = TiktokVerifySelectedCoupon{}; }, "抖音券核销商品无法编辑，如需更改，可删除后重新添加"},
        {"a Meituan coupon", [](GoodsCartStruct& l) { l.meituanCouponInfo = AssistantSaleMeituanVerifyReqSelectedCouponInfo{}; }, "美团券核销商品无法编辑，如需更改，可删除后重新添加"},
        {"an open item", [](GoodsCartStruct& l) { l.goodsId = -100; }, "无码商品无法编辑"},
        {"an add-on deal", [](GoodsCartStruct& l) { l.isExchangeGoods = 1; }, "超值换购商品无法编辑"},
    };
    for (const Case& c : cases) {
        // A new line for each case, so the mark set by one edit does not carry over to the next.
        GoodsCartStruct l = line();
        c.edit(l);
        EXPECT_EQ(SingleCashierDiscountConfig::editRefusal(l), QString::fromUtf8(c.refusal)) << c.name;
    }
    StoreCashierDiscountItem a = storeDiscount(41, QStringLiteral("A"), {7, 8});
    StoreCashierDiscountItem b = storeDiscount(42, QStringLiteral("B"), {9});
    StoreCashierDiscountItem late = storeDiscount(43, QStringLiteral("C"), {7});
    late.saleTime = 1;  // no window: never valid
    // Goods 7 is in the lists of A and C but not of B. C is dropped because its time limit is on
    // without a window, which leaves 41. The time is passed in, so this check does not depend on
    // the clock.
    const auto matched = SingleCashierDiscountConfig::matching({a, b, late}, 7, QDateTime(QDate(2026, 2, 28), QTime(23, 58)));
    ASSERT_EQ(matched.size(), 1);
    EXPECT_EQ(matched[0].id, 41);
}

TEST_F(CashierDiscountPanelsTest, screenshot_of_the_order_and_item_sections) {
    config.open(0, line(), {storeDiscount(31, QStringLiteral("单品八折")), storeDiscount(32, QStringLiteral("Happy hour 8.5"))}, true);
    OrderConfirmInterface a = confirm->state();
    // Wipe-zero and the price override are opened in the answer, and the two permissions are
    // granted below, since the fixture's own list is empty.
    a.data->priceSmall.open = true;
    a.data->priceChange.open = true;
    confirm->setState(a);
    shootWidget(QStringLiteral("discount_sections"), [&] {
        // The host is the parent of the layout and of both sections, so whoever takes the returned
        // widget takes all of them. The two share one environment, and the line opened above feeds
        // the item section.
        auto* host = new QWidget;
        auto* column = new QVBoxLayout(host);
        SettlementEnv e = env();
        e.permissions = [] { return QStringList{"CheckstandPay.zero", "CheckstandPay.changePrice"}; };
        column->addWidget(new SettlementOperatorDiscount(e, 320, host));
        column->addWidget(new SettlementOperatorSingleGoodsDiscount(e, 320, host));
        return host;
    });
}
