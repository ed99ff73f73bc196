#include "pages/desk/desk_detail/desk_order_spread.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace kelo {

namespace {

// An entry covering `units` units, moved from the pool to the copy that takes them.
template <typename Entry>
qint64 take(qint64& lineUnits, Entry& pooled) {
    const qint64 units = std::min(lineUnits, pooled.goodsNum);
    lineUnits -= units;
    pooled.goodsNum -= units;
    return units;
}

}  // namespace

void spreadDeskOrderDiscounts(DeskOrderDetail& detail) {
    // Cashier discounts pooled per line and discount, in the order their keys came.
    std::vector<AssistantOrderCashierDiscountJoinGoods> cashier;
    QHash<QString, std::size_t> cashierAt;
    for (const AssistantOrderCashierDiscountJoinGoods& e : detail.cashierDiscountGoods) {
        const QString key = e.md5 + u"__" + QString::number(e.cashierDiscountId);
        if (auto it = cashierAt.constFind(key); it != cashierAt.cend()) {
            cashier[*it].goodsNum += e.goodsNum;
        } else {
            cashierAt.insert(key, cashier.size());
            cashier.push_back(e);
        }
    }
    // One Douyin coupon covers one unit; the later of two for a line wins.
    QHash<QString, AssistantSaleDouyinVerifyReqSelectedCouponInfo> douyin;
    for (const auto& c : detail.saleDouyinVerifySelectedCoupon) douyin.insert(c.md5, c);
    // Each Meituan coupon of a line covers one unit more.
    QHash<QString, AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituan;
    for (const auto& c : detail.saleMeituanVerifySelectedCoupon) {
        auto it = meituan.find(c.md5);
        if (it == meituan.end()) {
            auto first = c;
            first.goodsNum = 1;
            meituan.insert(c.md5, first);
        } else {
            it->goodsNum = it->goodsNum.value_or(0) + 1;
        }
    }

    for (auto order = detail.addGoodsOrder.rbegin(); order != detail.addGoodsOrder.rend(); ++order) {
        QList<AssistantAddGoodsItem> lines;
        lines.reserve(order->addGoods.size());
        for (AssistantAddGoodsItem& item : order->addGoods) {
            if (item.state != 0) {
                lines.append(item);
                continue;
            }
            for (AssistantOrderCashierDiscountJoinGoods& e : cashier) {
                if (e.md5 != item.md5 || e.goodsNum <= 0) continue;
                AssistantAddGoodsItem part = item;
                part.num = take(item.num, e);
                // The copy records the units it carries, not what the pool keeps for older lines.
                part.cashierDiscount = e;
                part.cashierDiscount->goodsNum = part.num;
                lines.append(part);
            }
            // A line whose units the discounts took has no unit left for a coupon.
            if (auto it = douyin.find(item.md5); it != douyin.end() && item.num > 0) {
                item.num -= 1;
                AssistantAddGoodsItem part = item;
                part.num = 1;
                part.tiktokDiscount = *it;
                lines.append(part);
                douyin.erase(it);
            }
            if (auto it = meituan.find(item.md5); it != meituan.end() && item.num > 0) {
                AssistantAddGoodsItem part = item;
                qint64 left = it->goodsNum.value_or(0);
                const qint64 units = std::min(item.num, left);
                item.num -= units;
                left -= units;
                part.num = units;
                part.meituanDiscount = *it;
                part.meituanDiscount->goodsNum = units;
                lines.append(part);
                if (left <= 0) meituan.erase(it);
                else it->goodsNum = left;
            }
            if (item.num > 0) lines.append(item);
        }
        lines.removeIf([](const AssistantAddGoodsItem& l) { return l.num <= 0; });
        order->addGoods = std::move(lines);
    }
}

qint64 nextUnNumberedNoOf(const DeskOrderDetail& detail) {
    qint64 highest = 0;
    for (const AssistantAddGoodsOrder& order : detail.addGoodsOrder)
        for (const AssistantAddGoodsItem& item : order.addGoods) {
            const QStringList parts = item.uuid.split(u':');
            if (parts.size() < 2 || parts[1] != u"-100" || item.goodsName.size() < 2) continue;
            bool ok = false;
            const qint64 n = item.goodsName.left(2).toLongLong(&ok);
            if (ok && n > highest) highest = n;
        }
    return highest + 1;
}

}  // namespace kelo
