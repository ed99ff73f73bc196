/*
 * Opens a dialog with just its header, reads the order's detail once control returns to the event
 * loop, and then fills a scrolling list with one row per reduction. The constructor builds the
 * frame and queues load(); load() asks for the order and hands a good answer to show(), which lays
 * out what deskDiscountDetailRows() lists. That function keeps rows with nothing to show, and
 * show() filters them through DeskDiscountDetailRow::shown(). The list stays hidden until show()
 * has run, so a failed read leaves the header alone on screen.
 */
#include "pages/desk/desk_detail/page/desk_discount_detail_dialog.h"

#include "i18n/translations.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/order/api/order_api.h"
#include "pages/order/models/order_detail_models.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

QList<DeskDiscountDetailRow> deskDiscountDetailRows(const OrderDetailModel& o) {
    const auto& tx = t().desk.discount.detail;
    QList<DeskDiscountDetailRow> rows;
    rows.append({tx.tiktokVoucher, o.saleDouyinVerifyInfo.discountPrice});
    rows.append({tx.meituanVoucher, o.saleMeituanVerifyInfo.discountPrice});
    rows.append({tx.rounding, o.smallPriceDiscount});
    rows.append({tx.changePrice, o.changePriceDiscount});
    rows.append({o.cashierOrderDiscount.name, o.cashierOrderDiscount.discount});
    // One row for each item discount, so the length of the list varies from order to order.
    for (const CashierGoodsDiscount& d : o.cashierGoodsDiscount) rows.append({d.name, d.discount});
    rows.append({o.saleNdiscountInfo.label, o.saleNdiscountInfo.discountPrice});
    // Without limited-time data the amount is 0, which shown() then hides.
    rows.append({tx.limitedTimeSpecial, o.limitedTimeDiscountInfo ? o.limitedTimeDiscountInfo->discountPrice : 0});
    rows.append({t().order.detail.newcomerSpecial, o.newcomerDiscount});
    rows.append({deskDiscountFullTypeText(o.pluginFullReduceInfo.fullReduceType), o.pluginFullReduceInfo.discountprice});
    rows.append({tx.memberPriceDiscount, o.memberPriceDiscountInfo.discountPrice});
    // The fallback title matters: a row with an empty title is hidden even when its amount is
    // above 0.
    rows.append({o.memberCardDiscountInfo.name.isEmpty() ? tx.rightsCardDiscount : o.memberCardDiscountInfo.name,
                 o.memberCardDiscountInfo.discountPrice});
    // `false` is spelled out only to reach the fourth field, the remark, in the aggregate.
    rows.append({tx.memberLevelDiscount, o.memberEquity.equityPrice, false, o.memberEquity.name});
    rows.append({tx.memberLevelFreeShipping, o.memberEquity.equityFreightPrice, false, o.memberEquity.name});
    rows.append({tx.balanceEquityDiscount, o.balanceEquityDiscountInfo.discountPrice});
    rows.append({tx.rechargeDiscount, o.rechargeDiscountInfo.discountPrice});
    rows.append({tx.memberDay, o.memberDayDiscountInfo.discountPrice});
    rows.append({tx.birthdayDiscount, o.memberBirthdayDiscountInfo.discountPrice});
    rows.append({tx.friendsPriceDiscount, o.friendsPriceDiscountInfo.discountPrice});
    // Summed as decimals: 3.1 and 5 are 8.1, not 8.100000000000001.
    const double coupons = Decimal::add(o.coupon.coupon.discountPrice, o.coupon.freight.discountPrice);
    // The plus sign appears only when both coupons are joined: names A and B then read "A+B".
    const QString joined = o.coupon.joinCoupon && o.coupon.joinFreight ? u"+"_s : QString();
    rows.append({tx.couponDiscount, coupons, false, o.coupon.coupon.name + joined + o.coupon.freight.name});
    rows.append({tx.creditCashback, o.credit.discountPrice, false, tx.creditPoints(QString::number(o.credit.credit))});
    // The total is the order's own figure, not a sum of the rows above, and it comes last so that
    // it closes the list.
    rows.append({tx.orderDiscountAmount, o.discountPrice, true});
    return rows;
}

DeskDiscountDetailDialog::DeskDiscountDetailDialog(qint64 orderId, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent), orderId_(orderId) {
    setObjectName(u"deskDiscountDetailDialog"_s);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = t().desk.discount.detail.title, .padding = QMargins()}, body));
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    rows_ = new QWidget;
    rows_->setObjectName(u"deskDiscountDetailRows"_s);
    // show() casts this layout back to QVBoxLayout, so its type must stay the same in both places.
    new QVBoxLayout(rows_);
    rows_->layout()->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(rows_);
    scroll->hide();
    column->addWidget(scroll, 1);
    setChild(body);
    QPointer<DeskDiscountDetailDialog> self(this);
    // Queued, so the request starts after the constructor has returned; the pointer covers a
    // dialog closed before then.
    QMetaObject::invokeMethod(this, [self] { if (self) self->load(); }, Qt::QueuedConnection);
}

void DeskDiscountDetailDialog::load() {
    QPointer<DeskDiscountDetailDialog> self(this);
    OrderApi().orderDetailGet(orderId_, false).then(this, [self](const ApiOutcome<OrderDetailInterface>& r) {
        const OrderDetailInterface* a = r.taken();
        // A failed read, or an answer without data, ends here: the list stays hidden and
        // isLoaded() stays false.
        if (!self || !a || !a->data) return;
        self->show(*a->data);
    });
}

// Appends rows without clearing earlier ones, so it is meant to run once per dialog, as load()
// does. Its name hides QWidget::show() within this class.
void DeskDiscountDetailDialog::show(const OrderDetailModel& order) {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    auto* column = static_cast<QVBoxLayout*>(rows_->layout());
    column->setSpacing(8);
    for (const DeskDiscountDetailRow& r : deskDiscountDetailRows(order)) {
        if (!r.shown()) continue;
        auto* row = new QWidget(rows_);
        row->setObjectName(r.isTotal ? u"deskDiscountTotal"_s : u"deskDiscountRow"_s);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, r.isTotal ? 8 : 0, 0, r.isTotal ? 8 : 0);
        h->setSpacing(4);
        const int size = r.isTotal ? 16 : 14;
        const int weight = r.isTotal ? 600 : 400;
        h->addWidget(keloLabel(r.title + u' ', size, weight, KeloColor::text, row));
        auto* remark = keloLabel(r.remark, 12, 400, KeloColor::secondaryText, row);
        remark->setWordWrap(true);
        // Room for two lines of 18 pixels; a longer remark is cut off there.
        remark->setMaximumHeight(2 * 18);
        h->addWidget(remark, 1);
        // The minus sign is plain text in front of the amount, which is above 0 for each row that
        // gets this far.
        auto* amount = keloLabel(u"- "_s + CurrencyFormat::formatByRef(scope, r.amount), size, weight,
                                 r.isTotal ? KeloColor::danger : KeloColor::text, row);
        amount->setObjectName(u"deskDiscountAmount"_s);
        h->addWidget(amount);
        column->addWidget(row);
    }
    column->addStretch(1);
    // The scroll area is two levels up: setWidget() made its viewport the parent of rows_.
    rows_->parentWidget()->parentWidget()->show();
    loaded_ = true;
}

Future<QVariant> showDeskDiscountDetailDialog(const QWidget* context, qint64 orderId) {
    return KeloNavigator::showDialog(context, new DeskDiscountDetailDialog(orderId));
}

}  // namespace kelo

#include "moc_desk_discount_detail_dialog.cpp"
