// Parking the sale and recalling it: the daily park number, the row written
// to a real database file, what parking resets and what a recall restores,
// against the fixture back-end for the member and cart calls.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/checkstand/local/order_stash.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"
#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

// Both paths stand without a leading slash: they are given to the back-end as rule paths and are
// matched with endsWith against the recorded request paths.
const QString kMemberPath = QStringLiteral("api/store/v1/assistant/member/assistantMember");
const QString kBatchAddPath = QStringLiteral("api/store/v1/assistant/cart/batch-add");

// A whole member as the lookup answers it.
Json stashMemberAnswer(qint64 id, const QString& name) {
    // Starting from the complete empty member and changing two fields keeps the other keys of the
    // model in the answer.
    MemberSearchModel member = pureMemberInfo();
    member.id = id;
    member.name = name;
    return member.toJson();
}

// Without an argument the answer still carries all three keys, with a default-built Json as
// "data"; that is enough for the cart calls in SetUp.
Json okBody(Json data = Json()) {
    return Json(Json::Object{{QStringLiteral("code"), Json(qint64(0))},
                             {QStringLiteral("msg"), Json(QString())},
                             {QStringLiteral("data"), std::move(data)}});
}

// Members hold raw pointers to the ones declared above them: the sale to the menu, the menu to the
// preferences, the count to the database. Destruction runs in reverse order of declaration, so
// this order must stay. Each test builds its stash as a local, which therefore goes before the
// members it points to.
class OrderStashTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::move(opened).value();
        // Brand 35 and store 107 recur in the menu, the count and the stash API. They must agree,
        // since rows() reads with the same pair and the counter's key and saved value end in
        // 35107.
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 35).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 107).ok());
        db = std::make_unique<KeloDatabase>(dir.filePath(QStringLiteral("kelo.sqlite")));
        menu = std::make_unique<KeloMenuDatabase>(prefs.get());
        menu->setBrandId(35);
        menu->setStoreId(107);
        menu->setUserId(9);
        sale = std::make_unique<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = 5ms});
        count = std::make_unique<OrderStashCount>(35, 107, db.get());
        // The cart calls get a plain success, so a test sees the stash's own behaviour and not
        // that of a missing back-end.
        for (const char* path : {"api/store/v1/assistant/cart/empty-cart", "api/store/v1/assistant/cart/batch-add",
                                 "api/store/v1/assistant/cart/check-goods"})
            backend.addRule({.path = QString::fromLatin1(path), .body = okBody()});
        tea = cartGoods(100, cartSpec(5, 9.9, 1));
        cake = cartGoods(200, cartSpec(6, 20));
        // Parking and recalling cross an order type change, and order type 1 works on the dine-in
        // channel. Both goods are therefore put in the current channel and in the dine-in one.
        menu->setGoodsDetail(menu->channel(), tea);
        menu->setGoodsDetail(menu->channel(), cake);
        menu->setGoodsDetail(KeloMenuDatabase::kDineInChannel, tea);
        menu->setGoodsDetail(KeloMenuDatabase::kDineInChannel, cake);
        for (const GoodsDetailModel* g : {&tea, &cake}) {
            GoodsListStruct tile;
            tile.id = g->id;
            tile.name = g->name;
            sale->allGoodsList.append(tile);
        }
    }
    // Wires the stash to the fixture's objects and replaces drawer, settlement page and clock with
    // closures that record or read members. The closures capture the fixture itself, so the
    // returned stash must not outlive it.
    std::unique_ptr<OrderStashRp> makeStash() {
        OrderStashServices s;
        s.sale = sale.get();
        s.menu = menu.get();
        s.preferences = prefs.get();
        s.count = count.get();
        s.current = &current;
        s.remarks = &remarks;
        s.mustPlan = &mustPlan;
        // An empty QVariant turns into an empty string, so a close without a result is still
        // recorded as one entry and can be told from "stashPop".
        s.closeDrawer = [this](const QVariant& r) { closed << r.toString(); };
        s.openSettlement = [this] { ++settlements; };
        // The member is read at each call, so a test can move the clock after the stash was built.
        s.now = [this] { return now; };
        return std::make_unique<OrderStashRp>(DbOrderStashApi(35, 107, db.get()), std::move(s));
    }
    // Reads the database anew through a separate API object, so what is compared is what was
    // stored and not a state kept by the stash. The result is dereferenced unchecked: call it
    // while the database is open.
    std::vector<DbOrderStash> rows() { return await(DbOrderStashApi(35, 107, db.get()).getAll())->list; }

    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloDatabase> db;
    std::unique_ptr<KeloMenuDatabase> menu;
    std::unique_ptr<CheckStandNotifier> sale;
    std::unique_ptr<OrderStashCount> count;
    CurrentStashedOrderRp current;
    OrderRemarkConfigRp remarks;
    MustPlanRequire mustPlan;
    QStringList closed;
    int settlements = 0;
    QDateTime now{QDate(2024, 5, 1), QTime(9, 30, 5)};
    GoodsDetailModel tea, cake;
};

