// The pushed payload models: golden payloads, edits of them, and payloads
// that are not JSON at all.
#include "model_fixtures.h"
#include "request/models/push_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kAbsent;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Checks how pushed MQTT payloads become models, both through fixtures parsed beforehand and
// through raw bytes. The shared helpers cover round trips and single-key edits, while the tests on
// raw bytes go through fromPush or readPushPayload and look at the kind of error or at the time
// stamped on the notice. A failed read then flows into pushPayloadFailure, which joins the error
// with the message it came from. Results are compared as written JSON text in several places, so
// key order in the writers matters here.
TEST(PushModels, golden_payloads_round_trip) {
    test::expectRoundTrip("MqttNoticeInfo", readWrite<MqttNoticeInfo>);
    test::expectRoundTrip("MqttOrderCallingInfo", readWrite<MqttOrderCallingInfo>);

    // These two are read and inspected by hand instead of going through expectRoundTrip. Their
    // readers check "allUpdate" and the "stock" of an item but the writers leave both out, so
    // writing the model could not give the fixture back.
    auto goods = MqttGoodsUpdate::fromJson(test::loadFixture("MqttGoodsUpdate"));
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->goodsIds, (QList<qint64>{5001, MqttGoodsUpdate::kUnNumberedGoodsId}));
    EXPECT_TRUE(goods->categoryUpdate);
    auto stock = MqttGoodsStockUpdate::fromJson(test::loadFixture("MqttGoodsStockUpdate"));
    ASSERT_TRUE(stock);
    // The size is asserted first because at(1) below needs a second entry; a shorter list ends the
    // test here instead of reading out of range.
    ASSERT_EQ(stock->goodsStock->size(), 2);
    EXPECT_EQ(stock->goodsStock->at(1).goodsId, 5002);
    EXPECT_EQ(stock->channel, 3);
}

TEST(MqttNoticeInfo, edge_cases) {
    // A whole number sent as a real is taken for an int key: "orderType" 1.0 is written as 1. The
    // reverse help is not given to other kinds, so 0 is no bool and 36.5 is no price, which is
    // text in this model. "isBook" is required and refuses null, while "orderId" and "code" may be
    // absent and come back as null.
    test::expectEdgeCases("MqttNoticeInfo", readWrite<MqttNoticeInfo>, {
        {"orderType", kRemove, "MqttNoticeInfo.orderType: missing", nullptr},
        {"orderType", "1.0", nullptr, "1"},
        {"isBook", "null", "MqttNoticeInfo.isBook: expected bool, found null", nullptr},
        {"isBook", "0", "MqttNoticeInfo.isBook: expected bool, found int", nullptr},
        {"orderId", kRemove, nullptr, "null"},
        {"price", "36.5", "MqttNoticeInfo.price: expected String, found double", nullptr},
        {"createTime", "1714537800000.0", nullptr, "1714537800000"},
        {"code", kRemove, nullptr, "null"},
        {"vazovevSource", R"("9")", "MqttNoticeInfo.vazovevSource: expected int, found String", nullptr},
        {"extra", "[]", nullptr, kAbsent},
    });
}

TEST(MqttNoticeInfo, an_empty_notice_writes_every_key) {
    // This notice is built in code and never read from JSON, so the fields left unset show their
    // starting values. Empty ones are written as null and not dropped, and "isBook" starts as
    // false.
    MqttNoticeInfo offline;
    offline.orderType = MqttNoticeInfo::kOffline;
    // Comparing the whole text pins the key order and the set of keys as well as the values;
    // adding or moving a key in the writer changes this string.
    EXPECT_EQ(test::written(offline.toJson()),
              R"({"orderId":null,"orderType":-2,"isBook":false,"bookTime":null,"price":null,"createTime":null,)"
              R"("createTimeText":null,"code":null,"channel":null,"deliveryType":null,"status":null,)"
              R"("vazovevSource":null,"isGoodsBooking":null})");
}

TEST(MqttNoticeInfo, a_pushed_notice_carries_the_time_of_receipt) {
    // The 250 ms are there on purpose: "createTime" keeps them, while the text form stops at whole
    // seconds. Both expectations come from this one local time, so no time zone is written into
    // the test.
    const QDateTime received(QDate(2024, 5, 1), QTime(12, 30, 5, 250));
    // The three payloads carry a zero time, a time with its own text, and no time. The time of
    // receipt replaces what was sent in each case, so a "createTime" of 1 does not survive.
    for (const char* payload : {R"({"orderType": 2, "isBook": false, "createTime": 0})",
                                R"({"orderType": 2, "isBook": false, "createTime": 1, "createTimeText": "1970-01-01 08:00:00"})",
                                R"({"orderType": 2, "isBook": false})"}) {
        auto notice = MqttNoticeInfo::fromPush(QByteArrayView(payload), received);
        ASSERT_TRUE(notice) << payload;
        EXPECT_EQ(notice->createTime, received.toMSecsSinceEpoch()) << payload;
        EXPECT_EQ(notice->createTimeText, u"2024-05-01 12:30:05") << payload;
    }
}

