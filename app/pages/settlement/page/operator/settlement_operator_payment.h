#pragma once
// The payment section of the operator column: one tile per pay method the
// order, the store and the terminal allow, in a fixed order (scan, QR, cash,
// balance, prepaid card, Meituan, TikTok, on-account, then the store's own
// methods), flowing in rows 26 apart with 12 between rows. Before a dialog
// opens the tile runs its checks: a remaining amount of exactly 0 is offered
// to be settled at once, balance pay may not be mixed with other payments
// while balance-bound rights apply, group-buy coupons need a line that can
// take them. The scan and QR tiles take no tap while their pay road runs and
// for 500 ms after it.
#include "pages/settlement/page/settlement_env.h"

#include <QList>
#include <QWidget>

namespace kelo {

class KeloFlowLayout;
class KeloKeyedChildren;
class SettlementOperatorBtn;

enum class PayTileKind { scan, qr, cash, balance, icCard, meituan, tiktok, onAccount, custom };

struct PayTile {
    PayTileKind kind;
    int customIndex = -1;  // the store's method, for custom tiles
    bool operator==(const PayTile&) const = default;
};

struct PayTilesInput {
    QList<qint64> paymentWay;  // of the confirm answer; empty without one
    PaySettings paySettings;
    bool hasMember = false;
    QString meituanStoreId;
    QString douyinStoreId;
    bool thirdCouponVerify = false;
    bool reverseCheckout = false;
    QStringList permissions;
    qint64 personOnAccount = 0;
    int customMethods = 0;
};

QList<PayTile> payTiles(const PayTilesInput& in);

// The gate of every tile: false (after offering "Pay Now") when nothing is left to pay.
bool canUsedPaymentWay(const QWidget* context, const SettlementEnv& env);
// True when balance pay must not start now (the conflict prompt was shown).
Future<bool> checkBalancePaymentConflict(const QWidget* context, const SettlementEnv& env);

class SettlementOperatorPayment : public QWidget {
    Q_OBJECT
public:
    static const QColor tileBlue;    // #4787F0
    static const QColor customFill;  // #DADEFF
    static constexpr int tileGap = 26;
    static constexpr int rowGap = 12;
    static constexpr qint64 payGuardMs = 500;

    explicit SettlementOperatorPayment(SettlementEnv env, QWidget* parent = nullptr);

    const QList<PayTile>& tiles() const { return tiles_; }
    QList<SettlementOperatorBtn*> tileButtons() const { return buttons_; }
    SettlementOperatorBtn* tileButton(PayTileKind kind) const;
    bool isPaying() const { return paying_; }

    // Starts the scan ("wechatScanned") or QR ("wechatPrimaryScan") pay road.
    void thirdPaymentPay(const QString& type);
    QList<GoodsCartStruct> shoppingList() const;
    bool checkUnRefundedReCheckout() const;
    // Each true when the coupon road is refused (a toast told why).
    bool checkIsThirdCouponUsedInPayLater() const;
    bool checkDouyinCoupons() const;
    bool checkMeituanCoupons() const;
    // The coupon the code entry prepared into the sale: its checks, then its
    // verify dialog (a set coupon with the units the cart can take).
    void couponFound(bool meituan);

    void rebuild();

private:
    void tap(const PayTile& tile);
    void tapCustom(const CustomPayment& method);
    void balanceRoad();
    void toast(const QString& text) const;

    SettlementEnv env_;
    bool reverseCheckout_ = false;
    qint64 personOnAccount_ = 0;
    bool paying_ = false;
    QList<PayTile> tiles_;
    QList<SettlementOperatorBtn*> buttons_;
    KeloFlowLayout* flow_;
    KeloKeyedChildren* tileKeyed_;
};

}  // namespace kelo
