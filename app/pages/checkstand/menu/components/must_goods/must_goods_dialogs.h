#pragma once
// The two dialogs of the store's required-items plan. The list shows the
// plan's goods as tiles whose steppers put them into the bag (or take them
// out) while it stays open, with how many are chosen and still needed; the
// warning asks, before checkout or quick pay, whether to go on without them
// or to choose them.
//
//   showMustGoodsTipsDialog(this, [=] { pop(); pay(); }, [=] { pop(); showMustGoodsListDialog(this); });
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/checkstand/models/must_plan_models.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <functional>

class QGridLayout;
class QLabel;

namespace kelo {

class GoodsItem;
class KeloKeyedChildren;
class ProviderScope;

// What the list's header says.
struct MustGoodsCounts {
    qint64 selected = 0;
    qint64 needed = 0;
};

// Under rule 1 the chosen goods count together, as the plan's check counts
// them: the sum of the listed goods' quantities against the fixed number or
// the number per guest. Other rules: both 0.
MustGoodsCounts mustGoodsCounts(const GetStoreMustPlanResp& plan, const QList<GoodsListStruct>& goods, qint64 guests);

class MustGoodsListDialog : public KeloAlertCustom {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 860;
    static constexpr int dialogHeight = 560;
    // Two tiles and their bag bubbles' overhang fill the dialog's 820 inside.
    static constexpr int tileWidth = 400;

    explicit MustGoodsListDialog(ProviderScope* scope, QWidget* parent = nullptr);

    QString headerText() const;
    QList<GoodsItem*> tiles() const { return tiles_; }
    MustGoodsCounts counts() const { return counts_; }
    void rebuild();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<ProviderScope> scope_;
    QLabel* header_;
    QWidget* grid_;
    QGridLayout* gridLayout_;
    QList<GoodsItem*> tiles_;
    KeloKeyedChildren* tileKeys_ = nullptr;  // the tiles, keyed by the goods they show
    MustGoodsCounts counts_;
};

class MustGoodsTipsDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    MustGoodsTipsDialog(std::function<void()> onIgnore, std::function<void()> onSelect, QWidget* parent = nullptr);
    KeloDialogFooter* footer() const { return footer_; }

private:
    KeloDialogFooter* footer_;
};

Future<DialogResult> showMustGoodsListDialog(const QWidget* from);

// Loads the store's required-items plan for the sale's order type and, when
// `context` is still shown, items are missing and `page` is not
// "settlement", opens the required-items list. Done once the plan is in
// (false when it could not be loaded).
Future<bool> getMustPlan(const QWidget* context, const QString& page = {});
Future<DialogResult> showMustGoodsTipsDialog(const QWidget* from, std::function<void()> onIgnore,
                                             std::function<void()> onSelect);

// The checkout paths' question while required goods are missing: `proceed`
// at once when none are, or after "Skip & Send Order"; "Select Items"
// opens the list instead.
void mustGoodsCheckThen(QWidget* from, std::function<void()> proceed);

}  // namespace kelo
