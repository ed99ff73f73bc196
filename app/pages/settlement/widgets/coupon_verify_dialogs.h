#pragma once
// The group-buy coupon dialogs of the checkout: a prepared Douyin or Meituan
// coupon's name, deal price, face value and units available, and how many
// units to use. A goods coupon's units go to the sale's lines through the
// coupon matching; a voucher is written into the request and re-priced.
// Before them, the code entry of the checkout: the coupon's code typed or
// scanned into one field, prepared with the back-end by the caller.
//
//   showThirdPartyCouponCodeInputDialog(page, [](const QString& code) { return prepare(code); })
//       .then(page, [](DialogResult r) { if (r == 1) opened(); });
//   showTiktokCouponVerifyDialog(page, notifiers, {.coupon = prepared, .maxNum = 2, .coupons = &matching});
#include "pages/settlement/flow/settlement_third_party_coupon.h"
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "router/navigator.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace kelo {

class KeloAddAndMinus;
class KeloTextController;
class KeloTextField;

// The group-buy code entry opened from the checkout's Meituan and TikTok
// tiles: at most 15 characters from the keypad (digits and delete at the
// cursor), the keyboard or a scan gun. Confirm with an empty field does
// nothing; otherwise `prepare` looks the code up (the cart engine keeps the
// coupon) and the dialog closes with 1 once it was found, else stays as typed.
class ThirdPartyCouponCodeInputDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 520;
    static constexpr int maxCodeLength = 15;

    explicit ThirdPartyCouponCodeInputDialog(std::function<Future<bool>(const QString& code)> prepare,
                                             QWidget* parent = nullptr);

    KeloTextController* controller() const { return controller_; }
    KeloTextField* field() const { return field_; }
    void pressKey(const QString& keyText, KeloKeyboardKeyType keyType);
    void confirm();

private:
    std::function<Future<bool>(const QString&)> prepare_;
    KeloTextController* controller_;
    KeloTextField* field_;
};

Future<DialogResult> showThirdPartyCouponCodeInputDialog(const QWidget* context,
                                                         std::function<Future<bool>(const QString& code)> prepare);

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
