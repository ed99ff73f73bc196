#pragma once
// One cart line drawn as a row: thumbnail with badges, name and amount, tags,
// option text with the count or weight, set-meal parts, group-buy coupons,
// the item cash discount and the remark. Every screen that lists cart lines
// uses it: the bag ("menu"), the parked-order drawer ("stash"), the
// settlement pages ("settlement", "settlementReverse") and the desk's
// order-discount page ("deskDiscount").
//
//   auto* row = new CsOrderGoods(line, {.from = u"menu"_s, .onTap = [=] { edit(i); }}, list);
//
// CsOrderGoods follows the sale state's line being edited (the highlight of
// selectable lines); CsOrderGoodsItem is the view itself, which the customer
// display builds directly as a display-only line (interactive false).
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "widgets/common/kelo_tap_area.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kelo {

class CsLineCashDiscountTag;
class CsLineReverseStrip;
class CsLineThumbBadge;
class GoodsRemark;
class KeloElidedLabel;
class KeloImage;
class KeloKeyedChildren;

struct CsOrderGoodsArgs {
    QString from;                                // screen key, see the file comment
    std::function<void()> onTap;                 // a tap anywhere on the line
    std::function<void()> onCashDiscountRemove;  // replaces the default removal of the item discount
    std::optional<bool> showRemark;              // absent: false
    std::optional<bool> selectable;              // absent: false
    int index = 0;                               // compared with the line being edited
    int reverseStatus = 0;                       // 0 none, 1 added, -1 returned, -999 voided
    std::optional<QHash<QString, QString>> remarkMap;  // by line uuid, shown instead of the stored remarks
    std::optional<bool> remarkEditable;                // absent: true
    // Coupons chosen for this line at checkout (the settlement page passes them).
    QList<TiktokVerifySelectedCoupon> chosenTiktok;
    QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> chosenMeituan;
    // The money symbol; empty: the store's. The customer display passes its own.
    QString currencySymbol;
    // Whether counts carry the sales unit (the open-item setting); absent: read
    // from the global state on interactive lines.
    std::optional<bool> orderUnit;
};

class CsOrderGoodsItem : public KeloTapArea {
    Q_OBJECT
public:
    CsOrderGoodsItem(const GoodsCartStruct& goods, const CsOrderGoodsArgs& args, bool interactive = false,
                     int editingIndex = 0, QWidget* parent = nullptr);

    // Spec, attributes, then add-ons with " x" and their number, joined by
    // "/", without a leading "/".
    static QString optionText(const GoodsCartStruct& goods);
    // The amount the line shows (member prices, settlement unit price).
    static double lineAmount(const GoodsCartStruct& goods, const QString& from);
    // "x 1.5kg" for a weighed line, "x 2 " plus the unit word otherwise.
    static QString countText(const GoodsCartStruct& goods, bool interactive, bool orderUnit);
    // The label of an item cash discount by its kind.
    static QString cashDiscountLabel(const AssistantCashierDiscountJoinGoods& info);
    // 36 in the bag (room for the close icon), else 10, plus 8 per Latin
    // letter or digit and 12 per other character of the label.
    static int cashDiscountTagWidth(const QString& label, const QString& from);
    // The discount's colour, opaque; #5369F8 when empty or not six hex digits.
    static QColor discountColor(const QString& color);

    bool highlighted() const { return highlighted_; }
    // The line became, or stopped being, the one being edited: the background
    // and the notches follow in place (a press on the line goes on).
    void setHighlighted(bool on);
    // The line again, with new figures or a new look (a picture, a tag, a
    // badge, a coupon, the item discount, the remark): the view there is
    // shows it, so a press on the line, its swipe and the list's place stay.
    void showLine(const GoodsCartStruct& goods, const CsOrderGoodsArgs& args);

signals:
    // The close icon of the item cash discount, before the default removal.
    void cashDiscountRemoveRequested();

protected:
    void onTap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Shows goods_ with args_ in the frame there is, in the current language:
    // a part shown for the first time is made, one no longer shown is hidden.
    void showParts();
    void removeCashDiscount();
    // Whether counts carry the sales unit now.
    bool shownOrderUnit() const;

    GoodsCartStruct goods_;
    CsOrderGoodsArgs args_;
    bool interactive_;
    bool highlighted_ = false;
    QVBoxLayout* outer_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QVBoxLayout* right_ = nullptr;
    QHBoxLayout* optionRow_ = nullptr;
    QVBoxLayout* notJoinSlot_ = nullptr;
    QVBoxLayout* couponSlot_ = nullptr;
    QVBoxLayout* discountSlot_ = nullptr;
    QVBoxLayout* remarkSlot_ = nullptr;
    QWidget* thumbBox_ = nullptr;
    KeloImage* thumb_ = nullptr;
    std::array<CsLineThumbBadge*, 3> badges_{};  // set meal, weighed, exchange
    CsLineReverseStrip* strip_ = nullptr;
    KeloElidedLabel* name_ = nullptr;
    QLabel* amount_ = nullptr;
    QLabel* notJoin_ = nullptr;
    KeloKeyedChildren* tags_ = nullptr;
    QLabel* options_ = nullptr;
    QLabel* count_ = nullptr;
    KeloKeyedChildren* parts_ = nullptr;
    KeloKeyedChildren* coupons_ = nullptr;
    QWidget* discountRow_ = nullptr;
    CsLineCashDiscountTag* discountTag_ = nullptr;
    QLabel* discountAmount_ = nullptr;
    GoodsRemark* remark_ = nullptr;
};

// The line as the cashier's screens show it: interactive, highlighted while
// it is the sale state's line being edited (when selectable).
class CsOrderGoods : public QWidget {
    Q_OBJECT
public:
    CsOrderGoods(const GoodsCartStruct& goods, CsOrderGoodsArgs args, QWidget* parent = nullptr);

    CsOrderGoodsItem* item() const { return item_; }
    // The line again after a new answer or a push: whatever changed in it
    // goes into the view there is, so a press on the line survives. The
    // highlight follows the line being edited.
    void showLine(const GoodsCartStruct& goods, CsOrderGoodsArgs args);

protected:
    bool event(QEvent* event) override;

private:
    void attach();
    // A view when there is none; else the highlight follows the line being edited.
    void rebuild();
    // Whether a row of `args` is highlighted while `editingIndex` is the line being edited.
    static bool litAt(const CsOrderGoodsArgs& args, qint64 editingIndex);

    GoodsCartStruct goods_;
    CsOrderGoodsArgs args_;
    QPointer<CheckStandNotifier> sale_;
    qint64 shownIndex_ = -2;
    CsOrderGoodsItem* item_ = nullptr;
};

}  // namespace kelo
