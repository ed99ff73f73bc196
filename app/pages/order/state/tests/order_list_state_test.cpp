// The order list's query and rows against the fixture back-end.
#include "pages/order/state/order_list_state.h"

#include "api_test_support.h"
#include "order_list_test_rows.h"
#include "i18n/locale_settings.h"

#include <QScrollBar>

using namespace kelo;
using namespace order_list_test;

namespace {

// The list is asked for over one of two paths. Tests answer and count both alike, so they hold
// whichever path a query takes.
const QString kListPath = QStringLiteral("api/order/v1/order/list");
const QString kShopListPath = QStringLiteral("api/application/v1/shop/orderList");
// The fixed clock given to the holders. The initial query widens it to the whole day, 00:00:00 to
// 23:59:59, in its time text, but keeps 09:04:07 as it is in timeSpan.
const QDateTime kCreated(QDate(2026, 3, 5), QTime(9, 4, 7));

// Gives each test fresh holders over the fixture back-end. A test scripts the replies with
// answer(), changes the query through req(), lets list() fetch, and then compares the rows with
// the requests that sent() finds recorded. Fetches are asynchronous, so a check has to wait on a
// future or a condition first.
class OrderListStateTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // Must be there before the first fetch: a fresh first page selects its first order, which
        // asks for that order's detail.
        backend.addRule(detailRule());
        holders = std::make_unique<OrderListHolders>(nullptr, nullptr, nullptr, [] { return kCreated; });
        // Belongs to this holders' query, so a test that makes new holders sets it again.
        req()->current().storeId = 77;
    }
    void TearDown() override {
        // The holders go first, while what the base fixture set up still stands.
        holders.reset();
        ApiTest::TearDown();
    }
    OrderListReqRp* req() const { return holders->req(); }
    OrderListRp* list() const { return holders->list(); }

    // Adds one rule per path and replaces none. With times = 1 the rule serves a single request,
    // so a second answer() can supply the next reply; the default serves tests that fetch
    // repeatedly.
    void answer(const Json& body, std::chrono::milliseconds delay = std::chrono::milliseconds(0), int times = -1) {
        backend.addRule({.method = "GET", .path = kListPath, .body = body, .delay = delay, .times = times});
        backend.addRule({.method = "GET", .path = kShopListPath, .body = body, .delay = delay, .times = times});
    }
    // The list requests of both paths, in order.
    QList<fixture::RecordedRequest> sent() const {
        QList<fixture::RecordedRequest> out;
        // Detail requests reach the same back-end and would upset the counts, so they are left out
        // here.
        for (const auto& r : backend.requests())
            if (fixture::normalizedPath(r.path) == kListPath || fixture::normalizedPath(r.path) == kShopListPath) out << r;
        return out;
    }
    // Reads the latest list request unless an index is given, which must be below the number sent.
    // The two markers keep "nothing was sent" and "sent without this parameter" apart from a
    // parameter sent empty.
    QString sentParam(const char* name, int index = -1) const {
        const auto all = sent();
        if (all.isEmpty()) return QStringLiteral("<none>");
        const auto& r = index < 0 ? all.last() : all[index];
        return r.queryValue(QString::fromLatin1(name)).value_or(QStringLiteral("<absent>"));
    }
    // The result has two levels. ok() is false when the reply cannot be read; otherwise the bool
    // tells whether the fetch took effect, and is false when it was dropped, stale, past the last
    // page or answered with a non-zero code.
    Result<bool> run(const Future<Result<bool>>& f) { return await(f); }

    std::unique_ptr<OrderListHolders> holders;
};