TEST_F(OrderStashTest, the_automatic_number_counts_per_day_and_per_brand_and_store) {
    auto stash = makeStash();
    const QString key = OrderStashRp::autoNumberKey(35, 107);
    EXPECT_EQ(key, QStringLiteral("KELO_STASH_AUTO_NO35107"));
    // The saved value is three fields joined by "&": the last number given out, its day, and brand
    // and store run together. "4&2024-05-01&35107" on the same day gives 0005 and saves 5. Four
    // digits are a minimum width and no limit: after 9999 comes 10000. A day that cannot be read
    // or another store's suffix starts again at 0001.
    const struct {
        const char* saved;  // nullptr: none saved
        QDate day;
        const char* number;
        const char* savedAfter;
    } cases[] = {
        {nullptr, QDate(2024, 5, 1), "0001", "1&2024-05-01&35107"},
        {"4&2024-05-01&35107", QDate(2024, 5, 1), "0005", "5&2024-05-01&35107"},
        {"11&2024-05-01&35107", QDate(2024, 5, 1), "0012", "12&2024-05-01&35107"},
        {"12&2024-05-01&35107", QDate(2024, 5, 2), "0001", "1&2024-05-02&35107"},   // a new day
        // The clock set back over midnight: the later day's numbers go on, in
        // that day, and start again only on the day after it.
        {"3&2024-05-02&35107", QDate(2024, 5, 1), "0004", "4&2024-05-02&35107"},
        {"4&2024-05-02&35107", QDate(2024, 5, 2), "0005", "5&2024-05-02&35107"},
        {"5&2024-05-02&35107", QDate(2024, 5, 3), "0001", "1&2024-05-03&35107"},
        {"5&not a day&35107", QDate(2024, 5, 1), "0001", "1&2024-05-01&35107"},
        {"7&2024-05-01&35108", QDate(2024, 5, 1), "0001", "1&2024-05-01&35107"},    // another store's counter
        {"9999&2024-05-01&35107", QDate(2024, 5, 1), "10000", "10000&2024-05-01&35107"},
        {"", QDate(2024, 5, 1), "0001", "1&2024-05-01&35107"},
    };
    // Every case writes its own starting value, so the rows do not depend on each other. A null
    // entry removes the key while "" stores an empty text, and both must begin at 0001.
    for (const auto& c : cases) {
        if (c.saved) ASSERT_TRUE(prefs->setString(key, QString::fromLatin1(c.saved)).ok());
        else ASSERT_TRUE(prefs->remove(key).ok());
        now = QDateTime(c.day, QTime(23, 59));
        // Asking for the number also saves it, so it is called once per case and the stored text
        // is checked afterwards.
        EXPECT_EQ(stash->nextAutoNumber(), QString::fromLatin1(c.number)) << (c.saved ? c.saved : "none");
        EXPECT_EQ(prefs->getString(key), QString::fromLatin1(c.savedAfter)) << (c.saved ? c.saved : "none");
    }
}

