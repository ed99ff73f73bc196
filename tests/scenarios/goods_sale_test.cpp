// The goods page reached from the side menu: two specs of a goods marked sold
// out for today on pickup and delivery (a key "goodsId:specId" per spec), which
// the store pushes to the terminal's menu, an
// add-on put off sale on the sales tab, and a goods data sync item turned on
// in the settings, which saves the store's whole goods permissions; back at
// the counter, a bag line gets a quick remark that the order carries.
#include "scenario_test.h"

#include "support/goods_steps.h"

#include "pages/goods/remark/goods_remark.h"
#include "pages/goods/state/goods_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_text_field.h"
#include "support/sale_steps.h"
#include "support/goods_steps.h"

#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_tap_area.h"

#include <QUrlQuery>

#include <memory>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class GoodsSale : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    Json lastBody(const QString& path) {
        const auto sent = store().sent(path);
        if (sent.isEmpty()) return Json();
        auto body = sent.last().bodyJson();
        return body ? *body : Json();
    }
    void tapOnRow(const QString& rowText, const QString& button) {
        QWidget* b = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (b = buttonOnRow(terminal(), rowText, button)) != nullptr; },
                                         button + u" on the row of "_s + rowText));
        terminal().tap(b, button + u" on the row of "_s + rowText);
    }
};

TEST_F(GoodsSale, a_spec_goods_sold_out_on_two_channels_an_add_on_off_sale_and_a_sync_item_saved) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_TRUE(terminal().waitText(u"美式咖啡"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"大杯"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the sold-out tab"_s);

    // Two specs of the americano, today, pickup and delivery.
    for (const auto& [spec, specName] : {std::pair{"8:81", u"中杯"}, std::pair{"8:82", u"大杯"}}) {
        const qsizetype before = store().sent(u"api/goods/v1/store/goods/setSellOffNew"_s).size();
        ASSERT_NO_FATAL_FAILURE(tapOnRow(QString::fromUtf16(specName), u"估清"_s));
        ASSERT_TRUE(terminal().waitText(u"估清类型"_s)) << shown().toStdString();
        terminal().tapText(u"外卖"_s);
        terminal().tapText(u"确定"_s);
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return store().sent(u"api/goods/v1/store/goods/setSellOffNew"_s).size() > before; }, u"the sell-off"_s));
        EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/setSellOffNew"_s)[u"batchGoodsIds"],
                  Json::array({QString::fromUtf8(spec)}));
        EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/setSellOffNew"_s)[u"channels"], Json::array({0, 1}));
        EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/setSellOffNew"_s)[u"sellOff"].toInt(), 1);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"估清类型"_s) == nullptr; }, u"the dialog closed"_s));
    }
    terminal().screenshot(u"goods_sold_out"_s);
    // The store pushes the change and the terminal's pickup menu fetches the americano again.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            for (const auto& sent : store().sent(u"api/store/v1/assistant/goods/get-batch-one"_s)) {
                const auto body = sent.bodyJson();
                if (body && (*body)[u"channel"].toInt() == 0 &&
                    (*body)[u"goodsList"] == Json::array({Json::object({{u"id"_s, 8}})}))
                    return true;
            }
            return false;
        },
        u"the menu's refetch of the sold-off goods"_s));

    // The add-on on sale goes off sale on the sales tab.
    terminal().tapText(u"商品售卖"_s);
    ASSERT_TRUE(terminal().waitText(u"规格"_s)) << shown().toStdString();
    terminal().tapText(u"加料"_s);
    ASSERT_TRUE(terminal().waitText(u"珍珠"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapOnRow(u"珍珠"_s, u"停售"_s));
    ASSERT_TRUE(terminal().waitText(u"您确定停售当前加料商品吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return !store().sent(u"api/goods/v1/store/ingredient/set-status"_s).isEmpty(); }, u"the add-on off sale"_s));
    const Json status = lastBody(u"api/goods/v1/store/ingredient/set-status"_s);
    EXPECT_EQ(status[u"ingredientId"].toInt(), 701);
    EXPECT_EQ(status[u"status"].toInt(), 0);

    // Settings: the sold-out mark kept the same on every channel.
    terminal().tapText(u"商品设置"_s);
    ASSERT_TRUE(terminal().waitText(u"商品数据同步"_s)) << shown().toStdString();
    QWidget* row = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            for (QWidget* top : CashierTerminal::windows())
                for (QWidget* w : top->findChildren<QWidget*>(u"goodsSyncItem4"_s))
                    if (CashierTerminal::shownAndReachable(w)) row = w;
            return row != nullptr;
        },
        u"the sold-out sync row"_s));
    QWidget* toggle = row->findChild<QWidget*>(u"goodsSyncSwitch"_s);
    ASSERT_NE(toggle, nullptr);
    terminal().tap(toggle, u"the sold-out sync switch"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/store/v1/store/setPerm"_s).isEmpty(); },
                                     u"the permissions saved"_s));
    EXPECT_EQ(lastBody(u"api/store/v1/store/setPerm"_s),
              Json::parse(R"({"channelGoodsData":[1,2,4],"systemChannelGoodsData":[1,2,3],"channelGoodsDataType":1,
                              "manageBrandGoods":true,"modifyStoreGoods":true})").value());
    terminal().screenshot(u"goods_settings"_s);

    // At the counter: the bag line's remark, a quick remark from the store's list.
    terminal().tapText(u"点单收银"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return terminal().findText(u"收银"_s) && !terminal().findText(u"商品估清"_s); }, u"the menu with its bag"_s))
        << shown().toStdString();
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }, u"the tea in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    GoodsRemark* remark = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            for (QWidget* top : CashierTerminal::windows())
                for (auto* r : top->findChildren<GoodsRemark*>())
                    if (CashierTerminal::shownAndReachable(r)) remark = r;
            return remark != nullptr;
        },
        u"the bag line's remark"_s));
    terminal().tap(remark, u"the bag line's remark"_s);
    remark = nullptr;  // the bag draws its rows anew once the remark is set
    ASSERT_TRUE(terminal().waitText(u"请输入商品备注"_s)) << shown().toStdString();
    QWidget* chip = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            for (QWidget* top : CashierTerminal::windows())
                for (auto* b : top->findChildren<KeloButton*>(u"goodsRemarkChip"_s))
                    if (b->text() == u"去冰" && CashierTerminal::shownAndReachable(b)) chip = b;
            return chip != nullptr;
        },
        u"the quick remark 去冰"_s));
    terminal().tap(chip, u"the quick remark 去冰"_s);
    GoodsRemarkDialog* dialog = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        if (auto* d = top->findChild<GoodsRemarkDialog*>(); d && d->isVisible()) dialog = d;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->field()->text() == u"去冰"; }, u"the remark typed by the chip"_s));
    QWidget* confirm = nullptr;
    for (auto* b : dialog->findChildren<KeloButton*>())
        if (b->text() == u"确定") confirm = b;
    ASSERT_NE(confirm, nullptr);
    terminal().tap(confirm, u"the remark dialog's Confirm"_s);
    // The bag draws its rows anew: the line shows the remark.
    EXPECT_TRUE(terminal().waitText(u"去冰"_s)) << shown().toStdString();
    terminal().screenshot(u"goods_remark_on_the_bag_line"_s);
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    EXPECT_TRUE(terminal().waitText(u"去冰"_s)) << "the settlement row shows the remark: " << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/store/v1/assistant/order/submit").isEmpty(); },
                                     u"the order submitted"_s));
    const Json order = lastBody(u"api/store/v1/assistant/order/submit"_s);
    ASSERT_EQ(order[u"orderGoodsRemark"].toArray().size(), 1u) << Json::write(order).toStdString();
    EXPECT_EQ(order[u"orderGoodsRemark"].at(0)[u"remark"].toString(), u"去冰");
    EXPECT_FALSE(order[u"orderGoodsRemark"].at(0)[u"uuid"].toString().isEmpty());
}