TEST_F(OrderListStateTest, initial_query_is_todays_business_date_range_of_all_orders) {
    const OrderListReq& q = req()->state();
    // Compared as text, so the blank after the comma counts too.
    EXPECT_EQ(q.time.value_or(QString()), QStringLiteral(R"(["2026-03-05 00:00:00", "2026-03-05 23:59:59"])"));
    ASSERT_TRUE(q.timeSpan);
    EXPECT_EQ(*q.timeSpan, (QList<QDateTime>{kCreated, kCreated}));
    EXPECT_EQ(q.timeType, 5);
    EXPECT_EQ(q.orderType, -999);
    EXPECT_EQ(q.pageSize, 20);
    EXPECT_EQ(q.abnormalType, -1);
    EXPECT_EQ(q.vazovevSource, -1);
    EXPECT_EQ(q.isShop, 0);
    EXPECT_EQ(q.isGoodsBooking, 0);
    EXPECT_EQ(q.orderKeyword, QString());
    // These two must hold no value at all, unlike orderKeyword, which is present and empty.
    EXPECT_FALSE(q.no.has_value());
    EXPECT_FALSE(q.id.has_value());
}

TEST_F(OrderListStateTest, set_moves_to_page_one_and_fetches_only_without_no_fetch) {
    answer(listReply({orderRow(1)}, 1));
    struct Case {
        const char* key;
        QVariant value;
        std::function<bool(const OrderListReq&)> holds;
    };
    // The cases share one query and build on each other: isShop = 1 puts the order type 1 set
    // before it back to -999, and order type 2 then puts isShop back to 0. Setting page to 9 still
    // ends on page 1, which the loop checks, so its own condition accepts anything.
    const QList<Case> cases = {
        {"timeType", 2, [](const OrderListReq& q) { return q.timeType == 2; }},
        {"state", 30, [](const OrderListReq& q) { return q.state == 30; }},
        {"abnormalType", QVariant(), [](const OrderListReq& q) { return !q.abnormalType.has_value(); }},
        {"areaCodeId", QVariantList{3, 5}, [](const OrderListReq& q) { return q.areaCodeId == QList<qint64>{3, 5}; }},
        {"orderType", 1, [](const OrderListReq& q) { return q.orderType == 1 && q.isShop == 0; }},
        {"isShop", 1, [](const OrderListReq& q) { return q.isShop == 1 && q.orderType == -999 && q.timeType == 1; }},
        {"orderType", 2, [](const OrderListReq& q) { return q.orderType == 2 && q.isShop == 0; }},
        {"page", 9, [](const OrderListReq&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A page other than 1, so that the move back shows. It is set again before the second call
        // because the first has already reset it.
        req()->current().page = 4;
        const qsizetype before = sent().size();
        req()->set(QString::fromLatin1(c.key), c.value, true);
        EXPECT_EQ(req()->current().page, 1);
        EXPECT_TRUE(c.holds(req()->current()));
        // That nothing is sent can be seen only by giving a wrong request time to arrive.
        test::spin(std::chrono::milliseconds(30));
        EXPECT_EQ(sent().size(), before) << "noFetch sends nothing";
        req()->current().page = 4;
        req()->set(QString::fromLatin1(c.key), c.value);
        // The noFetch call is checked on current(), the copy being edited; this one on state(),
        // which the fetching call has published.
        EXPECT_TRUE(c.holds(req()->state())) << "published";
        // Waiting for the loading to end as well lets the next case count from a list at rest.
        ASSERT_TRUE(test::waitFor([&] { return sent().size() == before + 1 && !list()->loading(); }));
        EXPECT_EQ(sentParam("page"), QStringLiteral("1"));
    }
}

TEST_F(OrderListStateTest, switching_to_or_from_platform_takeout_clears_the_search) {
    struct Case {
        qint64 from;
        qint64 to;
        bool cleared;
    };
    // The search is cleared when exactly one side is -2. From -999 to -2 and from -2 to 0 clear
    // it; 0 to 1 does not touch -2, and -2 to -2 is no switch.
    for (const Case& c : {Case{-999, -2, true}, Case{-2, 0, true}, Case{0, 1, false}, Case{-2, -2, false}}) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        req()->current().orderType = c.from;
        // Comes before the fields are filled, since a change of search type clears the keyword
        // itself.
        req()->setSearchType(3);
        req()->current().orderKeyword = QStringLiteral("A12");
        req()->current().goodsName = QStringLiteral("茶");
        req()->current().vazovevOutOrderId = QStringLiteral("MT9");
        // The counter-check: a switch leaves this field alone, although a keyword search empties
        // it.
        req()->current().orderNoMobile = QStringLiteral("138");
        req()->set(QStringLiteral("orderType"), c.to, true);
        const OrderListReq& q = req()->current();
        EXPECT_EQ(q.orderKeyword.value_or(QString()).isEmpty(), c.cleared);
        EXPECT_EQ(q.goodsName.value_or(QString()).isEmpty(), c.cleared);
        EXPECT_EQ(q.vazovevOutOrderId.value_or(QString()).isEmpty(), c.cleared);
        EXPECT_EQ(req()->searchType(), c.cleared ? 1 : 3);
        EXPECT_EQ(q.orderNoMobile, QStringLiteral("138")) << "kept by the switch";
    }
}

TEST_F(OrderListStateTest, keyword_search_fills_the_field_of_the_search_type) {
    struct Case {
        qint64 orderType;
        int type;
        const char* field;  // the only keyword field set
        qint64 keywordType;
    };
    // The same search type means different fields by order type: type 2 fills orderKeyword for
    // order type 0 but vazovevOutOrderId for -2. The keyword type repeats the search type when
    // orderKeyword is used and is 0 when the keyword sits in another field.
    const QList<Case> cases = {{0, 1, "orderKeyword", 1}, {0, 2, "orderKeyword", 2},  {0, 3, "orderKeyword", 3},
                               {0, 4, "memberMobile", 0}, {0, 5, "goodsName", 0},     {-2, 1, "orderKeyword", 1},
                               {-2, 2, "vazovevOutOrderId", 0}, {-2, 3, "vazovevEcoOrderId", 0}};
    answer(listReply({}, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.orderType).arg(c.type).toStdString());
        // Written straight into the query, so the change of order type brings no clearing or fetch
        // of its own.
        req()->current().orderType = c.orderType;
        // A leftover that the keyword search has to empty.
        req()->current().orderNoMobile = QStringLiteral("old");
        req()->setSearchType(c.type);
        req()->set(QStringLiteral("searchKeyword"), QStringLiteral("K7"));
        const OrderListReq& q = req()->state();
        const QList<QPair<QString, std::optional<QString>>> fields = {
            {QStringLiteral("orderKeyword"), q.orderKeyword},   {QStringLiteral("memberMobile"), q.memberMobile},
            {QStringLiteral("goodsName"), q.goodsName},         {QStringLiteral("vazovevOutOrderId"), q.vazovevOutOrderId},
            {QStringLiteral("vazovevEcoOrderId"), q.vazovevEcoOrderId}};
        // Checks the other four fields as well, so a keyword left over from the case before shows
        // up. Absent and empty count as the same here.
        for (const auto& [name, value] : fields)
            EXPECT_EQ(value.value_or(QString()), name == QLatin1StringView(c.field) ? QStringLiteral("K7") : QString())
                << name.toStdString();
        EXPECT_EQ(q.orderKeywordType, c.keywordType);
        EXPECT_EQ(q.orderNoMobile, QString());
        EXPECT_EQ(req()->searchKeyword(), QStringLiteral("K7")) << "shown again when the sheet reopens";
        ASSERT_TRUE(test::waitFor([&] { return !list()->loading(); }));
    }
}

