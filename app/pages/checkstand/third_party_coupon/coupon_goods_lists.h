#pragma once
// The goods a prepared group-buy coupon may be used for, in the menu's left
// panel while the sale's left-panel key is "tiktokVerifyList" or
// "meituanVerifyList": the coupon's card on top (back arrow, platform badge,
// title, what is left and used, how many goods it applies to) and the goods
// as the menu's own tiles, which add as the grid's do; the sale then binds
// the coupon to what is added. The back arrow drops the coupon in hand and
// shows the goods grid again; lines already in the bag keep their coupons.
//
//   auto* list = new TiktokCouponVerifyGoodsLs;
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace kelo {

class CheckStandNotifier;
class GoodsListWrapper;
class KeloGlyphButton;
class KeloNoData;

enum class CouponPlatform { tiktok, meituan };

// TiktokCouponInfo and MeituanCouponInfo: the coupon card.
class CouponVerifyInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardHeight = 96;
    CouponVerifyInfo(CouponPlatform platform, QWidget* parent = nullptr);
    void setGoodsCount(int goodsCount);
    // Reads the coupon in hand again.
    void refresh(const CheckStandNotifier& sale);
    KeloGlyphButton* backButton() const { return back_; }
    QString titleText() const;
    QString countText() const;  // as read, without the highlighting
    QString goodsText() const;

private:
    CouponPlatform platform_;
    int goodsCount_ = 0;
    KeloGlyphButton* back_;
    QLabel* title_;
    QLabel* count_;
    QLabel* goods_;
    QString countPlain_;
};

class TiktokCouponInfo : public CouponVerifyInfo {
    Q_OBJECT
public:
    explicit TiktokCouponInfo(QWidget* parent = nullptr) : CouponVerifyInfo(CouponPlatform::tiktok, parent) {}
};

class MeituanCouponInfo : public CouponVerifyInfo {
    Q_OBJECT
public:
    explicit MeituanCouponInfo(QWidget* parent = nullptr) : CouponVerifyInfo(CouponPlatform::meituan, parent) {}
};

// TiktokCouponVerifyGoodsLs and MeituanCouponVerifyGoodsLs.
class CouponVerifyGoodsLs : public QWidget {
    Q_OBJECT
public:
    explicit CouponVerifyGoodsLs(CouponPlatform platform, QWidget* parent = nullptr);
    CouponVerifyInfo* card() const { return card_; }
    GoodsListWrapper* grid() const { return grid_; }
    bool showsEmptyState() const;
    // Drops the coupon in hand and shows the goods grid.
    void dropCoupon();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CheckStandNotifier* sale() const;
    void redraw();

    CouponPlatform platform_;
    bool started_ = false;
    CouponVerifyInfo* card_;
    QStackedLayout* body_;
    GoodsListWrapper* grid_;
    QWidget* emptyBox_;
};

class TiktokCouponVerifyGoodsLs : public CouponVerifyGoodsLs {
    Q_OBJECT
public:
    explicit TiktokCouponVerifyGoodsLs(QWidget* parent = nullptr) : CouponVerifyGoodsLs(CouponPlatform::tiktok, parent) {}
};

class MeituanCouponVerifyGoodsLs : public CouponVerifyGoodsLs {
    Q_OBJECT
public:
    explicit MeituanCouponVerifyGoodsLs(QWidget* parent = nullptr) : CouponVerifyGoodsLs(CouponPlatform::meituan, parent) {}
};

}  // namespace kelo
