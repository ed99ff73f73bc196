// The store's cashier-discount configuration, the applied discount records,
// the time rule of a discount and the goods scope of an order discount.
#include "model_fixtures.h"
#include "pages/checkstand/models/cashier_discount_models.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Checks that cashier-discount records keep their JSON form, then exercises the two decisions made
// from them: whether a discount applies at a given moment, and whether an order discount covers a
// given goods. The time tests start from the first goods discount of the golden configuration or
// from an item built by hand, and change one thing at a time. Moments are given as local times, so
// the results don't depend on the machine's time zone.
TEST(CashierDiscountModels, golden_records_round_trip) {
    test::expectRoundTrip("CashDiscountModel", readWrite<CashDiscountModel>);
    test::expectRoundTrip("AssistantCashierDiscountJoinGoods", readWrite<AssistantCashierDiscountJoinGoods>);
}

TEST(CashDiscountModel, edge_cases) {
    // Numbers are converted in one direction only. The int 8 is taken for a double and written as
    // 8.0, and 7.9 in a list of ids is cut to 7, but the text "8.8" is refused. An error inside
    // timeSlot carries two positions, [0]: [1], for the slot and for its end time.
    test::expectEdgeCases("CashDiscountModel", readWrite<CashDiscountModel>, {
        {"customSetting/reduceOpen", kRemove,
         "CashDiscountModel.customSetting: StoreCashierDiscountCustom.reduceOpen: missing", nullptr},
        {"customSetting/shortcutReason", kRemove, nullptr, "null"},
        {"goodsDiscountList/1/saleTimeDetail", kRemove,
         "CashDiscountModel.goodsDiscountList: [1]: StoreCashierDiscountItem.saleTimeDetail: missing", nullptr},
        {"goodsDiscountList/0/saleTimeDetail/0/timeSlot/0", R"(["11:00", 14])",
         "CashDiscountModel.goodsDiscountList: [0]: StoreCashierDiscountItem.saleTimeDetail: [0]: "
         "StoreCashierDiscountSaleTimeDetail.timeSlot: [0]: [1]: expected String, found int",
         nullptr},
        {"goodsDiscountList/0/discountValue", "8", nullptr, "8.0"},
        {"goodsDiscountList/0/discountValue", R"("8.8")",
         "CashDiscountModel.goodsDiscountList: [0]: StoreCashierDiscountItem.discountValue: expected double, found String",
         nullptr},
        {"orderDiscountList/0/goodsIds/0", "7.9", nullptr, "7"},
        {"reduceSetting", kRemove, "CashDiscountModel.reduceSetting: missing", nullptr},
    });
}

TEST(AssistantCashierDiscountJoinGoods, edge_cases) {
    // selectedDiscount may be null, but once it is present its own required fields count: without
    // the id the whole record fails. md5 and reason are required, whereas goodsType, goodsIds and
    // name read as null when their keys are gone.
    test::expectEdgeCases("AssistantCashierDiscountJoinGoods", readWrite<AssistantCashierDiscountJoinGoods>, {
        {"selectedDiscount", "null", nullptr, "null"},
        {"selectedDiscount/writeReason", R"("熟客")", nullptr, R"("熟客")"},
        {"goodsType", kRemove, nullptr, "null"},
        {"goodsIds", kRemove, nullptr, "null"},
        {"name", kRemove, nullptr, "null"},
        {"goodsNum", "2.5", nullptr, "2"},
        {"md5", kRemove, "AssistantCashierDiscountJoinGoods.md5: missing", nullptr},
        {"reason", "null", "AssistantCashierDiscountJoinGoods.reason: expected String, found null", nullptr},
        {"selectedDiscount/id", kRemove,
         "AssistantCashierDiscountJoinGoods.selectedDiscount: StoreCashierDiscountItem.id: missing", nullptr},
    });
}