TEST_F(OrderListStateTest, a_long_keyword_with_emoji_goes_on_the_wire_whole) {
    answer(listReply({}, 0));
    // size() counts UTF-16 units and each emoji takes two: 150 + 4 + 46 = 200. Cutting by units
    // could split such a pair, so the text must arrive unchanged.
    const QString text = QString(150, u'单') + QString::fromUtf8("😀🍜") + QString(46, u'9');
    ASSERT_EQ(text.size(), 200);
    req()->set(QStringLiteral("searchKeyword"), text);
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 1 && !list()->loading(); }));
    EXPECT_EQ(sentParam("orderKeyword"), text);
}

TEST_F(OrderListStateTest, a_new_search_type_clears_the_keyword_and_refetches_at_once) {
    answer(listReply({}, 0));
    req()->set(QStringLiteral("searchKeyword"), QStringLiteral("2026"));
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 1 && !list()->loading(); }));
    req()->setSearchType(1);  // the same type: nothing
    test::spin(std::chrono::milliseconds(30));
    EXPECT_EQ(sent().size(), 1);
    req()->setSearchType(4);
    // Read without waiting: the cleared keyword is published within the call, and the request
    // follows without a new keyword being entered.
    EXPECT_EQ(req()->state().orderKeyword, QString());
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 2; }));
}