TEST_F(OrderStashTest, parking_writes_the_sale_and_resets_it_and_a_recall_puts_it_all_back) {
    auto stash = makeStash();
    // Menu and sale each hold an order type of their own, so both are set here and both are
    // checked after the recall.
    menu->orderTypeChange(1);
    sale->orderType = 1;
    // The tea goes in first and the cake second. New lines are put at the front, so from here on
    // list[0] is the cake and list[1] is the tea.
    ASSERT_TRUE(addToCart(*menu, tea, {.num = 2}).ok());
    // The cake with the store's item discount 12 (2 off), as the add path
    // gives it: the entry under the line's md5 and the line's reduction.
    StoreCashierDiscountItem twelve;
    twelve.id = 12;
    // Type 1 takes a fixed amount off: 2 from the cake's 20, which is the cashDiscountPrice of 2
    // asserted below.
    twelve.discountType = 1;
    twelve.discountValue = 2;
    GoodsDetailModel discounted = cake;
    discounted.selectedDiscount = twelve;
    ASSERT_TRUE(addToCart(*menu, discounted, {.salt = QStringLiteral("12")}).ok());
    // Kept now because the park empties the cart, while the discount entry after the recall is
    // looked up by this md5 followed by "__" and the discount's id, 12.
    const QString cakeMd5 = menu->cartInfo().list[0].md5;
    ASSERT_EQ(menu->cartInfo().list[0].cashDiscountPrice, 2);
    // The order discount is written straight into the fields, so the totals have to be recomputed
    // by the explicit call before they are read.
    menu->cashierDiscountJoinOrder.cashierDiscountId = 4;
    menu->cashierDiscountJoinOrder.discountType = 0;
    menu->cashierDiscountJoinOrder.discountValue = 8;
    menu->cartPriceInfoUpdate();
    await(sale->shoppingBagListGet());
    const double totalBefore = menu->cartInfo().totalPrice;
    // With a total of zero the later comparisons would also hold for a cart that had lost its
    // prices.
    ASSERT_GT(totalBefore, 0);
    sale->eatInPlateNumber = QStringLiteral("8");
    // Goods remarks are keyed by the line's uuid. They are handed to the park as an argument, and
    // the recall must put the same map into the remarks state.
    const JsonMap<QString> goodsRemarks{{menu->cartInfo().list[1].uuid, QStringLiteral("less ice")}};

    // The arguments are the tag, the order's remark, the remarks per line and a typed park number.
    // Here the tag is given and no typed number, so the row must take "8".
    ASSERT_TRUE(await(stash->handleOrderStash(QStringLiteral("8"), QStringLiteral("table by the door"), goodsRemarks,
                                              std::nullopt))
                    .ok());
    // The row holds the whole sale under the tag number; the counter was not used.
    std::vector<DbOrderStash> parked = rows();
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(parked[0].number, QStringLiteral("8"));
    EXPECT_EQ(parked[0].remark, QStringLiteral("table by the door"));
    EXPECT_EQ(parked[0].totalPrice, totalBefore);
    // The row keeps the sale as JSON text, so it is read back through its model to check single
    // fields.
    auto body = GoodsTemporaryListStruct::fromJson(*Json::parse(parked[0].body.toUtf8()));
    ASSERT_TRUE(body.ok());
    EXPECT_EQ(body->list.size(), 2);  // the bag as shown
    EXPECT_EQ(body->orderType, 1);
    EXPECT_EQ(body->numberPlate, QStringLiteral("8"));
    EXPECT_EQ(body->selectedOrderDiscount->cashierDiscountId, 4);
    EXPECT_FALSE(prefs->getString(OrderStashRp::autoNumberKey(35, 107)).has_value());
    // The sale is empty, its discounts and tag are gone and the cashier is told.
    EXPECT_TRUE(menu->cartInfo().list.isEmpty());
    EXPECT_TRUE(menu->cashierDiscountJoinGoods.empty());
    // An id of -1 stands for no order discount, and the text "-1" for no tag.
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, -1);
    EXPECT_EQ(sale->eatInPlateNumber, QStringLiteral("-1"));
    // The count follows the database a little later than the park returns, hence the wait instead
    // of a direct comparison.
    EXPECT_TRUE(waitFor([&] { return count->state() == 1; }));
    EXPECT_EQ(nav.toasts.value(0), t().checkstand.feedback.stashSuccess);

    // Meanwhile the next customer took dine-in tag 15 and a takeout order.
    menu->orderTypeChange(0);
    sale->orderType = 0;
    // A different tag and order type are set so that the recall has something to replace: a field
    // it failed to restore would show 15 or 0.
    sale->eatInPlateNumber = QStringLiteral("15");
    ASSERT_TRUE(await(stash->orderStashLsInit()));
    // Loading the list also chooses the parked order, but the choice may arrive after the awaited
    // call. The recall below works on that chosen order, so the wait has to come first.
    ASSERT_TRUE(waitFor([&] { return current.state().id == parked[0].id; }));
    EXPECT_EQ(current.state().number, QStringLiteral("8"));
    EXPECT_EQ(current.state().localizeCartInfo->list.size(), 2);

    ASSERT_TRUE(await(stash->orderStashPop()));
    EXPECT_EQ(sale->orderType, 1);
    EXPECT_EQ(menu->orderType(), 1);
    EXPECT_EQ(menu->channel(), KeloMenuDatabase::kDineInChannel);
    ASSERT_EQ(menu->cartInfo().list.size(), 2);
    EXPECT_EQ(menu->cartInfo().totalPrice, totalBefore);
    ASSERT_EQ(menu->cashierDiscountJoinGoods.size(), 1u);
    // The item discount must return with the line's old md5 in its key; a line rebuilt under
    // another md5 would no longer match its discount.
    EXPECT_EQ(menu->cashierDiscountJoinGoods[0].first, cakeMd5 + QStringLiteral("__12"));
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, 4);
    EXPECT_EQ(sale->eatInPlateNumber, QStringLiteral("8"));
    EXPECT_EQ(sale->eatInPlateNumberSaved, QStringLiteral("15"));  // given back when this order is paid
    EXPECT_TRUE(sale->eatInPlateFromStash);
    EXPECT_EQ(remarks.state(), goodsRemarks);
    EXPECT_EQ(closed, QStringList{QStringLiteral("stashPop")});
    // The recall takes the row away, as otherwise the same sale could be recalled a second time.
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(waitFor([&] { return count->state() == 0; }));
    EXPECT_TRUE(waitFor([&] { return sale->shoppingBagList.size() == 2; }));
    EXPECT_TRUE(sale->bagFromStash);
}