// The two "none" values are not alike. Both carry cashierDiscountId -1, but the order form has
// type 0 and value 0.0 where the goods form has -1 for both, so a test for "no discount" that
// works on one form's type or value fails on the other.
TEST(CashierDiscountModels, the_no_discount_values) {
    EXPECT_EQ(test::written(AssistantCashierDiscountJoinOrder::none().toJson()),
              R"({"name":"","color":"","cashierDiscountId":-1,"discountType":0,"discountValue":0.0,"reason":"",)"
              R"("goodsType":1,"goodsIds":[]})");
    const AssistantCashierDiscountJoinGoods goods = AssistantCashierDiscountJoinGoods::none();
    EXPECT_EQ(goods.cashierDiscountId, -1);
    EXPECT_EQ(goods.discountType, -1);
    EXPECT_EQ(goods.goodsNum, -1);
    EXPECT_EQ(goods.discountValue, -1.0);
    EXPECT_TRUE(goods.md5.isEmpty());
}

namespace {

// Window: May 2024; weekdays 11:00 to 14:00 (and 17:30 to 20:00).
StoreCashierDiscountItem timedItem() {
    auto model = CashDiscountModel::fromJson(test::loadFixture("CashDiscountModel"));
    // EXPECT rather than ASSERT, since an ASSERT returns without a value and can't be used in a
    // function that returns one. The fallback to a default item keeps a failed read from being
    // dereferenced.
    EXPECT_TRUE(model);
    return model ? model->goodsDiscountList.at(0) : StoreCashierDiscountItem{};
}

QDateTime localAt(const char* text) {
    // A text without an offset is read as local time, so "11:00" here means the same wall clock as
    // a slot's "11:00" in any time zone.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

}  // namespace

TEST(StoreCashierDiscountItem, is_valid_only_inside_its_window_and_weekly_slots) {
    const StoreCashierDiscountItem item = timedItem();
    const struct {
        const char* at;
        bool valid;
    } cases[] = {
        {"2024-05-15T10:59:59.999", false},  // a Wednesday
        {"2024-05-15T11:00:00.000", true},
        {"2024-05-15T14:00:00.000", true},
        {"2024-05-15T14:00:00.001", false},
        {"2024-05-15T18:00:00.000", true},   // the second slot
        {"2024-05-18T12:00:00.000", false},  // a Saturday
        {"2024-06-05T12:00:00.000", false},  // a Wednesday after the window
        {"2024-05-31T17:30:00.000", true},   // the window's last day, a Friday
    };
    // Date window, weekday and slot must all hold. Both ends of a slot belong to it, to the
    // millisecond: 14:00:00.000 is valid and 14:00:00.001 is not. The Saturday noon lies inside
    // the window and inside the slot's hours and fails on the weekday alone.
    for (const auto& c : cases) EXPECT_EQ(item.isValidAt(localAt(c.at)), c.valid) << c.at;
}

TEST(StoreCashierDiscountItem, a_slot_ending_before_it_starts_runs_past_midnight) {
    StoreCashierDiscountItem item;
    item.saleTime = 1;
    item.saleTimeArr = QList<QString>{QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("2024-05-31 23:59:59")};
    StoreCashierDiscountSaleTimeDetail friday;
    // Weekdays count from Monday as 1, so 5 is Friday. With only Friday listed, the rows can tell
    // which day the hours after midnight are charged to.
    friday.weeks = {5};
    friday.timeSlot = {{QStringLiteral("22:00"), QStringLiteral("02:00")}};
    item.saleTimeDetail = {friday};
    const struct {
        const char* at;
        bool valid;
    } cases[] = {
        {"2024-05-17T21:59:59.000", false},  // Friday, before the slot
        {"2024-05-17T22:00:00.000", true},
        {"2024-05-17T23:30:00.000", true},
        {"2024-05-18T01:30:00.000", true},  // Saturday's small hours belong to Friday's slot
        {"2024-05-18T02:00:00.000", true},
        {"2024-05-18T02:00:01.000", false},
        {"2024-05-18T23:00:00.000", false},  // Saturday evening: Saturday is not listed
        {"2024-05-17T01:00:00.000", false},  // Friday's small hours belong to Thursday
    };
    // For a slot from 22:00 to 02:00, the hours after midnight are checked against the day before.
    // Saturday 01:30 looks to Friday (5), which is listed, and is valid; Friday 01:00 looks to
    // Thursday (4) and is not. The end stays inclusive, so 02:00:00 passes and 02:00:01 fails.
    for (const auto& c : cases) EXPECT_EQ(item.isValidAt(localAt(c.at)), c.valid) << c.at;
}

TEST(StoreCashierDiscountItem, a_window_that_cannot_be_checked_is_never_valid) {
    const QDateTime inside = localAt("2024-05-15T12:00:00.000");
    StoreCashierDiscountItem item = timedItem();
    // The control: with its own window the item is valid at this moment, so each failure in the
    // loop below comes from the replaced window.
    ASSERT_TRUE(item.isValidAt(inside));
    const std::optional<QList<QString>> windows[] = {
        std::nullopt,
        QList<QString>{},
        QList<QString>{QStringLiteral("2024-05-01 00:00:00")},
        QList<QString>{QStringLiteral("soon"), QStringLiteral("2024-05-31 23:59:59")},
    };
    for (const auto& window : windows) {
        item.saleTimeArr = window;
        EXPECT_FALSE(item.isValidAt(inside)) << (window ? window->size() : -1);
    }
    // Without the time limit the window plays no part.
    item.saleTime = 0;
    // saleTimeArr still holds the loop's last pair, the one starting with "soon", so a window that
    // can't be read does no harm once saleTime is 0.
    EXPECT_TRUE(item.isValidAt(inside));
    // ISO texts with the "T" and with an offset are read too.
    item.saleTime = 1;
    item.saleTimeArr = QList<QString>{QStringLiteral("2024-05-15T11:59:00"), QStringLiteral("2024-05-15T12:00:00.000")};
    // The window now ends exactly at the tested moment, which shows that its end is inclusive as
    // well. One millisecond later is refused by the window, since the day's slot runs on until
    // 14:00.
    EXPECT_TRUE(item.isValidAt(inside));
    EXPECT_FALSE(item.isValidAt(inside.addMSecs(1)));
    QDateTime utc = inside.toUTC();
    // Qt::ISODate drops the milliseconds, which loses nothing here because the moment lies on a
    // whole second. The end is therefore the same instant written in UTC, and it matches only if
    // the "Z" is honoured instead of being read as local time.
    item.saleTimeArr = QList<QString>{QStringLiteral("2024-05-01T00:00:00Z"), utc.toString(Qt::ISODate)};
    EXPECT_TRUE(item.isValidAt(inside));
}

TEST(AssistantCashierDiscountJoinOrder, goods_scope) {
    const struct {
        std::optional<qint64> type;
        std::optional<QList<qint64>> ids;
        qint64 goodsId;
        bool covered;
    } cases[] = {
        {2, QList<qint64>{5}, 5, true},
        {2, QList<qint64>{5}, 6, false},
        {3, QList<qint64>{5}, 5, false},
        {3, QList<qint64>{5}, 6, true},
        {1, QList<qint64>{5}, 6, true},
        {2, QList<qint64>{}, 6, true},  // an empty list means all goods
        {3, std::nullopt, 5, true},
        {std::nullopt, QList<qint64>{5}, 6, false},  // no code with a list: only the listed goods
    };
    for (const auto& c : cases) {
        AssistantCashierDiscountJoinOrder order;
        order.goodsType = c.type;
        order.goodsIds = c.ids;
        // Type 1 covers all goods, 2 only the listed ones and 3 all but the listed ones. With the
        // list [5], goods 6 is covered by type 3 and not by type 2. An empty or absent list lifts
        // the restriction for types 2 and 3 alike. The -1 serves the failure message only.
        EXPECT_EQ(order.coversGoods(c.goodsId), c.covered) << c.type.value_or(-1) << ' ' << c.goodsId;
    }
}