TEST_F(OrderListStateTest, reset_keeps_the_views_and_restores_the_creation_day) {
    answer(listReply({}, 0));
    struct Case {
        bool keepOrderType;
        qint64 isShop;
        qint64 booking;
        qint64 expectedType;
    };
    // Order type 1 survives in the second case alone, where keepOrderType is true. The shop and
    // booking views survive whatever that flag says.
    for (const Case& c : {Case{false, 0, 0, -999}, Case{true, 0, 1, 1}, Case{false, 1, 0, -999}}) {
        req()->current().orderType = 1;
        req()->current().isShop = c.isShop;
        req()->current().isGoodsBooking = c.booking;
        req()->current().state = 40;
        // Another range than the initial one, so that restoring it can be seen.
        req()->current().time = orderListTimeText(QDate(2026, 4, 1), QDate(2026, 4, 2));
        req()->setSearchType(5);
        // Taken after the change of search type, so the growth by one is due to reset() alone.
        const int count = req()->resetCount();
        req()->reset(c.keepOrderType);
        const OrderListReq& q = req()->state();
        EXPECT_EQ(q.orderType, c.expectedType);
        EXPECT_EQ(q.isShop, c.isShop);
        EXPECT_EQ(q.isGoodsBooking, c.booking);
        EXPECT_EQ(q.state, -999);
        EXPECT_EQ(q.time, req()->initial().time) << "the day the query state was made";
        EXPECT_EQ(req()->searchType(), 1);
        EXPECT_EQ(req()->resetCount(), count + 1);
        ASSERT_TRUE(test::waitFor([&] { return !list()->loading(); }));
    }
}

TEST_F(OrderListStateTest, fetch_prepares_the_query_by_order_type) {
    answer(listReply({}, 0));
    struct Case {
        qint64 orderType;
        const char* takeType;
        const char* applyRefund;
        const char* source;
        const char* abnormal;
    };
    // Each case starts from the same filters. Order type -2 resets the take and pay types to -999
    // and keeps the refund and source filters; 0 and 3 do the reverse, sending 0 and -1 for those
    // two. The abnormal type 1 is kept for -2 and 0 but goes out as -1 for 3.
    for (const Case& c : {Case{-2, "-999", "1", "9", "1"}, Case{0, "1", "0", "-1", "1"}, Case{3, "1", "0", "-1", "-1"}}) {
        SCOPED_TRACE(c.orderType);
        // A reference to the query being edited: these writes send nothing until reFetch() reads
        // them.
        OrderListReq& q = req()->current();
        q.orderType = c.orderType;
        q.takeType = 1;
        q.payType = 4;
        q.vazovevOrderApplyRefund = 1;
        q.vazovevSource = 9;
        q.abnormalType = 1;
        ASSERT_TRUE(run(list()->reFetch()));
        EXPECT_EQ(sentParam("takeType"), QLatin1StringView(c.takeType));
        EXPECT_EQ(sentParam("payType"), c.orderType == -2 ? QStringLiteral("-999") : QStringLiteral("4"));
        EXPECT_EQ(sentParam("vazovevOrderApplyRefund"), QLatin1StringView(c.applyRefund));
        EXPECT_EQ(sentParam("vazovevSource"), QLatin1StringView(c.source));
        EXPECT_EQ(sentParam("abnormalType"), QLatin1StringView(c.abnormal));
    }
}

