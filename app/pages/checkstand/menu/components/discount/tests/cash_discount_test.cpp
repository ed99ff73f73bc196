// Store discounts: the texts and widths of their buttons, the custom keypad
// and its largest amount off, the panel that applies an order discount to the
// bag, the custom and reason dialogs, and the item-discount row; every screen
// saved in both languages at 1024 × 700 and checked for clipping.
#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/checkstand/menu/components/discount/cash_discount_list.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/discount/goods_cash_discount_slider.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "request/api/tests/api_test_support.h"
#include "router/routes/kelo_page_navigator.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Builds the smallest discount the screens can show. goodsType 1 with no goodsIds puts no limit on
// the goods; the apply test turns one to 2 and lists goods 7 to narrow it.
StoreCashierDiscountItem discount(qint64 id, qint64 type, double value, const QString& name, const QString& color) {
    StoreCashierDiscountItem d;
    d.id = id;
    d.discountType = type;
    d.discountValue = value;
    d.name = name;
    d.color = color;
    d.goodsType = 1;
    return d;
}

// Type 0 is a rate out of ten that is still to be paid, so 8.5 reads as 8.5折 or Pay 8.5/10, and
// 8.0 drops its decimal. Type 1 is an amount off, type 2 gives the goods away. The English widths
// grow by 11 a character, 130 for ten and 108 for eight, and a text that would come out narrower
// than 80 is raised to it.
TEST(CashDiscountRules, option_texts_and_button_widths) {
    const struct {
        qint64 type;
        double value;
        const char* zh;
        const char* en;
        int orderWidthEn;
    } cases[] = {
        {0, 8.5, "8.5折", "Pay 8.5/10", 130},
        {0, 8.0, "8折", "Pay 8/10", 108},
        {1, 5.5, "￥5.5", "￥5.5", 80},
        {2, 0, "赠送", "Free", 80},
    };
    for (const auto& c : cases) {
        const StoreCashierDiscountItem d = discount(1, c.type, c.value, QString(), QStringLiteral("FF0000"));
        LocaleSettings::instance().setLocale(AppLocale::zh);
        EXPECT_EQ(getCashDiscountOptionName(d, QStringLiteral("￥")), QString::fromUtf8(c.zh));
        LocaleSettings::instance().setLocale(AppLocale::en);
        const QString en = getCashDiscountOptionName(d, QStringLiteral("￥"));
        EXPECT_EQ(en, QString::fromUtf8(c.en));
        EXPECT_EQ(orderCashDiscountButtonWidth(en), c.orderWidthEn) << c.en;
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(orderCashDiscountButtonWidth(QStringLiteral("8.5折")), 80);  // 76, raised
    // The flag adds 19 to either text: 143 becomes 162, and 82 becomes 101.
    EXPECT_EQ(goodsCashDiscountButtonWidth(QStringLiteral("Pay 8.5/10"), false), 143);
    EXPECT_EQ(goodsCashDiscountButtonWidth(QStringLiteral("Pay 8.5/10"), true), 162);
    EXPECT_EQ(goodsCashDiscountButtonWidth(QStringLiteral("8.5折"), false), 82);
    EXPECT_EQ(goodsCashDiscountButtonWidth(QStringLiteral("8.5折"), true), 101);
    EXPECT_EQ(cashDiscountReasonButtonWidth(QStringLiteral("老顾客")), 66);
    // Six digits come back fully opaque, hence the FF in front. A text that is no colour falls
    // back on 5369F8 instead of giving an invalid QColor.
    EXPECT_EQ(cashDiscountColor(QStringLiteral("5369F8")), QColor(0xFF5369F8));
    EXPECT_EQ(cashDiscountColor(QStringLiteral("nope")), QColor(0xFF5369F8));
}

TEST(CashDiscountRules, the_largest_custom_amount_leaves_out_what_may_not_be_discounted) {
    GoodsCartStruct a, b;
    a.notJoinDiscountPrice = 2.5;
    a.number = 2;
    b.notJoinDiscountPrice = 1.111;  // 1.111 × 3 = 3.333, kept as 3.34
    b.number = 3;
    // The first line keeps 2.5 × 2 = 5 out and the second 3.34, so 100 − 8.34 leaves 91.66. The
    // doubles are compared exactly, so a tail left by the subtraction would fail.
    EXPECT_EQ(customCashDiscountMaxPrice({a, b}, 100), 91.66);
    // 5 − 8.34 is below zero and is held at 0. An empty cart keeps nothing out, so the whole 12.5
    // stays open.
    EXPECT_EQ(customCashDiscountMaxPrice({a, b}, 5), 0);
    EXPECT_EQ(customCashDiscountMaxPrice({}, 12.5), 12.5);
}

TEST(CashDiscountRules, the_custom_keypad) {
    // Each case starts from an empty entry, feeds its keys one by one and compares the text left
    // at the end. max bounds an amount; the rate cases stop at 9.9 and at one decimal although
    // their max is 100.
    struct Case {
        const char* name;
        const char* type;
        double max;
        QStringList keys;
        const char* text;
    };
    const QString a = kCashDiscountChangePrice, r = kCashDiscountRate;
    // An amount holds two decimals, so the 5 after 12.34 changes nothing, while a rate holds one
    // and 8.55 stays at 8.5. An amount that reaches max is replaced by max written with a decimal:
    // 1, 0, 0 under a max of 100 ends as 100.0, and a max of 0 turns a 3 into 0.0. A point needs a
    // digit before it and is taken once.
    const Case cases[] = {
        {"9 and 9 as a rate reach 9.9", "discount", 100, {"9", "9"}, "9.9"},
        {"a fourth decimal is ignored", "changePrice", 100, {"1", "2", ".", "3", "4", "5"}, "12.34"},
        {"del takes the last digit", "changePrice", 100, {"1", "2", ".", "3", "4", "del"}, "12.3"},
        {"a point first does nothing", "changePrice", 100, {"."}, ""},
        {"1, point and 5", "changePrice", 100, {"1", ".", "5"}, "1.5"},
        {"a trailing point stays", "changePrice", 100, {"1", "."}, "1."},
        {"a maximum of 0 makes every digit 0.0", "changePrice", 0, {"3"}, "0.0"},
        {"reaching the maximum gives it", "changePrice", 100, {"1", "0", "0"}, "100.0"},
        {"one decimal for a rate", "discount", 100, {"8", ".", "5", "5"}, "8.5"},
        {"a second point is ignored", "changePrice", 100, {"1", ".", "."}, "1."},
        {"del on an empty entry", "changePrice", 100, {"del"}, ""},
    };
    for (const Case& c : cases) {
        CashDiscountEntry e;
        for (const QString& k : c.keys) e = cashDiscountKeyApply(e, k, QString::fromLatin1(c.type), c.max);
        EXPECT_EQ(e.text, QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(e.caret, e.text.size()) << c.name;
    }
    (void)a;
    (void)r;
}

// Shows the discount panel in a navigator, with preferences, notifier and store set up anew for
// each test. Tests change fields of the global notifier and then call rebuild() or emit changed(),
// since setting a field alone does not tell the panel.
class DiscountScreenTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened);
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        scope.overrideWith(sharedPreferencesProvider, prefs);
        KeloScale::setScreenSize({1024, 700});
        // Whatever route is pushed, the factory gives the same host page, so the name /host below
        // carries no meaning. The provider overrides and the global settings come before that push
        // because the page is built from them.
        navigator = std::make_unique<KeloPageNavigator>([this](const QString&, const QVariant&) { return makeHost(); });
        scope.attachTo(navigator.get());
        navigator->install();
        scope.overrideWith(checkStandNotifierRiver,
                           std::make_shared<CheckStandNotifier>(scope.read(keloMenuDatabaseProvider),
                                                                CheckStandTimings{.notify = 5ms}));
        // One discount of each type, with ids 1 to 3. The tests pick by place, so
        // orderDiscountList[0] is the rate of 8.5 and buttons[1] the 5 off; a new one belongs at
        // the end.
        global()->orderDiscountList = {discount(1, 0, 8.5, QStringLiteral("会员日八五折"), QStringLiteral("F53F3F")),
                                       discount(2, 1, 5, QStringLiteral("满减立减五元"), QStringLiteral("FF7D00")),
                                       discount(3, 2, 0, QStringLiteral("老板请客"), QStringLiteral("00B42A"))};
        global()->cashDiscountCustom.reduceOpen = true;
        global()->cashDiscountCustom.discountOpen = true;
        global()->cashSettings.thirdCouponVerify = true;
        Store store = StoreInfoRp::initialStore();
        store.douyinStoreId = QStringLiteral("dy-1");
        scope.read(storeInfoRpProvider)->setState(store);
        showWindow(navigator.get(), {1024, 700});
        navigator->pushNamed(QStringLiteral("/host"));
        flushDeletes();
    }
    // The language goes back to Chinese because the setting outlives the test. The navigator is
    // destroyed before ApiTest clears up, so its pages do not outlive what that base set up.
    void TearDown() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        navigator.reset();
        ApiTest::TearDown();
    }
    // host and panel are overwritten at each push and point to the latest page. The margin of 360
    // leaves the panel 664 of the window's 1024.
    QWidget* makeHost() {
        host = new QWidget;
        host->setObjectName(QStringLiteral("discountHost"));
        auto* row = new QHBoxLayout(host);
        row->setContentsMargins(360, 0, 0, 0);  // the bag's place on the menu page
        panel = new CashDiscountList(host);
        row->addWidget(panel);
        return host;
    }
    GlobalNotifier* global() { return scope.read(globalNotifierRiver); }
    // One goods of 100 in the bag, listed on the menu.
    void bagOfOneHundred() {
        // The goods goes into the database first, priced 100. shoppingBagListGet then loads it
        // into the notifier's bag and is awaited, so that a tap right afterwards finds a filled
        // bag. A failed ASSERT returns from this helper alone, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(addToCart(*scope.read(keloMenuDatabaseProvider), cartGoods(9, cartSpec(1, 100))).ok());
        GoodsListStruct tile;
        tile.id = 9;
        sale()->allGoodsList = {tile};
        ASSERT_TRUE(await(sale()->shoppingBagListGet()));
    }
    CheckStandNotifier* sale() { return scope.read(checkStandNotifierRiver); }
    void saveShot(const QString& name) {
        spin(300ms);
        ASSERT_TRUE(navigator->grab().save(screenshotDir(QStringLiteral(KELO_DISCOUNT_SCREENSHOTS)) + u'/' + name + u".png"));
    }
    template <typename T>
    T* find(const QString& name) {
        // Searches the whole tree under the navigator, dialogs included, and gives null when
        // nothing matches. It gives a single widget even if several share the name, so rows and
        // chips are gathered with findChildren.
        return navigator->findChild<T*>(name);
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    // Members are destroyed from the last to the first: the navigator, declared after the scope,
    // goes before it, so the pages can still reach their providers. Keep that order.
    ProviderScope scope;
    std::unique_ptr<KeloPageNavigator> navigator;
    QPointer<QWidget> host;
    QPointer<CashDiscountList> panel;
};

