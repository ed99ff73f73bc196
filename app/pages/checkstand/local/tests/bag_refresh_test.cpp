// The bag: its refresh from the local cart or the server cart (request keys,
// lines left out, coupon amounts, the open-item number), posting the local
// lines, taking units off a line and removing one, against the fixture
// back-end.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

const QString kListPath = QStringLiteral("api/store/v1/assistant/cart/get-list-post");
const QString kBatchPath = QStringLiteral("api/store/v1/assistant/cart/batch-add");
const QString kRemovePath = QStringLiteral("api/store/v1/assistant/cart/remove");
const QString kMinusPath = QStringLiteral("api/store/v1/assistant/cart/cartAddSub");
const QString kEmptyPath = QStringLiteral("api/store/v1/assistant/cart/empty-cart");

Json answer(int code, Json data = Json()) {
    return Json(Json::Object{{QStringLiteral("code"), Json(qint64(code))},
                             {QStringLiteral("msg"), Json(code == 0 ? QString() : QStringLiteral("refused"))},
                             {QStringLiteral("data"), std::move(data)}});
}

GoodsCartStruct serverLine(qint64 goodsId, qint64 number, double weight = 0, qint64 specId = 1) {
    GoodsCartStruct l;
    l.goodsId = goodsId;
    l.goodsName = QStringLiteral("G") + QString::number(goodsId);
    l.number = number;
    l.weightValue = weight;
    l.specId = specId;
    l.unitPrice = 20;
    l.md5 = QStringLiteral("md5-") + QString::number(goodsId);
    l.id = goodsId * 10;
    return l;
}

class BagRefreshTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        sale = std::make_unique<CheckStandNotifier>(&menu, CheckStandTimings{.notify = 5ms});
        for (qint64 id : {1, 2, 3}) {
            GoodsListStruct tile;
            tile.id = id;
            sale->allGoodsList.append(tile);
        }
    }
    void serveCart(const QList<GoodsCartStruct>& lines, double total = 100, double preferential = 0) {
        CartListModel cart = CartListModel::empty();
        cart.list = lines;
        cart.totalPrice = total;
        cart.preferentialAmount = preferential;
        cart.count = 0;
        for (const auto& l : lines) cart.count += l.number;
        backend.addRule({.path = kListPath, .body = answer(0, cart.toJson())});
    }
    Json::Object lastListBody() {
        const auto posted = backend.requestsTo(kListPath);
        if (posted.isEmpty()) return {};
        return posted.last().bodyJson()->toObject();
    }

    KeloMenuDatabase menu;
    std::unique_ptr<CheckStandNotifier> sale;
};

TEST_F(BagRefreshTest, the_server_cart_request_carries_the_sale_s_keys) {
    serveCart({});
    sale->selectedMemberInfo.id = 8;
    struct Case {
        const char* name;
        qint64 orderType;
        qint64 deskId;
        bool isAddPre;
        qint64 wantOrderType;
        std::optional<qint64> wantCartType;
    };
    const Case cases[] = {
        {"takeout", 0, 0, false, 0, std::nullopt},
        {"dine-in", 1, 0, false, 2, std::nullopt},
        {"not chosen", -1, 0, false, 2, std::nullopt},
        {"desk", 0, 12, false, 2, 2},
        {"pre-order cart", 0, 0, true, 0, 4},
    };
    for (const Case& c : cases) {
        sale->orderType = c.orderType;
        sale->deskInService.id = c.deskId;
        ASSERT_TRUE(await(sale->shoppingBagListGet({.isAddPre = c.isAddPre}))) << c.name;
        const Json body(lastListBody());
        EXPECT_EQ(body[u"memberId"].toInt(), 8) << c.name;
        EXPECT_EQ(body[u"orderType"].toInt(), c.wantOrderType) << c.name;
        EXPECT_EQ(body[u"cartType"].isNumber() ? std::optional(body[u"cartType"].toInt()) : std::nullopt, c.wantCartType)
            << c.name;
        EXPECT_EQ(body[u"deskId"].isNumber(), c.deskId > 0) << c.name;
    }
    // A Meituan coupon used by three units is sent three times; discounts ride along.
    AssistantSaleMeituanVerifyReqSelectedCouponInfo m;
    m.goodsNum = 3;
    m.code = QStringLiteral("C");
    menu.meituanVerifyGoodsMap.emplace_back(QStringLiteral("md5-1"), m);
    menu.cashierDiscountJoinOrder.cashierDiscountId = 0;
    const Json::Object req = sale->shoppingBagRequest({});
    const Json body(req);
    EXPECT_EQ(body[u"saleMeituanVerifySelectedCoupon"].toArray().size(), 3u);
    EXPECT_TRUE(body[u"cashierDiscountJoinOrder"].isObject());
    EXPECT_FALSE(body[u"cashierDiscountJoinGoods"].isArray());
}