TEST_F(OrderStashTest, without_a_tag_the_park_takes_the_next_daily_number) {
    auto stash = makeStash();
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    // The tea is added once, before the loop, so the second round parks an empty bag; that is
    // accepted and uses up a number too. The newest row comes first in rows(), which is why
    // front() is the one just parked.
    for (const char* expected : {"0001", "0002"}) {
        ASSERT_TRUE(await(stash->handleOrderStash(std::nullopt, QString(), std::nullopt, std::nullopt)).ok());
        EXPECT_EQ(rows().front().number, QString::fromLatin1(expected));
    }
    // A typed park number wins over both.
    ASSERT_TRUE(await(stash->handleOrderStash(QStringLiteral("A12"), QString(), std::nullopt, QStringLiteral("77"))).ok());
    EXPECT_EQ(rows().front().number, QStringLiteral("77"));
    // The third park had both a tag and a typed number, so the counter stays at the 2 of the
    // second round.
    EXPECT_EQ(prefs->getString(OrderStashRp::autoNumberKey(35, 107)), QStringLiteral("2&2024-05-01&35107"));
}

TEST_F(OrderStashTest, a_recalled_member_is_searched_again_and_gets_the_lines_and_a_memberless_order_drops_one) {
    backend.addRule({.method = "GET", .path = kMemberPath,
                     .body = okBody(stashMemberAnswer(66, QStringLiteral("Ann")))});
    // The body is built at this moment, while the cart is still empty; the tea added below is not
    // part of this answer.
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/cart/get-list-post"),
                     .body = okBody(menu->cartInfo().toJson())});
    auto stash = makeStash();
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    sale->selectedMemberInfo.id = 66;
    ASSERT_TRUE(await(stash->handleOrderStash(std::nullopt, QString(), std::nullopt, std::nullopt)).ok());
    EXPECT_FALSE(sale->hasMember());
    ASSERT_TRUE(await(stash->orderStashLsInit()));
    ASSERT_TRUE(waitFor([&] { return current.state().memberId == 66; }));
    // Parking and listing may have sent requests of their own. Clearing them leaves the loop below
    // with those of the recall.
    backend.clearRequests();
    ASSERT_TRUE(await(stash->orderStashPop()));
    EXPECT_EQ(sale->selectedMemberInfo.id, 66);
    // Each flag takes the result of the last request to its path, and stays false if there was
    // none. The batch add must carry a body with exactly one top-level field.
    bool searchedById = false, posted = false;
    for (const auto& r : backend.requests()) {
        if (r.path.endsWith(kMemberPath)) searchedById = r.queryValue(u"memberId") == QStringLiteral("66");
        if (r.path.endsWith(kBatchAddPath)) posted = r.bodyJson()->toObject().size() == 1;
    }
    EXPECT_TRUE(searchedById);
    EXPECT_TRUE(posted);

    // A parked order of no member clears the member attached in the meantime.
    ASSERT_TRUE(await(stash->handleOrderStash(std::nullopt, QString(), std::nullopt, std::nullopt)).ok());
    ASSERT_TRUE(await(stash->stashOrderListGet()));
    sale->selectedMemberInfo.id = 66;
    DbOrderStash row = rows().front();
    auto body = GoodsTemporaryListStruct::fromJson(*Json::parse(row.body.toUtf8()));
    ASSERT_TRUE(body.ok());
    body->memberId = 0;
    current.setState(*body);
    auto withId = current.state();
    // A row's id is not taken from its body, so it is copied from the row by hand. The recall
    // needs the id to refer to the stored order.
    withId.id = row.id;
    current.setState(withId);
    ASSERT_TRUE(await(stash->orderStashPop()));
    EXPECT_FALSE(sale->hasMember());
}

