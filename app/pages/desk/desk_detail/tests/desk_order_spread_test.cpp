// The loaded order spread over its lines: every discounted or coupon-covered
// part of a line is a line of its own, the newest add-order takes discounts
// first, leftovers carry to older lines, returned lines stay untouched; and
// the next open item's number after the table's highest.
#include "pages/desk/desk_detail/desk_order_spread.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_order_spread_test {

namespace {

// Builds small orders in memory, spreads their discounts in place and compares a short text form
// of the result with the text expected. The builders fill just a few fields, and orderOf wraps
// lines into add-orders. The two shown overloads turn the changed detail into one string per
// add-order, so a table row states a whole outcome, including the order of the split lines. The
// last test reuses the builders but compares a plain number.
AssistantAddGoodsItem line(qint64 id, const QString& md5, qint64 num, qint64 state = 0) {
    AssistantAddGoodsItem item;
    item.id = id;
    item.md5 = md5;
    item.num = num;
    item.state = state;
    item.goodsName = u"dish"_s;
    return item;
}

AssistantOrderCashierDiscountJoinGoods cashier(const QString& md5, qint64 discountId, qint64 units) {
    AssistantOrderCashierDiscountJoinGoods d;
    d.md5 = md5;
    d.cashierDiscountId = discountId;
    d.goodsNum = units;
    return d;
}

AssistantSaleDouyinVerifyReqSelectedCouponInfo douyin(const QString& md5, const QString& code) {
    AssistantSaleDouyinVerifyReqSelectedCouponInfo c;
    c.md5 = md5;
    c.encryptedCode = code;
    return c;
}

AssistantSaleMeituanVerifyReqSelectedCouponInfo meituan(const QString& md5, const QString& code) {
    AssistantSaleMeituanVerifyReqSelectedCouponInfo c;
    c.md5 = md5;
    c.code = code;
    c.goodsNum = 7;  // the pool counts coupons, not what each says
    return c;
}

// One line as "id:num" with its discount: c<discount id>, d<code>, m<code>.
QString shown(const AssistantAddGoodsItem& l) {
    // The suffixes follow in the fixed order c, d, m, so a line that wrongly held two discounts
    // would show both and fail the comparison. Two units under discount 9 read "1:2 c9", two plain
    // ones "1:2".
    QString s = QString::number(l.id) + u':' + QString::number(l.num);
    if (l.cashierDiscount) s += u" c" + QString::number(l.cashierDiscount->cashierDiscountId);
    if (l.tiktokDiscount) s += u" d" + l.tiktokDiscount->encryptedCode;
    if (l.meituanDiscount) s += u" m" + l.meituanDiscount->code;
    return s;
}

QStringList shown(const DeskOrderDetail& d) {
    QStringList out;
    for (const AssistantAddGoodsOrder& o : d.addGoodsOrder) {
        QStringList lines;
        for (const AssistantAddGoodsItem& l : o.addGoods) lines << shown(l);
        out << lines.join(u", ");
    }
    return out;
}

// Each inner list becomes one add-order, appended as given, so the last list is the newest batch.
DeskOrderDetail orderOf(QList<QList<AssistantAddGoodsItem>> batches) {
    DeskOrderDetail d = DeskOrderDetail::empty();
    for (auto& b : batches) {
        AssistantAddGoodsOrder o;
        o.addGoods = b;
        d.addGoodsOrder.append(o);
    }
    return d;
}

}  // namespace