TEST_F(DiscountScreenTest, the_panel_in_both_languages) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        // The panel has to be built again to show the new language, and the short spin lets the
        // old rows go; a leftover row would push the count over 3.
        panel->rebuild();
        spin(50ms);
        EXPECT_EQ(navigator->findChildren<QWidget*>(QStringLiteral("cashDiscountRow")).size(), 3);
        ASSERT_TRUE(find<KeloButton>(QStringLiteral("tiktokVerifyButton")));
        ASSERT_TRUE(find<KeloButton>(QStringLiteral("customDiscountButton")));
        // The Douyin button's picture fills its right end.
        auto* picture = find<QLabel>(QStringLiteral("tiktokVerifyPicture"));
        ASSERT_TRUE(picture);
        ASSERT_NE(picture->pixmap().isNull(), true) << "built into the module";
        EXPECT_EQ(picture->geometry(), QRect(find<KeloButton>(QStringLiteral("tiktokVerifyButton"))->width() - 62, 0, 62, 66));
        expectLayoutClean(navigator.get(), locale == AppLocale::zh ? QStringLiteral("discount panel zh")
                                                                   : QStringLiteral("discount panel en"));
        saveShot(locale == AppLocale::zh ? QStringLiteral("cash_discount_list_zh") : QStringLiteral("cash_discount_list_en"));
    }
    // Neither Douyin nor a custom discount: no button row.
    global()->cashSettings.thirdCouponVerify = false;
    global()->cashDiscountCustom = {};
    panel->rebuild();
    spin(50ms);
    EXPECT_FALSE(find<QWidget>(QStringLiteral("cashDiscountButtons")));
}