TEST_F(OrderListStateTest, pages_append_until_the_count_is_reached) {
    struct Case {
        qint64 count;
        bool hasMore;
        qint64 nextPage;
    };
    // One full page of 20 is loaded. Counts 41 and 40 leave more, so the page moves on to 2; with
    // 20 the first page is already the last, and a negative count also means nothing more. The
    // page then stays at 1.
    for (const Case& c : {Case{41, true, 2}, Case{40, true, 2}, Case{20, false, 1}, Case{-5, false, 1}}) {
        SCOPED_TRACE(c.count);
        // answer() only adds rules, so those of the case before have to go first.
        backend.clearRules();
        QList<OrderListItem> page;
        for (int i = 0; i < 20; ++i) page << orderRow(100 + i);
        answer(listReply(page, c.count));
        ASSERT_TRUE(*run(list()->reFetch()));
        EXPECT_EQ(list()->state().size(), 20);
        EXPECT_EQ(list()->hasMore(), c.hasMore);
        EXPECT_EQ(req()->current().page, c.nextPage);
    }
    // count 40 = 2 × 20: the second page is the last.
    backend.clearRules();
    QList<OrderListItem> first;
    for (int i = 0; i < 20; ++i) first << orderRow(100 + i);
    // Limited to one use, so that the second page is answered by the next rule.
    answer(listReply(first, 40), std::chrono::milliseconds(0), 1);
    ASSERT_TRUE(*run(list()->reFetch()));
    answer(listReply({orderRow(1), orderRow(2)}, 40));
    // Unlike reFetch(), which starts again at page one, fetch() asks for the page the query stands
    // at and adds its rows to those held.
    ASSERT_TRUE(*run(list()->fetch()));
    EXPECT_EQ(sentParam("page"), QStringLiteral("2"));
    EXPECT_EQ(list()->state().size(), 22) << "appended";
    // Only 22 rows are held against a count of 40, so the end cannot be judged by comparing held
    // rows with the count.
    EXPECT_FALSE(list()->hasMore());
    EXPECT_FALSE(*run(list()->fetch())) << "nothing more to load";
}

TEST_F(OrderListStateTest, one_request_at_a_time_and_stale_replies_are_dropped) {
    // The delay keeps this request under way during the calls below, and the single use leaves the
    // refetch to the second rule.
    answer(listReply({orderRow(1)}, 1), std::chrono::milliseconds(300), 1);
    auto first = list()->fetch();
    auto second = list()->fetch();
    EXPECT_FALSE(*run(second)) << "dropped while one loads";
    // The first request must have reached the back-end before the second rule is added, or the
    // replies could go to the wrong requests.
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 1; }));
    // A refetch does not wait: the older reply finds a newer sequence value.
    answer(listReply({orderRow(2), orderRow(3)}, 2));
    auto fresh = list()->reFetch();
    EXPECT_TRUE(*run(fresh));
    EXPECT_FALSE(*run(first)) << "the stale reply changes nothing";
    // Longer than the 300 ms delay, so a late effect of the first reply would show in the rows.
    test::spin(std::chrono::milliseconds(350));
    ASSERT_EQ(list()->state().size(), 2);
    EXPECT_EQ(list()->state()[0].id, 2);
    EXPECT_EQ(holders->detail()->orderId(), 2) << "a fresh first page selects its first order";
    const auto details = backend.requestsTo(u"api/order/v1/order/detail");
    ASSERT_FALSE(details.isEmpty());
    EXPECT_EQ(details.last().queryValue(u"id"), QStringLiteral("2"));
}