TEST_F(BagRefreshTest, the_bag_leaves_out_empty_lines_and_goods_the_menu_lacks_and_takes_coupon_amounts) {
    sale->selectedMemberInfo.id = 8;
    GoodsCartStruct withCoupon = serverLine(1, 1);
    withCoupon.ingredientPrice = 2;
    serveCart({withCoupon, serverLine(2, 0), serverLine(9, 2), serverLine(3, 2)});
    menu.tiktokVerifyGoodsMap.emplace_back(QStringLiteral("md5-1++++7"), TiktokVerifySelectedCoupon{.md5 = QStringLiteral("md5-1")});
    ASSERT_TRUE(await(sale->shoppingBagListGet()));
    ASSERT_EQ(sale->shoppingBagList.size(), 2);  // goods 2 has no units, goods 9 is not on the menu
    EXPECT_EQ(sale->shoppingBagList[0].thirdCouponDiscount, 18);
    EXPECT_TRUE(sale->shoppingBagList[0].tiktokCouponInfo);
    EXPECT_EQ(sale->bagTotals.totalPrice, 100);  // with a member the answer's totals stand

    // Without a member the coupon comes off the total; an order discount of
    // 8 tenths gives 3.60 of it back.
    sale->selectedMemberInfo.id = 0;
    menu.cashierDiscountJoinOrder.cashierDiscountId = 5;
    menu.cashierDiscountJoinOrder.discountType = 0;
    menu.cashierDiscountJoinOrder.discountValue = 8;
    ASSERT_TRUE(await(sale->shoppingBagListGet({.preOrderCartId = QStringLiteral("P1")})));
    EXPECT_EQ(sale->bagTotals.totalPrice, 85.6);  // 100 - 18 + 3.60
    EXPECT_EQ(sale->bagTotals.preferentialAmount, 14.4);
}

TEST_F(BagRefreshTest, blank_coupon_objects_on_server_lines_take_nothing_off) {
    // A booking's pre-order: the server's lines carry empty coupon objects
    // though no coupon is selected on this terminal; a weighed half kilo at
    // 88 a kilo costs 44, not 88.
    GoodsCartStruct tea = serverLine(1, 2);
    tea.unitPrice = 12;
    tea.totalPrice = 24;
    GoodsCartStruct nuts = serverLine(2, 1, 0.5);
    nuts.goodsType = 2;
    nuts.unitPrice = 88;
    nuts.totalPrice = 44;
    sale->allGoodsList[1].type = 2;
    for (GoodsCartStruct* l : {&tea, &nuts}) {
        l->tiktokCouponInfo = TiktokVerifySelectedCoupon{};
        l->meituanCouponInfo = AssistantSaleMeituanVerifyReqSelectedCouponInfo{};
    }
    serveCart({tea, nuts}, 68);
    ASSERT_TRUE(await(sale->shoppingBagListGet({.preOrderCartId = QStringLiteral("pre-1")})));
    EXPECT_EQ(sale->bagTotals.totalPrice, 68);
    EXPECT_EQ(sale->bagTotals.preferentialAmount, 0);
    ASSERT_EQ(sale->shoppingBagList.size(), 2);
    EXPECT_EQ(sale->shoppingBagList[1].totalPrice, 44);
    EXPECT_FALSE(sale->shoppingBagList[1].meituanCouponInfo);
    // The next refresh reads the synced local cart: the same figures.
    ASSERT_TRUE(await(sale->shoppingBagListGet()));
    EXPECT_EQ(sale->bagTotals.totalPrice, 68);
    EXPECT_EQ(sale->bagTotals.preferentialAmount, 0);
    EXPECT_EQ(sale->shoppingBagList[1].totalPrice, 44);
}

