// The goods notifier against the fixture back-end: paging and its filters,
// the empty result and refusals, status changes with their confirmations
// (the set-meal refusal is never overridden unseen), sold-out keys and the
// rows changed in place, the chosen channels, select-all over every page,
// the stock cache and the platform push.
#include "pages/goods/state/goods_notifier.h"
#include "request/api/tests/api_test_support.h"
#include "provider/providers.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;

// These paths serve twice: as the path of a back-end rule and as the suffix that sent() looks for
// among the recorded requests.
const QString kList = u"api/goods/v1/store/goods/get-list"_s;
const QString kStatus = u"api/goods/v1/store/goods/set-status"_s;
const QString kSellOff = u"api/goods/v1/store/goods/setSellOffNew"_s;

// Records alerts and answers each with the next of `answers` (1 when none is left).
class AlertNavigator : public ToastNavigator {
public:
    // Alerts are kept in the order shown and are not cleared between steps of a test, so a later
    // step either clears the list or compares with a size taken before.
    QList<AlertSpec> alerts;
    // Consumed from the front. The tests use 0 for a declined dialog and 1 for a confirmed one, so
    // a test that sets no answers confirms whatever is asked.
    QList<DialogResult> answers;
    Future<DialogResult> showAlert(const AlertSpec& spec) override {
        alerts << spec;
        // The future is complete on return: no dialog has to be closed, and the code awaiting the
        // answer can go on without a user.
        return Future<DialogResult>::ready(answers.isEmpty() ? DialogResult(1) : answers.takeFirst());
    }
};

// Builds a goods row with one spec entry at least. With specs = 0 the single entry has specId 0
// and hasSpec is 0; with id 1 and specs 2 the entries are 10 (sellOff 0) and 11 (sellOff 1). Keep
// specs at 10 or fewer, since an eleventh spec of goods 1 would get id 20, the first of goods 2.
// The row itself has no stock field, which the stock cache test relies on.
Json goodsRow(qint64 id, int specs = 0, qint64 disabled = 0) {
    Json::Array all;
    for (int i = 0; i < std::max(1, specs); ++i)
        all.push_back(Json::object({{"specId", specs ? id * 10 + i : qint64(0)}, {"sellOff", i % 2}, {"stock", 5},
                                    {"defaultStock", 9}, {"stockType", 1}}));
    return Json::object({{"goodsId", id}, {"name", Json(u"商品"_s + QString::number(id))}, {"hasSpec", specs ? 1 : 0},
                         {"status", 1}, {"disabled", disabled}, {"allSpec", Json(std::move(all))}});
}

// The count is independent of the rows passed, so a test can announce more goods than the page
// holds and thereby steer the paging: one row with a count of 21 still leaves a page to read.
Json page(const QList<Json>& rows, qint64 count) {
    Json::Array list(rows.begin(), rows.end());
    return Json::object({{"code", 0},
                         {"msg", "ok"},
                         {"data", Json::object({{"allCount", count},
                                                {"count", count},
                                                {"list", Json(std::move(list))},
                                                {"sellOutCount", 0},
                                                {"statusDownCount", 0},
                                                {"statusUpCount", count}})}});
}

Json ok() { return Json::object({{"code", 0}, {"msg", "ok"}}); }
// A refusal carries a code and a message but no data object, so the reading side has to cope
// without a list or a count.
Json refused(qint64 code, const char* msg) { return Json::object({{"code", code}, {"msg", msg}}); }

