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

class QLabel;
class QVBoxLayout;

namespace kelo {

class FinanceDataCard;
class FinanceDataCompareCard;
class FinanceFilter;
class FinanceTitle;
class FinanceTitleWithRefresher;
class KeloFormSelect;
class KeloTable;
class KeloTableModel;

class GroupPurchaseReconciliationRespRp : public StateNotifier<AssistantVerifyCouponBillResp> {
    Q_OBJECT
public:
    GroupPurchaseReconciliationRespRp(std::function<AssistantVerifyCouponBillReq()> req,
                                      std::function<std::optional<qint64>()> storeId);
    bool busy() const { return latest_.loading(); }
    QString updateTime;
    // The comparison labels for the dates of the answer shown, in the
    // language of now (empty before the first answer).
    QString firstCompareLabel() const;
    QString secondCompareLabel() const;
    Future<bool> fetch();

private:
    std::function<AssistantVerifyCouponBillReq()> req_;
    std::function<std::optional<qint64>()> storeId_;
    FinanceLatestFetch latest_;
    std::optional<QList<QDateTime>> comparedRange_;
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
    // Made once; an answer or a language switch sets the texts, the cards'
    // figures and the table's rows in place, so the report keeps its scroll
    // places, an open hint and a press on a header.
    void rebuild();
    // The body under the filter: the title, the overview cards, the section
    // title; the coupon table joins it at the first answer.
    void groupPurchaseReconciliationBody();
    // The overview cards' figures, set in place.
    void groupPurchaseReconciliationOverview(const AssistantVerifyCouponBillResp& s);
    QList<KeloTableColumn> columns() const;
    void groupPurchaseReconciliationTable(int rows);

    GroupPurchaseReconciliationReqRp* req_;
    GroupPurchaseReconciliationRespRp* resp_;
    FinanceFilter* filter_;
    KeloFormSelect* platform_ = nullptr;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    QVBoxLayout* box_ = nullptr;
    FinanceTitleWithRefresher* title_ = nullptr;
    QLabel* note_ = nullptr;
    QList<FinanceDataCard*> cards_;
    FinanceDataCompareCard* verified_ = nullptr;
    FinanceTitle* section_ = nullptr;
    QPointer<KeloTable> table_;
    QList<qreal> shownWidths_;
    QStringList shownTitles_;
    KeloTableModel* model_;
    bool started_ = false;
};

}  // namespace kelo