// A unit added while a reload is on its way lands on the server cart after that
// reload read it: the reload the add asks for must still read the cart again.
TEST_F(BagRefreshTest, a_refresh_asked_while_one_runs_reads_the_cart_after_it_and_the_flag_never_sticks) {
    sale->selectedMemberInfo.id = 8;
    CartListModel before = CartListModel::empty();
    before.list = {serverLine(1, 1)};
    CartListModel after = CartListModel::empty();
    after.list = {serverLine(1, 2)};
    // The newest rule answers first: the slow first read, then the cart with the unit added.
    backend.addRule({.path = kListPath, .body = answer(0, after.toJson()), .times = 1});
    backend.addRule({.path = kListPath, .body = answer(0, before.toJson()), .delay = 100ms, .times = 1});
    auto first = sale->shoppingBagListGet();
    EXPECT_TRUE(sale->bagRefreshing);
    // Asked twice meanwhile: the cart is read once more, not twice.
    auto second = sale->shoppingBagListGet();
    auto third = sale->shoppingBagListGet();
    EXPECT_TRUE(await(first));
    EXPECT_TRUE(await(second));
    EXPECT_TRUE(await(third));
    EXPECT_FALSE(sale->bagRefreshing);
    ASSERT_EQ(sale->shoppingBagList.size(), 1);
    EXPECT_EQ(sale->shoppingBagList[0].number, 2);
    EXPECT_EQ(backend.requestsTo(kListPath).size(), 2);
    for (fixture::FixtureAction broken : {fixture::FixtureAction::Drop, fixture::FixtureAction::Truncate}) {
        backend.addRule({.path = kListPath, .action = broken, .times = 1});
        EXPECT_FALSE(await(sale->shoppingBagListGet()));
        EXPECT_FALSE(sale->bagRefreshing);
        EXPECT_EQ(sale->shoppingBagList.size(), 1);  // the bag keeps what it showed
    }
    backend.addRule({.path = kListPath, .body = Json::object({{"code", 1}, {"msg", "no"}}), .times = 1});
    EXPECT_FALSE(await(sale->shoppingBagListGet()));
    EXPECT_FALSE(sale->bagRefreshing);
}

TEST_F(BagRefreshTest, the_open_item_number_follows_the_first_load_and_an_empty_bag) {
    sale->selectedMemberInfo.id = 8;
    GoodsCartStruct open1 = serverLine(-100, 1, 0, 1), open3 = serverLine(-100, 1, 0, 3);
    serveCart({open1, open3});
    ASSERT_TRUE(await(sale->shoppingBagListGet({.isFirstInit = true})));
    EXPECT_EQ(sale->unNumberedGoodsIdx, 4);
    serveCart({});
    ASSERT_TRUE(await(sale->shoppingBagListGet()));
    EXPECT_EQ(sale->unNumberedGoodsIdx, 1);
}

TEST_F(BagRefreshTest, the_local_lines_are_posted_in_the_order_they_were_added) {
    EXPECT_TRUE(await(sale->batchAddToCart()).taken());
    EXPECT_TRUE(backend.requestsTo(kBatchPath).isEmpty());  // nothing to send
    backend.addRule({.path = kBatchPath, .body = answer(0)});
    backend.addRule({.path = kEmptyPath, .body = answer(0)});
    for (qint64 id : {1, 2, 3}) ASSERT_TRUE(addToCart(menu, cartGoods(id, cartSpec(id, 5))).ok());
    EXPECT_TRUE(await(sale->localizeCash()));
    EXPECT_FALSE(sale->localizeCashRunning);
    const auto posted = backend.requestsTo(kBatchPath);
    ASSERT_EQ(posted.size(), 1);
    const Json::Array list = (*posted[0].bodyJson())[u"goodsList"].toArray();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0][u"goodsId"].toInt(), 1);
    EXPECT_EQ(list[2][u"goodsId"].toInt(), 3);
    backend.addRule({.path = kBatchPath, .body = answer(1)});
    EXPECT_FALSE(await(sale->localizeCash()));
}