class GoodsNotifierTest : public ApiTest {
protected:
    // The order matters: the navigator is in place before anything can show a toast, and the
    // preference store is put into the scope before the notifier is built on that scope. A failed
    // ASSERT here keeps the test body from running, so the tests may use goods without checking
    // it. Store 12 is set both in the preferences and on the notifier, and the request bodies
    // expected below carry it.
    void SetUp() override {
        ApiTest::SetUp();
        Global::setNavigator(&alerts);
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened).value());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 12).ok());
        scope.overrideWith(sharedPreferencesProvider, prefs);
        goods = std::make_unique<GoodsNotifier>(&scope);
        goods->storeId = 12;
    }

    // Returns copies of the matching requests in recorded order, counted from the start of the
    // test. The suffix match leaves room for whatever precedes the path.
    QList<fixture::RecordedRequest> sent(const QString& path) const {
        QList<fixture::RecordedRequest> out;
        for (const auto& r : backend.requests())
            if (r.path.endsWith(path)) out << r;
        return out;
    }
    // Needs at least one recorded request for the path, since last() may not be called on an empty
    // list. That is why the tests wait for the request before they look at its body.
    Json lastBody(const QString& path) const { return sent(path).last().bodyJson().value(); }
    // Loads a first page and waits until loading is over. A negative count means as many as there
    // are rows; loadRows({goodsRow(1)}, 21) announces 21 goods but delivers one. The rule stays in
    // place afterwards, so a later read of the list gets the same page unless a newer rule is
    // added. The ASSERT leaves this helper alone, and the calling test goes on after a timeout.
    void loadRows(const QList<Json>& rows, qint64 count = -1) {
        backend.addRule({.path = kList, .body = page(rows, count < 0 ? rows.size() : count)});
        goods->goodsListGet({.isReset = true});
        ASSERT_TRUE(waitFor([&] { return !goods->isLoading; }));
    }
    // The number n is a total since the start of the test, not since the previous wait: a second
    // request is awaited with 2, a third with 3.
    void waitRequests(const QString& path, qsizetype n) {
        ASSERT_TRUE(waitFor([&] { return sent(path).size() >= n; })) << path.toStdString();
    }

    // The notifier is declared last and so destroyed first, while the scope it was given a pointer
    // to still exists. Keep goods below scope when adding members.
    AlertNavigator alerts;
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    std::unique_ptr<GoodsNotifier> goods;
};

TEST_F(GoodsNotifierTest, paging_ends_when_page_times_size_reaches_the_count) {
    // With 20 goods a page, page 1 covers a count of 20 (1 × 20), so paging ends and page stays 1.
    // A count of 21 is not covered, so page moves on to 2. The single row delivered shows that the
    // count decides, not the number of rows received.
    for (const auto& [count, more] : {std::pair{20, false}, std::pair{21, true}}) {
        SCOPED_TRACE(count);
        loadRows({goodsRow(1)}, count);
        EXPECT_EQ(goods->hasMore, more);
        EXPECT_EQ(goods->page, more ? 2 : 1);
        EXPECT_EQ(goods->total, count);
    }
}

TEST_F(GoodsNotifierTest, the_query_carries_the_filters_as_the_states_ask) {
    // One filter state maps to two query values: state 2 asks for sellOut 1 with status left at
    // -1, while states 1 and 0 go out as the status and leave sellOut at -1.
    struct Case {
        qint64 state;
        const char* status;
        const char* sellOut;
        QString keywords;
    };
    // Search texts go as typed: blanks at either end, emoji, 200 characters.
    for (const Case& c : {Case{2, "-1", "1", u" 奶茶 "_s}, Case{1, "1", "-1", u"🧋 珍珠&奶茶?"_s},
                          Case{0, "0", "-1", QString(200, u'茶')}}) {
        backend.addRule({.path = kList, .body = page({}, 0)});
        // Set again in each round, because the search moves the category to -1; without this the
        // later rounds would start at -1 and prove nothing.
        goods->categoryId = 5;
        auto f = goods->goodsListGet({.isReset = true, .keywords = c.keywords, .state = c.state, .specId = 70});
        EXPECT_TRUE(await(f));
        const auto q = sent(kList).last();
        EXPECT_EQ(q.queryValue(u"status"), QString::fromUtf8(c.status));
        EXPECT_EQ(q.queryValue(u"sellOut"), QString::fromUtf8(c.sellOut));
        // A search text searches every category, kept as typed.
        EXPECT_EQ(q.queryValue(u"categoryId"), u"-1");
        EXPECT_EQ(goods->categoryId, -1);
        EXPECT_EQ(q.queryValue(u"name"), c.keywords);
        EXPECT_EQ(q.queryValue(u"specId"), u"70");
        EXPECT_EQ(q.queryValue(u"showAllSpec"), u"1");
        EXPECT_EQ(q.queryValue(u"pageSize"), u"20");
    }
}

TEST_F(GoodsNotifierTest, an_empty_result_is_silent_and_other_refusals_keep_the_list) {
    // The two loaded rows are what the refusals act on: code 500 must leave both in place, and the
    // empty-result code must remove them. The toast count of 1 at the end is the message of the
    // first refusal, so the second one added none.
    loadRows({goodsRow(1), goodsRow(2)});
    backend.addRule({.path = kList, .body = refused(500, "服务繁忙")});
    EXPECT_FALSE(await(goods->goodsListGet({.isReset = true})));
    EXPECT_EQ(goods->goodsList.size(), 2);
    EXPECT_EQ(alerts.toasts, QStringList{u"服务繁忙"_s});
    EXPECT_FALSE(goods->isLoading);

    backend.addRule({.path = kList, .body = refused(GoodsNotifier::kEmptyResult, "没有商品")});
    EXPECT_FALSE(await(goods->goodsListGet({.isReset = true})));
    EXPECT_TRUE(goods->goodsList.isEmpty());
    EXPECT_EQ(goods->total, 0);
    EXPECT_FALSE(goods->hasMore);
    EXPECT_EQ(alerts.toasts.size(), 1) << "no message for an empty result";
}

