/*
 * Works out the texts, amounts and rows of the order detail from the loaded order, with no widgets
 * involved. Each function takes its input as arguments and answers a new value; no state is kept
 * between calls, and apart from the arguments only the current translations are read. Coupon
 * tagging works on copies of the lines, and its tags are put into words by a separate function.
 * The share breakdown answers the same PriceRow type as the price panel, so the rule that hides
 * rows at 0 holds there too. Money is added through Decimal rather than as plain doubles wherever
 * several amounts meet.
 */
#include "pages/order/widgets/detail/order_detail_values.h"

#include "i18n/translations.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"

namespace kelo {

namespace {

// The pointer leads into the list itself, so it may be used only until something is appended; the
// callers count it up at once. It is nullptr when no tag has the id.
ThirdCouponInfo* tagWithId(QList<ThirdCouponInfo>& tags, const QString& id) {
    for (ThirdCouponInfo& tag : tags)
        if (tag.couponId == id) return &tag;
    return nullptr;
}

// Compares the whole record, not just the id. Where a price is optional, two absent prices are
// equal, but an absent one and a 0 are not.
bool sameDouyinCoupon(const OrderDetailSaleDouyinVerifyInfoCouponInfo& a,
                      const OrderDetailSaleDouyinVerifyInfoCouponInfo& b) {
    return a.couponId == b.couponId && a.md5 == b.md5 && a.skuId == b.skuId && a.title == b.title &&
           a.discountPrice == b.discountPrice && a.payAmount == b.payAmount;
}

}  // namespace

QList<OrderDetailGoodsItem> thirdCouponVerifyGoodsDealer(QList<OrderDetailGoodsItem> lines,
                                                         const OrderDetailSaleDouyinVerifyInfo* douyin,
                                                         const OrderDetailSaleMeituanVerifyInfo* meituan) {
    // The working list is a copy that shrinks as coupons are given out, so the caller's record is
    // not touched. A missing record or a missing list leaves it empty, and no Douyin tag is made.
    QList<OrderDetailSaleDouyinVerifyInfoCouponInfo> working;
    if (douyin && douyin->douyinVerifyCouponInfo) working = *douyin->douyinVerifyCouponInfo;
    // Has to be a named local: the reference below binds to it when there is no Meituan record,
    // and must stay valid through the whole loop.
    const QList<OrderDetailSaleMeituanVerifyInfoCouponInfo> noMeituan;
    const auto& meituanCoupons = meituan ? meituan->meituanVerifyCouponInfo : noMeituan;
    for (OrderDetailGoodsItem& line : lines) {
        // Tags that came with the line are dropped first, otherwise the counts below would go on
        // from the old ones.
        line.thirdCouponList.clear();
        // The coupons this line may take are those left when its turn begins.
        const QList<OrderDetailSaleDouyinVerifyInfoCouponInfo> atStart = working;
        for (const auto& coupon : atStart) {
            if (coupon.md5 != line.md5) continue;
            // Tags are gathered by sku: a second coupon of the same sku raises the count from 1 to
            // 2 instead of adding a second tag. For this reason the tag's couponId holds the sku
            // id here, not the coupon's own id.
            if (ThirdCouponInfo* tag = tagWithId(line.thirdCouponList, coupon.skuId)) {
                ++tag->count;
                continue;
            }
            line.thirdCouponList.append({ThirdCouponType::tiktok, coupon.title, 1, coupon.skuId});
            // Removes one entry equal to the coupon and stops, as the index no longer fits once
            // the list has shifted. The loop outside walks the snapshot, so the removal does not
            // disturb it.
            for (qsizetype i = 0; i < working.size(); ++i) {
                if (sameDouyinCoupon(working[i], coupon)) {
                    working.removeAt(i);
                    break;
                }
            }
        }
        for (const auto& coupon : meituanCoupons) {
            if (coupon.md5 != line.md5) continue;
            // The id is turned into text because a tag keeps its id as a string. Three coupons
            // with id 7 on one line give a single tag with count 3.
            const QString id = QString::number(coupon.meituanCouponId);
            if (ThirdCouponInfo* tag = tagWithId(line.thirdCouponList, id))
                ++tag->count;
            else
                line.thirdCouponList.append({ThirdCouponType::meituan, coupon.title, 1, id});
        }
    }
    return lines;
}

bool isPlatformSource(const std::optional<qint64>& source) { return !source || *source != 0; }

bool isPlatformOrderDetail(const std::optional<OrderDetailModel>& detail) {
    return !detail || isPlatformSource(detail->vazovevOrder.vazovevSource);
}

QString goodsQuantityText(const OrderDetailGoodsItem& line, bool isPart, const QString& symbol) {
    QString text;
    if (!isPart) text = CurrencyFormat::format(line.unitPrice, {.symbol = symbol});
    text += QStringLiteral(" x ");
    // A line of goods type 2 shows its weight with the weight unit, and its total does not appear.
    // Other types show the total with the line's unit.
    if (line.goodsType == 2)
        text += numberText(line.weightValue) + line.weightUnitText;
    else
        text += QString::number(line.total) + line.unit;
    return text;
}

double goodsOrderAmount(const OrderDetailGoodsItem& line) { return Decimal::add(line.subtotal, line.discountPrice); }

QString thirdCouponTagText(const ThirdCouponInfo& tag) {
    return tag.name + QStringLiteral("  x") + QString::number(tag.count);
}

QList<PriceRow> spliceShareRows(const OrderDetailSpliceOrderDish& d) {
    const auto& tr = t().order.detail;
    using K = PriceRowKind;
    QList<PriceRow> rows;
    // Rows are added without a test for 0, since PriceRow::shown hides plain and deduction rows at
    // 0.
    const auto add = [&rows](PriceRowKind kind, const QString& title, double amount, const QString& sub = {}) {
        rows.append(PriceRow{kind, title, sub, amount});
    };
    add(K::plain, tr.packFee, d.packPrice);
    add(K::plain, tr.deliveryFee, d.deliveryPrice);
    add(K::deduction, tr.tiktokDeal, d.saleDouyinVerifyInfo.discountPrice);
    add(K::deduction, tr.tiktokVoucher, d.saleDouyinVoucherVerifyInfo ? d.saleDouyinVoucherVerifyInfo->discountPrice : 0);
    add(K::deduction, tr.meituanDeal, d.saleMeituanVerifyInfo.discountPrice);
    add(K::deduction, tr.meituanVoucher, d.saleMeituanVoucherVerifyInfo.discountPrice);
    add(K::deduction, d.saleNdiscountInfo.label, d.saleNdiscountInfo.discountPrice);
    // Tested for more than 0 here because the row's own rule hides only an exact 0 and would show
    // a negative amount.
    if (d.limitedTimeDiscountInfo && d.limitedTimeDiscountInfo->discountPrice > 0)
        add(K::deduction, tr.limitedTimeSpecial, d.limitedTimeDiscountInfo->discountPrice);
    add(K::deduction, tr.newcomerSpecial, d.newcomerDiscount);
    add(K::deduction, orderFullTypeText(d.pluginFullReduceInfo.fullReduceType), d.pluginFullReduceInfo.discountprice);
    add(K::deduction, tr.memberPriceDiscount, d.memberPriceDiscountInfo.discountPrice);
    add(K::deduction, d.memberCardDiscountInfo.name, d.memberCardDiscountInfo.discountPrice);
    add(K::deduction, tr.memberLevelDiscount, d.memberEquity.equityPrice, d.memberEquity.name);
    add(K::deduction, tr.memberLevelFreeShipping, d.memberEquity.equityFreightPrice, d.memberEquity.name);
    add(K::deduction, tr.balanceEquityDiscount, d.balanceEquityDiscountInfo.discountPrice);
    add(K::deduction, tr.friendPriceDiscount, d.friendsPriceDiscountInfo.discountPrice);
    add(K::deduction, tr.birthdayDiscount, d.memberBirthdayDiscountInfo.discountPrice);
    add(K::deduction, tr.memberDay, d.memberDayDiscountInfo.discountPrice);
    add(K::deduction, tr.deliveryFeeDiscount, d.deliveryDiscountInfo.discountPrice, d.deliveryDiscountInfo.name);
    // The plus sign appears only when both the coupon and the free delivery are joined; the two
    // names are put in whatever the flags say.
    const QString couponSub = d.coupon.coupon.name +
                              (d.coupon.joinCoupon && d.coupon.joinFreight ? QStringLiteral("+") : QString()) +
                              d.coupon.freight.name;
    // Both discounts are added in cents and divided back: 1.1 and 2.2 become 110 and 220, together
    // 330, which gives 3.3.
    const double couponCents =
        Decimal::add(Decimal::multi(d.coupon.coupon.discountPrice, 100), Decimal::multi(d.coupon.freight.discountPrice, 100));
    add(K::deduction, tr.couponDiscount, Decimal::div(couponCents, 100), couponSub);
    add(K::deduction, tr.pointsDiscount, d.credit.discountPrice, tr.points(QString::number(d.credit.credit)));
    add(K::deduction, tr.spliceDiscount, d.discountData.spliceOrderDiscount);
    return rows;
}

QString orderDetailHeadline(const std::optional<OrderDetailModel>& detail, bool platform) {
    const auto& tr = t().order.detail;
    // The order type is looked at before the platform flag, so types 4 and 3 never show a number.
    // Without a detail both tests fail and the number is "-".
    if (detail && detail->orderType == 4) return orderStateText(4, detail->state);
    if (detail && detail->orderType == 3) return detail->payCodeName;
    const QString code = detail ? detail->code : QStringLiteral("-");
    return platform ? tr.serialNo(code) : tr.pickupNo(code);
}

QString orderDeskTitle(const OrderDetailModel& o) {
    if (o.storeDeskTitle.isEmpty()) return {};
    // Built from the inside out: the desk first, then the area and then the floor are put in
    // front. An empty area or a floor of 0 or less is left out together with its bar.
    QString title = o.storeDeskTitle;
    if (!o.storeAreaName.isEmpty()) title = o.storeAreaName + QStringLiteral(" | ") + title;
    if (o.storeFloorName > 0)
        title = t().order.detail.floorLabel(QString::number(o.storeFloorName)) + QStringLiteral(" | ") + title;
    return title;
}

qint64 orderItemCount(const OrderDetailModel& order) {
    qint64 count = 0;
    // Weighed lines count by their total as well, not by their weight.
    for (const OrderDetailGoodsItem& line : order.goods) count += line.total;
    return count;
}

double orderPaidAmount(const OrderDetailModel& o) {
    const QList<Number> terms = {o.payPrice,
                                 o.iccardInfo.price,
                                 o.balance.discountPrice,
                                 customPayPriceSum(o.customPayData, o.customPayPrice),
                                 o.onAccountPrice,
                                 o.reserveDeskDepositDeductPrice};
    // One method fewer than terms: six amounts need five additions. A term added to the list is
    // counted in without a change here.
    const QList<DecimalMethod> adds(terms.size() - 1, DecimalMethod::add);
    const Result<Number> sum = Decimal::getNumPro(adds, terms, 2);
    if (sum) return sum.value().toReal();
    // Reached only when the decimal sum fails; the same terms are then added as plain doubles,
    // without rounding.
    double plain = 0;
    for (const Number& n : terms) plain += n.toReal();
    return plain;
}

QString orderDeliveryMethodText(const OrderDetailModel& o, bool platform) {
    if (!platform) return o.deliveryTypeText;
    // An absent delivery type is read as 0, so it counts as platform delivery; only -1 means the
    // merchant delivers.
    return o.vazovevOrder.deliveryType.value_or(0) == -1 ? t().order.deliveryInfo.merchantSelfDelivery
                                                         : t().order.deliveryInfo.platformDelivery;
}

}  // namespace kelo