// A booking seated at its table brings its pre-order into the bag; sending the
// table's order posts those lines to the table's cart, not the counter's (the
// table's order would find its cart empty). A pre-order still being filled
// goes to its own cart.
TEST_F(BagRefreshTest, lines_read_from_a_pre_order_cart_are_posted_to_the_served_table) {
    serveCart({serverLine(1, 2), serverLine(2, 1)}, 60);
    ASSERT_TRUE(await(sale->shoppingBagListGet({.fromOdrStash = true, .preOrderCartId = QStringLiteral("pre-7")})));
    ASSERT_EQ(menu.cartInfo().list.size(), 2);
    backend.addRule({.path = kBatchPath, .body = answer(0)});
    sale->deskInService.id = 7;
    ASSERT_TRUE(await(sale->batchAddToCart()).taken());
    sale->deskInService.isPreOrder = true;
    ASSERT_TRUE(await(sale->batchAddToCart(QStringLiteral("pre-7"))).taken());
    const auto posted = backend.requestsTo(kBatchPath);
    ASSERT_EQ(posted.size(), 2);
    const Json::Array toTable = (*posted[0].bodyJson())[u"goodsList"].toArray();
    const Json::Array toBooking = (*posted[1].bodyJson())[u"goodsList"].toArray();
    ASSERT_EQ(toTable.size(), 2u);
    ASSERT_EQ(toBooking.size(), 2u);
    for (const Json& line : toTable) {
        EXPECT_EQ(line[u"deskId"].toInt(), 7);
        EXPECT_EQ(line[u"cartType"].toInt(), 2);
        EXPECT_EQ(line.find(u"preOrderCartId"), nullptr);
    }
    for (const Json& line : toBooking) {
        EXPECT_EQ(line[u"preOrderCartId"].toString(), QStringLiteral("pre-7"));
        EXPECT_EQ(line.find(u"cartType"), nullptr);
    }
}

// What an earlier checkout posted is gone before the bag is posted again, so
// the server cart holds the bag once; a server cart that cannot be emptied
// posts nothing on top of it.
TEST_F(BagRefreshTest, posting_the_bag_empties_the_server_cart_first_and_keeps_the_local_lines) {
    backend.addRule({.path = kBatchPath, .body = answer(0)});
    backend.addRule({.path = kEmptyPath, .body = answer(0)});
    for (qint64 id : {1, 2}) ASSERT_TRUE(addToCart(menu, cartGoods(id, cartSpec(id, 5))).ok());
    auto calls = [&] {
        QStringList order;
        for (const auto& r : backend.requests())
            if (r.path.endsWith(u"empty-cart") || r.path.endsWith(u"batch-add")) order << r.path.section(u'/', -1);
        return order;
    };
    QStringList expected;
    for (int round = 1; round <= 2; ++round) {
        EXPECT_TRUE(await(sale->localizeCash()));
        expected << QStringLiteral("empty-cart") << QStringLiteral("batch-add");
        EXPECT_EQ(calls(), expected);
    }
    backend.addRule({.path = kEmptyPath, .body = answer(500)});
    EXPECT_FALSE(await(sale->localizeCash()));
    expected << QStringLiteral("empty-cart");
    EXPECT_EQ(calls(), expected);
    EXPECT_FALSE(sale->localizeCashRunning);
    EXPECT_EQ(menu.cartInfo().list.size(), 2);
}