// Switches tapped while a goods read is on its way: the list ends showing
// what the tabs and filters say, never the answer of the read before them.
// The demo store lists one goods off sale (抹茶拿铁, all channels): the
// sold-out tab opens on goods on sale only, the booking tab on every goods.
const QString kSaleGoodsRead = u"api/goods/v1/store/goods/get-list"_s;

class GoodsSwitchReads : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    GoodsManageContainer* page() { return terminal().findShown<GoodsManageContainer>(); }
    bool on(GoodsType tab) { return page() && page()->current() == tab; }
    // The goods names the list of the page's tab `tab` holds (none on another tab).
    QStringList listed(GoodsType tab) {
        QStringList names;
        if (GoodsNotifier* g = on(tab) ? goods() : nullptr)
            for (const Json& row : g->goodsList) names << row[u"name"].toString();
        return names;
    }
    GoodsNotifier* goods() {
        ProviderScope* scope = page() ? ProviderScope::of(page()) : nullptr;
        return scope ? scope->read(goodsNotifierProvider) : nullptr;
    }
    // The answers of the next two goods reads, each on its way until its
    // flag is set (the store has answered by then what it was asked).
    std::pair<std::shared_ptr<bool>, std::shared_ptr<bool>> holdNextTwoReads() {
        auto first = std::make_shared<bool>(false), second = std::make_shared<bool>(false);
        // The newest rule answers first.
        for (const auto& release : {second, first})
            store().backend().addRule({.method = "GET",
                                       .path = kSaleGoodsRead,
                                       .holdWhile = [release] { return !*release; },
                                       .times = 1,
                                       .respond = [this](const fixture::RecordedRequest& r) {
                                           return store().demo().respond(r).value_or(fixture::FixtureReply{});
                                       }});
        return {first, second};
    }
    QUrlQuery lastRead() {
        const auto sent = store().sent(kSaleGoodsRead);
        return sent.isEmpty() ? QUrlQuery() : QUrlQuery(sent.last().query);
    }
    // The side filter's category tile at `index` (the demo's: 全部, 奶茶,
    // 咖啡, 烘焙, ...); the read it asks names the category it was.
    void tapCategory(int index, const QString& what) {
        QWidget* tile = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                QList<QWidget*> tiles;
                for (QWidget* top : CashierTerminal::windows())
                    for (QWidget* w : top->findChildren<QWidget*>(u"goodsFilterTile"_s))
                        if (CashierTerminal::shownAndReachable(w)) tiles << w;
                std::sort(tiles.begin(), tiles.end(), [](QWidget* a, QWidget* b) {
                    return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
                });
                tile = tiles.value(index);
                return tile != nullptr;
            },
            what))
            << shown().toStdString();
        terminal().tap(tile, what);
    }
};

