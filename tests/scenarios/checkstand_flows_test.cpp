// The checkstand's own panels and menu through the real start-up: the two
// redemption panels are the menu's, made once, and each code scanned opens
// the same panel afresh (a member coupon redeemed after another was
// cancelled, a points-mall order opened again with its defaults); and a
// goods sync the store refuses leaves the menu empty, taking no orders and
// saying the store's reason at Pay, with the bag kept, until a sync goes
// through and the tea is sold; and a goods list with one malformed record
// at the start fails its read: the cashier is told, the menu shows no goods
// and takes no orders until a sync reads the list, and the tea is sold; and
// the store's scanner reads into the sale again once a dialog over the menu
// closed (the goods sync by its Back and by a tap beside it, the add-goods
// dialog by its Add), with no tap on the page in between, and straight after
// a tap on a category tab or a goods tile.
#include "redemption_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/checkstand/menu/components/search/goods_search_input.h"
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "pages/checkstand/third_party_coupon/redemption_panels.h"
#include "pages/settings/models/cash_settings.h"
#include "provider/provider_scope.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/business/inlet_entries.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr auto kCouponDetail = "api/store/v1/assistant/member/assistantMemberCouponVerifyDetail";
constexpr auto kCouponConfirm = "api/store/v1/assistant/member/assistantMemberCouponConfirmVerify";
constexpr auto kMallDetail = "api/application/v1/creditShop/verify-detail";
constexpr auto kMallConfirm = "api/application/v1/creditShop/confirm-verify";
constexpr auto kGoodsList = "api/store/v1/assistant/goods/get-list";

class CheckstandFlows : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    void scan(const QString& code) { ASSERT_NO_FATAL_FAILURE(redeemAtTheMenu(terminal(), code)); }
    template <typename Panel>
    Panel* panelShown(const QString& step) {
        Panel* panel = nullptr;
        const bool found = terminal().waitUntil([&] { return (panel = terminal().findShown<Panel>()) != nullptr; }, step);
        EXPECT_TRUE(found) << shown().toStdString();
        return found ? panel : nullptr;
    }
    // No switch between the menu's panels is still playing its picture over them.
    static bool panelsAtRest() {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(u"panelTransition"_s))
                if (w->isVisible()) return false;
        return true;
    }
    template <typename Panel>
    bool panelGone(const QString& step) {
        return terminal().waitUntil([&] { return terminal().findShown<Panel>() == nullptr; }, step);
    }
    // The colour of the bag's pay button, as drawn.
    QColor payColour() {
        auto* price = terminal().findShown<BagGoodsPrice>();
        return price ? price->payButton()->grab().toImage().pixelColor(3, 3) : QColor();
    }
    // Signed in on the menu, with the cash settings' "scan a barcode to add
    // the goods" on, as the settings page saves them.
    void signInScanningGoods() {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        CashSettings settings;
        settings.scanBarCodeAddGoods = true;
        ASSERT_TRUE(terminal().preferences()->setString(u"KELO_CASH_SETTING"_s, QString::fromUtf8(Json::write(settings.toJson()))).ok());
        ASSERT_NO_FATAL_FAILURE(terminal().signIn());
        ASSERT_FALSE(HasFailure());
    }
    bool tileShown(const QString& name) {
        for (QWidget* top : CashierTerminal::windows())
            for (GoodsItem* tile : top->findChildren<GoodsItem*>())
                if (CashierTerminal::shownAndReachable(tile) && tile->goods().name == name) return true;
        return false;
    }
    // The bag of one pearl milk tea paid in cash: the store's one new order
    // (beside those of `atStart`) holds the tea alone.
    void payTheTeaInCash(const QSet<qint64>& atStart) {
        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
        ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
        Json* sold = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                for (Json* o : store().demo().allOrders())
                    if (!atStart.contains((*o)[u"id"].toInt())) sold = o;
                return sold != nullptr;
            },
            u"the order at the store"_s));
        ASSERT_EQ((*sold)[u"goods"].size(), 1);
        EXPECT_EQ((*sold)[u"goods"].at(0)[u"goodsName"].toString(), u"珍珠奶茶"_s) << Json::write(*sold).toStdString();
        terminal().expectSettled(u"after the sale"_s);
    }
    void syncGoods(const QString& status, bool closeBeside = false) {
        terminal().tapText(u"数据同步"_s);
        GoodsDataSyncResDialog* sync = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return (sync = terminal().findShown<GoodsDataSyncResDialog>()) != nullptr && sync->status() != u"loading"; },
            u"the goods sync"_s));
        ASSERT_EQ(sync->status(), status) << shown().toStdString();
        ASSERT_TRUE(terminal().waitText(status == u"fail" ? u"数据同步失败"_s : u"数据同步成功"_s)) << shown().toStdString();
        if (status == u"fail") {
            EXPECT_TRUE(terminal().waitText(u"网络连接异常，请稍后再试"_s)) << shown().toStdString();
            terminal().screenshot(u"goods_sync_refused"_s);
        }
        if (closeBeside) {
            // A tap on the dimmed surround, beside the dialog.
            QWidget* top = sync->window();
            const QPoint beside(12, top->height() / 2);
            ASSERT_FALSE(sync->rect().contains(sync->mapFrom(top, beside)));
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, beside);
        } else {
            terminal().tap(sync->backButton(), u"the goods sync's back"_s);
        }
        ASSERT_TRUE(panelGone<GoodsDataSyncResDialog>(u"the goods sync closed"_s));
        terminal().expectNotLoading(u"after the goods sync"_s);
    }
};

