// The store price endpoints against the fixture back-end: the query keys and
// the answer read into its records, the update's body as given, and a
// non-zero code carried in the envelope.
#include "pages/goods/api/goods_api.h"
#include "request/api/tests/api_test_support.h"

#include <QUrlQuery>

namespace kelo::test {
namespace {

using GoodsApiTest = ApiTest;

TEST_F(GoodsApiTest, price_info_sends_its_query_and_reads_the_store_specs) {
    backend.addRule({.path = QStringLiteral("api/goods/v1/store/goods/get-price"),
                     .body = Json::parse(R"({"code":0,"msg":"ok","data":{"data":{"channel":2,"goodsId":7,
                        "openStorePrice":1,"storeId":5,"storeSpec":[{"name":"中杯","openStorePrice":1,"price":12,
                        "priceGroup":null,"sellOff":0,"specId":70,"storePrice":13.5}]}}})")
                                 .value()});
    const auto r = await(GoodsApi().goodsPriceInfoGet({.storeId = 5, .goodsId = 7, .channel = 2}));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->code, 0);
    ASSERT_TRUE(r->data);
    ASSERT_EQ(r->data->data.storeSpec.size(), 1);
    EXPECT_EQ(r->data->data.storeSpec.first().specId, 70);
    EXPECT_DOUBLE_EQ(r->data->data.storeSpec.first().storePrice, 13.5);
    EXPECT_EQ(last().method, "GET");
    const QUrlQuery query(last().query);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("storeId")), u"5");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("goodsId")), u"7");
    EXPECT_EQ(query.queryItemValue(QStringLiteral("channel")), u"2");
}

TEST_F(GoodsApiTest, price_update_posts_the_body_and_carries_a_refusal_in_the_envelope) {
    backend.addRule({.path = QStringLiteral("api/goods/v1/store/goods/set-price"),
                     .body = Json::object({{"code", 4001}, {"msg", "价格不合法"}})});
    const Json::Object body{{QStringLiteral("data"), Json::object({{"goodsId", 7}, {"channel", 0}})}};
    const auto r = await(GoodsApi().goodsPriceUpdate(body));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 4001);
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(Json::parse(last().body).value(), Json(body));
}

}  // namespace
}  // namespace kelo::test
