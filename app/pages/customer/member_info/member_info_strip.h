#pragma once
// The strategy rows of a member card: one 40-high row per recommended action
// for the place the card stands, or, at the bag and a desk, the latest staff
// remark when there is one. A row with an action opens the confirmation of
// the action (Top Up, Add Product or Confirm), which carries it out; the
// remark row offers adding a remark. While the member's analysis loads or
// after it failed the strip reads "No customer strategy".
//
//   auto* strip = new CustomerStrategyStrip({.memberId = m.id, .scene = CustomerStrategyScene::shoppingBag,
//                                            .onOpenRemark = [this](qint64 id) { return showRemarks(id); }}, this);
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "pages/customer/customer_360/state/customer_analysis_store.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_tap_area.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

class KeloDialogFooter;

// The member has a service remark with text.
bool customerHasRemark(const CustomerOperationDetail& detail);
// How many strategy rows a card shows: the remark alone at the bag and a
// desk, else the actions for the scene.
int customerStrategyLineCount(const std::optional<CustomerOperationDetail>& detail,
                              std::optional<CustomerStrategyScene> scene, const QSet<qint64>& orderedGoodsIds);
bool customerHasStrategy(const std::optional<CustomerOperationDetail>& detail, std::optional<CustomerStrategyScene> scene,
                         const QSet<qint64>& orderedGoodsIds);

using CustomerRemarkOpener = std::function<Future<DialogResult>(qint64 memberId)>;

struct CustomerStrategyStripSpec {
    qint64 memberId = 0;
    std::optional<CustomerStrategyScene> scene;
    QString fromPath;
    CustomerRemarkOpener onOpenRemark;  // none: the remark row takes no tap
};

class CustomerStrategyStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    explicit CustomerStrategyStrip(CustomerStrategyStripSpec spec, QWidget* parent = nullptr);
    // The rows as shown, top to bottom.
    QList<KeloTapArea*> rows() const { return rows_; }
    // Builds the rows again (the goods of the sale changed what is offered).
    void refresh() { rebuild(); }

private:
    void rebuild();

    CustomerStrategyStripSpec spec_;
    std::shared_ptr<CustomerOperationDetailProvider> detail_;
    // The rows keyed by what they show (the action among it): an analysis
    // read again that reads the same keeps them, and a press on one lands.
    class KeloKeyedChildren* keyed_ = nullptr;
    QList<KeloTapArea*> rows_;
};

// The confirmation of a recommended action, 390 × 180: its sentence, Close
// for a balance reminder (nothing to carry out), otherwise Cancel and the
// action's own confirm, which carries the action out for the member.
class CustomerStrategyActionDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 390;
    static constexpr int kHeight = 180;
    CustomerStrategyActionDialog(qint64 memberId, CustomerRecommendedAction action, CustomerOperationDetail detail,
                                 QString fromPath, QPointer<const QWidget> host, QWidget* parent = nullptr);
    KeloDialogFooter* footer() const { return footer_; }
    QString sentence() const;

private:
    void confirm();

    qint64 memberId_;
    CustomerRecommendedAction action_;
    QString fromPath_;
    QPointer<const QWidget> host_;
    KeloDialogFooter* footer_ = nullptr;
    QWidget* text_ = nullptr;
};

// The remark row's dialog, 390 × 180: the remark (or the invitation to add
// one), Cancel and Add Remark.
class CustomerRemarkActionDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    CustomerRemarkActionDialog(const QString& remark, std::function<void()> onConfirm, QWidget* parent = nullptr);
    KeloDialogFooter* footer() const { return footer_; }

private:
    KeloDialogFooter* footer_ = nullptr;
};

Future<QVariant> showCustomerStrategyActionDialog(const QWidget* context, qint64 memberId,
                                                  const CustomerRecommendedAction& action,
                                                  const CustomerOperationDetail& detail, const QString& fromPath = {});

}  // namespace kelo
