// The checkout's side state and the exchange-goods offers from the fixture back-end.
#include "checkout_test_support.h"
#include "pages/settlement/flow/exchange_goods_fetch.h"

using namespace kelo;

namespace {

constexpr const char* kExchange = "api/store/v1/assistant/exchangeGoods/list";

// One offer whose three attribute lists differ only in what is preselected: list 10 has default 2
// and nothing chosen, list 11 has the same default but value 1 chosen, and list 12 names a
// default, 99, that none of its values has.
Json offersAnswer(qint64 code) {
    GoodsExtraStruct hot, cold;
    hot.id = 1;
    hot.name = QStringLiteral("Hot");
    cold.id = 2;
    cold.name = QStringLiteral("Cold");
    GoodsExtraList withDefault;
    withDefault.defaultId = 2;
    withDefault.id = 10;
    withDefault.name = QStringLiteral("Temp");
    withDefault.values = {hot, cold};
    // Copied before value 1 is marked, and the third list is copied from withDefault too, so the
    // mark stays in this list alone.
    GoodsExtraList chosen = withDefault;
    chosen.id = 11;
    chosen.values[0].selected = true;
    GoodsExtraList noDefault = withDefault;
    noDefault.id = 12;
    noDefault.defaultId = 99;
    SaleExchangeGoodsListItem offer;
    offer.attributeList = {withDefault, chosen, noDefault};
    offer.goodsId = 201;
    offer.num = 3;
    SaleExchangeGoodsListModel data;
    data.id = 44;
    data.list = {offer};
    return Json::object({{"code", code}, {"msg", code ? "no" : "ok"}, {"data", data.toJson()}});
}

class SideStateTest : public test::CheckoutTest {};

}  // namespace

TEST_F(SideStateTest, print_flags_booking_times_and_remarks) {
    // The toggle: 1 becomes 0, anything else 1.
    for (auto [from, to] : {std::pair<qint64, qint64>{1, 0}, {0, 1}, {7, 1}}) {
        IsPrintRp choice;
        choice.setState(from);
        choice.handlePrintChoose();
        EXPECT_EQ(choice.state(), to) << from;
    }
    CheckoutSideState s;
    EXPECT_EQ(s.payPrintFlag(), 1);
    EXPECT_EQ(s.depositPrintFlag(), 1);
    s.setBookingTime(true, QStringLiteral("2026-12-17 12:00"));
    // An empty time reads back as "now", and setting it must leave the dine-in time as it was.
    s.setBookingTime(false, QString());
    EXPECT_EQ(s.bookingTimeFor(true), u"2026-12-17 12:00");
    EXPECT_EQ(s.bookingTimeFor(false), u"now");
    EXPECT_EQ(s.eatInBookingTime->state(), u"2026-12-17 12:00");
    s.eatInBookingTime->reset();
    EXPECT_EQ(s.bookingTimeFor(true), u"now");
    s.setGoodsRemark(QStringLiteral("u1"), QStringLiteral("less ice"));
    s.setGoodsRemark(QStringLiteral("u2"), QStringLiteral("hot"));
    // A second remark for u1 replaces the first in its place, so two entries remain and u1 is
    // still at index 0.
    s.setGoodsRemark(QStringLiteral("u1"), QStringLiteral("no ice"));
    ASSERT_EQ(s.goodsRemarks.size(), 2);
    EXPECT_EQ(s.goodsRemarks[0].remark, u"no ice");
    s.isPrint->handlePrintChoose();
    s.depositPrint->handlePrintChoose();
    EXPECT_EQ(s.payPrintFlag(), 0);
    EXPECT_EQ(s.depositPrintFlag(), 0);
    const IsPrintRp* before = s.isPrint.get();
    s.startVisit();
    EXPECT_NE(s.isPrint.get(), before) << "a new choice for each visit";
    EXPECT_EQ(s.payPrintFlag(), 1) << "ticked again on every visit";
    EXPECT_EQ(s.depositPrintFlag(), 1) << "ticked again on every visit";
    EXPECT_EQ(s.goodsRemarks.size(), 2) << "remarks outlive the page";
}

TEST_F(SideStateTest, exchange_offers_are_fetched_for_the_sale) {
    // Dine-in asks with scene 2 and otherwise scene 0, but cartType 1 goes out with scene 2 even
    // when dineIn is false. cartType 2 sends no request and the fetch yields false.
    const struct {
        qint64 cartType;
        bool dineIn;
        const char* query;  // "" when nothing is asked
    } cases[] = {
        {0, true, "cartType=0&deskId=5&scene=2&memberId=77"},
        {0, false, "cartType=0&deskId=5&scene=0&memberId=77"},
        {1, false, "cartType=1&deskId=5&scene=2&memberId=77"},
        {2, true, ""},
    };
    for (const auto& c : cases) {
        // Clears the back-end's rules and recorded requests, so the answer has to be added after
        // it and the list below holds this case's request only. It does not touch side.
        resetCheckout();
        answer(kExchange, offersAnswer(0));
        SaleExchangeGoodsListRp offers(side);
        const auto ok = settle(offers.fetch(c.cartType, 5, c.dineIn, 77));
        ASSERT_TRUE(ok);
        EXPECT_EQ(*ok, c.cartType != 2);
        const auto sentList = backend.requestsTo(QString::fromLatin1(kExchange));
        EXPECT_EQ(sentList.isEmpty() ? std::string() : sentList.front().query.toStdString(), c.query);
    }
    // The last case asked for nothing, so these are the offers an earlier case left in side.
    ASSERT_EQ(side.exchangeOffers.size(), 1);
    const auto& offer = side.exchangeOffers.front();
    EXPECT_EQ(side.exchangeGoodsId, 44);
    // The back-end sent num 3; the fetched offer starts at 0.
    EXPECT_EQ(offer.num, 0);
    QList<qint64> chosenIds;
    for (const auto& v : *offer.selectedAttrs) chosenIds << v.id;
    // List 10 gives its default 2, list 11 keeps the chosen 1 and list 12 adds nothing.
    EXPECT_EQ(chosenIds, (QList<qint64>{2, 1})) << "the default where none was chosen; the choice kept; no default, nothing";

    // A refused fetch leaves no offers.
    resetCheckout();
    // Side still holds the offer and id 44 from the cases above, so the checks below show that a
    // refusal clears them and does not merely skip storing.
    answer(kExchange, Json::object({{"code", 7}, {"msg", "no"}}));
    SaleExchangeGoodsListRp offers(side);
    EXPECT_EQ(settle(offers.fetch(0, 0, false, 0)), false);
    EXPECT_TRUE(side.exchangeOffers.isEmpty());
    EXPECT_EQ(side.exchangeGoodsId, 0);
}