// At a served table the server cart is the table's, which other terminals
// fill too: what this terminal posted in an earlier round is taken out, and
// what another terminal added stays, also in a line where the same dish of
// both terminals merged (this terminal's unit is taken off it). A table cart
// that cannot be read, or a line that cannot be taken out, posts nothing on top.
TEST_F(BagRefreshTest, at_a_served_table_posting_the_bag_takes_only_this_terminals_lines_out_of_the_tables_cart) {
    sale->deskInService.id = 7;
    for (qint64 id : {1, 2}) ASSERT_TRUE(addToCart(menu, cartGoods(id, cartSpec(id, 5))).ok());
    ASSERT_EQ(menu.cartInfo().list.size(), 2);
    backend.addRule({.path = kEmptyPath, .body = answer(0)});
    backend.addRule({.path = kBatchPath, .body = answer(0)});
    backend.addRule({.path = kMinusPath, .body = answer(0)});
    // Before this terminal posted anything, another terminal's lines of the
    // same dishes are not its part: the first post takes nothing out.
    EXPECT_TRUE(await(sale->localizeCash()));
    EXPECT_TRUE(backend.requestsTo(kListPath).isEmpty());
    EXPECT_TRUE(backend.requestsTo(kRemovePath).isEmpty());
    EXPECT_TRUE(backend.requestsTo(kEmptyPath).isEmpty());
    ASSERT_EQ(backend.requestsTo(kBatchPath).size(), 1);
    // That post as the table's cart holds it now: this terminal's first line;
    // its second dish in a line of three, two of them another terminal's;
    // another terminal's line.
    GoodsCartStruct mine = serverLine(1, 1);
    mine.md5 = menu.cartInfo().list[0].md5;
    mine.id = 501;
    GoodsCartStruct merged = serverLine(2, 3);
    merged.md5 = menu.cartInfo().list[1].md5;
    merged.id = 503;
    GoodsCartStruct theirs = serverLine(3, 2);
    theirs.md5 = QStringLiteral("another-terminal");
    theirs.id = 502;
    auto calls = [&] {
        QStringList order;
        for (const auto& r : backend.requests())
            if (!r.path.endsWith(u"get-list-post")) order << r.path.section(u'/', -1);
        return order;
    };
    struct Case {
        const char* name;
        int listCode;
        int removeCode;
        bool posted;
        QStringList calls;
    };
    const Case cases[] = {
        {"the earlier round taken out", 0, 0, true,
         {QStringLiteral("remove"), QStringLiteral("cartAddSub"), QStringLiteral("batch-add")}},
        {"the removal refused", 0, 500, false, {QStringLiteral("remove")}},
        {"the table's cart unreadable", 500, 0, false, {}},
    };
    const auto body = [](std::initializer_list<std::pair<const char*, qint64>> keys) {
        Json::Object o;
        for (const auto& [k, v] : keys) o.emplace_back(QString::fromLatin1(k), Json(v));
        return Json(std::move(o));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        CartListModel table = CartListModel::empty();
        table.list = {theirs, mine, merged};
        backend.addRule({.path = kListPath, .body = answer(c.listCode, c.listCode == 0 ? table.toJson() : Json())});
        backend.addRule({.path = kRemovePath, .body = answer(c.removeCode)});
        EXPECT_EQ(await(sale->localizeCash()), c.posted);
        EXPECT_EQ(calls(), c.calls);
        ASSERT_FALSE(backend.requestsTo(kListPath).isEmpty());
        const Json list(lastListBody());
        EXPECT_EQ(list[u"deskId"].toInt(), 7);
        EXPECT_EQ(list[u"cartType"].toInt(), 2);
        for (const auto& r : backend.requestsTo(kRemovePath))
            EXPECT_EQ(*r.bodyJson(), body({{"channel", 0}, {"id", 501}, {"deskId", 7}, {"cartType", 2}}));
        for (const auto& r : backend.requestsTo(kMinusPath))
            EXPECT_EQ(*r.bodyJson(), body({{"channel", 0}, {"id", 503}, {"num", -1}, {"deskId", 7}, {"cartType", 2}}))
                << "this terminal's unit off the merged line";
        EXPECT_TRUE(backend.requestsTo(kEmptyPath).isEmpty()) << "the table's cart is never emptied whole";
        EXPECT_EQ(menu.cartInfo().list.size(), 2) << "the local lines stay";
        EXPECT_FALSE(sale->localizeCashRunning);
    }
}

