#pragma once
// The add-goods dialog's footer: on the left the price line (price, unit,
// struck plain price, market-price and exclusive tags, the n-th-item
// activity) over the chosen options; on the right the hold-dish box (desk
// mode) and the buttons Pay Now or Delete, Override (market-price goods) and
// Add or Edit. The buttons run their checks, then ask the sale state to add,
// replace or remove the line; the sale state closes the dialog.
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/models/goods_detail_model.h"
#include "request/models/base_api_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QSpacerItem;

namespace kelo {

class CheckStandNotifier;
class DeskDishHoldOnCheckbox;
class KeloButton;
class KeloElidedLabel;
class ProviderScope;

// What the footer asks of the sale beyond adding. The dialog gives the sale
// state's own operations; tests may give theirs.
struct GoodsFooterOps {
    // Replaces (false) or removes (true) the line being edited; closes the
    // dialog when it worked.
    std::function<void(bool isDelete)> editLine;
    // Posts the local cart to the server cart before settlement; true when done.
    std::function<Future<bool>()> pushLocalCart;
    // Opens the price override over the dialog.
    std::function<void()> openPriceOverride;
};

class GoodsDialogFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int footerHeight = 84;

    GoodsDialogFooter(ProviderScope* scope, GoodsAddDialogMode mode, std::function<bool()> validate,
                      GoodsFooterOps ops, QWidget* parent = nullptr);
    ~GoodsDialogFooter() override;

    // Draws again from the sale state.
    void refresh();

    void pressMain();
    void pressPayOrDelete();
    void pressOverride();

    KeloButton* mainButton() const { return main_; }
    KeloButton* payOrDeleteButton() const { return payOrDelete_; }
    KeloButton* overrideButton() const { return override_; }
    DeskDishHoldOnCheckbox* holdBox() const { return holdBox_; }
    QString priceText() const;
    QString optionsText() const;
    bool paying() const { return paying_; }

    // "ea" for counted goods, else the weight unit (kg when the goods has no specs).
    static QString unitText(const GoodsDetailModel& goods);
    // True (after the toast) when the count passes the goods' order limit.
    static bool checkGoodsLimit(const GoodsDetailModel& goods, qint64 count);
    // Whether a fixed part of the set meal cannot be had.
    static bool hasUnavailablePart(const GoodsDetailModel& goods);
    // The activity's own text for the n-th-item badge.
    static QString activityText(const GoodsDetailNdiscountInfo& info);

private:
    void build();
    bool startQuantityRefused() const;
    bool weightMissing() const;
    bool setMealIncomplete();
    void payNowAnswered(const BaseApiModel& answer);
    void finishPayNow();

    QPointer<ProviderScope> scope_;
    QPointer<CheckStandNotifier> sale_;
    GoodsAddDialogMode mode_;
    std::function<bool()> validate_;
    GoodsFooterOps ops_;
    bool paying_ = false;
    bool payBusy_ = false;

    QWidget* summary_ = nullptr;
    QHBoxLayout* priceRow_ = nullptr;
    QLabel* price_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* plain_ = nullptr;  // the price before the discount, struck out
    QSpacerItem* marketGap_ = nullptr;
    QLabel* marketTag_ = nullptr;
    QSpacerItem* exclusiveGap_ = nullptr;
    QLabel* exclusiveTag_ = nullptr;
    QSpacerItem* activityGap_ = nullptr;
    QWidget* activity_ = nullptr;  // the n-th item badge
    QLabel* activityLabel_ = nullptr;
    QLabel* activityText_ = nullptr;
    KeloElidedLabel* options_ = nullptr;
    DeskDishHoldOnCheckbox* holdBox_ = nullptr;
    KeloButton* payOrDelete_ = nullptr;
    KeloButton* override_ = nullptr;
    KeloButton* main_ = nullptr;
};

}  // namespace kelo