TEST_F(OrderStashTest, unreadable_rows_are_skipped_and_a_record_without_a_cart_recalls_an_empty_one) {
    auto stash = makeStash();
    // Two ways to be unreadable: text that breaks off in the middle, and valid JSON that lacks
    // required fields. Both are refused, and the chosen order keeps its id of -1, meaning none.
    DbOrderStash bad;
    bad.number = QStringLiteral("X");
    bad.body = QStringLiteral("{\"count\": 1, tru");
    EXPECT_FALSE(current.set(bad));
    bad.body = QStringLiteral("{\"count\": 1}");  // "memberId" and the rest missing
    EXPECT_FALSE(current.set(bad));
    EXPECT_EQ(current.state().id, -1);

    DbOrderStash bare;
    bare.id = 5;
    // The required fields are there but no cart. The count is written as 3.0 and must be read as
    // the whole number 3.
    bare.body = QStringLiteral(R"({"count":3.0,"createTime":"","discountRights":1,"memberId":0,"number":"0003",)"
                               R"("packPrice":0,"preferentialAmount":0,"totalPrice":12})");
    ASSERT_TRUE(current.set(bare));
    EXPECT_EQ(current.state().count, 3);
    EXPECT_EQ(current.state().id, 5);
    // The tea makes the bag non-empty, so the empty cart at the end is the work of the recall. No
    // row with id 5 was ever written, and the recall still succeeds.
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    ASSERT_TRUE(await(stash->orderStashPop()));
    EXPECT_TRUE(menu->cartInfo().list.isEmpty());
    EXPECT_EQ(menu->cartInfo().totalPrice, 0);
}

TEST_F(OrderStashTest, a_failed_write_leaves_the_sale_as_it_was) {
    auto stash = makeStash();
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    sale->selfFetchPlateNumber = QStringLiteral("3");
    // With the database closed the row cannot be written. The bag and the tag must outlast that,
    // because the sale would otherwise exist nowhere.
    db->close();
    EXPECT_FALSE(await(stash->handleOrderStash(std::nullopt, QString(), std::nullopt, std::nullopt)).ok());
    EXPECT_EQ(menu->cartInfo().list.size(), 1);
    EXPECT_EQ(sale->selfFetchPlateNumber, QStringLiteral("3"));
    EXPECT_TRUE(nav.toasts.isEmpty());
}