TEST_F(BagRefreshTest, taking_units_off_a_line_at_its_start_quantity_takes_all) {
    backend.addRule({.path = kMinusPath, .body = answer(0)});
    GoodsDetailModel g = cartGoods(1, cartSpec(1, 5));
    const struct {
        qint64 number;
        qint64 left;
    } cases[] = {{3, 0}, {4, 3}};
    for (const auto& c : cases) {
        menu.keloCartClear(false);
        ASSERT_TRUE(addToCart(menu, g, {.num = c.number}).ok());
        GoodsCartStruct line = menu.cartInfo().list[0];
        line.startQuantityLimit = 1;
        line.startQuantity = 3;
        line.orderQuantity = 100;
        EXPECT_EQ(await(sale->cartGoodsCountChange(0, line)).code, 0);
        const qint64 left = menu.cartInfo().list.isEmpty() ? 0 : menu.cartInfo().list[0].number;
        EXPECT_EQ(left, c.left) << c.number;
        const Json body = *backend.requestsTo(kMinusPath).last().bodyJson();
        EXPECT_EQ(body[u"num"], Json(qint64(c.left - c.number))) << "an integer: " << c.number;
    }
}

TEST_F(BagRefreshTest, a_removal_refused_by_the_server_keeps_the_member_s_bookkeeping) {
    sale->selectedMemberInfo.id = 8;
    serveCart({});
    ASSERT_TRUE(addToCart(menu, cartGoods(1, cartSpec(1, 5))).ok());
    const GoodsCartStruct line = menu.cartInfo().list[0];
    sale->goodsLimitBuyInfo.goodsLimitBuyMap[QStringLiteral("1_1")] = {};
    backend.addRule({.path = kRemovePath, .body = answer(1), .times = 1});
    EXPECT_FALSE(await(sale->cartGoodsRemove(true, {.cartId = line.id, .goodsId = 1, .specId = 1})));
    EXPECT_TRUE(menu.cartInfo().list.isEmpty());  // the local line went first
    EXPECT_EQ(sale->goodsLimitBuyInfo.goodsLimitBuyMap.count(QStringLiteral("1_1")), 1u);
    EXPECT_FALSE(sale->cartGoodsRemoving);

    ASSERT_TRUE(addToCart(menu, cartGoods(1, cartSpec(1, 5))).ok());
    backend.addRule({.path = kRemovePath, .body = answer(0)});
    AssistantSaleMeituanVerifyReqSelectedCouponInfo m;
    menu.meituanVerifyGoodsSet(2, menu.cartInfo().list[0].md5, m);
    EXPECT_TRUE(await(sale->cartGoodsRemove(true, {.cartId = menu.cartInfo().list[0].id, .goodsId = 1, .specId = 1,
                                                   .number = 2, .md5 = menu.cartInfo().list[0].md5,
                                                   .meituanCouponInfo = m})));
    EXPECT_EQ(sale->goodsLimitBuyInfo.goodsLimitBuyMap.count(QStringLiteral("1_1")), 0u);
    EXPECT_TRUE(menu.meituanVerifyGoodsMap.empty());
}


TEST_F(BagRefreshTest, the_menu_cache_refresh_reloads_the_bag_only_on_the_menu_page_and_with_a_member_only_when_forced) {
    serveCart({});
    sale->selectedMemberInfo.id = 8;
    sale->timings.refresh = std::chrono::milliseconds(20);
    sale->injectCateAndGoodsGetFnToMenuDatabase();
    const struct {
        const char* route;
        bool force;
        qsizetype requests;
    } cases[] = {
        {"/checkstand/menu", false, 0},  // a member's cart is not reloaded by an unforced refresh
        {"/checkstand/menu", true, 1},   // a push update forces it
        {"/settlement", true, 0},        // other pages are left alone
    };
    for (const auto& c : cases) {
        sale->currentRoute = QString::fromLatin1(c.route);
        const qsizetype before = backend.requestsTo(kListPath).size();
        // Three requests within the debounce window end in one refresh.
        for (int i = 0; i < 3; ++i) menu.requestCateAndGoodsRefresh(c.force);
        if (c.requests > 0) {
            EXPECT_TRUE(waitFor([&] { return backend.requestsTo(kListPath).size() > before; }));
        }
        spin(std::chrono::milliseconds(120));
        EXPECT_EQ(backend.requestsTo(kListPath).size() - before, c.requests) << c.route << " force " << c.force;
    }
}

}  // namespace
}  // namespace kelo::test
