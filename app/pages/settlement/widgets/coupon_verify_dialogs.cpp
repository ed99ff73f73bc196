/*
 * Lets the cashier choose how many units of a prepared coupon to use and applies them to the
 * checkout. The shared base builds the rows and the stepper, whose changes land in useNum_, and
 * its footer calls the virtual confirm, where the two subclasses differ. Each confirm splits by
 * coupon type: a goods coupon goes to the coupon matching and the dialog closes, while a voucher
 * is edited into a copy of the request's list, written back and re-priced through
 * reconfirmAndClose. Where confirm returns before either path is finished, the dialog stays open.
 */
#include "pages/settlement/widgets/coupon_verify_dialogs.h"

#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace kelo {

// With a coupon count of zero or less useNum_ starts at 0, and while it is 0 neither confirm
// override applies anything.
CouponVerifyDialog::CouponVerifyDialog(CheckoutNotifiers checkout, CouponVerifyCommon common, QString title, double deal,
                                       double face, qint64 couponNum, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), checkout_(std::move(checkout)), common_(std::move(common)) {
    // One unit to start with, when there is one.
    useNum_ = couponNum > 0 ? 1 : 0;
    const auto& tr = t().settlement.couponDialog;
    ProviderScope* scope = ProviderScope::of(this);
    auto money = [scope](double v) { return CurrencyFormat::formatByRef(scope, Number(v)); };
    const QString available = common_.maxNum
                                  ? tr.availableCountWithMax(QString::number(couponNum), QString::number(*common_.maxNum))
                                  : tr.availableCountOnly(QString::number(couponNum));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tr.title, .padding = QMargins(0, 0, 0, 0)}));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(14);
    const QString labels[] = {tr.couponName, tr.desc, tr.availableCount, tr.useCount};
    const QString values[] = {title, tr.dealAndFaceValue(money(deal), money(face)), available};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(keloLabel(labels[i], 14, 400, KeloColor::secondaryText, nullptr), i, 0,
                        Qt::AlignLeft | (i == 3 ? Qt::AlignVCenter : Qt::AlignTop));
        // There are four labels but only three values, since the last row holds the stepper. The
        // loop has to stop here, before it would read values[3].
        if (i == 3) break;
        QLabel* value = keloLabel(values[i], 14, i == 0 ? 600 : 400, KeloColor::text, nullptr);
        // A QLabel left on its default format guesses rich text from the content, so a title
        // containing tags would be drawn as markup.
        value->setTextFormat(Qt::PlainText);  // the platform's coupon title
        value->setWordWrap(true);
        grid->addWidget(value, i, 1);
        values_ << value;
    }
    // A given maxNum takes the place of the coupon's own count as the ceiling: with 5 units and a
    // maxNum of 2 the stepper stops at 2, and without maxNum it stops at 5.
    const int max = int(common_.maxNum.value_or(couponNum));
    stepper_ = new KeloAddAndMinus({.value = int(useNum_), .max = max, .min = 1, .showValue = true});
    // The confirm overrides read useNum_ and not the stepper, so this connection is what carries
    // the cashier's choice to them.
    connect(stepper_, &KeloAddAndMinus::changed, this, [this](const QString&, int value) { useNum_ = value; });
    grid->addWidget(stepper_, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(1);
    // confirm is pure virtual in this class. The lambda defers the call to a tap, when the
    // subclass part of the object exists.
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }});
    column->addWidget(footer_);
    setChild(body);
}

QStringList CouponVerifyDialog::rowTexts() const {
    QStringList out;
    for (QLabel* l : values_) out << l->text();
    return out;
}

// Callers write their voucher list into the request first, so that the re-pricing started here
// takes it in. The answer is not awaited: the dialog closes at once, whatever the outcome.
void CouponVerifyDialog::reconfirmAndClose() {
    if (checkout_.confirm) checkout_.confirm->orderConfirm();
    KeloNavigator::pop(this);
}

TiktokCouponVerifyDialog::TiktokCouponVerifyDialog(CheckoutNotifiers checkout, TiktokCouponVerifyArgs args, QWidget* parent)
    : CouponVerifyDialog(std::move(checkout), std::move(args.common), args.coupon.title, args.coupon.payAmount,
                         args.coupon.originalAmount, args.coupon.couponNum, parent),
      coupon_(std::move(args.coupon)) {}

void TiktokCouponVerifyDialog::confirm() {
    // A cap below one gets a message, unlike the silent returns that follow for no units or no
    // goods entries.
    if (common_.maxNum && *common_.maxNum < 1) {
        KeloNavigator::showToast(this, t().settlement.couponDialog.tiktokExhausted);
        return;
    }
    if (useNum_ <= 0) return;
    const QList<SaleDouyinVerifyCertificatePrepareItem> map = coupon_.goodsMap.value_or(QList<SaleDouyinVerifyCertificatePrepareItem>{});
    if (map.isEmpty()) return;
    if (coupon_.couponType == 0) {
        // The item discounts are cleared before the coupon is matched to the lines; keep that
        // order. Both collaborators are optional, and this branch does not re-confirm the order
        // itself.
        if (common_.clearMatchedGoodsCashDiscountList) common_.clearMatchedGoodsCashDiscountList();
        if (common_.coupons) common_.coupons->tiktokCouponVerify(coupon_, useNum_);
        KeloNavigator::pop(this);
        return;
    }
    // A voucher: one per unit, from the coupon's codes in order; its earlier vouchers are replaced.
    QHash<QString, SaleDouyinVerifyCertificatePrepareItem> byCode;
    QSet<qint64> certificates;
    for (const auto& item : map) {
        // Two lookups from one pass: byCode finds the entry for a chosen code, and certificates
        // tells which vouchers already in the request belong to this coupon. If a code repeats,
        // the last entry wins.
        byCode.insert(item.encryptedCode, item);
        certificates.insert(item.certificateId);
    }
    if (!checkout_.request) return;
    OrderConfirmReq& req = checkout_.request->state();
    QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo> list =
        req.saleDouyinVerifySelectedVoucherCoupon.value_or(QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{});
    // Dropping this coupon's earlier vouchers makes a second confirm replace the first. With codes
    // A, B and C, using 2 records A and B; confirming again with 1 leaves only A. Vouchers with
    // other certificates stay in the list.
    list.removeIf([&](const auto& v) { return certificates.contains(v.certificateId.value_or(0)); });
    // Bounded by the number of codes too, so a larger useNum_ adds only as many vouchers as there
    // are codes.
    for (qint64 i = 0; i < useNum_ && i < coupon_.encryptedCode.size(); ++i) {
        const SaleDouyinVerifyCertificatePrepareItem pick =
            byCode.value(coupon_.encryptedCode[int(i)], SaleDouyinVerifyCertificatePrepareItem{});
        list << AssistantSaleDouyinVerifyReqSelectedCouponInfo{.couponId = 0,
                                                               .encryptedCode = pick.encryptedCode,
                                                               .md5 = QString(),
                                                               .skuId = pick.skuId,
                                                               .title = coupon_.title,
                                                               .verifyToken = coupon_.verifyToken,
                                                               .orderId = coupon_.orderId,
                                                               .couponNo = coupon_.couponNo,
                                                               .certificateId = pick.certificateId,
                                                               .goodsIds = coupon_.goodsIds,
                                                               .originalAmount = coupon_.originalAmount,
                                                               .productId = coupon_.productId,
                                                               .isOld = 0};
    }
    // The list was edited as a copy, because the request's field may have been empty, so nothing
    // takes effect until this assignment. It must come before the re-confirm.
    req.saleDouyinVerifySelectedVoucherCoupon = list;
    reconfirmAndClose();
}

MeituanCouponVerifyDialog::MeituanCouponVerifyDialog(CheckoutNotifiers checkout, MeituanCouponVerifyArgs args,
                                                     QWidget* parent)
    : CouponVerifyDialog(std::move(checkout), std::move(args.common), args.coupon.title, args.coupon.price,
                         args.coupon.nominalValue, args.coupon.couponNum, parent),
      coupon_(std::move(args.coupon)) {}

void MeituanCouponVerifyDialog::confirm() {
    if (useNum_ <= 0) return;
    // Here type 1 marks the goods coupon, whereas the Douyin dialog tests for type 0; the two
    // values are not interchangeable.
    if (coupon_.couponType == 1) {
        if (common_.clearMatchedGoodsCashDiscountList) common_.clearMatchedGoodsCashDiscountList();
        if (common_.coupons) common_.coupons->meituanCouponVerify(coupon_, useNum_);
        KeloNavigator::pop(this);
        return;
    }
    if (!checkout_.request) return;
    OrderConfirmReq& req = checkout_.request->state();
    QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo> list =
        req.saleMeituanVerifySelectedVoucherCoupon.value_or(QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo>{});
    // Vouchers are kept as one entry per code with a count, and a repeat adds to that count
    // instead of replacing it: 2 units recorded and 1 more confirmed gives 3. The iterator points
    // into the local copy, which is written back below.
    auto same = std::find_if(list.begin(), list.end(), [this](const auto& v) { return v.code == coupon_.code; });
    if (same != list.end())
        same->num += useNum_;
    else
        list << AssistantSaleMeituanVerifySelectedVoucherCouponInfo{
            .code = coupon_.code, .meituanCouponId = coupon_.meituanCouponId, .num = useNum_, .isOld = 0, .title = coupon_.title};
    req.saleMeituanVerifySelectedVoucherCoupon = list;
    reconfirmAndClose();
}

Future<QVariant> showTiktokCouponVerifyDialog(const QWidget* context, CheckoutNotifiers checkout, TiktokCouponVerifyArgs args) {
    return KeloNavigator::showDialog(context, new TiktokCouponVerifyDialog(std::move(checkout), std::move(args)));
}

Future<QVariant> showMeituanCouponVerifyDialog(const QWidget* context, CheckoutNotifiers checkout, MeituanCouponVerifyArgs args) {
    return KeloNavigator::showDialog(context, new MeituanCouponVerifyDialog(std::move(checkout), std::move(args)));
}

}  // namespace kelo

#include "moc_coupon_verify_dialogs.cpp"