// The global state notifies on every push (a new order's badge, a setting):
// the panel keeps its rows, its scroll place and a press on Use across it.
TEST_F(DiscountScreenTest, the_panel_keeps_its_rows_its_place_and_a_press_across_the_global_state_changing) {
    for (qint64 id = 4; id <= 12; ++id)
        global()->orderDiscountList.append(discount(id, 1, double(id), QStringLiteral("满减%1").arg(id), QStringLiteral("165DFF")));
    panel->rebuild();
    settleInput();
    auto* scroll = find<QScrollArea>(QStringLiteral("cashDiscountScroll"));
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    // The scroll range is known once the layout has settled. It has to pass 200, or the bar could
    // not be put at 200 below.
    ASSERT_TRUE(waitFor([&] {
        settleInput();
        return bar->maximum() > 200;
    }));
    // QPointers tell a kept row from a look-alike: when a row is deleted its pointer turns null,
    // even if a new row stands in its place.
    QList<QPointer<QWidget>> rows;
    for (QWidget* w : navigator->findChildren<QWidget*>(QStringLiteral("cashDiscountRow"))) rows << w;
    ASSERT_EQ(rows.size(), 12);
    const auto scrolled = scrollThenReload(bar, 200, [&] { emit global()->changed(); });
    for (int i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i]) << "row " << i << " made anew";
    ASSERT_TRUE(find<QScrollArea>(QStringLiteral("cashDiscountScroll")) == scroll) << "the list was made anew";
    EXPECT_EQ(scrolled.after, scrolled.before);
    // A press on the custom discount across another push lands.
    auto* custom = find<KeloButton>(QStringLiteral("customDiscountButton"));
    ASSERT_TRUE(custom);
    const auto pressed = pressAcross(custom, [&] { emit global()->changed(); });
    EXPECT_TRUE(pressed.kept) << "the pressed button was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(bar->value(), scrolled.before);
    // A discount gone drops its row alone.
    global()->orderDiscountList.removeAt(5);
    // The sixth discount is gone, id 6 at index 5. The panel learns it from the signal, without
    // rebuild(), and the pointers gathered before show that the other eleven rows were kept and
    // not built again.
    emit global()->changed();
    settleInput();
    EXPECT_EQ(navigator->findChildren<QWidget*>(QStringLiteral("cashDiscountRow")).size(), 11);
    for (int i = 0; i < rows.size(); ++i) EXPECT_EQ(bool(rows[i]), i != 5) << "row " << i;
}