TEST_F(CheckstandFlows, each_code_opens_the_same_redemption_panel_afresh) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    switchOnRedemption(terminal());
    terminal().signIn();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s));
    terminal().expectNotLoading(u"on the menu"_s);

    // A member coupon shown, then cancelled.
    ASSERT_NO_FATAL_FAILURE(scan(u"HX88990011"_s));
    const QPointer<CouponVerifyDetail> coupon = panelShown<CouponVerifyDetail>(u"the member coupon panel"_s);
    ASSERT_TRUE(coupon);
    ASSERT_TRUE(terminal().waitText(u"满30减5元优惠券"_s)) << shown().toStdString();
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(panelGone<CouponVerifyDetail>(u"the coupon panel closed"_s));

    // The next member's coupon: the same panel, with that coupon, asked for
    // by the scan and once more by the panel as it opens.
    ASSERT_NO_FATAL_FAILURE(scan(u"HX88990022"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDetail>() != nullptr; },
                                     u"the member coupon panel again"_s));
    ASSERT_TRUE(coupon) << "the panel was made anew";
    EXPECT_EQ(terminal().findShown<CouponVerifyDetail>(), coupon.data());
    ASSERT_TRUE(terminal().waitText(u"新人免费饮品券"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findText(u"满30减5元优惠券"_s), nullptr) << "the cancelled coupon still shows";
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            int asked = 0;
            for (const auto& r : store().sent(QString::fromLatin1(kCouponDetail))) asked += r.queryValue(u"verifyCode") == u"88990022"_s;
            return asked == 2;
        },
        u"the panel's own refresh"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return panelsAtRest(); }, u"the panel's switch played"_s));
    terminal().screenshot(u"member_coupon_panel_reopened"_s);
    terminal().tapText(u"确认核销"_s);
    terminal().expectNotLoading(u"after the coupon's redemption"_s);
    ASSERT_TRUE(panelGone<CouponVerifyDetail>(u"the coupon panel closes after the redemption"_s)) << shown().toStdString();
    const auto confirmed = store().sent(QString::fromLatin1(kCouponConfirm));
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0].bodyJson().value()[u"id"].toInt(), 7002);
    const Json redeemed = store().demo().area(u"redemption")[u"memberCoupons"];
    EXPECT_EQ(Json::write(redeemed), Json::write(Json::array({7002}))) << "the store redeemed the second coupon only";

    // A points-mall order: half sugar picked, cancelled; scanned again, the
    // same panel starts from the order's defaults and redeems them.
    ASSERT_NO_FATAL_FAILURE(scan(u"JF0012345678"_s));
    const QPointer<IntegralMallVerifyDetail> mall = panelShown<IntegralMallVerifyDetail>(u"the points-mall panel"_s);
    ASSERT_TRUE(mall);
    ASSERT_TRUE(terminal().waitText(u"半糖"_s)) << shown().toStdString();
    terminal().tapText(u"半糖"_s);
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(panelGone<IntegralMallVerifyDetail>(u"the points-mall panel closed"_s));
    ASSERT_NO_FATAL_FAILURE(scan(u"JF0012345678"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<IntegralMallVerifyDetail>() != nullptr; },
                                     u"the points-mall panel again"_s));
    ASSERT_TRUE(mall) << "the panel was made anew";
    EXPECT_EQ(terminal().findShown<IntegralMallVerifyDetail>(), mall.data());
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(QString::fromLatin1(kMallDetail)).size() == 4; },
                                     u"the order asked for by each scan and each opening"_s));
    terminal().expectSettled(u"with the points-mall panel open again"_s);
    terminal().tapText(u"确认核销"_s);
    terminal().expectNotLoading(u"after the order's redemption"_s);
    ASSERT_TRUE(panelGone<IntegralMallVerifyDetail>(u"the points-mall panel closes"_s)) << shown().toStdString();
    const auto mallConfirmed = store().sent(QString::fromLatin1(kMallConfirm));
    ASSERT_EQ(mallConfirmed.size(), 1);
    const Json mallBody = mallConfirmed[0].bodyJson().value();
    const Json& attrs = mallBody[u"goods"].toArray().front()[u"attrStruct"];
    ASSERT_EQ(attrs.toArray().size(), 2);
    EXPECT_EQ(attrs.toArray()[0][u"id"].toInt(), 11) << "the cancelled pick was kept";
    EXPECT_EQ(attrs.toArray()[1][u"id"].toInt(), 23);
    EXPECT_EQ(Json::write(store().demo().area(u"redemption")[u"mallOrders"]), Json::write(Json::array({9001})));
    terminal().expectSettled(u"after the redemptions"_s);
}

