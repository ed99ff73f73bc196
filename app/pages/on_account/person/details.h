#pragma once
// One holder's account ("/on_account/details", the holder's id as the route
// argument): the holder, three amount cards (the charges card leads to the
// repayment) and the records by time range and type, 20 at a time. A charge
// opens the order list on its order; a repayment its written-off orders.
#include "pages/deposit/deposit_pager.h"
#include "pages/deposit/deposit_texts.h"
#include "pages/on_account/api/on_account_apis.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloCalendarFilter;
class KeloFormSelect;

// The record type's text for 0 to 3; empty for any other type.
QString onAccountOrderTypeText(qint64 orderType);

class OnAccountDetails : public QWidget {
    Q_OBJECT
public:
    explicit OnAccountDetails(const QVariant& personId, QWidget* parent = nullptr);
    const OnAccountPersonDetailResp& person() const { return person_; }
    const QList<OnAccountDetailsItem>& records() const { return records_; }
    OnAccountDetailsReq& query() { return pager_.params; }
    bool more() const { return pager_.more(); }
    KeloTable* grid() const { return grid_.grid(); }
    // The charges card's Repay, with the right to repay.
    KeloButton* repayButton() const { return repay_; }
    void getPersonDetail();
    void getPersonDetails(std::optional<qint64> page = std::nullopt) { pager_.fetch(page); }
    void openRepay();
    void openRecord(int row);
    void reset();
    // One page of records as it came (the first replaces the rows, a later one is appended).
    void showPage(const std::optional<OnAccountDetailsResp>& data, bool first);

private:
    void buildTop();
    void showTop();
    // The filter row, made once: a language switch and Reset set what its
    // fields show.
    void buildFilter();
    void retextFilter();
    void refreshGrid(int from);

    OnAccountPersonDetailResp person_;
    QList<OnAccountDetailsItem> records_;
    DepositPager<OnAccountDetailsReq, OnAccountDetailsResp> pager_;
    QWidget* top_;
    struct {
        QLabel* infoTitle = nullptr;
        QLabel* person = nullptr;
        QLabel* mobile = nullptr;
        QLabel* remark = nullptr;
        QLabel* cardTitles[3] = {};
        QLabel* cardValues[3] = {};
        QLabel* recordsTitle = nullptr;
    } topLabels_;
    KeloButton* repay_ = nullptr;
    QWidget* filterRow_;
    KeloCalendarFilter* calendar_ = nullptr;
    KeloFormSelect* type_ = nullptr;
    KeloButton* reset_ = nullptr;
    QVBoxLayout* gridSlot_;
    DepositGridSlot grid_;
};

// The charged orders one repayment wrote off, found by order number.
class OnAccountOrderDetailsDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit OnAccountOrderDetailsDialog(qint64 recordId, QWidget* parent = nullptr);
    void getList();
    void setKeyword(const QString& keyword) { keyword_ = keyword; }
    const QList<OnAccountRepaymentOrderDetailsItem>& rows() const { return rows_; }

private:
    void refresh();
    qint64 recordId_;
    QString keyword_;
    QList<OnAccountRepaymentOrderDetailsItem> rows_;
    QWidget* search_;
    QVBoxLayout* gridSlot_;
    DepositGridSlot grid_;
};

}  // namespace kelo