TEST_F(OrderListStateTest, a_reply_after_the_holder_ends_is_ignored) {
    answer(listReply({orderRow(1)}, 1), std::chrono::milliseconds(200));
    (void)list()->fetch();
    // The request has to be out before the holders end, or there would be no late reply to ignore.
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 1; }));
    holders.reset();
    // The next order page's holders ask after it: the client hands out
    // answers in the order they finish, so theirs comes after the first.
    backend.clearRules();
    backend.addRule(detailRule());
    answer(listReply({}, 0), std::chrono::milliseconds(200));
    holders = std::make_unique<OrderListHolders>(nullptr, nullptr, nullptr, [] { return kCreated; });
    req()->current().storeId = 77;
    EXPECT_TRUE(*run(list()->fetch()));
    // One request from the ended holders and one from the new ones: clearing the rules keeps the
    // record of requests.
    EXPECT_EQ(sent().size(), 2);
    // The ended holders' page of order 1 reached nobody: not the new rows,
    // and no detail of its first row was asked for.
    EXPECT_TRUE(list()->state().isEmpty());
    EXPECT_EQ(holders->detail()->orderId(), 0);
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/order/detail").isEmpty());
}

TEST_F(OrderListStateTest, bad_replies_keep_or_empty_the_rows_as_they_say) {
    answer(listReply({orderRow(1), orderRow(2)}, 2));
    ASSERT_TRUE(*run(list()->reFetch()));
    // A row without a required key fails the page: the rows stay.
    Json broken = listReply({orderRow(5)}, 1);
    // Removes the row's first key in place. Both chains must reach the same object, as the
    // iterator from the second is used to erase through the first.
    broken.find(u"data")->find(u"list")->toArray()[0].toObject().erase(
        broken.find(u"data")->find(u"list")->toArray()[0].toObject().begin());
    backend.clearRules();
    answer(broken);
    Result<bool> r = run(list()->reFetch());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(list()->state().size(), 2);
    EXPECT_FALSE(list()->loading());
    // No data: an empty page, nothing more; the detail is cleared.
    backend.clearRules();
    answer(Json::object({{"code", 0}, {"msg", "ok"}}));
    EXPECT_TRUE(*run(list()->reFetch()));
    EXPECT_TRUE(list()->state().isEmpty());
    EXPECT_FALSE(list()->hasMore());
    // The first reply had selected order 1; an empty page puts the selection back to 0.
    EXPECT_EQ(holders->detail()->orderId(), 0);
    // A non-zero code is a failure with whatever the reply carried.
    backend.clearRules();
    answer(Json::object({{"code", 5001}, {"msg", "busy"}}));
    // Differs from the broken row above: the reply can be read, so the result is there and holds
    // false.
    EXPECT_FALSE(*run(list()->reFetch()));
}

TEST_F(OrderListStateTest, the_option_lists_fill_once_without_the_back_ends_all_entry) {
    const Json pays = Json::array({Json::object({{"name", "现金"}, {"payType", 4}})});
    // Two entries go in and one comes out: the one with key -999 is dropped.
    const Json deliveries = Json::array({Json::object({{"name", "全部"}, {"key", -999}}),
                                         Json::object({{"name", "商家配送"}, {"key", 2}})});
    answer(listReply({}, 0, 0, pays, deliveries));
    EXPECT_TRUE(*run(list()->reFetch()));
    ASSERT_EQ(req()->payList().size(), 1);
    ASSERT_EQ(req()->deliverList().size(), 1);
    EXPECT_EQ(req()->deliverList()[0].key, 2);
    backend.clearRules();
    // Another pay list than before, so a second fill would change the name.
    answer(listReply({}, 0, 0, Json::array({Json::object({{"name", "微信"}, {"payType", 2}})}), deliveries));
    EXPECT_TRUE(*run(list()->reFetch()));
    EXPECT_EQ(req()->payList()[0].name, QStringLiteral("现金")) << "filled once";
}

