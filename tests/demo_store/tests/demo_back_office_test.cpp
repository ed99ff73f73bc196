// The demo store's back-office data dates itself by the store's clock: the
// booking stock offers today and the days after it, whatever day it is. The
// texts the back-end words itself come in the terminal's language.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "i18n/locale_settings.h"
#include "request/kelo_http_manager.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Requests go through the application's HTTP manager to a store installed on the test backend. A
// test moves the store's time by assigning to now.
class DemoBackOfficeTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(), .now = [this] { return now; }});
        ASSERT_TRUE(store->install().ok());
    }
    Json get(const QString& path, const KeloHttpManager::QueryParameters& query) {
        auto r = await(KeloHttpManager::instance().request(path, KeloHttpMethod::get, {}, query, false));
        // A request that fails comes back as an empty Json, which is why the tests print the
        // answer or check that a list has rows before reading from it.
        return r ? *r : Json();
    }
    Json post(const QString& path, const Json& body) {
        auto r = await(KeloHttpManager::instance().request(path, KeloHttpMethod::post, body, {}, false));
        return r ? *r : Json();
    }
    // The store starts (and seeds its bookings) at 04:26 of its day.
    QDateTime now{QDate(2027, 3, 14), QTime(4, 26)};
    std::unique_ptr<demo::DemoStore> store;
};

TEST_F(DemoBackOfficeTest, the_booking_stock_offers_today_and_the_days_after) {
    // Two moments at the edges of a day: five past midnight, and two minutes before the year ends.
    // The second has to give 2027-12-31 to 2028-01-05, which adding to the day number alone would
    // get wrong. Both differ from the time of installation, so dates fixed at seeding would fail
    // as well.
    for (const QDateTime& at : {QDateTime(QDate(2027, 3, 14), QTime(0, 5)), QDateTime(QDate(2027, 12, 31), QTime(23, 58))}) {
        now = at;
        const Json answer = get(u"api/goods/v1/store/goods/get-stock"_s,
                                {{u"storeId"_s, Json(1)}, {u"goodsId"_s, Json(8)}, {u"channel"_s, Json(3)}});
        ASSERT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
        QStringList dates;
        for (const Json& row : answer[u"data"][u"data"][u"storeSpec"].toArray())
            if (row[u"specId"].toInt() == 81) dates << row[u"bookingDate"].toString();
        QStringList wanted;
        // Six days, today included, and in ascending order, since the lists are compared as they
        // stand.
        for (int i = 0; i < 6; ++i) wanted << now.date().addDays(i).toString(u"yyyy-MM-dd"_s);
        EXPECT_EQ(dates, wanted) << now.toString(Qt::ISODate).toStdString();
    }
}

// Today's noon booking (李女士, 12:00) is not overdue in the small hours: it
// becomes so once the store's clock has passed noon, in the list and the
// detail alike.
TEST_F(DemoBackOfficeTest, a_booking_is_overdue_only_once_its_time_has_passed) {
    const QString base = u"/api/application/v1/reserveDesk/"_s;
    // Fetches one booking's status in both ways and returns list first, detail second. The list
    // covers the whole of 14 March.
    const auto statusOf = [&](qint64 id) {
        const Json list = post(base + u"reserve-desk-order-list"_s,
                               Json::object({{u"startTime"_s, u"2027-03-14 00:00:00"_s}, {u"endTime"_s, u"2027-03-14 23:59:59"_s},
                                             {u"page"_s, 1}, {u"pageSize"_s, 20}, {u"status"_s, -999}, {u"storeId"_s, 2001},
                                             {u"mobile"_s, u""_s}}));
        // A value that none of the checks expects, so a booking missing from the list fails the
        // comparison instead of passing as some status.
        qint64 listed = -99;
        for (const Json& row : list[u"data"][u"list"].toArray())
            if (row[u"id"].toInt() == id) listed = row[u"status"].toInt();
        const Json detail = get(base + u"reserve-desk-order-detail"_s, {{u"id"_s, Json(id)}});
        return std::pair{listed, detail[u"data"][u"status"].toInt()};
    };
    // The same store answers at all three times and only its clock moves, so the status has to be
    // worked out when asked. The booking is for 12:00: at 11:59 it is still 10, at 12:30 it is 11.
    for (const auto& [at, status] : {std::pair{QTime(4, 26), qint64(10)}, std::pair{QTime(11, 59), qint64(10)},
                                     std::pair{QTime(12, 30), qint64(11)}}) {
        now = QDateTime(QDate(2027, 3, 14), at);
        EXPECT_EQ(statusOf(2), std::pair(status, status)) << at.toString().toStdString();
    }
    // The clock still stands at 12:30 here, so a later booking on the same day keeps its status
    // while the noon one has changed.
    EXPECT_EQ(statusOf(1).first, 10) << "tonight's booking is still to come";
}