// The preferences cannot be written (a full disk) when the sale is parked:
// its emptied bag would not reach the disk, and after a restart the sale
// would be parked and in the bag. The park is undone instead: no row stays,
// the bag and its discounts are as they were, the bag saved before is still
// the one on the disk, and the cashier is told. Once the disk takes writes
// again, the park goes through.
TEST_F(OrderStashTest, a_park_whose_emptied_bag_cannot_be_saved_is_undone_and_told) {
    auto stash = makeStash();
    ASSERT_TRUE(addToCart(*menu, tea, {.num = 2}).ok());
    menu->cashierDiscountJoinOrder.cashierDiscountId = 4;
    menu->cartPriceInfoUpdate();
    // Brings the bag to the disk first, so that the file's bytes are a known state to compare with
    // after the failed park.
    ASSERT_TRUE(prefs->flush().ok());
    const QString key = menu->cartPreferenceKey();
    const QString savedBag = prefs->getString(key).value_or(QString());
    ASSERT_TRUE(savedBag.contains(QStringLiteral("\"goodsId\":100")));
    const QByteArray fileBefore = [&] {
        QFile f(prefs->filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A folder where the writer's temporary file must go makes every write fail.
    const QString blocker = prefs->filePath() + QStringLiteral(".tmp.") + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/x")));

    const Result<void> parked = await(stash->handleOrderStash(std::nullopt, QStringLiteral("n"), std::nullopt, std::nullopt));
    ASSERT_FALSE(parked.ok());
    // The failure reaches the caller as an error with this text, while the success toast must not
    // appear.
    EXPECT_EQ(parked.error().message, t().feedback.saveFailedKept);
    EXPECT_TRUE(rows().empty()) << "the park is undone";
    EXPECT_TRUE(waitFor([&] { return count->state() == 0; }));
    ASSERT_EQ(menu->cartInfo().list.size(), 1);
    EXPECT_EQ(menu->cartInfo().list[0].number, 2);
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, 4);
    EXPECT_FALSE(nav.toasts.contains(t().checkstand.feedback.stashSuccess));
    {
        QFile f(prefs->filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a half-written or newly ordered file would fail as well.
        EXPECT_EQ(f.readAll(), fileBefore) << "the bag on the disk is still the one parked nowhere";
    }

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    // The same call is repeated once the way is free. Exactly one row afterwards shows that the
    // undone park left none behind.
    ASSERT_TRUE(await(stash->handleOrderStash(std::nullopt, QStringLiteral("n"), std::nullopt, std::nullopt)).ok());
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_TRUE(menu->cartInfo().list.isEmpty());
    ASSERT_TRUE(prefs->flush().ok());
    // The check accepts a key that was removed as well as an emptied bag; what matters is that
    // goods 100 are no longer saved.
    EXPECT_FALSE(prefs->getString(key).value_or(QString()).contains(QStringLiteral("\"goodsId\":100")));
}

TEST_F(OrderStashTest, deleting_the_last_parked_order_closes_the_drawer_and_checkout_follows_the_required_items) {
    auto stash = makeStash();
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    ASSERT_TRUE(await(stash->handleOrderStash(std::nullopt, QString(), std::nullopt, std::nullopt)).ok());
    ASSERT_TRUE(await(stash->stashOrderListGet()));
    EXPECT_TRUE(closed.isEmpty());
    ASSERT_TRUE(await(stash->orderStashDelete()));
    EXPECT_TRUE(rows().empty());
    // The one close carries an empty result, unlike the "stashPop" of a recall.
    EXPECT_EQ(closed, QStringList{QString()});
    EXPECT_TRUE(waitFor([&] { return count->state() == 0; }));

    // Checkout of a parked order stays on the menu while required items are
    // missing, and goes on once they are there.
    for (bool missing : {true, false}) {
        ASSERT_TRUE(addToCart(*menu, tea).ok());
        ASSERT_TRUE(await(stash->handleOrderStash(std::nullopt, QString(), std::nullopt, std::nullopt)).ok());
        ASSERT_TRUE(await(stash->stashOrderListGet()));
        mustPlan.setState(missing);
        // With required items missing the checkout answers false, yet the order has been recalled:
        // the bag holds its one line in both rounds.
        EXPECT_EQ(await(stash->orderStashCashOut()), !missing);
        EXPECT_EQ(menu->cartInfo().list.size(), 1);
        // Empties the bag for the next round, whose tea would otherwise join the line left here.
        menu->keloCartClear(false);
    }
    // Of the two rounds just the second opened the settlement, so a count of 2 would mean the
    // missing items were ignored.
    EXPECT_EQ(settlements, 1);
}

}  // namespace
}  // namespace kelo::test