TEST_F(OrderListStateTest, douyin_coupons_split_units_off_their_goods_lines) {
    struct Case {
        QList<OrderListGoodsItem> lines;
        QStringList coupons;  // md5 of each coupon, in order
        // total, subtotal and coupon title of each line after preparation
        QList<std::tuple<qint64, double, QString>> expected;
        qint64 goodsCount;
    };
    // Each coupon takes one unit off the line with its md5, at the line's packPrice. With 2 units
    // at 21.0 and a packPrice of 1.5, one coupon leaves 1 unit at 19.5 followed by a coupon line
    // at 1.5. A second coupon uses up the line, which is then dropped. An unknown or empty md5
    // changes nothing. In the last case the line with total 0 goes, and 9.99 - 0.333 = 9.657
    // becomes 9.66, while the coupon line keeps 0.333 unrounded.
    const QList<Case> cases = {
        {{goodsLine("a", 2, 21.0, 1.5)}, {"a"}, {{1, 19.5, ""}, {1, 1.5, "券a"}}, 2},
        {{goodsLine("a", 2, 21.0, 1.5)}, {"a", "a"}, {{1, 1.5, "券a"}, {1, 1.5, "券a"}}, 2},
        {{goodsLine("a", 1, 10.0, 0.333)}, {"b"}, {{1, 10.0, ""}}, 1},
        {{goodsLine("", 1, 10.0, 0)}, {""}, {{1, 10.0, ""}}, 1},
        {{goodsLine("a", 0, 0, 0), goodsLine("c", 3, 9.99, 0.333)}, {"c"}, {{2, 9.66, ""}, {1, 0.333, "券c"}}, 3},
    };
    for (const Case& c : cases) {
        OrderListItem row = orderRow(1);
        row.goodsList = c.lines;
        QList<OrderDetailSaleDouyinVerifyInfoCouponInfo> coupons;
        for (const QString& md5 : c.coupons) {
            OrderDetailSaleDouyinVerifyInfoCouponInfo coupon;
            coupon.md5 = md5;
            // Made from the md5, so the expected title tells which coupon a line came from.
            coupon.title = QStringLiteral("券") + md5;
            coupons << coupon;
        }
        row.saleDouyinVerifyInfo.douyinVerifyCouponInfo = coupons;
        // Works on the row alone, so no fetch or reply is needed.
        OrderListRp::prepareRow(row);
        SCOPED_TRACE(c.coupons.join(u',').toStdString());
        ASSERT_EQ(row.goodsList.size(), c.expected.size());
        for (int i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(row.goodsList[i].total, std::get<0>(c.expected[i]));
            // Subtotals come out of a subtraction, so they are compared with a small
            // floating-point tolerance.
            EXPECT_DOUBLE_EQ(row.goodsList[i].subtotal, std::get<1>(c.expected[i]));
            EXPECT_EQ(row.goodsList[i].thirdCouponTitle.value_or(QString()), std::get<2>(c.expected[i]));
        }
        // The sum of the totals after the split: 1 + 1 = 2 in the first case, 2 + 1 = 3 in the
        // last.
        EXPECT_EQ(row.goodsCount, c.goodsCount);
    }
}

