#pragma once
// The three dialogs in which the cashier chooses which of the member's rights
// the order uses: the tier benefit (on or off), one rights card, and either
// one non-stackable coupon or several stackable ones. Each keeps its choice
// while open and on Confirm writes it into the request and confirms again;
// the answer decides what applies, and the next opening starts from it.
//
//   showCouponsRightDialog(page, env.checkout);
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "utils/future.h"
#include "widgets/common/kelo_tap_area.h"

#include <QVariant>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace kelo {

class KeloDialogFooter;
class KeloKeyedChildren;

// "<goodsId>_<specId>" of an order line, "<goodsId>_<optionId>" of a coupon's goods.
QString couponGoodsKey(qint64 goodsId, qint64 specOrOption);

// The coupon dialog's choice.
struct CouponChoice {
    qint64 selectedCouponId = 0;                // the chosen non-stackable coupon, 0 for none
    QList<AssistantOrderCoupon> selectedCoupons;  // the chosen stackable ones, in tap order
    qint64 applicableGoodsCount = 0;             // units any listed coupon applies to

    // What the answer applied, with the applicable units counted.
    static CouponChoice fromAnswer(const OrderConfirmModel& answer);
    bool isSelected(qint64 couponId) const;
    // The most coupons of the coupon's template an order may take; 0: no limit.
    static qint64 templateLimit(const AssistantOrderCoupon& coupon);
    // Whether the coupon's tile takes no tap; `freeKey` gets the first of its
    // goods keys that chosen coupons have not used up.
    bool disabled(const AssistantOrderCoupon& coupon, const QList<AssistantConfirmOrderGoods>& goods,
                  std::optional<QString>* freeKey = nullptr) const;
    // A tap on an enabled tile: a stackable coupon is added or taken off, a
    // single one chosen or cleared; choosing one kind drops the other.
    void select(const AssistantOrderCoupon& coupon, const std::optional<QString>& key);
};

// The coupons the dialog offers: all but shipping coupons, in the answer's order.
QList<AssistantOrderCoupon> offeredCoupons(const OrderConfirmModel* answer);

class LevelRightDialog : public QWidget {
    Q_OBJECT
public:
    explicit LevelRightDialog(CheckoutNotifiers checkout, QWidget* parent = nullptr);
    bool selected() const { return selected_; }
    QWidget* tile() const { return tile_; }
    KeloDialogFooter* footer() const;
    void toggle();
    void confirm();

private:
    CheckoutNotifiers checkout_;
    bool selected_ = false;
    QWidget* tile_ = nullptr;
    class KeloAlertCustom* alert_ = nullptr;
};

// One tile of the card and coupon grids, drawn by itself: a member may hold hundreds.
class RightTile : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr int tileWidth = 306;
    static constexpr int tileHeight = 146;  // 2.1 : 1
    struct Content {
        QString value, unit;  // coupons: the amount and its unit
        QString title, line1, line2, footnote;
        bool selected = false;
        bool disabled = false;
        QColor background;     // invalid: the light tile
        bool lightText = false;
    };
    explicit RightTile(Content content, QWidget* parent = nullptr);
    const Content& content() const { return content_; }
    // Another answer's or choice's content, in this tile.
    void show(const Content& content);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content content_;
};

class RightGridDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 700;
    static constexpr int dialogHeight = 500;
    RightGridDialog(const QString& title, CheckoutNotifiers checkout, QWidget* parent = nullptr);
    const QList<RightTile*>& tiles() const { return tiles_; }
    KeloDialogFooter* footer() const { return footer_; }
    virtual void confirm() = 0;

protected:
    // Fills the grid again from the answer and the choice.
    void rebuild();
    virtual QList<RightTile::Content> contents() const = 0;
    virtual QString emptyText() const = 0;
    virtual void tap(int index) = 0;
    const OrderConfirmModel* answer() const { return checkout_.confirm ? checkout_.confirm->answer() : nullptr; }

    CheckoutNotifiers checkout_;

private:
    class QScrollArea* scroll_ = nullptr;
    QWidget* host_ = nullptr;
    QWidget* gridHost_ = nullptr;
    QWidget* emptyBox_ = nullptr;  // made at the first rebuild, with the dialog's empty text
    KeloKeyedChildren* tileKeyed_ = nullptr;
    int stretchRow_ = 0;
    KeloDialogFooter* footer_ = nullptr;
    QList<RightTile*> tiles_;
};

class MemberRightCardDialog : public RightGridDialog {
    Q_OBJECT
public:
    explicit MemberRightCardDialog(CheckoutNotifiers checkout, QWidget* parent = nullptr);
    qint64 selectedCardId() const { return selectedCardId_; }
    void confirm() override;

protected:
    QList<RightTile::Content> contents() const override;
    QString emptyText() const override;
    void tap(int index) override;

private:
    qint64 selectedCardId_ = 0;
};

class CouponsRightDialog : public RightGridDialog {
    Q_OBJECT
public:
    explicit CouponsRightDialog(CheckoutNotifiers checkout, QWidget* parent = nullptr);
    const CouponChoice& choice() const { return choice_; }
    void confirm() override;

protected:
    QList<RightTile::Content> contents() const override;
    QString emptyText() const override;
    void tap(int index) override;

private:
    CouponChoice choice_;
};

Future<QVariant> showLevelRightDialog(const QWidget* context, CheckoutNotifiers checkout);
Future<QVariant> showMemberRightCardDialog(const QWidget* context, CheckoutNotifiers checkout);
Future<QVariant> showCouponsRightDialog(const QWidget* context, CheckoutNotifiers checkout);

}  // namespace kelo