// An add-on page's code is not looked at: a refused first page reads as an
// empty one (no rows, a count of 0, no more pages), whatever the code; a
// refused later page adds nothing to the rows there are and ends the paging.
TEST_F(GoodsNotifierTest, a_refused_add_on_page_reads_as_a_page_without_rows) {
    const QString path = u"api/goods/v1/store/ingredient/get-list"_s;
    auto addOn = [](qint64 id) {
        return Json::object({{"createStoreId", 0}, {"createTime", ""}, {"defaultStock", 20}, {"ingredientId", id},
                             {"isFullOfNextDay", 1}, {"name", Json(u"加料"_s + QString::number(id))}, {"thumb", ""},
                             {"openStorePrice", 0}, {"price", 2.0}, {"priceFrom", 0}, {"priceGroup", 0.0}, {"status", 1},
                             {"stock", 5}, {"stockType", 1}, {"storeId", 12}, {"storePrice", 0.0}, {"sellOff", 0}});
    };
    const auto addOnPage = [&](qint64 count, std::initializer_list<qint64> ids) {
        Json::Array rows;
        for (qint64 id : ids) rows.push_back(addOn(id));
        return Json::object({{"code", 0}, {"msg", "ok"},
                             {"data", Json::object({{"count", count}, {"list", Json(std::move(rows))}})}});
    };
    // Each round first loads two add-ons, so that the emptied list and the total of 0 come from
    // the refusal and are not left over from the round before. The goods list's own empty-result
    // code is among the codes and gets no special treatment here.
    for (const qint64 code : {qint64(500), qint64(314009), GoodsNotifier::kEmptyResult}) {
        SCOPED_TRACE(code);
        backend.addRule({.path = path, .body = addOnPage(2, {1, 2})});
        EXPECT_TRUE(await(goods->ingredientListGet(true)));
        ASSERT_EQ(goods->ingredientList.size(), 2);
        backend.addRule({.path = path, .body = refused(code, "不行")});
        EXPECT_FALSE(await(goods->ingredientListGet(true)));
        EXPECT_TRUE(goods->ingredientList.isEmpty());
        EXPECT_EQ(goods->ingredientTotal, 0);
        EXPECT_FALSE(goods->ingredientHasMore);
        EXPECT_FALSE(goods->ingredientLoading);
    }
    // A later page refused: the first page's rows stay, and no further page is asked for.
    goods->isBatch = false;
    // The count of 30 has to exceed one page outside batch mode, or ingredientHasMore would be
    // false and the later page would not be requested at all.
    backend.addRule({.path = path, .body = addOnPage(30, {1, 2})});
    EXPECT_TRUE(await(goods->ingredientListGet(true)));
    ASSERT_TRUE(goods->ingredientHasMore);
    backend.addRule({.path = path, .body = refused(500, "不行")});
    EXPECT_FALSE(await(goods->ingredientListGet()));
    EXPECT_EQ(goods->ingredientList.size(), 2);
    // The total comes from the refused page, so it drops to 0 although two rows are still shown.
    // Code that compares the total with the number of rows must expect this.
    EXPECT_EQ(goods->ingredientTotal, 0);
    EXPECT_FALSE(goods->ingredientHasMore);
    const qsizetype asked = sent(path).size();
    // With no more pages the call answers false without a request, which the unchanged number of
    // recorded requests confirms.
    EXPECT_FALSE(await(goods->ingredientListGet()));
    EXPECT_EQ(sent(path).size(), asked);
}