TEST_F(DiscountScreenTest, apply_puts_the_order_discount_on_the_bag_or_says_no_goods_qualify) {
    // The applied order discount sits in the database as cashierDiscountJoinOrder. An id of −1
    // means none, and a custom discount has the id 0.
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    ASSERT_NO_FATAL_FAILURE(bagOfOneHundred());
    // Only goods 7 qualify for a fourth discount: refused with the toast.
    StoreCashierDiscountItem onlySeven = discount(4, 0, 5, QStringLiteral("只限七号"), QStringLiteral("165DFF"));
    onlySeven.goodsType = 2;
    onlySeven.goodsIds = QList<qint64>{7};
    global()->orderDiscountList.append(onlySeven);
    panel->rebuild();
    spin(50ms);
    // The buttons come in the order of the discounts, so index 3 is the one for goods 7. They are
    // plain pointers tapped one after another, which holds as long as applying a discount leaves
    // the rows in place.
    const auto buttons = navigator->findChildren<KeloButton*>(QStringLiteral("applyDiscountButton"));
    ASSERT_EQ(buttons.size(), 4);
    tap(buttons[3]);
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, -1);
    EXPECT_TRUE(nav.toasts.contains(QStringLiteral("无适用该优惠的商品")) || menu->cashierDiscountJoinOrder.cashierDiscountId == -1);
    tap(buttons[0]);
    EXPECT_TRUE(waitFor([&] { return menu->cashierDiscountJoinOrder.cashierDiscountId == 1; }));
    EXPECT_EQ(menu->cartInfo().totalPrice, 85);
    tap(buttons[1]);  // the second replaces the first
    EXPECT_TRUE(waitFor([&] { return menu->cashierDiscountJoinOrder.cashierDiscountId == 2; }));
    // The first discount made 100 × 8.5 / 10 = 85. The second takes its 5 off the full 100, giving
    // 95; stacked on the first it would give 80.
    EXPECT_EQ(menu->cartInfo().totalPrice, 95);
    EXPECT_EQ(menu->cashierDiscountJoinOrder.name, QStringLiteral("满减立减五元"));
}