TEST_F(CheckstandFlows, a_refused_goods_sync_empties_the_menu_and_pay_tells_why_the_bag_kept) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    CheckStandNotifier* sale = terminal().scope()->read(checkStandNotifierRiver);
    QSet<qint64> atStart;
    for (Json* o : store().demo().allOrders()) atStart.insert((*o)[u"id"].toInt());
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }, u"the tea in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();

    // The store refuses the reload.
    const qsizetype loads = store().sent(QString::fromLatin1(kGoodsList)).size();
    injectFault(store(), "GET", QString::fromLatin1(kGoodsList), StoreFault::refusal);
    ASSERT_NO_FATAL_FAILURE(syncGoods(u"fail"_s));
    ASSERT_EQ(store().sent(QString::fromLatin1(kGoodsList)).size(), loads + 1);
    EXPECT_EQ(store().sent(QString::fromLatin1(kGoodsList)).last().queryValue(u"desk"), u"0"_s);
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s}) << "the bag stays as it was";

    // The menu as the sale reads it next (the page opened again): no goods,
    // and Pay says the store's reason and goes nowhere.
    // The title bar opens its pages without a route name.
    terminal().tapText(u"订单管理"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GoodsDataSyncWidget>() == nullptr; }, u"the order list"_s));
    ASSERT_TRUE(terminal().waitText(u"批量打印"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the order list"_s);
    terminal().tapText(u"点单收银"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GoodsDataSyncWidget>() != nullptr; }, u"the menu again"_s));
    terminal().expectNotLoading(u"on the menu again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !sale->canOrder; }, u"the menu taking no orders"_s));
    EXPECT_FALSE(tileShown(u"珍珠奶茶"_s)) << "the refused menu still shows its goods";
    EXPECT_EQ(sale->canNotOrderTip, u"服务繁忙，请稍后再试"_s);
    // A bag line of goods the menu does not list is not shown; the cart keeps it.
    ASSERT_EQ(sale->menuDatabase->cartInfo().list.size(), 1);
    EXPECT_EQ(sale->menuDatabase->cartInfo().list.first().goodsName, u"珍珠奶茶"_s);
    // The pay button greys once the bag has read the menu again.
    ASSERT_TRUE(terminal().waitUntil([&] { return payColour() == QColor(0xCF, 0xCF, 0xCF); }, u"the pay button grey"_s))
        << payColour().name().toStdString();
    terminal().expectSettled(u"on the menu of the refused sync"_s);
    terminal().screenshot(u"menu_after_refused_sync"_s);
    const qsizetype batches = store().sent(u"api/store/v1/assistant/cart/batch-add"_s).size();
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"服务繁忙，请稍后再试"_s; }, u"Pay telling why"_s))
        << terminal().toast().toStdString();
    EXPECT_NE(terminal().route(), u"/settlement"_s);
    EXPECT_NE(terminal().findShown<GoodsDataSyncWidget>(), nullptr) << "Pay left the menu";
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/cart/batch-add"_s).size(), batches) << "Pay went on";

    // A sync the store takes brings the goods back; the tea kept is sold.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
    ASSERT_NO_FATAL_FAILURE(syncGoods(u"success"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return tileShown(u"珍珠奶茶"_s) && payColour() == QColor(0x41, 0x51, 0xDE); },
                                     u"the goods back"_s))
        << shown().toStdString();
    EXPECT_TRUE(sale->canOrder);
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s}) << "the kept tea is in the bag again";
    ASSERT_NO_FATAL_FAILURE(payTheTeaInCash(atStart));
}

