#pragma once
// The finance page's payment reconciliation: the filter bar with the
// business-type choice, the overview (update time, the notice on how
// balance, prepaid-card, on-account and deposit spending is counted with the
// switch of the back-end's included-in-total setting, three comparison
// cards) and the business-type and payment-type mixes. The newest filter
// wins: a change while the report loads is applied at once and the older
// answer dropped.
#include "pages/finance/payment/apis/payment_reconciliation_models.h"
#include "provider/notifier.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace kelo {

class FinanceFilter;
class KeloKeyedChildren;
class FinanceLatestFetch;
class FinanceTitleWithRefresher;
class KeloButton;
class OverallBusinessCompositionCard;
struct CompositionRow;

class PaymentReconciliationIncludedInTotalRp : public StateNotifier<bool> {
    Q_OBJECT
public:
    PaymentReconciliationIncludedInTotalRp() : StateNotifier(false) {}
    bool busy() const { return readBusy_; }
    // Reads the setting; a refusal or an unreadable answer keeps the value.
    Future<bool> fetch();
    // Writes the setting: true when saved. False at once while a write runs.
    Future<bool> set(bool value);

private:
    bool readBusy_ = false;
    bool writeBusy_ = false;
};

class PaymentReconciliationRespRp : public StateNotifier<PaymentReconciliationResp> {
    Q_OBJECT
public:
    PaymentReconciliationRespRp(std::function<BusinessOverviewReq()> req, PaymentReconciliationIncludedInTotalRp* setting);
    ~PaymentReconciliationRespRp() override;
    bool busy() const;
    QString updateTimeText;
    QString firstCompareLabel;
    QString secondCompareLabel;
    // The setting the figures shown were fetched with: the notice's texts
    // follow it, so they never describe figures of the other setting.
    bool figuresIncluded() const { return figuresIncluded_; }
    Future<bool> fetch();
    // The setting first, then the report, also when the setting read fails.
    Future<bool> initialFetch();

private:
    std::function<BusinessOverviewReq()> req_;
    QPointer<PaymentReconciliationIncludedInTotalRp> setting_;
    std::unique_ptr<FinanceLatestFetch> latest_;
    bool figuresIncluded_ = false;
};

class PaymentReconciliationReqRp : public StateNotifier<BusinessOverviewReq> {
    Q_OBJECT
public:
    PaymentReconciliationReqRp();
    void attach(PaymentReconciliationRespRp* resp) { resp_ = resp; }
    // "date" (two QDateTime) or "transactionType" (an integer); another key
    // only reloads; a value of the wrong type fails and changes nothing.
    bool set(const QString& key, const QVariant& value);
    void reset();

private:
    QPointer<PaymentReconciliationRespRp> resp_;
};

// Today to today, every business type.
BusinessOverviewReq paymentReconciliationDefaultReq();
// The business-type mix: one top row per business type with its amount of
// the totals, the payment types (and their sub-types) holding some of it.
QList<CompositionRow> reconciliationBusinessTypeRows(const PaymentReconciliationResp& resp);
// The payment-type mix: the payment types and sub-types with a positive total.
QList<CompositionRow> reconciliationPaymentTypeRows(const PaymentReconciliationResp& resp);

class PaymentReconciliationOverview : public QWidget {
    Q_OBJECT
public:
    PaymentReconciliationOverview(PaymentReconciliationRespRp* resp, PaymentReconciliationIncludedInTotalRp* setting,
                                  QWidget* parent = nullptr);
    QWidget* notice() const { return notice_; }
    KeloButton* switchButton() const { return switch_; }
    QList<QWidget*> cards() const { return cards_; }
    bool busy() const { return busy_; }

private:
    void rebuild();
    void switchSetting();

    QPointer<PaymentReconciliationRespRp> resp_;
    QPointer<PaymentReconciliationIncludedInTotalRp> setting_;
    FinanceTitleWithRefresher* title_;
    QWidget* notice_;
    KeloKeyedChildren* groups_;
    KeloButton* switch_;
    QWidget* cardBox_;
    QList<QWidget*> cards_;
    bool busy_ = false;
};

class PaymentReconciliation : public QWidget {
    Q_OBJECT
public:
    explicit PaymentReconciliation(QWidget* parent = nullptr);
    PaymentReconciliationReqRp* req() const { return req_; }
    PaymentReconciliationRespRp* resp() const { return resp_; }
    PaymentReconciliationIncludedInTotalRp* setting() const { return setting_; }
    FinanceFilter* filter() const { return filter_; }
    PaymentReconciliationOverview* overview() const { return overview_; }
    OverallBusinessCompositionCard* businessTypeCard() const { return businessCard_; }
    OverallBusinessCompositionCard* paymentTypeCard() const { return paymentCard_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The scrolling column under the filter: the overview above the two mixes.
    QWidget* paymentReconciliationBody();
    void applyFilter();
    void rebuildMixes();

    PaymentReconciliationReqRp* req_;
    PaymentReconciliationIncludedInTotalRp* setting_;
    PaymentReconciliationRespRp* resp_;
    FinanceFilter* filter_;
    PaymentReconciliationOverview* overview_;
    OverallBusinessCompositionCard* businessCard_;
    OverallBusinessCompositionCard* paymentCard_;
    bool started_ = false;
};

}  // namespace kelo