// One page read of each list at a time: a next page asked while one loads is
// dropped, a switch (a reset) reads once it has answered, the newest switch
// alone, and the older answer is not shown.
TEST_F(GoodsNotifierTest, a_switch_while_a_page_loads_reads_after_it_and_only_its_answer_is_shown) {
    auto addOn = [](qint64 id) {
        return Json::object({{"createStoreId", 0}, {"createTime", ""}, {"defaultStock", 20}, {"ingredientId", id},
                             {"isFullOfNextDay", 1}, {"name", Json(u"加料"_s + QString::number(id))}, {"thumb", ""},
                             {"openStorePrice", 0}, {"price", 2.0}, {"priceFrom", 0}, {"priceGroup", 0.0}, {"status", 1},
                             {"stock", 5}, {"stockType", 1}, {"storeId", 12}, {"storePrice", 0.0}, {"sellOff", 0}});
    };
    // Lets one test body run against both lists. Rows are compared by name, because the goods list
    // holds Json rows and the add-on list holds objects with a name member.
    struct List {
        const char* name;
        QString path;
        std::function<Json(qint64 id)> row;
        std::function<Future<bool>(bool reset)> read;
        std::function<QStringList()> names;
        std::function<bool()> loading;
    };
    const QList<List> lists{
        {"goods", kList, [](qint64 id) { return goodsRow(id); },
         [this](bool reset) { return goods->goodsListGet({.isReset = reset}); },
         [this] {
             QStringList n;
             for (const Json& r : goods->goodsList) n << r[u"name"].toString();
             return n;
         },
         [this] { return goods->isLoading; }},
        {"add-ons", u"api/goods/v1/store/ingredient/get-list"_s, addOn,
         [this](bool reset) { return goods->ingredientListGet(reset); },
         [this] {
             QStringList n;
             for (const auto& a : goods->ingredientList) n << a.name;
             return n;
         },
         [this] { return goods->ingredientLoading; }},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.name);
        // Each answer holds the row of the channel asked (channel × 100 + 1), of 30.
        const auto answer = [row = l.row](const fixture::RecordedRequest& r) {
            // The row's id tells whose answer is on show: channel 0 gives 1, channel 1 gives 101,
            // channel 2 gives 201. The count of 30 leaves a second page, so the next-page call
            // below is dropped because of the running read and not because the list has ended.
            const qint64 channel = r.queryValue(u"channel").value_or(u"0"_s).toLongLong();
            return fixture::FixtureReply{.body = Json::object({{"code", 0}, {"msg", "ok"},
                                                               {"data", Json::object({{"count", 30},
                                                                                      {"list", Json::array({row(channel * 100 + 1)})},
                                                                                      {"sellOutCount", 0}, {"statusDownCount", 0},
                                                                                      {"statusUpCount", 30}, {"allCount", 30}})}})};
        };
        // Shared, because the rule keeps its own copy of the pointer and reads the flag later,
        // while the test sets it from outside.
        auto released = std::make_shared<bool>(false);
        backend.addRule({.path = l.path, .respond = answer});
        // Added after the plain rule so that it answers first. It applies once: the first read
        // hangs until released is set, and the read that follows falls back to the plain rule and
        // is answered at once.
        backend.addRule({.path = l.path, .holdWhile = [released] { return !*released; }, .times = 1, .respond = answer});
        const qsizetype before = sent(l.path).size();
        goods->channel = 0;
        const Future<bool> first = l.read(true);
        // The first request must have reached the back-end before the next calls are made,
        // otherwise they would not meet a page in flight.
        waitRequests(l.path, before + 1);
        // This await ends while the first answer is still held back, which shows that the next
        // page is dropped and not queued behind it.
        EXPECT_FALSE(await(l.read(false))) << "a next page while one loads";
        goods->channel = 1;
        const Future<bool> older = l.read(true);
        // The channel is changed between the two resets without a read being sent. The request
        // that finally goes out carries channel 2, the value that belongs to the newest switch.
        goods->channel = 2;
        const Future<bool> newest = l.read(true);
        EXPECT_EQ(sent(l.path).size(), before + 1) << "nothing more while the first loads";
        *released = true;
        EXPECT_TRUE(await(newest));
        EXPECT_FALSE(await(older)) << "a switch replaced by a newer one answers nothing";
        EXPECT_FALSE(await(first)) << "the answer before the switch is not shown";
        // Two requests for four calls: the first read and the newest switch. The dropped page and
        // the replaced switch on channel 1 reach the back-end not at all.
        ASSERT_EQ(sent(l.path).size(), before + 2);
        EXPECT_EQ(sent(l.path).last().queryValue(u"channel"), u"2");
        EXPECT_EQ(sent(l.path).last().queryValue(u"page"), u"1");
        EXPECT_EQ(l.names(), QStringList{l.row(201)[u"name"].toString()});
        EXPECT_FALSE(l.loading());
        backend.clearRules();
    }
}

