#pragma once
// The collected repayments (the on-account page's second tab): filters by
// time, state and number over a grid loaded 20 at a time; "View Details"
// loads one into the page's end drawer, whose "Refunds" voids it once.
#include "pages/deposit/deposit_pager.h"
#include "pages/deposit/deposit_texts.h"
#include "pages/on_account/api/on_account_apis.h"
#include "provider/notifier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCalendarFilter;
class KeloFormSelect;

// The list's query and rows. One request at a time; a filter change asked
// meanwhile runs after it, and only the newest query's answer is shown.
class OnAccountOrderListRp : public StateNotifier<int> {
    Q_OBJECT
public:
    explicit OnAccountOrderListRp(QObject* parent = nullptr);
    void fetch(std::optional<qint64> page = std::nullopt) { pager_.fetch(page); }
    OnAccountOrderLsReq& query() { return pager_.params; }
    const QList<OnAccountOrderListItem>& orders() const { return orders_; }
    bool more() const { return pager_.more(); }
    bool busy() const { return pager_.busy(); }
    // The query anew: no number, every state, by time paid, the last 30 days.
    void resetQuery();

private:
    DepositPager<OnAccountOrderLsReq, OnAccountOrderListResp> pager_;
    QList<OnAccountOrderListItem> orders_;
    bool appendNext_ = false;
};

// The repayment shown in the drawer; its state counts the detail answers.
class OnAccountOrderDetailRp : public StateNotifier<int> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    std::optional<OnAccountOrderDetailResp> detail;
    // True on code 0 with data; the earlier detail stays otherwise.
    Future<bool> fetch(qint64 orderId);
    // The list to reload after a refund.
    QPointer<OnAccountOrderListRp> list;
};

// "Paid" / "收款" for state 1, else "Refunds" / "退款".
QString onAccountOrderStateText(qint64 state);
// "-" for the never-refunded time.
QString onAccountRefundTimeText(const QString& refundTime);
// The name, with "(mobile)" when there is a mobile.
QString onAccountUserWithMobile(const QString& name, const QString& mobile);

class OnAccountOrderList : public QWidget {
    Q_OBJECT
public:
    OnAccountOrderList(OnAccountOrderDetailRp* detail, QWidget* parent = nullptr);
    OnAccountOrderListRp* rp() const { return rp_; }
    KeloTable* grid() const { return grid_.grid(); }
    void viewDetails(int row);
    void reset();

private:
    // The filter row, made once: a language switch and Reset set what its
    // fields show.
    void buildFilter();
    void retextFilter();
    void refreshGrid();

    OnAccountOrderDetailRp* detail_;
    OnAccountOrderListRp* rp_;
    QWidget* filterRow_;
    KeloCalendarFilter* calendar_ = nullptr;
    KeloFormSelect* state_ = nullptr;
    QWidget* search_ = nullptr;
    KeloButton* reset_ = nullptr;
    QVBoxLayout* gridSlot_;
    DepositGridSlot grid_;
};

// Made once: a detail answer or a language switch sets the header's title,
// keeps the rows that read the same (the scroll place and a press go on) and
// shows or hides the footer's refund button.
class OnAccountOrderDetailDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int drawerWidth = 664;
    explicit OnAccountOrderDetailDrawer(OnAccountOrderDetailRp* detail, QWidget* parent = nullptr);
    // The refund button while it is offered, else null.
    KeloButton* refundButton() const;
    QScrollArea* scroll() const { return scroll_; }
    class KeloDialogFooter* footer() const { return footer_; }

private:
    void rebuild();
    void openRefund();
    OnAccountOrderDetailRp* detail_;
    class KeloDrawerHeader* header_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    class KeloKeyedChildren* rows_ = nullptr;
    class KeloDialogFooter* footer_ = nullptr;
};

class DialogOnAccountRefund : public KeloDialogLayout {
    Q_OBJECT
public:
    // `onRefunded` runs once the back-end refunded it (the drawer closes and the list reloads).
    // A refund whose answer was lost is read back: refunded, the store's
    // refund time and operator are told; not, the dialog stays; not read,
    // the next Confirm reads it before anything is sent.
    DialogOnAccountRefund(OnAccountOrderDetailResp detail, std::function<void()> onRefunded, QWidget* parent = nullptr);
    void confirm();
    bool busy() const { return busy_; }
    void setRemark(const QString& remark) { remark_ = remark; }

private:
    OnAccountOrderDetailResp detail_;
    std::function<void()> onRefunded_;
    void readBack();
    QString remark_;
    bool busy_ = false;
    bool unsettled_ = false;
};

}  // namespace kelo