TEST_F(GoodsSwitchReads, a_tab_or_category_tapped_while_a_read_runs_reads_after_it_and_the_older_answer_is_not_shown) {
    struct Case {
        const char* name;
        QString heldCategory;  // the sold-out tab's category whose read is on its way
        int heldCategoryTile;  // its tile's place, which is also its id
        std::function<void()> tapSwitch;
        GoodsType endsOn;  // the page's tab shown at the end
        QString channel, categoryId, status;  // of the read the list ends on
        QStringList listed, notListed;
        QString listedWhileStale;  // shown before the switch and still while its read is on its way
    };
    const QList<Case> cases{
        {"the booking tab during the coffee read",
         u"咖啡"_s, 2,
         [this] { terminal().tapText(u"预订商品"_s); },
         GoodsType::booking, u"3"_s, u"-1"_s, u"-1"_s,
         {u"抹茶拿铁"_s, u"珍珠奶茶"_s, u"美式咖啡"_s}, {},
         u"珍珠奶茶"_s},
        {"coffee chosen during the bakery read",
         u"烘焙"_s, 3,
         [this] { tapCategory(2, u"the category 咖啡"_s); },
         GoodsType::sellOff, u"0"_s, u"2"_s, u"1"_s,
         {u"美式咖啡"_s, u"拿铁"_s}, {u"芝士蛋糕"_s, u"抹茶拿铁"_s, u"珍珠奶茶"_s},
         u"美式咖啡"_s},
    };
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!on(GoodsType::sellOff)) terminal().tapText(u"商品估清"_s);
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                const QStringList names = listed(GoodsType::sellOff);
                return names.contains(u"美式咖啡"_s) && !names.contains(u"抹茶拿铁"_s) && goods() && !goods()->isLoading;
            },
            u"the sold-out tab's goods"_s))
            << shown().toStdString();

        const auto [held, next] = holdNextTwoReads();
        const qsizetype before = store().sent(kSaleGoodsRead).size();
        ASSERT_NO_FATAL_FAILURE(tapCategory(c.heldCategoryTile, u"the category "_s + c.heldCategory));
        ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kSaleGoodsRead).size() == before + 1; },
                                         u"the read of "_s + c.heldCategory));
        ASSERT_EQ(lastRead().queryItemValue(u"categoryId"_s), QString::number(c.heldCategoryTile));
        c.tapSwitch();
        ASSERT_FALSE(HasFatalFailure());
        // The switch's read goes once the read before it has answered, and
        // that answer is not shown meanwhile.
        *held = true;
        ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kSaleGoodsRead).size() == before + 2; },
                                         u"the switch's own read"_s))
            << "reads: " << store().sent(kSaleGoodsRead).size() - before;
        EXPECT_EQ(lastRead().queryItemValue(u"channel"_s), c.channel);
        EXPECT_EQ(lastRead().queryItemValue(u"categoryId"_s), c.categoryId);
        EXPECT_EQ(lastRead().queryItemValue(u"status"_s), c.status);
        EXPECT_TRUE(listed(c.endsOn).contains(c.listedWhileStale))
            << "the older answer shown: " << listed(c.endsOn).join(u", ").toStdString();
        *next = true;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                const QStringList names = listed(c.endsOn);
                return !goods()->isLoading && std::all_of(c.listed.begin(), c.listed.end(), [&](const QString& n) {
                           return names.contains(n);
                       });
            },
            u"the goods of the switch"_s))
            << listed(c.endsOn).join(u", ").toStdString() << " / " << shown().toStdString();
        for (const QString& name : c.notListed) EXPECT_FALSE(listed(c.endsOn).contains(name)) << name.toStdString();
        EXPECT_EQ(store().sent(kSaleGoodsRead).size(), before + 2) << "one read for each tap";
        terminal().expectNotLoading(u"after the switch"_s);
    }
}

}  // namespace
}  // namespace kelo::scenario