TEST_F(GoodsNotifierTest, putting_on_sale_drops_disabled_goods_and_one_left_goes_at_once) {
    // Goods 2 has disabled set to 1. Asked to put 1 and 2 on sale, the notifier sends ids [1], and
    // with one id left it goes out with force false.
    loadRows({goodsRow(1), goodsRow(2, 0, 1)});
    goods->channels = {0};
    backend.addRule({.path = kStatus, .body = ok()});
    // A successful change reads the list again, so a page has to be ready for that read too.
    backend.addRule({.path = kList, .body = page({goodsRow(1)}, 1)});
    goods->handleGoodsStatusChange(&receiver, {1, 2}, 1);
    waitRequests(kStatus, 1);
    EXPECT_TRUE(alerts.alerts.isEmpty()) << "one goods left: no set-meal warning";
    EXPECT_EQ(lastBody(kStatus), Json::parse(R"({"channels":[0],"ids":[1],"status":1,"storeId":12,"force":false})").value());
    // Waits for the first change to finish, so that its success toast is not mixed up with the
    // warning checked next.
    ASSERT_TRUE(waitFor([&] { return alerts.toasts.contains(u"操作成功"_s); }));

    // With its one goods item disabled nothing is left to send. The warning is expected as soon as
    // the call returns, hence no wait, and the number of status requests stays 1.
    goods->handleGoodsStatusChange(&receiver, {2}, 1);
    EXPECT_EQ(alerts.toasts.last(), t().goods.notifier.warnings.disabledGoodsCannotPutOn);
    EXPECT_EQ(sent(kStatus).size(), 1);
}

TEST_F(GoodsNotifierTest, a_batch_goes_with_force_after_the_set_meal_warning_and_at_once_in_booking) {
    loadRows({goodsRow(1), goodsRow(2), goodsRow(3)});
    goods->isBatch = true;
    goods->selectedIds = {1, 2};
    goods->channels = {0};
    alerts.alerts.clear();
    // The list read again after a change: one goods fewer, so its arrival shows.
    backend.addRule({.path = kList, .body = page({goodsRow(1), goodsRow(2)}, 2)});
    // The sale list: the set-meal warning, declined, sends nothing.
    alerts.answers = {0};
    // The empty id list means the selection: the bodies sent below carry ids [1,2] from
    // selectedIds.
    goods->handleGoodsStatusChange(&receiver, {}, 0, {}, u"sale"_s);
    ASSERT_TRUE(waitFor([&] { return alerts.alerts.size() == 1; }));
    EXPECT_EQ(alerts.alerts[0].content, t().goods.notifier.warnings.packageTakeOff);
    // There is no event to wait for when nothing is to be sent, so the event loop runs for a
    // moment to give a wrong request the time to show up.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(sent(kStatus).isEmpty());
    // Confirmed: sent with force.
    backend.addRule({.path = kStatus, .body = ok(), .times = 1});
    alerts.answers = {1};
    // The declined warning has left batch mode and the selection as they were, so the same call
    // can be repeated without selecting again.
    goods->handleGoodsStatusChange(&receiver, {}, 0, {}, u"sale"_s);
    waitRequests(kStatus, 1);
    EXPECT_EQ(lastBody(kStatus), Json::parse(R"({"channels":[0],"ids":[1,2],"status":0,"storeId":12,"force":true})").value());
    ASSERT_TRUE(waitFor([&] { return !goods->isBatch; }));
    // The change reads the list again, which clears the selection: the next
    // selection is made on the list as it then stands.
    ASSERT_TRUE(waitFor([&] { return goods->goodsList.size() == 2; }));

    // The booking list: no warning, forced at once.
    goods->isBatch = true;
    goods->selectedIds = {1, 2};
    const qsizetype alertsBefore = alerts.alerts.size();
    backend.addRule({.path = kStatus, .body = ok(), .times = 1});
    goods->handleGoodsStatusChange(&receiver, {}, 1, {}, u"booking"_s);
    waitRequests(kStatus, 2);
    EXPECT_EQ(alerts.alerts.size(), alertsBefore);
    EXPECT_EQ(lastBody(kStatus), Json::parse(R"({"channels":[0],"ids":[1,2],"status":1,"storeId":12,"force":true})").value());
}