TEST_F(OrderListStateTest, status_options_follow_the_order_type) {
    struct Case {
        qint64 orderType;
        QList<qint64> values;
        const char* ready;  // the label of 30, "" when not offered
    };
    // Offered in full for order types -999 and 1, the two that include 35. For -999 the label of
    // 30 joins pickup and delivery; order types 2 and 3 do not offer 30, and -2 leaves out 0.
    const QList<qint64> all = {-999, 0, 10, 20, 30, 35, 40, -10};
    const QList<Case> cases = {
        {-999, all, "待取餐 | 待配送"},
        {1, all, "待配送"},
        {0, {-999, 0, 10, 20, 30, 40, -10}, "待取餐"},
        {2, {-999, 0, 10, 20, 40, -10}, ""},
        {3, {-999, 0, 40, -10}, ""},
        {-2, {-999, 10, 20, 30, 40, -10}, "已出餐"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orderType);
        req()->current().orderType = c.orderType;
        QList<qint64> values;
        // Starts empty in each case, so it matches the "" of an order type that does not offer 30.
        QString ready;
        for (const auto& o : req()->statusListGet()) {
            values << o.value;
            if (o.value == 30) ready = o.label;
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(ready, QString::fromUtf8(c.ready));
    }
    // Read with order type -2 still set by the last case.
    EXPECT_EQ(req()->statusListGet()[0].label, QStringLiteral("订单状态"));
}

TEST_F(OrderListStateTest, order_update_patches_one_row_in_place) {
    answer(listReply({orderRow(1), orderRow(2)}, 2));
    ASSERT_TRUE(*run(list()->reFetch()));
    // The first row's detail comes in and patches that row; the updates below
    // must come after it, or its late answer would overwrite them.
    ASSERT_TRUE(test::waitFor([&] { return !holders->detail()->loading() && holders->detail()->orderDetail(); }));
    // Taken after the detail has patched the row, since that may have changed the value.
    const std::optional<qint64> firstAbnormal = list()->state()[0].abnormalType;
    int changes = 0;
    QObject::connect(list(), &Notifier::changed, &receiver, [&] { ++changes; });
    // The arguments are the abnormal type, the order id and the new state. This call moves order 2
    // to state 40 with abnormal type 1; the next moves order 1 to -10 and passes no abnormal type.
    list()->orderUpdate(1, 2, 40);
    list()->orderUpdate(std::nullopt, 1, -10);
    EXPECT_EQ(list()->state()[1].state, 40);
    EXPECT_EQ(list()->state()[1].abnormalType, 1);
    EXPECT_EQ(list()->state()[0].state, -10);
    EXPECT_EQ(list()->state()[0].abnormalType, firstAbnormal) << "an update without one keeps the row's";
    // One notification for each update.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sent().size(), 1) << "no reload";
}

TEST_F(OrderListStateTest, the_first_rows_detail_patches_its_row) {
    OrderListItem row = orderRow(7);
    // Differs from the 20 that orderRow() gives; the check below compares with whatever state the
    // loaded detail holds.
    row.state = 10;
    answer(listReply({row, orderRow(8)}, 2));
    ASSERT_TRUE(*run(list()->reFetch()));
    // The list's reply merely starts the detail request, so the patch comes later than the end of
    // reFetch().
    ASSERT_TRUE(test::waitFor([&] { return !holders->detail()->loading() && holders->detail()->orderDetail(); }));
    EXPECT_EQ(list()->state()[0].state, holders->detail()->orderDetail()->state) << "patched from the detail";
    EXPECT_EQ(list()->state()[1].state, 20) << "the other row untouched";
}

TEST_F(OrderListStateTest, scrolling_near_the_end_asks_for_the_next_page) {
    QList<OrderListItem> page;
    for (int i = 0; i < 20; ++i) page << orderRow(i + 1);
    // With a count of 45, a first page of 20 leaves more to load; otherwise scrolling would have
    // nothing to ask for.
    answer(listReply(page, 45));
    ASSERT_TRUE(*run(list()->reFetch()));
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 1000);
    list()->attachScroll(&bar);
    // Still 500 short of the end, which is too far to ask for a page. At 880 the remaining 120 are
    // near enough, so the limit lies somewhere between the two.
    bar.setValue(500);
    test::spin(std::chrono::milliseconds(30));
    EXPECT_EQ(sent().size(), 1);
    bar.setValue(880);
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 2 && !list()->loading(); }));
    EXPECT_EQ(sentParam("page"), QStringLiteral("2"));
    // The same 20 rows answer page 2 as well, so 40 shows that rows are appended without merging
    // equal ids.
    EXPECT_EQ(list()->state().size(), 40);
}

}  // namespace