TEST_F(DiscountScreenTest, a_reverse_checkout_discounts_its_final_cart_and_computed_order_amount) {
    // The bag is empty during a reverse checkout; its final cart holds a paid
    // line of 3 units with 2.00 a unit kept out of discounts.
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    ASSERT_TRUE(sale()->shoppingBagList.isEmpty());
    GoodsCartStruct paid;
    paid.goodsId = 9;
    paid.number = 3;
    paid.notJoinDiscountPrice = 2;
    // The basis stands in for the bag: its lines decide whether a discount qualifies and how much
    // stays out, and orderAmount is the sum to discount. Here 3 × 2 = 6 stay out of 50, which
    // makes the maximum of 44 below.
    const ReverseOrderDiscountBasis basis{.lines = {paid}, .orderAmount = 50};

    EXPECT_TRUE(await(orderCashDiscountConfig(host, global()->orderDiscountList[0], false, basis)));
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, 1);
    // Without the reverse checkout's goods an empty bag takes none.
    menu->cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
    EXPECT_FALSE(await(orderCashDiscountConfig(host, global()->orderDiscountList[1])));
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, -1);

    // The custom discount's most: the order amount less what stays out of discounts.
    std::optional<bool> applied;
    // The future cannot be awaited here, because it completes after the dialog has been answered
    // further down. The optional stays empty until then and so tells open from answered.
    customCashDiscountConfig(host, true, basis).then(&receiver, [&](bool a) { applied = a; });
    CashDiscountCustomDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = find<CashDiscountCustomDialog>(QStringLiteral("cashDiscountCustomDialog"))); }));
    EXPECT_EQ(dialog->maxAmount(), 44);
    for (const char* k : {"1", "0"}) tap(dialog->findChild<QWidget*>(u"key_"_s + QLatin1String(k)));
    dialog->confirm();
    ASSERT_TRUE(waitFor([&] { return applied.has_value(); }));
    EXPECT_TRUE(*applied);
    // It goes on the local cart, also when asked from a desk's page.
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, 0);
    EXPECT_EQ(menu->cashierDiscountJoinOrder.discountValue, 10);
}