// Reads a seed file directly, without the store, and returns the data of its first entry. A file
// that cannot be opened or parsed, or that has no entries, gives an empty Json, so callers have to
// check what they got.
Json seedBody(const QString& file) {
    QFile f(kelo::demo::seedDir() + u'/' + file);
    if (!f.open(QIODevice::ReadOnly)) return Json();
    const Result<Json> all = Json::parse(f.readAll());
    return all && !all->toArray().empty() ? all->toArray().front()[u"body"][u"data"] : Json();
}

// The README is what a tester reads: it names every code the demo asks for.
TEST_F(DemoBackOfficeTest, the_readme_names_the_codes_a_tester_needs) {
    QFile f(kelo::demo::seedDir() + u"/../../../README.md"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Line breaks become single spaces, so a phrase wrapped over two lines in the README is still
    // found.
    const QString readme = QString::fromUtf8(f.readAll()).simplified();
    QStringList codes{seedBody(u"save_liquor.json"_s)[u"smsCode"].toString()};
    const Json bills = seedBody(u"deposit_bills.json"_s);
    for (const Json& t : bills[u"tickets"].toArray()) codes << t[u"ticketNumber"].toString();
    // One SMS code and two ticket numbers. A seed file that could not be read would otherwise
    // leave the loop below with little or nothing to check.
    ASSERT_EQ(codes.size(), 3);
    for (const QString& code : codes) {
        // Any text contains the empty string, so an empty code would pass the search below without
        // being named.
        ASSERT_FALSE(code.isEmpty());
        EXPECT_TRUE(readme.contains(code)) << code.toStdString();
    }
    EXPECT_TRUE(readme.contains(u"SMS code " + codes.first())) << "the take-out's SMS code";

    // A member coupon is typed without the scanner's "HX" prefix, which only a
    // scanned code carries: the README gives the code a tester can type.
    const Json members = seedBody(u"redemption.json"_s)[u"memberCoupons"];
    ASSERT_FALSE(members.toArray().empty());
    for (const Json& coupon : members.toArray()) {
        const QString code = coupon[u"verifyCode"].toString();
        // The code has to begin a word and may not follow "HX". With a code 123, "HX123" does not
        // match but "type 123" does, so a README giving just the scanned form fails.
        EXPECT_TRUE(readme.contains(QRegularExpression(u"(?<!HX)\\b"_s + code))) << "typed: " << code.toStdString();
    }
    EXPECT_TRUE(readme.contains(u"HX" + members.toArray().front()[u"verifyCode"].toString())) << "scanned";
}

// The request's language ("X-Lang") words the coupon kinds and sources, a
// shift's length, the refund reason's hint, an order's channel, type and pay
// method, a member's analysis, a print task's type and failure and the
// store's refusals; the store's names stay.
TEST_F(DemoBackOfficeTest, the_back_ends_own_words_come_in_the_terminals_language) {
    now = QDateTime(QDate(2027, 3, 14), QTime(10, 5));
    // One row for each language, holding the exact texts expected back. The shift's length is a
    // pattern because its figures depend on the clock and just the wording matters here.
    struct Case {
        AppLocale locale;
        QStringList types;
        QString source;
        QString hint;
        QString duration;  // a pattern
        QString channel, pay, missing, refused;
        QString orderType, stage, grade, action, purpose, printType, printRemark;
    } cases[] = {
        {AppLocale::zh, {u"代金券"_s, u"折扣券"_s}, u"商家发放"_s, u"请选择或填写退款原因"_s, u"^\\d+小时\\d+分$"_s,
         u"收银台"_s, u"现金"_s, u"订单不存在"_s, u"订单当前状态不能取消，请刷新后重试"_s,
         u"自提"_s, u"活跃客"_s, u"高价值活跃客户"_s, u"推荐储值主力档"_s, u"提升复购"_s, u"预订单"_s, u"打印机连接失败"_s},
        {AppLocale::en, {u"Voucher"_s, u"Discount"_s}, u"By Store"_s, u"Choose or enter a refund reason"_s, u"^\\d+h \\d+m$"_s,
         u"Cashier"_s, u"Cash"_s, u"The order does not exist"_s, u"The order cannot be cancelled now, refresh and try again"_s,
         u"Pickup"_s, u"Active"_s, u"High-value active customer"_s, u"Suggest the main top-up tier"_s, u"Win a repeat visit"_s,
         u"Preorder"_s, u"Printer connection failed"_s},
    };
    // Both passes use the same store, so what the first one changes, such as the cancelled order,
    // is still changed in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale == AppLocale::en ? "en" : "zh");
        // The setting is shared by the whole process and decides the language that the following
        // requests ask for.
        LocaleSettings::instance().setLocale(c.locale);
        const Json coupons = get(u"api/member/v1/member/coupon"_s,
                                 {{u"memberId"_s, Json(1001)}, {u"page"_s, Json(1)}, {u"pageSize"_s, Json(20)}, {u"state"_s, Json(0)}});
        ASSERT_EQ(coupons[u"code"].toInt(), 0) << Json::write(coupons).toStdString();
        QStringList types;
        for (const Json& row : coupons[u"data"][u"list"].toArray()) {
            types << row[u"couponTypeText"].toString();
            EXPECT_EQ(row[u"formChannelText"].toString(), c.source);
        }
        // The coupon kinds are compared as a list, so their number and order count as well as
        // their words.
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(coupons[u"data"][u"list"].toArray().front()[u"name"].toString(), u"满30减5元"_s) << "the store's name stays";

        const Json refund = get(u"api/order/v1/refund/get-can-refund"_s, {{u"orderId"_s, Json(70003)}});
        ASSERT_EQ(refund[u"code"].toInt(), 0) << Json::write(refund).toStdString();
        EXPECT_EQ(refund[u"data"][u"refundRemarkDefault"].toString(), c.hint);

        const Json shifts = get(u"api/store/v1/assistant/handover/padCashStoreHandoverUnfinishedRecordsList"_s,
                                {{u"date"_s, Json::array({u"2027-03-14"_s, u"2027-03-14"_s})}, {u"page"_s, Json(1)},
                                 {u"pageSize"_s, Json(10)}, {u"userId"_s, Json(0)}});
        ASSERT_EQ(shifts[u"code"].toInt(), 0) << Json::write(shifts).toStdString();
        ASSERT_FALSE(shifts[u"data"][u"list"].toArray().empty());
        const QString duration = shifts[u"data"][u"list"].toArray().front()[u"duration"].toString();
        // The patterns are anchored at both ends: "5h 39m" fits the English one, while a text with
        // the Chinese units, or with anything added, does not.
        EXPECT_TRUE(QRegularExpression(c.duration).match(duration).hasMatch()) << duration.toStdString();

        // Read before the cancel further down. In the second pass the order is already closed, and
        // its channel and pay method still have to be given.
        const Json detail = get(u"api/order/v1/order/detail"_s, {{u"id"_s, Json(70004)}, {u"notCheckStoreId"_s, Json(false)}});
        ASSERT_EQ(detail[u"code"].toInt(), 0) << Json::write(detail).toStdString();
        EXPECT_EQ(detail[u"data"][u"orderChannelText"].toString(), c.channel);
        EXPECT_EQ(detail[u"data"][u"payTypeText"].toString(), c.pay);
        const Json calc = post(u"api/order/v1/refund/calc-refund-data"_s,
                               Json::object({{u"orderId"_s, 70003}, {u"refundType"_s, 1}, {u"refundReason"_s, u""_s},
                                             {u"orderPrint"_s, false}, {u"isShop"_s, 0}}));
        ASSERT_EQ(calc[u"code"].toInt(), 0) << Json::write(calc).toStdString();
        EXPECT_EQ(calc[u"data"][u"orderTypeText"].toString(), c.orderType);

        // A member's analysis: its stage, grade and first recommended action,
        // the smart coupon's purpose; the coupon's own name stays.
        const Json analysis = get(u"api/member/v1/operation/customerOperationDetail"_s,
                                  {{u"memberId"_s, Json(1001)}, {u"days"_s, Json(0)}, {u"scene"_s, Json(0)}});
        ASSERT_EQ(analysis[u"code"].toInt(), 0) << Json::write(analysis).toStdString();
        EXPECT_EQ(analysis[u"data"][u"lifeCycleLabel"].toString(), c.stage);
        EXPECT_EQ(analysis[u"data"][u"matrixFeature"].toString(), c.grade);
        // The first element is taken on the next line, so an empty list has to stop the test here.
        ASSERT_FALSE(analysis[u"data"][u"recommendedActions"].toArray().empty());
        EXPECT_EQ(analysis[u"data"][u"recommendedActions"].toArray().front()[u"content"].toString(), c.action);
        const Json preview = get(u"api/member/v1/operation/customerOperationCouponPreview"_s, {{u"memberId"_s, Json(1001)}});
        EXPECT_EQ(preview[u"data"][u"coupon"][u"purpose"].toString(), c.purpose);
        // The title is the same in both languages, being the store's own text, while the purpose
        // above changes with the language.
        EXPECT_EQ(preview[u"data"][u"coupon"][u"title"].toString(), u"满30减5元"_s);

        // The failed print tasks: their receipt type and why they failed.
        const Json failed = get(u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                                {{u"page"_s, Json(1)}, {u"pageSize"_s, Json(20)}, {u"printerId"_s, Json(0)}, {u"printType"_s, Json(20)},
                                 {u"status"_s, Json(2)}, {u"equipmentNo"_s, Json(u"T1"_s)}});
        ASSERT_FALSE(failed[u"data"][u"list"].toArray().empty()) << Json::write(failed).toStdString();
        EXPECT_EQ(failed[u"data"][u"list"].toArray().front()[u"printTypeText"].toString(), c.printType);
        EXPECT_EQ(failed[u"data"][u"list"].toArray().front()[u"remark"].toString(), c.printRemark);

        const Json missing = get(u"api/order/v1/order/detail"_s, {{u"id"_s, Json(99999999)}, {u"notCheckStoreId"_s, Json(false)}});
        // The refusal has to be an error code as well as the right words.
        EXPECT_NE(missing[u"code"].toInt(), 0);
        EXPECT_EQ(missing[u"msg"].toString(), c.missing);
        // A message with the operation it names: a cancel of the order once it is closed.
        const Json cancel = Json::object({{u"id"_s, 70004}, {u"closeType"_s, 8}, {u"orderPrint"_s, false},
                                          {u"refundType"_s, 1}, {u"isShop"_s, 0}, {u"refundReason"_s, u""_s}});
        (void)post(u"api/order/v1/order/cancel"_s, cancel);
        const Json again = post(u"api/order/v1/order/cancel"_s, cancel);
        EXPECT_EQ(again[u"msg"].toString(), c.refused) << Json::write(again).toStdString();
        // Checked inside the loop, so that a refusal left without a translation is reported
        // together with the language that was set.
        EXPECT_TRUE(store->untranslatedRefusals().isEmpty()) << store->untranslatedRefusals().join(u'\n').toStdString();
    }
    // Puts the shared setting back to Chinese, so that tests run later in the same process do not
    // inherit English.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace
