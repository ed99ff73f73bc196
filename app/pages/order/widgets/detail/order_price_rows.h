#pragma once
// The money side of one order as rows of data: the tabs the price panel
// offers, the bill rows of its pay, revenue and refund tabs (with the shared
// block of discount rows), the coupon and refund totals, and the labels the
// rows use. The panel draws these rows; tests read them directly.
//
//   for (const PriceRow& row : payInfoRows(order)) if (row.shown()) ...
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/models/order_detail_models.h"

#include <QList>
#include <QString>

namespace kelo {

// How a row looks. Plain and deduction rows hide at 0; emphasised and
// always-shown rows stay; sub-rows are grey, indented and hide at 0.
enum class PriceRowKind {
    plain,
    deduction,
    emphasised,
    emphasisedDeduction,
    alwaysShown,
    alwaysShownDeduction,
    subRow,
    subRowDeduction,
    separator,
    expectedIncome,  // the expected income with its help bubble; always shown
};

struct PriceRow {
    PriceRowKind kind = PriceRowKind::plain;
    QString title;
    QString subTitle;
    double amount = 0;

    bool isMinus() const;
    bool isEmphasised() const;
    bool isSubRow() const;
    bool showWhenZero() const;
    // False for a row the bill row would hide (its amount is 0).
    bool shown() const;
    bool operator==(const PriceRow&) const = default;
};

// "plain", "deduction" ... as written in test tables.
QString priceRowKindName(PriceRowKind kind);

struct PriceTab {
    PriceInfoType type = PriceInfoType::payInfo;
    QString label;
    int width = 80;
};

// The tabs offered for the order, in order; never empty.
QList<PriceTab> priceInfoTabs(const OrderDetailModel& order, bool isNewDataOrder, bool chinese);
// The tab drawn for `selected`: itself when offered, else the first offered.
PriceInfoType shownPriceTab(const QList<PriceTab>& tabs, PriceInfoType selected);

// The "Coupons" total: the coupons when they joined, then the freight.
double orderCouponTotal(const OrderDetailCoupon& coupon);
// The coupon sub-rows: the coupons when they joined, then the freight when it joined.
QList<OrderDetailCouponInfo> orderCouponSubRows(const OrderDetailCoupon& coupon);

// Four refund parts added innermost pair first.
double refundGoodsTotal(const OrderDetailRefundPriceInfo& info);
double refundOnlyTotal(const OrderDetailRefundPriceInfo& info);
double partRefundOnlyTotal(const OrderDetailRefundPriceInfo& info);

QString priceDeliveryFeeLabel(qint64 orderType);
QString priceDeliveryFeeDiscountLabel(qint64 orderType);
QString priceMemberDiscountLabel(const QString& name);
QString pricePlatformPayLabel(qint64 source);
QString priceAmountDueLabel(const OrderDetailModel& order);

QList<PriceRow> payInfoRows(const OrderDetailModel& order);
QList<PriceRow> businessIncomeRows(const OrderDetailModel& order);
QList<PriceRow> refundInfoRows(const OrderDetailModel& order);
QList<PriceRow> priceRowsOf(const OrderDetailModel& order, PriceInfoType type);

}  // namespace kelo