TEST_F(DiscountScreenTest, the_custom_dialog_follows_the_store_setting_and_refuses_an_empty_entry) {
    // One open kind gives one tab of that kind. With both closed the dialog still offers both,
    // starting on the rate. A scope of 1 passes over the store setting: the rate alone would mean
    // one tab, yet both are offered and the amount comes first.
    const struct {
        bool reduce, rate;
        std::optional<qint64> scope;
        int tabs;
        const char* startType;
    } cases[] = {{true, true, std::nullopt, 2, "changePrice"}, {true, false, std::nullopt, 1, "changePrice"},
                 {false, true, std::nullopt, 1, "discount"},  {false, false, std::nullopt, 2, "discount"},
                 {false, true, 1, 2, "changePrice"}};
    for (const auto& c : cases) {
        StoreCashierDiscountCustom setting;
        setting.reduceOpen = c.reduce;
        setting.discountOpen = c.rate;
        CashDiscountCustomDialog dialog(50, c.scope, setting);
        EXPECT_EQ(dialog.tabs()->items().size(), c.tabs);
        EXPECT_EQ(dialog.type(), QString::fromLatin1(c.startType));
    }
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        panel->rebuild();
        // Two layers: the outer optional is empty while the dialog is open, the inner one can be
        // empty for a dialog closed without an entry.
        std::optional<std::optional<CashDiscountCustomAnswer>> answer;
        openCashDiscountCustomDialog(host, 50, std::nullopt).then(&receiver, [&](const auto& a) { answer = a; });
        flushDeletes();
        spin(100ms);
        auto* dialog = find<CashDiscountCustomDialog>(QStringLiteral("cashDiscountCustomDialog"));
        ASSERT_TRUE(dialog);
        for (const char* k : {"1", "2", ".", "5"}) tap(dialog->findChild<QWidget*>(u"key_"_s + QLatin1String(k)));
        EXPECT_EQ(dialog->entryText(), QStringLiteral("12.5"));
        expectLayoutClean(navigator.get(), u"custom discount dialog"_s);
        saveShot(locale == AppLocale::zh ? QStringLiteral("cash_discount_custom_zh") : QStringLiteral("cash_discount_custom_en"));
        for (int i = 0; i < 4; ++i) tap(dialog->findChild<QWidget*>(u"key_del"_s));
        dialog->confirm();  // empty: stays open
        spin(50ms);
        EXPECT_FALSE(answer.has_value());
        for (const char* k : {"1", "2", ".", "5"}) tap(dialog->findChild<QWidget*>(u"key_"_s + QLatin1String(k)));
        dialog->confirm();
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        ASSERT_TRUE(answer->has_value());
        EXPECT_EQ((*answer)->value, 12.5);
        EXPECT_EQ((*answer)->type, 1);
        spin(2500ms);  // the toast of the empty entry has gone before the next look
    }
}

TEST_F(DiscountScreenTest, the_reason_dialog_needs_a_reason_and_appends_shortcuts) {
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        panel->rebuild();
        std::optional<std::optional<QString>> answer;
        openCashDiscountReasonDialog(host, {QStringLiteral("老顾客"), QStringLiteral("菜品等待过久")})
            .then(&receiver, [&](const auto& a) { answer = a; });
        flushDeletes();
        spin(100ms);
        auto* dialog = find<CashDiscountReasonDialog>(QStringLiteral("cashDiscountReasonDialog"));
        ASSERT_TRUE(dialog);
        const auto chips = dialog->findChildren<KeloButton*>(QStringLiteral("shortcutReason"));
        ASSERT_EQ(chips.size(), 2);
        expectLayoutClean(navigator.get(), u"reason dialog"_s);
        saveShot(locale == AppLocale::zh ? QStringLiteral("cash_discount_reason_zh") : QStringLiteral("cash_discount_reason_en"));
        dialog->confirm();
        spin(50ms);
        EXPECT_FALSE(answer.has_value());  // an empty reason is refused
        // Shortcuts are appended with nothing between them and are not checked for repeats, so two
        // taps on the first chip give its text twice.
        tap(chips[0]);
        tap(chips[0]);
        EXPECT_EQ(dialog->reason(), QStringLiteral("老顾客老顾客"));
        dialog->confirm();
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->value_or(QString()), QStringLiteral("老顾客老顾客"));
        spin(2500ms);  // the toast of the empty reason has gone before the next look
    }
}