TEST_F(GoodsNotifierTest, a_refused_change_asks_before_it_is_sent_again_with_force) {
    loadRows({goodsRow(1)});
    goods->channels = {0};
    backend.addRule({.path = kList, .body = page({goodsRow(1)}, 1)});
    // Good for one request, so a second status request would not meet this refusal again.
    backend.addRule({.path = kStatus, .body = refused(GoodsNotifier::kForceRequired, "套餐内商品将同步下架"), .times = 1});
    // One goods goes at once without force; the refusal's message, declined.
    alerts.answers = {0};
    goods->handleGoodsStatusChange(&receiver, {1}, 0);
    waitRequests(kStatus, 1);
    ASSERT_TRUE(waitFor([&] { return alerts.alerts.size() == 1; }));
    // The first attempt goes out without force, and the alert then shows the back-end's own
    // message instead of the set-meal text used for batches.
    EXPECT_FALSE(lastBody(kStatus)[u"force"].toBool());
    EXPECT_EQ(alerts.alerts[0].content, u"套餐内商品将同步下架");
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(sent(kStatus).size(), 1) << "declined: nothing forced";
    // Confirmed: sent again with force.
    backend.addRule({.path = kStatus, .body = refused(GoodsNotifier::kForceRequired, "套餐内商品将同步下架"), .times = 1});
    alerts.answers = {1};
    goods->handleGoodsStatusChange(&receiver, {1}, 0);
    // Three in total: one from the declined round, then the refused attempt and its forced repeat.
    // Just the body of the repeat is checked here, not how it ends.
    waitRequests(kStatus, 3);
    EXPECT_TRUE(lastBody(kStatus)[u"force"].toBool());
}

TEST_F(GoodsNotifierTest, the_list_codes_on_a_sell_off_are_plain_refusals_that_change_nothing) {
    loadRows({goodsRow(1, 2)});
    goods->channel = 0;
    goods->channels = {0};
    goods->setSellOff(1);
    int refreshed = 0;
    const qsizetype alertsBefore = alerts.alerts.size();
    // The empty-result code has a special meaning when the goods list is read. On a sell-off it
    // must neither clear the list nor count as success, the same as a code such as 987654.
    for (qint64 code : {qint64(314009), GoodsNotifier::kEmptyResult, qint64(987654)}) {
        SCOPED_TRACE(code);
        backend.addRule({.path = kSellOff, .body = refused(code, "估清失败")});
        // The client's toast of the back-end's message.
        const QString shown = u"[%1] 估清失败"_s.arg(code);
        const qsizetype toasts = alerts.toasts.count(shown);
        goods->handleGoodsSellOff(u"1:10"_s, [&] { ++refreshed; });
        // The toast marks the end of the refused request, so the checks on the row come after the
        // answer and not before it.
        ASSERT_TRUE(waitFor([&] { return alerts.toasts.count(shown) == toasts + 1; }));
        EXPECT_EQ(goods->goodsList.size(), 1);
        // Spec 10 starts with sellOff 0 and the change asked for 1, so a 0 here means that the row
        // was not touched.
        EXPECT_EQ(goods_row::specs(goods->goodsList[0])[0][u"sellOff"].toInt(), 0);
    }
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(alerts.alerts.size(), alertsBefore) << "no forced-change confirmation outside the status change";
    EXPECT_FALSE(alerts.toasts.contains(u"操作成功"_s));
}

TEST_F(GoodsNotifierTest, sell_off_keys_and_the_row_changed_in_place_only_on_the_shown_channel) {
    loadRows({goodsRow(1, 2), goodsRow(2)});
    backend.addRule({.path = kSellOff, .body = ok()});
    goods->channel = 0;
    // The shown channel 0 is among the chosen ones, so the loaded rows are changed in place and
    // the refresh callback runs. Both channels go out in the request.
    goods->channels = {0, 1};
    goods->setSellOff(1);
    int refreshed = 0;
    // A sell-off key is the goods id and the spec id joined by a colon: 1:11 is the second spec of
    // goods 1.
    goods->handleGoodsSellOff(u"1:11"_s, [&] { ++refreshed; });
    ASSERT_TRUE(waitFor([&] { return refreshed == 1; }));
    EXPECT_EQ(lastBody(kSellOff),
              Json::parse(R"({"storeId":12,"batchGoodsIds":["1:11"],"channels":[0,1],"sellOff":1})").value());
    EXPECT_EQ(goods_row::specs(goods->goodsList[0])[1][u"sellOff"].toInt(), 1);
    // Goods without specs: ":0" marks its first spec entry.
    goods->setSellOff(2);
    goods->handleGoodsSellOff(u"2:0"_s, [&] { ++refreshed; });
    ASSERT_TRUE(waitFor([&] { return refreshed == 2; }));
    EXPECT_EQ(goods_row::specs(goods->goodsList[1])[0][u"sellOff"].toInt(), 2);
    // Another channel only: the shown rows stay.
    goods->channels = {2};
    goods->setSellOff(0);
    goods->handleGoodsSellOff(u"2:0"_s, [&] { ++refreshed; });
    waitRequests(kSellOff, 3);
    // The callback does not run when the shown channel is not chosen, so the third success toast
    // is what tells that the change is over. The spec entry keeps the 2 of the previous step
    // although 0 was sent.
    ASSERT_TRUE(waitFor([&] { return alerts.toasts.count(u"操作成功"_s) == 3; }));
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(goods_row::specs(goods->goodsList[1])[0][u"sellOff"].toInt(), 2);
}

