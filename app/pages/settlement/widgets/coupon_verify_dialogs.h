#pragma once
// The group-buy coupon dialogs of the checkout: a prepared Douyin or Meituan
// coupon's name, deal price, face value and units available, and how many
// units to use. A goods coupon's units go to the sale's lines through the
// coupon matching; a voucher is written into the request and re-priced.
//
//   showTiktokCouponVerifyDialog(page, notifiers, {.coupon = prepared, .maxNum = 2, .coupons = &matching});
#include "pages/settlement/flow/settlement_third_party_coupon.h"
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "router/navigator.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace kelo {

class KeloAddAndMinus;

struct CouponVerifyCommon {
    std::optional<qint64> maxNum;  // the most units usable now; none: the coupon's own count
    QPointer<SettlementThirdPartyCoupon> coupons;
    std::function<void()> clearMatchedGoodsCashDiscountList;  // the item discounts of the lines edited
};

struct TiktokCouponVerifyArgs {
    TiktokVerifyGoodsLsModel coupon;
    CouponVerifyCommon common;
};

struct MeituanCouponVerifyArgs {
    MeituanVerifyPrepareResp coupon;
    CouponVerifyCommon common;
};

// The frame both dialogs share: header, the four rows and the footer.
class CouponVerifyDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 480;
    static constexpr int dialogHeight = 340;

    qint64 useNum() const { return useNum_; }
    KeloAddAndMinus* stepper() const { return stepper_; }
    KeloDialogFooter* footer() const { return footer_; }
    QStringList rowTexts() const;

protected:
    CouponVerifyDialog(CheckoutNotifiers checkout, CouponVerifyCommon common, QString title, double deal, double face,
                       qint64 couponNum, QWidget* parent);
    virtual void confirm() = 0;
    void reconfirmAndClose();

    CheckoutNotifiers checkout_;
    CouponVerifyCommon common_;
    qint64 useNum_ = 0;

private:
    KeloAddAndMinus* stepper_;
    KeloDialogFooter* footer_;
    QList<QLabel*> values_;
};

class TiktokCouponVerifyDialog : public CouponVerifyDialog {
    Q_OBJECT
public:
    TiktokCouponVerifyDialog(CheckoutNotifiers checkout, TiktokCouponVerifyArgs args, QWidget* parent = nullptr);

protected:
    void confirm() override;

private:
    TiktokVerifyGoodsLsModel coupon_;
};

class MeituanCouponVerifyDialog : public CouponVerifyDialog {
    Q_OBJECT
public:
    MeituanCouponVerifyDialog(CheckoutNotifiers checkout, MeituanCouponVerifyArgs args, QWidget* parent = nullptr);

protected:
    void confirm() override;

private:
    MeituanVerifyPrepareResp coupon_;
};

Future<QVariant> showTiktokCouponVerifyDialog(const QWidget* context, CheckoutNotifiers checkout, TiktokCouponVerifyArgs args);
Future<QVariant> showMeituanCouponVerifyDialog(const QWidget* context, CheckoutNotifiers checkout, MeituanCouponVerifyArgs args);

}  // namespace kelo
