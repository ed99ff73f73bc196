#pragma once
// The finance page's group-buy reconciliation: the filter bar with the
// platform choice, the overview (update time, the settlement note, four
// cards) and the table of the coupons verified in the store, its totals row
// first. The newest filter wins: a change while the report loads is applied
// at once and the older answer dropped.
#include "pages/finance/group_purchase_reconciliation/apis/group_purchase_models.h"
#include "pages/finance/widgets/finance_report_request.h"
#include "provider/notifier.h"
#include "widgets/common/kelo_table.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kelo {

class FinanceFilter;
class KeloTable;
class KeloTableModel;

class GroupPurchaseReconciliationRespRp : public StateNotifier<AssistantVerifyCouponBillResp> {
    Q_OBJECT
public:
    GroupPurchaseReconciliationRespRp(std::function<AssistantVerifyCouponBillReq()> req,
                                      std::function<std::optional<qint64>()> storeId);
    bool busy() const { return latest_.loading(); }
    QString updateTime;
    QString firstCompareLabel;
    QString secondCompareLabel;
    Future<bool> fetch();

private:
    std::function<AssistantVerifyCouponBillReq()> req_;
    std::function<std::optional<qint64>()> storeId_;
    FinanceLatestFetch latest_;
};

class GroupPurchaseReconciliationReqRp : public StateNotifier<AssistantVerifyCouponBillReq> {
    Q_OBJECT
public:
    GroupPurchaseReconciliationReqRp();
    void attach(GroupPurchaseReconciliationRespRp* resp) { resp_ = resp; }
    // "date" (two QDateTime), "orderChannel", "orderType" or "thirdParty" (an
    // integer); another key only reloads; a value of the wrong type fails.
    bool set(const QString& key, const QVariant& value);
    void reset();

private:
    QPointer<GroupPurchaseReconciliationRespRp> resp_;
};

// Today to today, every channel, order type and platform.
AssistantVerifyCouponBillReq groupPurchaseDefaultReq();
// A cell of the coupon table: "-" for an empty text and, in the totals row,
// for a text holding "%".
QString groupPurchaseCellText(const QString& text, bool totalsRow);

class GroupPurchaseReconciliation : public QWidget {
    Q_OBJECT
public:
    explicit GroupPurchaseReconciliation(QWidget* parent = nullptr);
    GroupPurchaseReconciliationReqRp* req() const { return req_; }
    GroupPurchaseReconciliationRespRp* resp() const { return resp_; }
    FinanceFilter* filter() const { return filter_; }
    KeloTable* table() const { return table_; }
    // The header's tip dialog height: 160 below 37 characters, else 220.
    static int tipHeight(const QString& tip);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyFilter();
    void rebuild();

    GroupPurchaseReconciliationReqRp* req_;
    GroupPurchaseReconciliationRespRp* resp_;
    FinanceFilter* filter_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    QPointer<KeloTable> table_;
    KeloTableModel* model_;
    bool started_ = false;
};

}  // namespace kelo
