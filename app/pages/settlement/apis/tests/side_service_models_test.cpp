// The side services' records: exchange goods, reserve-desk payment, IC cards, on-account persons.
#include "model_fixtures.h"
#include "pages/settlement/apis/side_service_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using kelo::test::kRemove;
using kelo::test::readWrite;

// Checks the records of the side services by a round trip of their golden answers, by single edits
// to those answers, and by short literal JSON for the smallest ones. Most keys tested here are
// required, so an answer lacking one fails as a whole, with an error that names the path to it.
TEST(SideServiceModels, golden_answers_round_trip) {
    test::expectRoundTrip("SaleExchangeGoodsListModel", readWrite<SaleExchangeGoodsListModel>);
    test::expectRoundTrip("IcCardInfoResp", readWrite<IcCardInfoResp>);
    test::expectRoundTrip("AssistantOnAccountPersonListResp", readWrite<AssistantOnAccountPersonListResp>);
}

TEST(SideServiceModels, edge_cases) {
    // num and exchangePrice get the same 2, but the count is written back as 2 and the price as
    // 2.0. The text given must therefore fit the type of the field.
    test::expectEdgeCases("SaleExchangeGoodsListModel", readWrite<SaleExchangeGoodsListModel>, {
        // Demanded although the checkout reads only "id" and "list".
        {"popFrameTitle", kRemove, "SaleExchangeGoodsListModel.popFrameTitle: missing", nullptr},
        {"detailTitle", "null", "SaleExchangeGoodsListModel.detailTitle: expected String, found null", nullptr},
        {"list/0/stock", kRemove, "SaleExchangeGoodsListModel.list: [0]: SaleExchangeGoodsListItem.stock: missing", nullptr},
        {"list/0/num", "2", nullptr, "2"},
        {"list/0/exchangePrice", "2", nullptr, "2.0"},
    });
    test::expectEdgeCases("IcCardInfoResp", readWrite<IcCardInfoResp>, {
        {"cardData", "null", "IcCardInfoResp.cardData: IcCardInfo: expected Map, found null", nullptr},
        {"cardData/status", kRemove, "IcCardInfoResp.cardData: IcCardInfo.status: missing", nullptr},
        {"cardData/denom", "100", nullptr, "100.0"},
    });
    // A negative surplusAmount is accepted and kept as it is, so code using it cannot count on
    // zero as the lower bound.
    test::expectEdgeCases("AssistantOnAccountPersonListResp", readWrite<AssistantOnAccountPersonListResp>, {
        {"list/0/openPayPassword", kRemove,
         "AssistantOnAccountPersonListResp.list: [0]: AssistantOnAccountPersonListItem.openPayPassword: missing", nullptr},
        {"list/0/surplusAmount", "-5", nullptr, "-5.0"},
    });
}

TEST(SideServiceModels, small_answers) {
    auto pay = ReserveOrderPaymentResp::fromJson(test::parseJson(R"({"payments":[3,1.7,2],"paymentWay":[1]})"));
    ASSERT_TRUE(pay);
    // The 1.7 is cut to 1, not rounded to 2, and the order of the list is kept.
    EXPECT_EQ(pay->payments, (QList<qint64>{3, 1, 2}));
    // paymentWay is required beside payments; a missing list is an error here, not an empty list.
    EXPECT_FALSE(ReserveOrderPaymentResp::fromJson(test::parseJson(R"({"payments":[1]})")));
    EXPECT_FALSE(ReserveCheckOrderPayResp::fromJson(test::parseJson(R"({})")));
    EXPECT_EQ(test::written(ReserveCheckOrderPayResp{true}.toJson()), R"({"payFinish":true})");

    ExchangeGoodsListReq q;
    q.deskId = 4;
    q.scene = 2;
    // The two unset members differ: cartType is written as null, memberId as 0.
    EXPECT_EQ(test::written(q.toJson()), R"({"cartType":null,"deskId":4,"scene":2,"memberId":0})");
    // An IC card that is not there still needs its card object.
    EXPECT_FALSE(IcCardInfoResp::fromJson(test::parseJson(R"({"hasCard":false})")));
}