TEST(PushModels, undecodable_payloads_give_errors_not_models) {
    struct Case {
        QByteArray payload;
        Error::Kind kind;
    };
    // Parse means the bytes are not a JSON document; Type means they are one, but not of the shape
    // the model needs. "[]" and "null" are valid JSON and so fall in the second group, as does an
    // object with a missing required key.
    const Case cases[] = {
        {"", Error::Kind::Parse},
        {"not json", Error::Kind::Parse},
        {R"({"orderType": 1, "isBook": true)", Error::Kind::Parse},  // cut off
        {"\xff\xfe{}", Error::Kind::Parse},                          // not UTF-8
        {"[]", Error::Kind::Type},
        {"null", Error::Kind::Type},
        {R"("{\"orderType\": 1}")", Error::Kind::Type},  // JSON text inside a string
        {R"({"orderType": "1", "isBook": true})", Error::Kind::Type},
        {R"({"isBook": true})", Error::Kind::Type},
    };
    for (const Case& c : cases) {
        auto notice = MqttNoticeInfo::fromPush(c.payload, QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)));
        // The error may be looked at only after a failed read, so this must end the test when a
        // model comes back.
        ASSERT_FALSE(notice) << c.payload.constData();
        EXPECT_EQ(notice.error().kind, c.kind) << c.payload.constData();
        // The same bytes go to a second model through the general reader. The last two payloads
        // fail there too, since they lack keys such as "mobile" which that model requires. Just
        // the failure is expected, not its kind.
        auto calling = readPushPayload<MqttOrderCallingInfo>(c.payload);
        EXPECT_FALSE(calling) << c.payload.constData();
    }
}

TEST(PushModels, a_dropped_message_is_reported_with_its_payload_topic_and_store) {
    const PushMessage message{QStringLiteral("kelo/store/42/goods"), QByteArray(R"({"goodsIds": [1]})"), 3, 42};
    // The payload is well-formed and its "goodsIds" list is fine; the read fails because the
    // required "allUpdate" is not there. That gives a real error to hand to pushPayloadFailure.
    auto update = readPushPayload<MqttGoodsUpdate>(message.payload);
    ASSERT_FALSE(update);
    const PushPayloadFailure f = pushPayloadFailure(message, update.error());
    EXPECT_EQ(f.message, u"MQTT消息处理异常");
    EXPECT_EQ(f.error.message, u"MqttGoodsUpdate.allUpdate: missing");
    // The payload goes into the hint as text, not as a nested object: its quotes are escaped and
    // its space after the colon is kept. This way a payload that is not JSON can be reported in
    // the same form.
    EXPECT_EQ(test::written(f.hint),
              R"({"message":"{\"goodsIds\": [1]}","topic":"kelo/store/42/goods","messageCount":3,"storeId":42})");
}

TEST(MqttOrderCallingInfo, edge_cases) {
    // "total" falls back to 0 when it is absent or null, but the text "3" is still refused: the
    // default stands in for a missing value, not for a mistyped one. "createTime" is text in this
    // model, whereas MqttNoticeInfo takes a number under the same key.
    test::expectEdgeCases("MqttOrderCallingInfo", readWrite<MqttOrderCallingInfo>, {
        {"total", kRemove, nullptr, "0"},
        {"total", "null", nullptr, "0"},
        {"total", R"("3")", "MqttOrderCallingInfo.total: expected int, found String", nullptr},
        {"mobile", kRemove, "MqttOrderCallingInfo.mobile: missing", nullptr},
        {"createTime", "1714537865000", "MqttOrderCallingInfo.createTime: expected String, found int", nullptr},
        {"id", "88002.0", nullptr, "88002"},
        {"vazovevSource", kRemove, nullptr, "null"},
        {"type", kRemove, "MqttOrderCallingInfo.type: missing", nullptr},
    });
}

TEST(MqttGoodsUpdates, edge_cases) {
    // The two update flags fall back to false, while "allUpdate" has no default and must be sent.
    // Entries of "goodsIds" follow the same number rule as plain keys, so -100.0 is kept as -100.
    test::expectEdgeCases("MqttGoodsUpdate", readWrite<MqttGoodsUpdate>, {
        {"categoryUpdate", kRemove, nullptr, "false"},
        {"goodsListUpdate", "null", nullptr, "false"},
        {"categoryUpdate", "1", "MqttGoodsUpdate.categoryUpdate: expected bool, found int", nullptr},
        {"allUpdate", kRemove, "MqttGoodsUpdate.allUpdate: missing", nullptr},
        {"allUpdate", R"("false")", "MqttGoodsUpdate.allUpdate: expected bool, found String", nullptr},
        {"allUpdate", "true", nullptr, kAbsent},  // checked, not kept
        {"goodsIds", kRemove, nullptr, "null"},
        {"goodsIds/1", "-100.0", nullptr, "-100"},
    });
    // Errors inside a list name the outer key, the index and then the item's own key. The value
    // 1e20 is beyond the range of a 64-bit integer and still reads, because "stock" is checked as
    // a double. A missing list is allowed and written as null, but a null entry in a list that is
    // there is refused.
    test::expectEdgeCases("MqttGoodsStockUpdate", readWrite<MqttGoodsStockUpdate>, {
        // The stock is never used, but a stock as text still fails; any number reads.
        {"goodsStock/0/stock", R"("12")",
         "MqttGoodsStockUpdate.goodsStock: [0]: MqttGoodsStockItem.stock: expected double, found String", nullptr},
        {"goodsStock/0/stock", "1e20", nullptr, kAbsent},
        {"goodsStock/0/stock", "2.5", nullptr, kAbsent},
        {"goodsStock/0/stock", kRemove, "MqttGoodsStockUpdate.goodsStock: [0]: MqttGoodsStockItem.stock: missing", nullptr},
        {"goodsStock/0/stock", "12", nullptr, kAbsent},
        {"goodsStock/1/specId", kRemove, "MqttGoodsStockUpdate.goodsStock: [1]: MqttGoodsStockItem.specId: missing", nullptr},
        {"goodsStock/1", "null", "MqttGoodsStockUpdate.goodsStock: [1]: MqttGoodsStockItem: expected Map, found null", nullptr},
        {"goodsStock", kRemove, nullptr, "null"},
        {"channel", kRemove, nullptr, "null"},
    });
}
