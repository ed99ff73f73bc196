// What makes an order's refund record the proof of a refund whose answer
// was lost: every field the request sent, as the record shows it; a record
// that differs in any one of them (another terminal's refund of the same
// order made otherwise, an earlier refund of other units) is not it.
#include "pages/order/refund/refund_submission.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;
using namespace Qt::Literals::StringLiterals;

namespace refund_submission_test {

using Price = BrandOrderRefundDetailsNewItemRefundPriceItem;
using Record = BrandOrderRefundDetailsNewItem;

struct Case {
    const char* what;
    std::function<void(Record&)> change;
    bool isIt;
};

// An item refund of two milk teas (less ice) and a burger, reason 上错菜:
// 30 in cash and 12 to a custom tender, the store's split of the rest left to it.
RefundAsked itemsAsked() {
    return {.refundType = 1,
            .channel = 5,
            .reason = u"上错菜"_s,
            .lines = {{.goodsName = u"茉莉奶绿"_s, .attribute = {u"少冰"_s}, .units = 2}, {.goodsName = u"鸡腿堡"_s, .units = 1}},
            .tenders = {{&Price::refundCashPrice, 30}, {&Price::refundCustomPrice, 12}, {&Price::refundOnAccountPrice, 0}},
            .customAmounts = {12},
            .shownAmount = 50};
}

// Its record as the store keeps it: the goods in another order, a WeChat part of the store's own split.
Record itemsRecord() {
    Record r;
    r.refundNo = u"TK0001"_s;
    r.refundChannel = 5;
    r.refundReason = u"上错菜"_s;
    r.refundType = 1;
    r.refundGoods = {{.goodsName = u"鸡腿堡"_s, .refundPrice = 20, .refundTotal = 1},
                     {.attribute = {u"少冰"_s}, .goodsName = u"茉莉奶绿"_s, .refundPrice = 24, .refundTotal = 2}};
    r.refundPrice.refundCashPrice = 30;
    r.refundPrice.refundCustomPrice = 12;
    r.refundPrice.refundWechatPrice = 8;
    r.refundPrice.refundPayPrice = 50;
    r.refundPrice.refundCustomData = QList<RefundCustomDataItem>{{.refundCustomType = u"团购券"_s, .refundCustomPrice = 12}};
    return r;
}

TEST(RefundRecordIs, an_item_refunds_record_shows_every_field_it_sent) {
    const Case cases[] = {
        {"as sent", [](Record&) {}, true},
        {"another reason", [](Record& r) { r.refundReason = u"顾客不想要了"_s; }, false},
        {"refund and restock", [](Record& r) { r.refundType = 2; }, false},
        {"another channel", [](Record& r) { r.refundChannel = 1; }, false},
        {"the whole order cancelled", [](Record& r) { r.allRefund = 1; }, false},
        {"a partial refund", [](Record& r) { r.refundType = 3; r.refundPartType = 1; }, false},
        {"a unit fewer of a line", [](Record& r) { r.refundGoods[1].refundTotal = 1; }, false},
        {"a line more", [](Record& r) { r.refundGoods.append({.goodsName = u"薯条"_s, .refundTotal = 1}); }, false},
        {"the same goods of another spec", [](Record& r) { r.refundGoods[1].attribute = {u"正常冰"_s}; }, false},
        {"another cash amount", [](Record& r) { r.refundPrice.refundCashPrice = 20; }, false},
        {"another custom total", [](Record& r) { r.refundPrice.refundCustomPrice = 10; }, false},
        {"the custom amount over two tenders",
         [](Record& r) { r.refundPrice.refundCustomData = QList<RefundCustomDataItem>{{.refundCustomPrice = 6}, {.refundCustomPrice = 6}}; },
         false},
        {"an on-account part it did not send", [](Record& r) { r.refundPrice.refundOnAccountPrice = 5; }, false},
        {"by another operator, at another time", [](Record& r) { r.manager = u"店长"_s; r.createTime = u"2026-12-18 10:00:00"_s; }, true},
    };
    for (const Case& c : cases) {
        Record r = itemsRecord();
        c.change(r);
        EXPECT_EQ(refundRecordIs(r, itemsAsked()), c.isIt) << c.what;
    }
}

// A partial refund by items of the latte, the cover charge and the delivery
// fee: 20 by WeChat and 19 in cash.
RefundAsked partialAsked() {
    return {.partType = 1,
            .channel = 5,
            .reason = u"做错了"_s,
            .lines = {{.goodsName = u"拿铁"_s, .attribute = {u"大杯"_s}}},
            .serviceFees = {21},
            .delivery = true,
            .tenders = {{&Price::refundAlipayPrice, 0}, {&Price::refundBalancePrice, 0}, {&Price::refundCashPrice, 19},
                        {&Price::refundCustomPrice, 0}, {&Price::refundWechatPrice, 20}},
            .shownAmount = 39};
}

Record partialRecord() {
    Record r;
    r.refundNo = u"TK0002"_s;
    r.refundChannel = 5;
    r.refundReason = u"做错了"_s;
    r.refundType = 3;
    r.refundPartType = 1;
    r.refundGoods = {{.attribute = {u"大杯"_s}, .goodsName = u"拿铁"_s, .refundPrice = 28}};
    r.serviceFee = {{.name = u"茶位费"_s, .orderGoodsId = 21, .refundPrice = 5}};
    r.refundPrice.refundPayDeliveryPrice = 6;
    r.refundPrice.refundCashPrice = 19;
    r.refundPrice.refundWechatPrice = 20;
    r.refundPrice.refundPayPrice = 39;
    return r;
}

TEST(RefundRecordIs, a_partial_refunds_record_shows_its_mode_lines_and_every_tender_it_sent) {
    const Case cases[] = {
        {"as sent", [](Record&) {}, true},
        {"a custom amount", [](Record& r) { r.refundPartType = 0; }, false},
        {"an item refund", [](Record& r) { r.refundType = 1; r.refundPartType.reset(); }, false},
        {"another line", [](Record& r) { r.refundGoods[0] = {.goodsName = u"可颂"_s, .refundPrice = 18}; }, false},
        {"a line more", [](Record& r) { r.refundGoods.append({.goodsName = u"可颂"_s, .refundPrice = 18}); }, false},
        {"another service fee", [](Record& r) { r.serviceFee[0].orderGoodsId = 22; }, false},
        {"no line at all",
         [](Record& r) { r.refundGoods.clear(); r.serviceFee.clear(); r.refundPrice.refundPayDeliveryPrice = 0; }, false},
        {"only the delivery fee named", [](Record& r) { r.refundGoods.clear(); r.serviceFee.clear(); }, true},
        // The amount did not reach the cover charge and the delivery fee: the store names the latte alone.
        {"the lines the amount reached", [](Record& r) { r.serviceFee.clear(); r.refundPrice.refundPayDeliveryPrice = 0; }, true},
        {"the same amount on other tenders",
         [](Record& r) { r.refundPrice.refundCashPrice = 20; r.refundPrice.refundWechatPrice = 19; }, false},
        {"another reason", [](Record& r) { r.refundReason.clear(); }, false},
    };
    for (const Case& c : cases) {
        Record r = partialRecord();
        c.change(r);
        EXPECT_EQ(refundRecordIs(r, partialAsked()), c.isIt) << c.what;
    }
    // A custom amount is spread by the store: whatever lines its record names.
    RefundAsked amount = partialAsked();
    amount.partType = 0;
    amount.lines.clear();
    amount.serviceFees.clear();
    amount.delivery = false;
    Record spread = partialRecord();
    spread.refundPartType = 0;
    EXPECT_TRUE(refundRecordIs(spread, amount));
}

TEST(RefundAsked, the_same_refund_is_every_field_a_record_shows_alike) {
    RefundAsked again = itemsAsked();
    again.shownAmount = 49;  // what was on screen is no field of the record
    std::swap(again.lines[0], again.lines[1]);
    EXPECT_TRUE(itemsAsked().sameRefund(again));
    const std::pair<const char*, std::function<void(RefundAsked&)>> changes[] = {
        {"another unit", [](RefundAsked& a) { a.lines[0].units = 1; }},
        {"another reason", [](RefundAsked& a) { a.reason = u"顾客不想要了"_s; }},
        {"another type", [](RefundAsked& a) { a.refundType = 2; }},
        {"another cash part", [](RefundAsked& a) { a.tenders[0].second = 29; }},
        {"a partial refund", [](RefundAsked& a) { a.partType = 1; }},
    };
    for (const auto& [what, change] : changes) {
        RefundAsked other = itemsAsked();
        change(other);
        EXPECT_FALSE(itemsAsked().sameRefund(other)) << what;
    }
}

}  // namespace refund_submission_test