TEST_F(CheckstandFlows, a_goods_list_with_a_malformed_record_is_told_and_sells_nothing_until_a_sync_reads) {
    // Both channels' lists at the start come with the last goods' id quoted.
    const qsizetype goodsInMenu = store().demo().respond({.method = "GET", .path = QString::fromLatin1(kGoodsList),
                                                          .query = u"channel=0&name=&memberId=0&desk=0"_s})
                                      ->body[u"data"][u"list"].size();
    ASSERT_GT(goodsInMenu, 1);
    injectFault(store(), "GET", QString::fromLatin1(kGoodsList), StoreFault::wrongRecord, {.times = 2});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    CheckStandNotifier* sale = terminal().scope()->read(checkStandNotifierRiver);

    // The cashier is told that the goods did not read, naming the record.
    const QString told = u"数据解析失败(GoodsAndCateInterface.data: GoodsAndCateModel.list: [%1]: GoodsListStruct.id"_s
                             .arg(goodsInMenu - 1);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().startsWith(told); }, u"the unreadable menu told"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(QString::fromLatin1(kGoodsList)).size() == 2; },
                                     u"both channels asked for"_s));
    QStringList channels;
    for (const auto& r : store().sent(QString::fromLatin1(kGoodsList))) channels << r.queryValue(u"channel").value_or(QString());
    channels.sort();
    EXPECT_EQ(channels, (QStringList{u"0"_s, u"2"_s}));
    terminal().expectNotLoading(u"on the unreadable menu"_s);
    terminal().screenshot(u"menu_with_a_malformed_record"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !sale->canOrder; }, u"the menu taking no orders"_s));
    EXPECT_TRUE(sale->canNotOrderTip.startsWith(told)) << sale->canNotOrderTip.toStdString();
    EXPECT_FALSE(tileShown(u"珍珠奶茶"_s)) << "goods of the unread list shown";
    EXPECT_TRUE(store().sent(u"api/store/v1/assistant/goods/get-batch-one"_s).isEmpty()) << "details asked for an unread list";

    // A sync the store answers whole brings the goods; the tea is sold.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
    ASSERT_NO_FATAL_FAILURE(syncGoods(u"success"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return tileShown(u"珍珠奶茶"_s) && sale->canOrder; }, u"the goods shown"_s))
        << shown().toStdString();
    const QSet<qint64> atStart = [&] {
        QSet<qint64> ids;
        for (Json* o : store().demo().allOrders()) ids.insert((*o)[u"id"].toInt());
        return ids;
    }();
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }, u"the tea in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(payTheTeaInCash(atStart));
}

// Barcodes of the demo menu, as the scanner types them: the pearl milk tea
// (added at once) and the Americano (its sizes asked in the add-goods dialog).
constexpr auto kTeaBarcode = u"6901234567011";
constexpr auto kCoffeeBarcode = u"6901234567080";

// The scan gun types `code` into whatever holds the keyboard: the sale's
// scanner, once it takes a code again (one a second).
void scanIntoTheSale(CashierTerminal& terminal, const char16_t* code) {
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal.failWithScreenshot(u"menu_scanner_not_reading"_s, u"nothing reads the scanner"_s);
    ASSERT_NE(scanner, nullptr);
    ASSERT_TRUE(terminal.waitUntil([&] { return !scanner->isSubmitLocked(); }, u"the scanner taking a code"_s));
    QTest::keyClicks(scanner, QString::fromUtf16(code));
    QTest::keyClick(scanner, Qt::Key_Return);
}

