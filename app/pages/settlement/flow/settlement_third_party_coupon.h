#pragma once
// Douyin and Meituan goods coupons chosen at checkout: which lines a
// prepared coupon fits, how many of its units can be used, and the units
// attached to lines, the dearest lines first. The next confirm sends them.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "provider/notifier.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <functional>

namespace kelo {

class SettlementThirdPartyCoupon : public Notifier {
    Q_OBJECT
public:
    explicit SettlementThirdPartyCoupon(std::function<void()> reconfirm, QObject* parent = nullptr);
    ~SettlementThirdPartyCoupon() override;

    // Stores the lines and attaches the chosen coupons to them (the first one shown per line).
    QList<GoodsCartStruct> goodsLsSet(QList<GoodsCartStruct> lines);
    qint64 checkIfTiktokCouponCanUse(const TiktokVerifyGoodsLsModel& coupon);
    qint64 checkIfMeituanCouponCanUse(const MeituanVerifyPrepareResp& coupon);
    void tiktokCouponVerify(const TiktokVerifyGoodsLsModel& coupon, qint64 n);
    void meituanCouponVerify(const MeituanVerifyPrepareResp& coupon, qint64 n);
    void tiktokCouponDel();
    void meituanCouponDel();
    void clear();

    QList<GoodsCartStruct> goodsLs;
    QList<TiktokVerifySelectedCoupon> tiktokCouponLs;  // one entry per unit
    QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituanCouponLs;
    JsonMap<QList<TiktokVerifySelectedCoupon>> tiktokCouponMap;  // by line md5
    JsonMap<QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>> meituanCouponMap;
    QList<GoodsCartStruct> matchedGoodsLs;  // dearest first
    qint64 tiktokCanUseNum = 0;
    qint64 meituanCanUseNum = 0;
    qint64 matchedGoodsNum = 0;
    qint64 otherTiktokNum = 0;
    qint64 otherMeituanNum = 0;
    qint64 tiktokSameCouponNum = 0;
    qint64 meituanSameCouponNum = 0;
    qint64 freeGoodsNum = 0;
    bool hasFreeGoods = false;

private:
    void resetCheck();
    // The matched lines (indices into goodsLs) as matchedGoodsLs, dearest first, equal prices in cart order.
    void setMatched(QList<qsizetype> matched);
    qint64 meituanUnitsOn(const QString& md5) const;
    qint64 tiktokUnitsOn(const QString& md5) const;
    std::function<void()> reconfirm_;
};

}  // namespace kelo
