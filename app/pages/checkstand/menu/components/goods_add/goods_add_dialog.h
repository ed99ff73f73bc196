#pragma once
// The add-goods dialog: turns the sale state's goods being configured into a
// cart line ("add") or changes the line being edited ("edit"). It keeps
// almost nothing of its own: the goods, its count, weight and price live in
// the sale state, which the caller prepared (handleGoodsDetailGet, or the
// edited line mixed into the goods), and every change made here goes back to
// the sale state at once; the dialog draws again from it.
//
// Every caller (goods tile, scanner, bag line, member recommendation) opens it
// through the one function below:
//
//   openGoodsAddDialog(this, {.mode = GoodsAddDialogMode::add, .specId = tile.specId});
//   openGoodsAddDialog(this, {.mode = GoodsAddDialogMode::add, .weight = labelWeight});
//   openGoodsAddDialog(this, {.mode = GoodsAddDialogMode::edit});
#include "pages/checkstand/models/cashier_discount_models.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "utils/seam.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace kelo {

class CheckStandNotifier;
class GoodsDialogFooter;
class GoodsOptionsWrapper;
class GoodsCashDiscountSlider;
class GoodsPriceAndCount;
class KeloElidedLabel;
class ProviderScope;
class SetMealLayout;
struct PriceAndCountValues;

enum class GoodsAddDialogMode { add, edit };

struct GoodsAddDialogArgs {
    GoodsAddDialogMode mode = GoodsAddDialogMode::add;
    qint64 specId = 0;             // the spec to preselect; 0 none
    std::optional<double> weight;  // a scale label's weight; absent or not above 0: none
};

class GoodsAddDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 858;
    static constexpr int dialogHeight = 590;
    static constexpr int headerHeight = 68;

    // `scope` holds the sale state (and the store's settings) the dialog edits.
    GoodsAddDialog(ProviderScope* scope, const GoodsAddDialogArgs& args, QWidget* parent = nullptr);
    ~GoodsAddDialog() override;

    const GoodsAddDialogArgs& args() const { return args_; }
    CheckStandNotifier* sale() const;

    // The footer's check before adding, changing or paying: the options (or
    // set-meal parts) have every required choice; the part shows its message.
    bool validateRequiredSelection();
    // A tap on an offered item discount: the same one again removes it.
    void onItemDiscountTapped(const StoreCashierDiscountItem& item);
    // The store's item discounts offered for the goods, in the store's order.
    QList<StoreCashierDiscountItem> offeredItemDiscounts() const;
    // Whether the manual reduction fields show.
    bool showsReductions() const;
    // The values the quantity panel shows, from the sale state.
    PriceAndCountValues panelValues() const;

    // The stock line's text; empty when it does not show.
    QString stockText() const;
    QWidget* header() const { return header_; }
    GoodsOptionsWrapper* options() const { return options_; }
    SetMealLayout* setMeal() const { return setMeal_; }
    GoodsPriceAndCount* panel() const { return panel_; }
    GoodsDialogFooter* footer() const { return footer_; }
    QScrollArea* optionsArea() const { return scroll_; }
    bool priceOverrideOffered() const { return overrideOffered_; }

    // The price override over this dialog (the override dialog unless a test
    // watches it).
    void setPriceOverrideOpener(std::function<void(GoodsAddDialog*)> opener) { overrideOpener_ = std::move(opener); }
    void openPriceOverride();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void redraw();
    void reductionChanged(const QString& kind, const QString& text);

    QPointer<ProviderScope> scope_;
    QPointer<CheckStandNotifier> sale_;
    GoodsAddDialogArgs args_;
    bool overrideOffered_ = false;
    bool opened_ = false;
    QByteArray shownGoods_;
    Seam<void(GoodsAddDialog*), "GoodsAddDialog.priceOverrideOpener", "pages/checkstand"> overrideOpener_;

    QWidget* header_ = nullptr;
    KeloElidedLabel* name_ = nullptr;
    QLabel* stock_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    GoodsOptionsWrapper* options_ = nullptr;
    SetMealLayout* setMeal_ = nullptr;
    QWidget* discounts_ = nullptr;
    GoodsCashDiscountSlider* slider_ = nullptr;
    QByteArray shownDiscounts_;
    GoodsPriceAndCount* panel_ = nullptr;
    GoodsDialogFooter* footer_ = nullptr;
};

// The unit text of a weight unit code (0 g, 1 kg, 2 jin, 3 kg); "" otherwise.
QString goodsWeightUnitText(std::optional<qint64> unit);

// Opens the add-goods dialog over the route stack that shows `from`, for the
// sale state of `from`'s scope. The future ends when the dialog goes (its
// effects are the sale state's; the result says nothing more).
Future<DialogResult> openGoodsAddDialog(const QWidget* from, const GoodsAddDialogArgs& args);

}  // namespace kelo
