#pragma once
// The options of one set-meal part, item by item: a row of item tiles with
// each item's option text, and the option panel of the selected item. The
// dialog edits a private copy of the part; confirm hands the copy to its
// opener only when every item is complete, else it switches to the first
// incomplete item and shows what is missing.
#include "pages/checkstand/models/goods_detail_model.h"
#include "pages/goods/state/goods_notifier.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <functional>

class QScrollArea;

namespace kelo {

class GoodsOptionsWrapper;

class GoodsAttrIngredientsDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    using Confirm = std::function<void(const GoodsDetailModel& part)>;

    GoodsAttrIngredientsDialog(ProviderScope* scope, const GoodsDetailModel& part, Confirm onConfirm,
                               bool validateOnOpen, QWidget* parent = nullptr);

    const GoodsDetailModel& workingCopy() const { return copy_; }
    int selectedItem() const;
    int itemCount() const;
    QWidget* itemTile(int index) const;
    GoodsOptionsWrapper* options() const { return options_; }
    void selectItem(int index);
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The item tiles, kept across picks: their texts and outline are set.
    void showTiles();
    void scrollToTile(int index, const std::function<void()>& then);

    QPointer<ProviderScope> scope_;
    // Which item of the part the dialog edits: the goods notifier's options
    // index, set by whoever opens the dialog and kept after it closes.
    QPointer<GoodsNotifier> index_;
    GoodsDetailModel copy_;
    Confirm onConfirm_;
    bool validateOnOpen_;
    bool shownOnce_ = false;
    bool confirmed_ = false;
    QScrollArea* scroll_ = nullptr;
    QWidget* tileRow_ = nullptr;
    class KeloKeyedChildren* tiles_ = nullptr;
    GoodsOptionsWrapper* options_ = nullptr;
};

}  // namespace kelo