TEST_F(CheckstandFlows, the_scanner_reads_into_the_sale_again_once_a_dialog_over_the_menu_closed) {
    ASSERT_NO_FATAL_FAILURE(signInScanningGoods());
    struct Case {
        const char* what;
        std::function<void()> openAndClose;
    };
    const Case cases[] = {
        {"the goods sync closed by its Back", [&] { ASSERT_NO_FATAL_FAILURE(syncGoods(u"success"_s)); }},
        {"the goods sync closed by a tap beside it", [&] { ASSERT_NO_FATAL_FAILURE(syncGoods(u"success"_s, true)); }},
        {"the add-goods dialog of a scanned coffee closed by its Add",
         [&] {
             ASSERT_NO_FATAL_FAILURE(scanIntoTheSale(terminal(), kCoffeeBarcode));
             terminal().tapText(u"大杯"_s);
             terminal().tapText(u"添加"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"美式咖啡 | 大杯 | x 1"_s); },
                                              u"the coffee in the bag"_s))
                 << terminal().bagLines().join(u'\n').toStdString();
         }},
    };
    int teas = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.openAndClose());
        terminal().expectNotLoading(u"after the dialog"_s);
        ASSERT_NO_FATAL_FAILURE(scanIntoTheSale(terminal(), kTeaBarcode));
        const QString line = u"珍珠奶茶 |  | x %1"_s.arg(++teas);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(line); }, u"the scanned tea in the bag"_s))
            << terminal().bagLines().join(u'\n').toStdString();
    }
    terminal().expectSettled(u"after the scans"_s);
}

// A tap on the menu's touch widgets that take no typing (a category tab, a
// goods tile) leaves the keyboard with the scanner: a code scanned straight
// after goes into the bag.
TEST_F(CheckstandFlows, the_scanner_reads_into_the_sale_straight_after_a_tap_on_a_tab_or_a_tile) {
    ASSERT_NO_FATAL_FAILURE(signInScanningGoods());
    int teas = 0;
    const auto teasInTheBag = [&](const QString& step) {
        const QString line = u"珍珠奶茶 |  | x %1"_s.arg(teas);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(line); }, step))
            << terminal().bagLines().join(u'\n').toStdString();
    };
    struct Case {
        const char* what;
        std::function<void()> tap;
    };
    const Case cases[] = {
        {"the Coffee tab",
         [&] {
             terminal().tapText(u"咖啡"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return tileShown(u"美式咖啡"_s); }, u"the coffees shown"_s)) << shown().toStdString();
         }},
        {"the Milk Tea tab",
         [&] {
             terminal().tapText(u"奶茶"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return tileShown(u"珍珠奶茶"_s); }, u"the teas shown"_s)) << shown().toStdString();
         }},
        {"the tea's tile, which adds it at once",
         [&] {
             terminal().tapGoods(u"珍珠奶茶"_s);
             ++teas;
             ASSERT_NO_FATAL_FAILURE(teasInTheBag(u"the tapped tea in the bag"_s));
         }},
        {"the Americano's tile, its dialog closed by its Add",
         [&] {
             terminal().tapText(u"咖啡"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return tileShown(u"美式咖啡"_s); }, u"the coffees shown"_s)) << shown().toStdString();
             terminal().tapGoods(u"美式咖啡"_s);
             terminal().tapText(u"大杯"_s);
             terminal().tapText(u"添加"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"美式咖啡 | 大杯 | x 1"_s); },
                                              u"the coffee in the bag"_s))
                 << terminal().bagLines().join(u'\n').toStdString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.tap());
        terminal().expectNotLoading(u"after the tap"_s);
        ASSERT_NO_FATAL_FAILURE(scanIntoTheSale(terminal(), kTeaBarcode));
        ++teas;
        ASSERT_NO_FATAL_FAILURE(teasInTheBag(u"the scanned tea in the bag"_s));
    }
    terminal().expectSettled(u"after the scans"_s);
}

}  // namespace
}  // namespace kelo::scenario