TEST(DeskOrderSpread, discounts_and_coupons_become_lines_of_their_own) {
    struct Case {
        const char* what;
        DeskOrderDetail detail;
        QStringList expected;  // one row per add-order, oldest first
    };
    std::vector<Case> cases;
    {
        DeskOrderDetail d = orderOf({{line(1, u"a"_s, 5)}});
        d.cashierDiscountGoods = {cashier(u"a"_s, 9, 2)};
        cases.push_back({"2 of 5 units discounted: the discounted copy first", d, {u"1:2 c9, 1:3"_s}});
    }
    {
        // The newest batch takes the discount first; what it cannot hold carries to the older one.
        DeskOrderDetail d = orderOf({{line(1, u"a"_s, 4)}, {line(2, u"a"_s, 2)}});
        d.cashierDiscountGoods = {cashier(u"a"_s, 9, 1), cashier(u"a"_s, 9, 2)};
        cases.push_back({"3 units over a newer line of 2: the rest goes to the older", d, {u"1:1 c9, 1:3"_s, u"2:2 c9"_s}});
    }
    {
        DeskOrderDetail d = orderOf({{line(1, u"a"_s, 3)}});
        d.cashierDiscountGoods = {cashier(u"a"_s, 9, 1), cashier(u"a"_s, 4, 1)};
        cases.push_back({"two discounts on one line, in the order they came", d, {u"1:1 c9, 1:1 c4, 1:1"_s}});
    }
    {
        DeskOrderDetail d = orderOf({{line(1, u"a"_s, 3)}});
        // The second coupon replaces the first instead of adding to it, so one unit is covered,
        // not two.
        d.saleDouyinVerifySelectedCoupon = {douyin(u"a"_s, u"x"_s), douyin(u"a"_s, u"y"_s)};
        cases.push_back({"two Douyin coupons for one line: the later, on one unit", d, {u"1:1 dy, 1:2"_s}});
    }
    {
        DeskOrderDetail d = orderOf({{line(1, u"a"_s, 4)}, {line(2, u"a"_s, 2)}});
        // Each entry counts as one unit, so the pool is 3: the newer line takes 2, the older 1.
        // Both copies show p, the first code, whereas with Douyin the last one wins.
        d.saleMeituanVerifySelectedCoupon = {meituan(u"a"_s, u"p"_s), meituan(u"a"_s, u"q"_s), meituan(u"a"_s, u"r"_s)};
        cases.push_back({"three Meituan coupons over a line of 2: one left for the older", d, {u"1:1 mp, 1:3"_s, u"2:2 mp"_s}});
    }
    {
        DeskOrderDetail d = orderOf({{line(1, u"a"_s, 2, -1), line(2, u"b"_s, 1)}});
        d.cashierDiscountGoods = {cashier(u"a"_s, 9, 2)};
        d.saleDouyinVerifySelectedCoupon = {douyin(u"a"_s, u"x"_s)};
        cases.push_back({"a returned line keeps its units and gets nothing", d, {u"1:2, 2:1"_s}});
    }
    {
        DeskOrderDetail d = orderOf({{line(1, u"a"_s, 2)}});
        // The 2 discounted units use up the line before the coupon's turn, so x lands nowhere, and
        // the entry for zz finds no line.
        d.cashierDiscountGoods = {cashier(u"a"_s, 9, 2), cashier(u"zz"_s, 9, 3)};
        d.saleDouyinVerifySelectedCoupon = {douyin(u"a"_s, u"x"_s)};
        cases.push_back({"discounted whole: no unit left for a coupon; unknown md5s ignored", d, {u"1:2 c9"_s}});
    }
    // The reference is not const because the spread rewrites the detail it is given.
    for (Case& c : cases) {
        spreadDeskOrderDiscounts(c.detail);
        EXPECT_EQ(shown(c.detail), c.expected) << c.what;
    }
}

TEST(DeskOrderSpread, a_copy_records_the_units_it_carries) {
    DeskOrderDetail d = orderOf({{line(1, u"a"_s, 2)}, {line(2, u"a"_s, 1)}});
    // Of the 3 units the newer line takes 1 and the older 2. Each copy must state its own share,
    // not the 3 of the source entry.
    d.cashierDiscountGoods = {cashier(u"a"_s, 9, 3)};
    spreadDeskOrderDiscounts(d);
    // ASSERT ends the test here if no discount was attached, because the next line dereferences
    // it.
    ASSERT_TRUE(d.addGoodsOrder[0].addGoods[0].cashierDiscount);
    EXPECT_EQ(d.addGoodsOrder[0].addGoods[0].cashierDiscount->goodsNum, 2);
    ASSERT_TRUE(d.addGoodsOrder[1].addGoods[0].cashierDiscount);
    EXPECT_EQ(d.addGoodsOrder[1].addGoods[0].cashierDiscount->goodsNum, 1);
}

TEST(DeskOrderSpread, the_next_open_item_follows_the_highest_number_at_the_table) {
    struct Case {
        const char* what;
        // As the rows show, an item counts when -100 is the second part of its uuid and its name
        // begins with two digits. So 99Tea under 7:5 is passed over, 03 and 11 give 11 + 1 = 12,
        // and with no item that counts the answer is 1.
        QList<std::pair<QString, QString>> items;  // uuid, name
        qint64 next;
    } cases[] = {
        {"none", {{u"7:12:0"_s, u"Tea"_s}}, 1},
        {"03 and 11", {{u"7:-100:a"_s, u"03Item"_s}, {u"7:-100:b"_s, u"11Item"_s}, {u"7:5"_s, u"99Tea"_s}}, 12},
        {"names too short or not numbered", {{u"7:-100:a"_s, u"5"_s}, {u"7:-100:b"_s, u"x1Item"_s}}, 1},
        {"uuid without a goods id", {{u"-100"_s, u"40Item"_s}}, 1},
    };
    for (const Case& c : cases) {
        QList<AssistantAddGoodsItem> items;
        for (const auto& [uuid, name] : c.items) {
            AssistantAddGoodsItem i = line(1, u"m"_s, 1);
            i.uuid = uuid;
            i.goodsName = name;
            items << i;
        }
        EXPECT_EQ(nextUnNumberedNoOf(orderOf({items})), c.next) << c.what;
    }
}

}  // namespace desk_order_spread_test