TEST_F(GoodsNotifierTest, the_chosen_channels_never_end_empty) {
    goods->channels = {1};
    int notified = 0;
    QObject::connect(goods.get(), &Notifier::changed, &receiver, [&] { ++notified; });
    // Choosing a channel toggles it. From {1}, toggling 1 would leave nothing, so it is ignored
    // and no change is signalled. Toggling 0 gives two channels, and toggling 1 again then leaves
    // {0}: two signals in all.
    goods->setChooseChannel(1);
    EXPECT_EQ(goods->channels, QList<qint64>{1});
    EXPECT_EQ(notified, 0);
    goods->setChooseChannel(0);
    goods->setChooseChannel(1);
    EXPECT_EQ(goods->channels, QList<qint64>{0});
    EXPECT_EQ(notified, 2);
}

TEST_F(GoodsNotifierTest, select_all_takes_its_keys_by_list_kind_and_twice_clears) {
    loadRows({goodsRow(1, 3), goodsRow(2)});
    struct Case {
        const char* kind;
        qint64 sellOffFilter;
        // QVariant, because the sale and booking lists select by numeric goods id while the
        // sold-out list selects by string key.
        QList<QVariant> keys;
    };
    // Goods 1 has specs 10, 11 and 12 with sellOff 0, 1, 0. Filter -1 takes all three, filter 1
    // just 1:11. Goods 2 has no specs and keeps its key 2:0 under filter 1, although its entry has
    // sellOff 0.
    const Case cases[] = {{"sale", -1, {1, 2}},
                          {"booking", -1, {1, 2}},
                          {"sellOff", -1, {u"1:10"_s, u"1:11"_s, u"1:12"_s, u"2:0"_s}},
                          {"sellOff", 1, {u"1:11"_s, u"2:0"_s}}};
    for (const Case& c : cases) {
        goods->sellOff = c.sellOffFilter;
        goods->goodsSelectedAll(QString::fromUtf8(c.kind));
        EXPECT_EQ(goods->selectedIds, c.keys) << c.kind;
        // The second call finds everything selected and clears it, which also leaves an empty
        // selection for the next case.
        goods->goodsSelectedAll(QString::fromUtf8(c.kind));
        EXPECT_TRUE(goods->selectedIds.isEmpty()) << c.kind;
        EXPECT_FALSE(goods->isSelectedAll);
    }
}

TEST_F(GoodsNotifierTest, select_all_loads_the_goods_of_later_pages_before_it_selects) {
    // Batch mode must be on before the first read, since it affects the page size. At 20 a page,
    // page 2 would reach 40 of 1001 goods and more reads would follow; the test expects page 2 to
    // be the last one asked for.
    goods->isBatch = true;
    QList<Json> first, second;
    for (int i = 1; i <= 999; ++i) first << goodsRow(i);
    second << goodsRow(1000) << goodsRow(1001);
    backend.addRule({.path = kList, .body = page(first, 1001)});
    goods->goodsListGet({.isReset = true});
    ASSERT_TRUE(waitFor([&] { return !goods->isLoading; }));
    ASSERT_TRUE(goods->hasMore);
    // Added once the first page is in, so that the read started by select-all gets the remaining
    // two goods instead of the first page again.
    backend.addRule({.path = kList, .body = page(second, 1001)});
    goods->goodsSelectedAll(u"sale"_s);
    // The flag is awaited because select-all has to finish its page read first; the selection then
    // covers 999 + 2 = 1001 goods.
    ASSERT_TRUE(waitFor([&] { return goods->isSelectedAll; }));
    EXPECT_EQ(goods->selectedIds.size(), 1001);
    EXPECT_EQ(goods->goodsList.size(), 1001);
    EXPECT_EQ(sent(kList).last().queryValue(u"page"), u"2");
}

