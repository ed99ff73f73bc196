#pragma once
// The state of one repayment page: the holder (OnAccountPersonInfoRp), the
// preview of what is due (OnAccountRepaymentPreviewRp), the repayment being
// prepared (OnAccountRepaymentSubmitParamsReq) and its payment
// (OnAccountRepaymentSubmitRp). The page owns one of each for its life; its
// panels, dialogs and the payment read and change them, so each opening of
// the page starts afresh.
//
//   OnAccountRepaymentState state(timers, services);
//   state.preview.req.personId = id;
//   state.preview.fetch();
//   state.submit.handleRepaymentSubmit(page, memberPayWay::cash);
//
// Money is added and subtracted with Decimal (two fraction digits).
#include "pages/customer/member_deposit/state/member_sale_pay_flow.h"
#include "pages/on_account/api/on_account_apis.h"
#include "provider/notifier.h"

#include <QList>
#include <QString>

#include <functional>

#include <optional>

namespace kelo {

// The holder of the page; its state counts the answers that came.
class OnAccountPersonInfoRp : public StateNotifier<int> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    std::optional<OnAccountPersonDetailResp> person;
    // True on code 0 with data; any other answer keeps the holder shown.
    Future<bool> fetch(qint64 personId);
};

class OnAccountRepaymentSubmitParamsReq : public StateNotifier<OnAccountRepaymentSubmitReq> {
    Q_OBJECT
public:
    OnAccountRepaymentSubmitParamsReq();
    static OnAccountRepaymentSubmitReq build();
    // One field by its key ("repaymentPrice", "discountPrice", "payType",
    // "orderIds", "remark"), published as a new copy; another key only publishes.
    void set(const QString& key, const QVariant& value);
    void setOrderIds(const QList<qint64>& ids);
    // Publishes a copy of the current state (written and read back).
    void forceUpdate();
    // The state changed in place without publishing (the flow's personId and type).
    OnAccountRepaymentSubmitReq& edit() { return editable_; }

private:
    OnAccountRepaymentSubmitReq editable_;
};

class OnAccountRepaymentPreviewRp : public StateNotifier<int> {
    Q_OBJECT
public:
    explicit OnAccountRepaymentPreviewRp(OnAccountRepaymentSubmitParamsReq& params, QObject* parent = nullptr);

    OnAccountRepaymentPreviewReq req;
    QList<OnAccountRepaymentPreviewOrderItem> orderList;
    QList<qint64> payments;
    QList<qint64> paymentWay;
    double dueAmount = 0;

    // The default range anew: the 30 days ending today.
    void resetRange();
    // True on code 0. Only the newest request's answer is applied; a
    // successful one sets the repayment to the amount due and the discount
    // to 0, unless `keepAmounts` (what is due read again under a payment).
    Future<bool> fetch(bool keepAmounts = false);
    // The sum of waitPayPrice of the listed orders whose id is in `ids`.
    double dueOf(const QList<qint64>& ids) const;

private:
    OnAccountRepaymentSubmitParamsReq& params_;
    quint64 asked_ = 0;
};

// The payment of the repayment: submit, then cash and custom are done; a
// code is paid through the checkout's scan or QR dialog and polled every 3 s.
class OnAccountRepaymentSubmitRp : public QObject {
    Q_OBJECT
public:
    OnAccountRepaymentSubmitRp(OnAccountRepaymentPreviewRp& preview, OnAccountRepaymentSubmitParamsReq& params,
                               MemberSaleServices services, TimerSource& timers, QObject* parent = nullptr);
    // method: memberPayWay::cash, custom, scanned or primaryScan.
    void handleRepaymentSubmit(const QWidget* context, const QString& method);
    MemberSalePayFlow& flow() { return flow_; }
    bool submitting() const { return flow_.isSubmitting(); }
    // The page was taken off the screen: the poll ends.
    void cancelPoll() { flow_.cancelPoll(); }
    // Reads the holder and what is due again (a repayment left unknown may have moved them).
    std::function<void()> onReread;

private:
    OnAccountRepaymentPreviewRp& preview_;
    OnAccountRepaymentSubmitParamsReq& params_;
    MemberSalePayFlow flow_;
};

struct OnAccountRepaymentState {
    OnAccountRepaymentState(MemberSaleServices services, TimerSource& timers);
    OnAccountPersonInfoRp person;
    OnAccountRepaymentSubmitParamsReq params;
    OnAccountRepaymentPreviewRp preview;
    OnAccountRepaymentSubmitRp submit;
    // canPay: false (with the toast) when both the repayment and the discount are 0.
    bool canPay(const QWidget* context) const;
};

}  // namespace kelo