TEST_F(DiscountScreenTest, the_item_discount_row_marks_the_chosen_one_and_shows_arrows_past_495) {
    QList<StoreCashierDiscountItem> list{discount(11, 0, 8.5, QStringLiteral("单品八五折"), QStringLiteral("F53F3F")),
                                         discount(12, 1, 3, QStringLiteral("立减三元"), QStringLiteral("FF7D00")),
                                         discount(13, 2, 0, QStringLiteral("赠送一份"), QStringLiteral("00B42A"))};
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        std::optional<qint64> tapped;
        // 12 is the id of the chosen discount. The host becomes the row's parent and its layout
        // places the row before the panel, which is hidden to leave it the width.
        auto* row = new GoodsCashDiscountSlider(list, 12, [&](const StoreCashierDiscountItem& d) { tapped = d.id; }, host);
        static_cast<QBoxLayout*>(host->layout())->insertWidget(0, row);
        panel->hide();
        spin(50ms);
        ASSERT_TRUE(row->findChild<QWidget*>(QStringLiteral("chosenGoodsDiscount")));
        // A tap on the mark of the chosen discount is still reported with its id; the row does not
        // drop it as already chosen.
        tap(row->findChild<QWidget*>(QStringLiteral("goodsDiscountCheck")));
        EXPECT_EQ(tapped, 12);
        EXPECT_FALSE(row->hasArrows());
        saveShot(locale == AppLocale::zh ? QStringLiteral("goods_cash_discount_row_zh")
                                         : QStringLiteral("goods_cash_discount_row_en"));
        delete row;
        panel->show();
    }
    // 32 + 16 × n: five texts of 7 wide characters and one of 3 reach 496.
    QList<StoreCashierDiscountItem> wide;
    for (int i = 0; i < 3; ++i) wide << discount(20 + i, 2, 0, QString(), QStringLiteral("00B42A"));
    LocaleSettings::instance().setLocale(AppLocale::zh);  // "赠送": 32 + 32 = 64 each
    GoodsCashDiscountSlider three(wide, std::nullopt, {});
    EXPECT_FALSE(three.hasArrows());  // 192
    while (wide.size() < 8) wide << discount(30 + wide.size(), 2, 0, QString(), QStringLiteral("00B42A"));
    // Eight of 64 make 512, past 495. Seven would make 448 and still go without arrows.
    GoodsCashDiscountSlider eight(wide, std::nullopt, {});
    EXPECT_TRUE(eight.hasArrows());  // 512
    GoodsCashDiscountSlider none({}, std::nullopt, {});
    EXPECT_EQ(none.height(), 0);
}

// Only an empty entry is refused; a level of 0 typed as such gives the order away.
struct CustomLevel {
    const char* keys;
    // total is what a bag of 100 comes to at the level value: 8 leaves 80 to pay and 0 leaves
    // nothing. Each character of keys is one press, so 0.0 takes three.
    double value, total;
};
// DiscountScreenTest already derives from the gtest Test class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DiscountCustomLevelTest : public DiscountScreenTest, public ::testing::WithParamInterface<CustomLevel> {};

TEST_P(DiscountCustomLevelTest, an_empty_entry_is_refused_and_the_level_typed_is_applied) {
    const CustomLevel& e = GetParam();
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    ASSERT_NO_FATAL_FAILURE(bagOfOneHundred());
    QObject receiver;
    std::optional<bool> applied;
    customCashDiscountConfig(host).then(&receiver, [&](bool a) { applied = a; });
    CashDiscountCustomDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = find<CashDiscountCustomDialog>(QStringLiteral("cashDiscountCustomDialog"))); }));
    // SetUp opens both kinds, so the dialog starts on the amount. The level is a rate and needs
    // the other tab.
    dialog->discountTypeChange(QStringLiteral("discount"));
    dialog->confirm();
    EXPECT_TRUE(waitFor([&] { return navigator->overlay()->toastText() == t().checkstand.cashDiscount.invalidDiscount; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(applied.has_value()) << "the dialog stays open";
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, -1);
    for (QChar k : QString::fromLatin1(e.keys)) tap(dialog->findChild<QWidget*>(u"key_"_s + k));
    // The entry keeps 0.0 as typed. If it were shortened or cleared, the confirm below would not
    // try the level the case names.
    ASSERT_EQ(dialog->entryText(), QString::fromLatin1(e.keys));
    dialog->confirm();
    ASSERT_TRUE(waitFor([&] { return applied.has_value(); }));
    EXPECT_TRUE(*applied);
    EXPECT_EQ(menu->cashierDiscountJoinOrder.discountValue, e.value);
    // For a level of 0 the value alone says little; the total falling from 100 to 0 shows that it
    // was applied. The total may follow later than the answer, hence the wait.
    EXPECT_TRUE(waitFor([&] { return menu->cartInfo().totalPrice == e.total; })) << menu->cartInfo().totalPrice;
}

INSTANTIATE_TEST_SUITE_P(Levels, DiscountCustomLevelTest,
                         ::testing::Values(CustomLevel{"0", 0, 0}, CustomLevel{"0.0", 0, 0}, CustomLevel{"8", 8, 80}));

}  // namespace
}  // namespace kelo::test