TEST_F(GoodsNotifierTest, confirmed_stock_is_written_into_the_loaded_rows) {
    auto stock = [](qint64 spec, qint64 left, qint64 base, qint64 type) {
        goods::GoodsStoreGoodsStockData d;
        d.specId = spec;
        d.stock = Number(left);
        d.defaultStock = Number(base);
        d.stockType = type;
        return d;
    };
    // Kept unchanged as the reference: the function returns the new rows, and each later call is
    // given the rows of the call before.
    const QList<Json> before{goodsRow(1, 2), goodsRow(2), goodsRow(3)};
    // Multi-spec: the specs patched, the row the sums, unlimited when any spec is.
    QList<Json> rows = syncGoodsStockCache(1, before, false, {stock(10, 3, 8, 1), stock(11, 4, 6, 0)});
    EXPECT_EQ(goods_row::specs(rows[0])[1][u"stock"].toInt(), 4);
    EXPECT_EQ(goods_row::integer(rows[0], u"stock"), 7);
    EXPECT_EQ(goods_row::integer(rows[0], u"defaultStock"), 14);
    EXPECT_EQ(goods_row::integer(rows[0], u"stockType"), 0);
    EXPECT_EQ(rows[2], before[2]) << "other goods stay";
    // Single spec from the sale list: the row's own stock.
    rows = syncGoodsStockCache(2, rows, false, {stock(0, 2, 5, 1)});
    EXPECT_EQ(goods_row::integer(rows[1], u"stock"), 2);
    // Single spec from the sold-out list: only its spec entry.
    rows = syncGoodsStockCache(3, rows, true, {stock(0, 1, 5, 1)});
    EXPECT_EQ(goods_row::specs(rows[2])[0][u"stock"].toInt(), 1);
    EXPECT_FALSE(rows[2].find(u"stock")) << "the row's own stock is not written";
}

TEST_F(GoodsNotifierTest, booking_stock_groups_by_spec_in_order_of_first_appearance) {
    auto row = [](qint64 spec, const char* date) {
        goods::GoodsStoreGoodsStockData d;
        d.specId = spec;
        d.name = QString::number(spec);
        d.bookingDate = QString::fromUtf8(date);
        return d;
    };
    // Spec 2 comes first and returns after spec 1, so its group stays in front and collects both
    // dates. Sorting by spec id would put spec 1 first and fail the checks.
    const auto groups = groupBookingStock({row(2, "2026-12-21"), row(1, "2026-12-20"), row(2, "2026-12-20")});
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].specId, 2);
    EXPECT_EQ(groups[0].bookingDate.size(), 2);
    EXPECT_EQ(groups[1].bookingDate.first().bookingDate, u"2026-12-20");
}

TEST_F(GoodsNotifierTest, a_goods_item_without_stock_rows_opens_no_editor) {
    // The answer is a success with an empty storeSpec list, so it is the lack of stock rows, not a
    // refusal, that leads to the message and keeps the openStock callback from running.
    backend.addRule({.path = u"api/goods/v1/store/goods/get-stock"_s,
                     .body = Json::parse(R"({"code":0,"msg":"ok","data":{"data":{"channel":0,"goodsId":7,"storeId":12,"storeSpec":[]}}})").value()});
    bool opened = false;
    goods->handleGoodsStockEdit({}, {.goodsId = 7},
                                {.openStock = [&](const auto&, const auto&, const auto&) { opened = true; }});
    ASSERT_TRUE(waitFor([&] { return !alerts.toasts.isEmpty(); }));
    EXPECT_EQ(alerts.toasts.last(), u"没有获取到库存数据");
    EXPECT_FALSE(opened);
}

TEST_F(GoodsNotifierTest, the_platform_push_of_an_add_on_sends_its_id_alone) {
    const QString path = u"api/application/v1/thirdTakeout/thirdTakeoutSyncDishStatus"_s;
    backend.addRule({.path = path, .body = ok()});
    goods->handlePlatformStatusUpdate(9, u"ingredient"_s);
    waitRequests(path, 1);
    // The whole body is compared: the kind given decides which list gets the id, and the goods
    // list is still sent, as an empty array.
    EXPECT_EQ(lastBody(path), Json::parse(R"({"goodsId":[],"ingredientId":[9]})").value());
    ASSERT_TRUE(waitFor([&] { return alerts.toasts.contains(u"更新成功！"_s); }));
}

}  // namespace
}  // namespace kelo::test
